// Replays the history each journal named holds against the event it recovers: every command
// applied again must give what its record changed. Prints what the replay found and how long it
// took; exits 1 when a journal fails it.

#include "engine/event/Replay.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillfen_replay JOURNAL...\n");
        return 2;
    }
    bool allHold = true;
    for (int i = 1; i < argc; ++i) {
        QElapsedTimer timer;
        timer.start();
        const event::ReplayResult result = event::replayJournal(QString::fromLocal8Bit(argv[i]));
        std::printf("%s (%.0f ms)\n%s\n", argv[i], double(timer.nsecsElapsed()) / 1e6, qPrintable(result.summary()));
        allHold = allHold && result.holds();
    }
    return allHold ? 0 : 1;
}
