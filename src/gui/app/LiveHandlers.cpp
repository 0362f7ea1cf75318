#include "TDezi5Frm.h"
#include "live/LivePanel.h"
#include "timing/Finishing.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QTimer>

namespace {

// How often times pressed on a phone try again to reach the pad while the operator is busy.
constexpr int PhoneFinishRetryMs = 200;

} // namespace

void TDezi5Frm::createLivePanel(QWidget *details)
{
    m_livePanel = new LivePanel(
        m_run.event, m_run.screen.live, [this](const QString &phone) { return finishFromPhone(phone); }, *m_prompter,
        details);
    m_phoneFinishWait = new QTimer(this);
    m_phoneFinishWait->setInterval(PhoneFinishRetryMs);
    m_phoneFinishWait->setSingleShot(true);
    connect(m_phoneFinishWait, &QTimer::timeout, this, &TDezi5Frm::putPhoneFinishesOnPad);
}

void TDezi5Frm::tellPhonesOfChange()
{
    if (m_livePanel)
        m_livePanel->eventChanged(QDateTime::currentDateTime());
}

live::PadPress TDezi5Frm::finishFromPhone(const QString &phone)
{
    if (!m_run.event.clock.isRunning())
        return {std::nullopt, QStringLiteral("the race clock is not running")};
    const std::optional<QString> time = m_run.event.clock.ReadClockTime();
    if (!time)
        return {std::nullopt, QStringLiteral("the race clock has run for 24 hours or more")};
    m_phoneFinishes.push_back({*time, phone});
    putPhoneFinishesOnPad();
    return {time, {}};
}

void TDezi5Frm::putPhoneFinishesOnPad()
{
    // A command or a question of the operator's is under way: its changes are not mixed with these.
    if (m_commandDepth > 0 || m_recording || QApplication::activeModalWidget()) {
        m_phoneFinishWait->start();
        return;
    }
    const std::vector<PhoneFinish> finishes = std::exchange(m_phoneFinishes, {});
    for (const PhoneFinish &finish : finishes)
        runCommand(QStringLiteral("Finish Time to ScratchPad"), [&]() -> CommandText {
            timing::putTimeOnScratchPad(m_run.event, finish.time);
            if (m_scratchPad)
                m_scratchPad->refresh();
            return {{}, finish.time + QStringLiteral(" from a phone at ") + finish.phone};
        });
}
