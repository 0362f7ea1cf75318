#pragma once

#include "FakeTime.h"
#include "engine/core/RunData.h"

#include <QString>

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

    enum class Step;

private:
    void perform(Step step);

    core::RunData &m_run;
    FakeTime m_time;
    QString m_preEntryPath;
    std::vector<Step> m_plan;
    int m_done = 0;
    int m_added = 0;
    class Answers;
    std::unique_ptr<Answers> m_answers;
};
