// The event of ScriptedEvent run with its journal, for the kill test: "begin n" before action n
// and "done n" once the journal holds it, each line on its own, until the process is killed. The
// journal keeps the event's history as a session keeps it: a record for each command an action
// applies, and one under the action's name for what it changed outside them.
// With "recover", the start-up's recovery of the journal in the folder instead: the operator
// answers "Recover", and at the first message of the recovery the child says "showing", then the
// message, and waits there to be killed.

#include "ProgramDir.h"
#include "ScriptedEvent.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "engine/command/History.h"
#include "engine/event/Session.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/Recovery.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

void say(const char *what, int n)
{
    std::printf("%s %d\n", what, n);
    std::fflush(stdout);
}

// Answers "Recover", and stays at any other message until the process is killed.
class OperatorAtMessage : public ScriptedPrompter
{
public:
    QChar msgDialog(const QString &caption, const QString &, const QString &message, const QString &buttons) override
    {
        if (buttons.startsWith(QLatin1String("Recover")))
            return u'R';
        std::printf("showing %s|%s\n", qPrintable(caption), qPrintable(message));
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    }
};

int recover(const QString &dir)
{
    OperatorAtMessage prompter;
    event::Session session(prompter);
    placeEventIn(fixtureRun(session), dir);
    journal::KeptBeside kept;
    const bool recovered = journal::offerRecovery(fixtureRun(session), prompter, QDateTime::currentDateTime(), &kept);
    session.begin(recovered, kept);
    std::printf("begun %d\n", int(recovered));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "recover") == 0)
        return recover(QString::fromLocal8Bit(argv[2]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: journal_killchild [recover] PROGRAM-FOLDER\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    core::RunData run;
    placeEventIn(run, dir);
    ScriptedEvent script(run, dir);
    journal::EventJournal journal(run.paths.backupFolder, script.time().wall, QStringLiteral("fresh"));
    // A killed process loses nothing it handed to the system, so the journal need not wait for
    // the disk here: what is tested is that a kill at any moment leaves whole actions only.
    journal.setDurability(journal::EventJournal::Durability::SurvivesCrash);
    command::History history(run);
    script.recordIn(history);
    const auto record = [&] {
        QString error;
        if (script.writeInto(journal, history, error))
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    };
    if (!record())
        return 1;
    say("done", 0);
    for (int n = 1; n <= script.actionCount(); ++n) {
        say("begin", n);
        script.next();
        history.record(script.actionName(n - 1), {}, {}, script.time().wall);
        if (!record())
            return 1;
        say("done", n);
    }
    return 0;
}
