#pragma once

#include "Inbox.h"
#include "engine/core/Grid.h"
#include "engine/core/RaceClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace core {
struct RunData;
}

namespace journal {

// What a journal says of the event it holds, for the operator to recognise it.
struct JournalSummary
{
    QString eventName;
    QDateTime lastActionAt; // the moment of the last recorded action
    qint64 actions = 0;
    int entered = 0;
    int started = 0;
    int finished = 0;
    bool ended = false;     // the run ended through Quit
    bool recovered = false; // the run began by recovering an earlier journal
};

// A journal read whole and checked: its summary and everything needed to rebuild the event.
struct JournalImage
{
    enum class Status {
        Complete, // every record read and checked
        Ended,    // the run ended through Quit with no input waiting: only the summary was read
        Empty,    // a journal that holds no complete action
        Newer,    // written by a newer version of the program, which alone can read it
        Damaged,  // not a journal, or one that cannot be read to its last action
    };
    Status status = Status::Damaged;
    QString problem; // what is wrong with a damaged journal
    JournalSummary summary;
    core::RaceClock::Reading clock; // the race clock's reading at the last action
    QByteArray fields;
    std::vector<core::Grid> tables;
    // The event's history, line by line, as the program that wrote the journal made its lines.
    // A journal of an earlier version holds none; of a damaged history, the lines before the
    // damage are kept, with what was wrong in historyProblem, and the event is recovered all the
    // same.
    std::vector<QByteArray> history;
    QString historyProblem;
    // The inputs received and not yet applied by a recorded command, oldest first; those damaged
    // on the disk are left out and counted.
    std::vector<Input> inputs;
    int damagedInputs = 0;
    QByteArray shared; // a shared event's place in its log; empty for an event of one station
};

// Reads a journal without changing it. Every record is checked (SQLite's structure, the
// checksums, every table's rows, the fields' bytes) before anything is taken from it. A run that
// ended through Quit is read whole only when asked, to look over what it did.
enum class EndedRun { SummaryOnly, Whole };
JournalImage readJournal(const QString &path, EndedRun ended = EndedRun::SummaryOnly);

// What a journal says of its run without reading its event: whether it ended, whether it began by
// a recovery, and its last action (none when that cannot be read). Cheap, for looking over many.
JournalSummary readSummary(const QString &path);

// The event takes the image of a complete journal: every table, field, counter, flag, the pad
// and the race clock as they stood after the last recorded action. The paths of this run and the
// clock's sources stay; a START whose signal was still sounding is undone. The image has been
// checked, so this cannot fail half-way. Says how the race clock was taken up.
core::RaceClock::Resumption takeJournalImage(core::RunData &run, JournalImage &&image);

} // namespace journal
