/*
 * Brings finish times pressed on phones into the event. The LivePanel gets finishFromPhone as its
 * callback: it reads the race clock, keeps the press in the journal's inbox and in
 * m_phoneFinishes, and only then reports the time back. putPhoneFinishesOnPad later puts each kept
 * press on the scratch pad as a command of its own and adds its inbox entry to m_appliedInputs for
 * the next journal record. A single-shot timer calls applyWaitingInputs again while the operator
 * is busy.
 */
#include "TDezi5Frm.h"
#include "engine/core/Prompter.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/Recovery.h"
#include "engine/timing/Finishing.h"
#include "gui/live/LivePanel.h"
#include "gui/ui/GridView.h"

#include <QApplication>
#include <QTimer>

namespace {

// How often a START whose signal has ended and times pressed on a phone try again to reach the
// event while the operator is busy.
constexpr int WaitingInputRetryMs = 200;

} // namespace

void TDezi5Frm::createLivePanel(QWidget *details)
{
    m_livePanel = new LivePanel(
        m_run.event, m_run.screen.live, [this](const QString &phone) { return finishFromPhone(phone); }, *m_prompter,
        details);
    // Single-shot: each start gives one retry after 200 ms, so retrying goes on only while
    // something keeps starting the timer.
    m_inputWait = new QTimer(this);
    m_inputWait->setInterval(WaitingInputRetryMs);
    m_inputWait->setSingleShot(true);
    connect(m_inputWait, &QTimer::timeout, this, &TDezi5Frm::applyWaitingInputs);
}

void TDezi5Frm::tellPhonesOfChange()
{
    if (m_livePanel)
        m_livePanel->eventChanged(QDateTime::currentDateTime());
}

live::PadPress TDezi5Frm::finishFromPhone(const QString &phone)
{
    // A refusal carries no time and a reason the phone can show.
    if (!m_run.event.clock.isRunning())
        return {std::nullopt, QStringLiteral("the race clock is not running")};
    const std::optional<QString> time = m_run.event.clock.ReadClockTime();
    if (!time)
        return {std::nullopt, QStringLiteral("the race clock has run for 24 hours or more")};
    // The phone hears "Recorded" only once the press is in the journal: a kill a moment later,
    // even while a question keeps it off the pad, recovers it.
    QString error;
    // The press is kept before anything else; if that fails nothing goes into m_phoneFinishes and
    // the phone is told why.
    if (!keepPhoneFinish({journal::InputKind::phoneFinish, *time, phone}, error))
        return {std::nullopt, QStringLiteral("the laptop cannot keep it safe (%1)").arg(error)};
    applyWaitingInputs();
    return {time, {}};
}

bool TDezi5Frm::keepPhoneFinish(const journal::Input &press, QString &error)
{
    // Without an open journal the press cannot be kept and is refused. The entry number from
    // receive identifies the press in the inbox, so it can later be reported as applied.
    const std::optional<qint64> entry = m_journal ? m_journal->receive(press, error) : std::nullopt;
    if (!entry)
        return false;
    m_phoneFinishes.push_back({press.time, press.source, *entry});
    return true;
}

void TDezi5Frm::applyRecoveredInputs(const journal::KeptBeside &recovered)
{
    QStringList lost;
    // Only phone finishes are taken back; an input of any other kind, or one that cannot be kept
    // again, is listed for the operator by its time and phone.
    for (const journal::Input &input : recovered.inputs) {
        QString error;
        if (input.kind != journal::InputKind::phoneFinish || !keepPhoneFinish(input, error))
            lost << input.time + QStringLiteral(" from a phone at ") + input.source;
    }
    if (recovered.damagedInputs > 0)
        lost << QStringLiteral("%1 damaged in the journal").arg(recovered.damagedInputs);
    if (!lost.isEmpty())
        m_prompter->msgDialog(QStringLiteral("Recover Event"), QStringLiteral("!"),
                              QStringLiteral("Finish times pressed on phones could not be put on the scratch pad:;") +
                                  lost.join(u';') + QStringLiteral(";Put them on the pad by hand"),
                              QStringLiteral("OK"));
    applyWaitingInputs();
}

void TDezi5Frm::putPhoneFinishesOnPad()
{
    // std::exchange empties the member first, so a finish kept while one of the commands runs goes
    // into the emptied member, not into the vector being walked.
    const std::vector<PhoneFinish> finishes = std::exchange(m_phoneFinishes, {});
    for (const PhoneFinish &finish : finishes)
        runCommand(QStringLiteral("Finish Time to ScratchPad"), [&]() -> CommandText {
            timing::putTimeOnScratchPad(m_run.event, finish.time);
            m_appliedInputs.push_back(finish.inboxEntry);
            if (m_scratchPad)
                m_scratchPad->refresh();
            return {{}, finish.time + QStringLiteral(" from a phone at ") + finish.phone};
        });
}
