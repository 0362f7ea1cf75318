// The event of ScriptedEvent run with its journal, for the kill test: "begin n" before action n
// and "done n" once the journal holds it, each line on its own, until the process is killed.

#include "ProgramDir.h"
#include "ScriptedEvent.h"
#include "engine/journal/EventJournal.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void say(const char *what, int n)
{
    std::printf("%s %d\n", what, n);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: journal_killchild PROGRAM-FOLDER\n");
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
    QString error;
    if (!journal.record(run.event, run.screen, script.time().wall, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    say("done", 0);
    for (int n = 1; n <= script.actionCount(); ++n) {
        say("begin", n);
        script.next();
        if (!journal.record(run.event, run.screen, script.time().wall, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        say("done", n);
    }
    return 0;
}
