/*
 * Builds and applies the timer switch command and shows the clock's status. timerOnCommand records
 * the moment of the press, and applyTimerOn switches the race clock on at that recorded moment,
 * updating the caption and the switch.
 */
#include "TimerSwitch.h"

#include "engine/core/Event.h"
#include "engine/core/Prompter.h"
#include "engine/core/ScreenState.h"

namespace timing {

core::Command timerOnCommand(const core::RaceClock &clock, bool restart)
{
    core::Command switchOn;
    switchOn.kind = core::CommandKind::TimerOn;
    switchOn.moment = core::Moment{core::momentNow(clock).race, clock.reading().timeOfDay};
    if (restart)
        switchOn.answers = QStringLiteral("R");
    return switchOn;
}

core::Applied applyTimerOn(core::Event &event, core::ScreenState &screen, const core::Command &command)
{
    if (!command.moment)
        return core::Applied::refused(QStringLiteral("The moment to switch the timer on is not known"));
    if (event.clock.isRunning() && !command.answers.contains(u'R'))
        return core::Applied::refused(QStringLiteral("The timer is already running"));
    // The wall time stored in the command is used, not the time of applying, so a later
    // application gives the same switch-on.
    event.clock.switchOn(command.moment->wall);
    // A restart appends another note to what the caption already holds.
    screen.caption += QStringLiteral(" *** Timer started from 0.00 at ") + event.clock.SWstarted();
    screen.timerSwitchEnabled = false;
    return {{}, {}, {}, event.clock.SWstarted()};
}

void showTimerStatus(const core::Event &event, core::Prompter &prompter)
{
    prompter.msgDialog(QStringLiteral("Timer Details"), QStringLiteral("I"), event.clock.statusMessage(),
                       QStringLiteral("OK"));
}

} // namespace timing
