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
// dated name and kept: at once on "Start Afresh"; on "Recover" only once the new run's journal
// holds the event (putAsideRecovered), so that a kill at any moment of the recovery, while one
// of its messages is shown included, leaves the event to be offered again. A journal that cannot
// be read is reported, put aside and changes nothing. Returns true when the event was recovered,
// and gives what the journal kept beside it to kept; without kept the journal stays where it is.
struct KeptBeside
{
    std::vector<QByteArray> historyLines; // those read whole, up to the first that was not
    QString historyProblem;               // what was wrong with the line that was not; empty when none was
    std::vector<Input> inputs;            // received and not yet applied, oldest first
    int damagedInputs = 0;
    QString journal;   // the journal recovered from, still where it was
    QByteArray shared; // a shared event's place in its log
};
bool offerRecovery(core::RunData &run, core::Prompter &prompter, const QDateTime &now = QDateTime::currentDateTime(),
                   KeptBeside *kept = nullptr);
// Puts the journal a recovery came from aside under "(recovered <moment>)"; the operator hears of
// it only when it could not be moved (it is then kept in place and not offered again).
void putAsideRecovered(const QString &path, core::Prompter &prompter, const QDateTime &now);

} // namespace journal
