#pragma once

#include "Inbox.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace core {
struct RunData;
class Prompter;
} // namespace core

namespace journal {

// The start-up's look at the journals in the backup folder. A run that did not end through Quit
// left its journal open: the operator is shown the event it holds, the time of day of its last
// recorded action and how many participants were entered, started and finished, and chooses
// "Recover" (the event is taken up exactly as it stood after that action, the race clock running
// on from its switch-on time) or "Start Afresh". Either way the old journal is put aside under a
// dated name and kept. A journal that cannot be read is reported, put aside and changes nothing.
// Returns true when the event was recovered, and gives what the journal kept beside it to kept.
struct KeptBeside
{
    std::vector<QByteArray> historyLines; // those read whole, up to the first that was not
    QString historyProblem;               // what was wrong with the line that was not; empty when none was
    std::vector<Input> inputs;            // received and not yet applied, oldest first
    int damagedInputs = 0;
};
bool offerRecovery(core::RunData &run, core::Prompter &prompter, const QDateTime &now = QDateTime::currentDateTime(),
                   KeptBeside *kept = nullptr);

} // namespace journal
