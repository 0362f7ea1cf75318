// Two stations of one shared event, each the real program window in a process of its own, through
// a PostgreSQL server of the test's own: what is made at either shows at both, the status bars
// name both stations, and a station killed and started again recovers its journal, links again by
// itself and shows the commands made meanwhile.

#include "ChildProgram.h"
#include "PrivatePostgres.h"
#include "ProgramDir.h"
#include "engine/core/ParticipantTables.h"

#include <QDeadlineTimer>
#include <QTest>

#include <memory>

namespace {

// Generous: two program start-ups, a link made and the log read, on a busy machine.
constexpr int AnswerTimeoutMs = 60000;
constexpr int LinkTimeoutMs = 60000;

// A station's program in a child process, driven a command a line; every line it printed is kept.
class StationProcess
{
public:
    explicit StationProcess(const QString &folder) : m_child(QStringLiteral(PROGRAM_CHILD), {folder}) {}

    // "running" or "ended" once the start-up went one way or the other; "gone" when the process
    // ended without saying, "silent" when it said nothing in time.
    QString outcome()
    {
        const QStringList said = linesUntil(
            [](const QString &line) { return line == QLatin1String("running") || line == QLatin1String("ended"); });
        return said.isEmpty() ? m_ended : said.back();
    }

    // Makes a command; the lines it printed while making it, "done ..." last, or empty when it
    // did not answer.
    QStringList make(const QString &command)
    {
        m_child.process().write(command.toUtf8() + '\n');
        const QString done = QStringLiteral("done ") + command;
        return linesUntil(
            [&done](const QString &line) { return line == done || line.startsWith(QLatin1String("unknown ")); });
    }

    // The participant rows, "table|identity|cells", as the window holds them.
    QStringList participants()
    {
        QStringList rows = make(QStringLiteral("dump"));
        rows.removeIf([](const QString &line) {
            return !line.startsWith(QLatin1String("Entered|")) && !line.startsWith(QLatin1String("Started|")) &&
                   !line.startsWith(QLatin1String("Finished|"));
        });
        return rows;
    }
    QString status() { return dumped(QStringLiteral("status ")); }
    // The window's pages shown, by their tabs' texts.
    QStringList pages() { return dumped(QStringLiteral("pages ")).split(u'|'); }
    // A cell of the named participant's row in a table ("Started"); empty when he is not in it.
    QString cell(const QString &table, const QString &surname, int column)
    {
        for (const QString &row : participants()) {
            const QStringList cells = row.split(u'|');
            if (cells.at(0) == table && cells.value(2 + core::EntrantColumn::Surname) == surname)
                return cells.value(2 + column);
        }
        return {};
    }
    bool holds(const QString &table, const QString &surname)
    {
        return cell(table, surname, core::EntrantColumn::Surname) == surname;
    }

    // The messages it showed, "caption|message", and the problems it had working the windows.
    QStringList messages() const
    {
        QStringList said;
        for (const QString &line : m_lines)
            if (line.startsWith(QLatin1String("message ")) || line.startsWith(QLatin1String("problem ")))
                said << line;
        return said;
    }

    void kill() { m_child.kill(); }

private:
    // What the dump's line that starts with the word says.
    QString dumped(const QString &word)
    {
        for (const QString &line : make(QStringLiteral("dump")))
            if (line.startsWith(word))
                return line.mid(word.size());
        return {};
    }

    // The lines printed from here on, up to the first that ends; empty when none came in time.
    QStringList linesUntil(const std::function<bool(const QString &)> &ends)
    {
        const QDeadlineTimer deadline(AnswerTimeoutMs);
        QStringList said;
        while (!deadline.hasExpired()) {
            while (m_child.process().canReadLine()) {
                const QString line = QString::fromUtf8(m_child.process().readLine()).chopped(1);
                m_lines << line;
                said << line;
                if (ends(line))
                    return said;
            }
            if (m_child.process().state() == QProcess::NotRunning) {
                m_ended = QStringLiteral("gone");
                return {};
            }
            m_child.process().waitForReadyRead(100);
        }
        m_ended = QStringLiteral("silent");
        return {};
    }

    ChildProgram m_child;
    QStringList m_lines;
    QString m_ended;
};

} // namespace

class TestTwoStations : public QObject
{
    Q_OBJECT

private:
    PrivatePostgres m_server;
    ProgramDir m_finishDir;
    ProgramDir m_registrationDir;
    std::unique_ptr<StationProcess> m_finish;
    std::unique_ptr<StationProcess> m_registration;

    void makeAt(StationProcess &station, const QString &command)
    {
        const QStringList said = station.make(command);
        QVERIFY2(!said.isEmpty() && said.back() == QStringLiteral("done ") + command,
                 qPrintable(command + QStringLiteral(": ") + said.join(u'\n')));
        QCOMPARE(station.messages().filter(QRegularExpression(QStringLiteral("^problem "))), QStringList());
    }

    void bothShowTheSameEvent()
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_registration->participants(), m_finish->participants(), LinkTimeoutMs);
        for (StationProcess *station : {m_finish.get(), m_registration.get()})
            QTRY_COMPARE_WITH_TIMEOUT(station->status(), QStringLiteral("Shared: Finish + Registration"),
                                      LinkTimeoutMs);
    }

private slots:
    void initTestCase() { QVERIFY2(m_server.isRunning(), qPrintable(m_server.problem())); }
    void cleanup()
    {
        m_finish.reset();
        m_registration.reset();
    }

    void commandsOfBothWindowsShowAtBoth();
};

void TestTwoStations::commandsOfBothWindowsShowAtBoth()
{
    const QString database = m_server.newDatabase(QStringLiteral("stations"));
    m_finish = std::make_unique<StationProcess>(m_finishDir.path());
    QCOMPARE(m_finish->outcome(), QStringLiteral("running"));
    makeAt(*m_finish, QStringLiteral("setup"));
    for (const QString &surname : {QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Clark")})
        makeAt(*m_finish, QStringLiteral("add %1 Tom Long").arg(surname));
    QCOMPARE(m_finish->participants().size(), 3);
    makeAt(*m_finish, QStringLiteral("share publish Finish ") + database);

    m_registration = std::make_unique<StationProcess>(m_registrationDir.path());
    QCOMPARE(m_registration->outcome(), QStringLiteral("running"));
    makeAt(*m_registration, QStringLiteral("share join Registration ") + database);
    bothShowTheSameEvent();
    // The joined event has started: its participant pages belong in the window.
    QVERIFY(m_registration->pages().filter(QRegularExpression(QStringLiteral("^Entered "))).size() == 1);

    // A runner started at registration and finished at the finish; an entrant added at
    // registration.
    makeAt(*m_registration, QStringLiteral("start Brown"));
    QTRY_VERIFY_WITH_TIMEOUT(m_finish->holds(QStringLiteral("Started"), QStringLiteral("Brown")), LinkTimeoutMs);
    makeAt(*m_finish, QStringLiteral("finish Brown"));
    makeAt(*m_registration, QStringLiteral("add Dixon Ann Long"));
    bothShowTheSameEvent();
    QCOMPARE(m_registration->cell(QStringLiteral("Started"), QStringLiteral("Brown"), core::EntrantColumn::StFin),
             core::RowStatus::Finished);
    QCOMPARE(m_finish->cell(QStringLiteral("Entered"), QStringLiteral("Dixon"), core::EntrantColumn::Course),
             QStringLiteral("Long"));

    // Registration's laptop dies; the finish goes on alone. Started again, registration recovers
    // its journal, links again by itself and hears of what was made meanwhile.
    m_registration->kill();
    makeAt(*m_finish, QStringLiteral("start Clark"));
    QTRY_VERIFY_WITH_TIMEOUT(m_finish->holds(QStringLiteral("Started"), QStringLiteral("Clark")), LinkTimeoutMs);
    m_registration = std::make_unique<StationProcess>(m_registrationDir.path());
    QCOMPARE(m_registration->outcome(), QStringLiteral("running"));
    QCOMPARE(m_registration->messages().filter(QRegularExpression(QStringLiteral("^message Recover Event\\|"))).size(),
             1);
    bothShowTheSameEvent();
    QVERIFY(m_registration->holds(QStringLiteral("Started"), QStringLiteral("Clark")));
    QVERIFY(m_registration->holds(QStringLiteral("Entered"), QStringLiteral("Dixon")));
    QCOMPARE(m_registration->cell(QStringLiteral("Started"), QStringLiteral("Brown"), core::EntrantColumn::StFin),
             core::RowStatus::Finished);
}

QTEST_GUILESS_MAIN(TestTwoStations)
#include "tst_twostations.moc"
