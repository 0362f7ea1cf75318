#include "TimerSwitch.h"

#include "engine/core/Prompter.h"
#include "engine/core/ScreenState.h"

namespace timing {

bool switchTimerOn(core::Event &event, core::ScreenState &screen, core::Prompter &prompter)
{
    if (event.clock.isRunning() && prompter.msgDialog(QStringLiteral("Timer is already running"), QStringLiteral("?"),
                                                      QStringLiteral("Do you wish to Restart the Timer"),
                                                      QStringLiteral("Restart Cancle")) != u'R')
        return false;
    event.clock.switchOn();
    screen.caption += QStringLiteral(" *** Timer started from 0.00 at ") + event.clock.SWstarted();
    screen.timerSwitchEnabled = false;
    return true;
}

void showTimerStatus(const core::Event &event, core::Prompter &prompter)
{
    prompter.msgDialog(QStringLiteral("Timer Details"), QStringLiteral("I"), event.clock.statusMessage(),
                       QStringLiteral("OK"));
}

} // namespace timing
