// Two copies of the program started on one program folder, as separate processes: at the same
// moment, or one while the other runs. One runs; the other says the folder is in use and ends
// without touching the running one's journal. A copy killed leaves its lock to the next.

#include "ChildProgram.h"
#include "FileBytes.h"
#include "ProgramDir.h"
#include "engine/journal/JournalFiles.h"

#include <QDir>
#include <QTest>

#include <memory>

namespace {

// A copy of the program in a child process, and every line it printed.
class Copy
{
public:
    explicit Copy(const QString &folder) : m_child(QStringLiteral(PROGRAM_CHILD), {folder}) {}

    // "running" or "ended", once the copy's start-up went one way or the other.
    QString outcome()
    {
        QProcess &process = m_child.process();
        while (!m_output.contains("running\n") && !m_output.contains("ended\n")) {
            if (process.state() == QProcess::NotRunning && !process.waitForReadyRead(0))
                return QStringLiteral("gone");
            process.waitForReadyRead(1000);
            m_output += process.readAllStandardOutput();
        }
        return m_output.contains("running\n") ? QStringLiteral("running") : QStringLiteral("ended");
    }
    QStringList messages() const
    {
        QStringList lines;
        for (const QByteArray &line : m_output.split('\n'))
            if (line.startsWith("message "))
                lines.append(QString::fromUtf8(line.mid(8)));
        return lines;
    }
    void kill() { m_child.kill(); }

private:
    ChildProgram m_child;
    QByteArray m_output;
};

QStringList journalFiles(const ProgramDir &dir)
{
    return QDir(dir.filePath(QStringLiteral("Backup Files"))).entryList({QStringLiteral("*.qfj*")}, QDir::Files);
}

} // namespace

class TestTwoCopies : public QObject
{
    Q_OBJECT

private slots:
    void oneCopyRunsOnAFolder_data();
    void oneCopyRunsOnAFolder();
};

void TestTwoCopies::oneCopyRunsOnAFolder_data()
{
    QTest::addColumn<int>("apartMs");
    QTest::newRow("started at the same moment") << 0;
    QTest::newRow("started 4 s apart") << 4000;
}

void TestTwoCopies::oneCopyRunsOnAFolder()
{
    QFETCH(int, apartMs);
    ProgramDir dir;
    auto first = std::make_unique<Copy>(dir.path());
    if (apartMs > 0) {
        QCOMPARE(first->outcome(), QStringLiteral("running"));
        QTest::qWait(apartMs);
    }
    auto second = std::make_unique<Copy>(dir.path());
    const QStringList outcomes{first->outcome(), second->outcome()};
    QCOMPARE(outcomes.count(QStringLiteral("running")), 1);
    QCOMPARE(outcomes.count(QStringLiteral("ended")), 1);
    std::unique_ptr<Copy> &running = outcomes.front() == QLatin1String("running") ? first : second;
    std::unique_ptr<Copy> &ended = outcomes.front() == QLatin1String("running") ? second : first;
    const QString folder = QDir::toNativeSeparators(QDir(dir.path()).absolutePath());
    QCOMPARE(ended->messages(), QStringList{QStringLiteral("Error!|Quillfen Event Control is already running on the "
                                                           "folder;%1;Use the program that is open, or Quit it "
                                                           "first;This copy will end and changes nothing")
                                                .arg(folder)});
    // The running copy's journal is where it made it, and nothing was offered or put aside.
    QCOMPARE(running->messages(), QStringList());
    const QStringList journals = journalFiles(dir);
    QCOMPARE(journals.filter(QStringLiteral(".qfjold")), QStringList());
    QCOMPARE(journals.filter(QRegularExpression(QStringLiteral("\\.qfj$"))).size(), 1);

    // Killed, it leaves its lock behind; the next copy takes it over.
    running->kill();
    Copy next(dir.path());
    QCOMPARE(next.outcome(), QStringLiteral("running"));
}

QTEST_GUILESS_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
