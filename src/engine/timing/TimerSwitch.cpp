#include "TimerSwitch.h"

#include "core/EventData.h"
#include "core/Prompter.h"

namespace timing {

bool switchTimerOn(core::EventData &event, core::Prompter &prompter)
{
    if (event.clock.isRunning() && prompter.msgDialog(QStringLiteral("Timer is already running"), QStringLiteral("?"),
                                                      QStringLiteral("Do you wish to Restart the Timer"),
                                                      QStringLiteral("Restart Cancle")) != u'R')
        return false;
    event.clock.switchOn();
    event.caption += QStringLiteral(" *** Timer started from 0.00 at ") + event.clock.SWstarted();
    event.timerSwitchEnabled = false;
    return true;
}

void showTimerStatus(core::EventData &event, core::Prompter &prompter)
{
    prompter.msgDialog(QStringLiteral("Timer Details"), QStringLiteral("I"), event.clock.statusMessage(),
                       QStringLiteral("OK"));
}

} // namespace timing
