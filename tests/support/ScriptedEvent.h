#pragma once

#include "FakeTime.h"
#include "engine/core/Command.h"
#include "engine/core/RunData.h"

#include <QString>

namespace command {
class History;
}
namespace journal {
class EventJournal;
}

#include <functional>
#include <memory>
#include <vector>

// An event of 300 participants worked through the operations one operator action at a time, the
// same way on every run: set-up, a pre-entry file of 150 names read and loaded, 147 entrants and a
// group of three added, starts, finishes direct and through the scratch pad, a DNF, a reset to
// started, Confirm Finishers every 40 finishes, corrections of finished rows, and at the end every
// runner in. The time moves 15 seconds before each action.
class ScriptedEvent
{
public:
    // The event's files (the pre-entry file, backups) go in the program directory.
    ScriptedEvent(core::RunData &run, const QString &programDir);
    ~ScriptedEvent();

    int actionCount() const { return int(m_plan.size()); }
    // What action number n does: "start", "Confirm Finishers" and the like.
    QString actionName(int n) const;
    // Does the next action; false when every action was done.
    bool next();
    int done() const { return m_done; }
    FakeTime &time() { return m_time; }
    // Told of every command an action applies, once it is applied, as a session would record it.
    using CommandApplied = std::function<void(const core::Command &, const core::Applied &)>;
    void onCommand(CommandApplied told) { m_commandApplied = std::move(told); }
    // Told before each command is applied, as the session keeps what changed before it apart.
    void beforeCommand(std::function<void()> told) { m_beforeCommand = std::move(told); }

    // Keeps every command the actions apply in the history, as the session records them, at the
    // script's time.
    void recordIn(command::History &history);
    // Writes the event as it stands and the history's records not yet written into the journal,
    // as the session does after each action, at the script's time. False, with the reason, when
    // the journal could not write them.
    bool writeInto(journal::EventJournal &journal, command::History &history, QString &error);

    enum class Step;

private:
    void perform(Step step);
    // An action's command, applied as the session applies it.
    core::Applied apply(const core::Command &command);
    // A course's cell typed into on the Event Details page.
    void typeCourse(int column, int row, const QString &text);

    core::RunData &m_run;
    FakeTime m_time;
    QString m_preEntryPath;
    std::vector<Step> m_plan;
    int m_done = 0;
    int m_added = 0;
    class Answers;
    std::unique_ptr<Answers> m_answers;
    CommandApplied m_commandApplied;
    std::function<void()> m_beforeCommand;
};
