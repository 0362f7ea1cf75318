// The libraries of a shared event's database, of the start signal's sound, of printing and of the
// entry lists' schema are loaded the first time the program needs them, not at its start-up: a program that has only
// started has loaded none of them, and the first use of each loads its own. The suite links only what the program
// links, so that a library here was loaded by the program's code.

#include "ProgramDir.h"
#include "engine/registration/IofSchemaCheck.h"
#include "engine/share/LogDatabase.h"
#include "engine/timing/StartSignal.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/ui/QtPrompter.h"
#include "gui/ui/TonePlayer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

bool isLoaded(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

enum class FirstUse { OpenSharedEventDatabase, SoundTone, Print, CheckEntryList };

} // namespace

Q_DECLARE_METATYPE(FirstUse)

namespace {

void use(FirstUse firstUse, QWidget *window)
{
    switch (firstUse) {
    case FirstUse::OpenSharedEventDatabase: {
        // A database no server answers for: the library is loaded all the same, to say so.
        share::LogDatabase database;
        QString error;
        QVERIFY(!database.open(QStringLiteral("host=/nonexistent-quillfen-folder port=1"),
                               QStringLiteral("quillfen-test"), error));
        QVERIFY2(error.startsWith(QStringLiteral("The database cannot be reached: ")), qPrintable(error));
        break;
    }
    case FirstUse::SoundTone: {
        // Whether or not a sound server answers, the tone's thread loads the library to ask.
        TonePlayer player;
        bool finished = false;
        player.play({{0, 880, 30}}, [&finished] { finished = true; });
        QTRY_VERIFY(finished);
        break;
    }
    case FirstUse::Print: {
        // The operator cancels the print dialog: the module that shows it is loaded all the same.
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        cancel.start(10);
        QtPrompter prompter(window);
        QVERIFY(!prompter.printText({QStringLiteral("One line"), QStringLiteral("Courier New"), 10}));
        break;
    }
    case FirstUse::CheckEntryList: {
        QString error;
        QVERIFY(!registration::checkAgainstIofSchema("<NotAnEntryList/>", error));
        QVERIFY(!error.isEmpty());
        break;
    }
    }
}

} // namespace

class TestFirstUseLibraries : public QObject
{
    Q_OBJECT

private slots:
    void loadedAtFirstUseNotAtStartUp_data();
    void loadedAtFirstUseNotAtStartUp();
};

void TestFirstUseLibraries::loadedAtFirstUseNotAtStartUp_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<FirstUse>("firstUse");
    QTest::newRow("PostgreSQL's client, for a shared event")
        << QByteArray("/libpq.so.") << FirstUse::OpenSharedEventDatabase;
    QTest::newRow("PulseAudio's simple API, for the start signal")
        << QByteArray("/libpulse-simple.so.") << FirstUse::SoundTone;
    QTest::newRow("Qt Print Support, for printing") << QByteArray("/libQt6PrintSupport.so.") << FirstUse::Print;
    QTest::newRow("libxml2, for an entry list's schema") << QByteArray("/libxml2.so.") << FirstUse::CheckEntryList;
}

void TestFirstUseLibraries::loadedAtFirstUseNotAtStartUp()
{
    QFETCH(QByteArray, library);
    QFETCH(FirstUse, firstUse);
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    QVERIFY(window->startedUp());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY2(!isLoaded(library), library.constData());

    use(firstUse, window.get());
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2(isLoaded(library), library.constData());
}

QTEST_MAIN(TestFirstUseLibraries)
#include "tst_firstuselibraries.moc"
