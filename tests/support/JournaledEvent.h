#pragma once

#include "EventState.h"
#include "FakeTime.h"
#include "ProgramDir.h"
#include "ScriptedEvent.h"
#include "engine/core/RunData.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalReader.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTest>

// The scripted event journaled action by action, and what a journal recovers, for the suites
// that test the journal.

inline QByteArray digest(const core::RunData &run)
{
    return QCryptographicHash::hash(eventStateBytes(run), QCryptographicHash::Sha1);
}

inline core::RunData placedRun(const ProgramDir &dir)
{
    core::RunData run;
    dir.placeEvent(run);
    return run;
}

// The scripted event, journaled action by action, up to a number of actions; when asked, it
// keeps the digest of every state recorded (the damage cases need them, the rest do not).
struct JournaledEvent
{
    enum class States { Dropped, Kept };

    explicit JournaledEvent(const ProgramDir &dir, States kept = States::Dropped)
        : run(placedRun(dir)), script(run, dir.path()),
          journal(run.paths.backupFolder, script.time().wall, QStringLiteral("fresh")), keepStates(kept == States::Kept)
    {
        journal.setDurability(journal::EventJournal::Durability::SurvivesCrash);
        record();
    }
    void record()
    {
        QString error;
        QVERIFY2(journal.record(event, screen, script.time().wall, error), qPrintable(error));
        if (keepStates)
            states.insert(digest(run));
    }
    void runTo(int actions)
    {
        while (script.done() < actions && script.next())
            record();
    }

    core::RunData run;
    core::Event &event = run.event;
    core::ScreenState &screen = run.screen;
    core::RunPaths &paths = run.paths;
    ScriptedEvent script;
    journal::EventJournal journal;
    bool keepStates;
    QSet<QByteArray> states; // every state the journal recorded, when they are kept
};

// The run a start-up in the directory makes of the journal at path: the event recovered, or
// untouched when the journal is refused.
inline core::RunData recoveredFrom(const QString &path, const ProgramDir &dir, FakeTime &time)
{
    core::RunData run = placedRun(dir);
    run.event.clock = time.clock();
    journal::JournalImage image = journal::readJournal(path);
    if (image.status == journal::JournalImage::Status::Complete)
        journal::takeJournalImage(run, std::move(image));
    return run;
}
