#include "TimerSwitch.h"

#include "core/EventData.h"
#include "core/Prompter.h"

bool TimerONClick(EventData &event, Prompter &prompter)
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

void TimerStatus1Click(EventData &event, Prompter &prompter)
{
    prompter.msgDialog(QStringLiteral("Timer Details"), QStringLiteral("I"), event.clock.statusMessage(),
                       QStringLiteral("OK"));
}
