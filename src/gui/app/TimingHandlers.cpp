// The main window's side of the race timing: START, FINISH, the scratch pad, Confirm Finishers
// and the corrections of the three participant tables.

#include "TDezi5Frm.h"
#include "engine/command/HistoryTable.h"
#include "engine/core/ParticipantTables.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QApplication>
#include <QTimer>

#include <utility>

void TDezi5Frm::setToneOutputs(std::unique_ptr<timing::ToneOutput> startSignal,
                               std::unique_ptr<timing::ToneOutput> finishBeep)
{
    m_startSignal = std::move(startSignal);
    m_finishBeep = std::move(finishBeep);
}

namespace {

// A finish as the history tells it: "10:34:12 → 34:12".
QString finishText(const core::Grid &table, int row)
{
    const QString finish = table.cell(core::EntrantColumn::Finish, row);
    return finish.isEmpty() ? QString()
                            : finish + QStringLiteral(" \u2192 ") + table.cell(core::EntrantColumn::Time, row);
}

QString tickText(bool checked)
{
    return checked ? QStringLiteral("ticked") : QStringLiteral("cleared");
}

} // namespace

void TDezi5Frm::EntListButtonClick(int column, int row)
{
    if (column != core::EntrantColumn::StFin)
        return;
    // The START is recorded when its signal ends and the start time is taken; FINISH and the
    // other commands go on while it sounds.
    keepApartFromCommand();
    const QString who = command::participantOf(m_run.event.EntList, row);
    const QString course = command::withCourse(m_run.event.EntList, row);
    if (timing::beginStart(m_run.event, m_run.screen, row, *m_prompter, *m_startSignal,
                           [this, who, course](const std::optional<QString> &start) {
                               m_endedStart = EndedStart{start, who, course};
                               applyWaitingInputs();
                           }) &&
        timing::startSignalSounding(m_run.screen))
        m_entered->gridModel()->showButtonCaption(m_run.screen.startPendingRow, core::EntrantColumn::StFin,
                                                  QStringLiteral("FINISH"));
}

void TDezi5Frm::applyWaitingInputs()
{
    if (m_commandDepth > 0 || m_recording || QApplication::activeModalWidget()) {
        m_inputWait->start();
        return;
    }
    if (const std::optional<EndedStart> ended = std::exchange(m_endedStart, std::nullopt)) {
        m_entered->gridModel()->showButtonCaption(0, 0, {});
        timing::completeStart(m_run.event, m_run.screen, *m_prompter, ended->start);
        showEventState();
        const QString start = ended->start.value_or(QString());
        recordCommand(QStringLiteral("START"), ended->participant,
                      ended->course.isEmpty() ? start : ended->course + u' ' + start);
    }
    putPhoneFinishesOnPad();
}

void TDezi5Frm::EntListCheckBoxChange(int column, int row, bool checked)
{
    runCommand(QStringLiteral("SST"), [&]() -> CommandText {
        if (column == core::EntrantColumn::Extra)
            timing::markSst(m_run.event, row, checked);
        m_entered->refresh();
        return {command::participantOf(m_run.event.EntList, row),
                command::withCourse(m_run.event.EntList, row, tickText(checked))};
    });
}

void TDezi5Frm::StartListButtonClick(int column, int row)
{
    if (column != core::EntrantColumn::StFin)
        return;
    runCommand(QStringLiteral("FINISH"), [&]() -> CommandText {
        timing::recordFinish(m_run.event, row, *m_prompter, *m_finishBeep);
        showEventState();
        return {command::participantOf(m_run.event.StartList, row),
                command::withCourse(m_run.event.StartList, row, finishText(m_run.event.StartList, row))};
    });
}

void TDezi5Frm::StartListCheckBoxChange(int column, int row, bool checked)
{
    runCommand(QStringLiteral("DNF"), [&]() -> CommandText {
        if (column == core::EntrantColumn::Dnf)
            timing::setDidNotFinish(m_run.event, row, checked, *m_prompter);
        showEventState();
        return {command::participantOf(m_run.event.StartList, row),
                command::withCourse(m_run.event.StartList, row, tickText(checked))};
    });
}

void TDezi5Frm::FnshrBtnClick()
{
    runCommand(QStringLiteral("Finish Time to ScratchPad"), [&]() -> CommandText {
        timing::finishTimeToScratchPad(m_run.event, *m_prompter);
        m_scratchPad->refresh();
        return {{}, m_run.event.clock.ReadClockTime().value_or(QString())};
    });
}

void TDezi5Frm::FnshrKeyPress()
{
    // A key meant for a cell being typed into records no time.
    for (const GridView *view : {m_courseTable, m_entered, m_started, m_finished, m_scratchPad, m_preEntries})
        if (view && view->isEditing()) // the participant pages may not be built yet
            return;
    FnshrBtnClick();
}

void TDezi5Frm::FinTbleComboChange(int column, int row)
{
    if (column != 1 || m_run.event.FinTble.cell(column, row).isEmpty()) {
        recordTypedCell(m_scratchPad, column, row);
        return;
    }
    runCommand(
        QStringLiteral("ScratchPad"),
        [&]() -> CommandText {
            const QString item = m_run.event.FinTble.cell(column, row);
            const QString time = m_run.event.FinTble.cell(0, row);
            timing::assignPadTime(m_run.event, row, item, *m_prompter);
            showEventState();
            return {item, time};
        },
        command::History::Undoable::Yes, CommandStart::WithTheTypedCell);
}

void TDezi5Frm::recordTypedCell(const GridView *view, int column, int row)
{
    const core::Grid &table = view->gridModel()->grid();
    const bool participants = view != m_courseTable && view != m_scratchPad;
    recordCommand(QStringLiteral("Edit"),
                  participants ? command::participantOf(table, row) : table.cell(core::CourseColumn::Name, row),
                  table.cell(column, 0) + QStringLiteral(": ") + table.cell(column, row));
}

void TDezi5Frm::UpFinBtnClick()
{
    runCommand(QStringLiteral("Confirm Finishers"), [&]() -> CommandText {
        const int before = m_run.event.counters.finished;
        timing::MoveFinishers(m_run.event, m_run.screen.captions);
        showEventState();
        return {{}, QStringLiteral("%1 confirmed").arg(m_run.event.counters.finished - before)};
    });
}

// A correction of the row the operator is on: the participant named before the row may leave.
void TDezi5Frm::correctRow(const QString &name, GridView *view, const std::function<void(int row)> &correct)
{
    runCommand(name, [&]() -> CommandText {
        const int row = view->currentGridRow();
        const QString who = command::participantOf(view->gridModel()->grid(), row);
        const QString course = command::withCourse(view->gridModel()->grid(), row);
        correct(row);
        showEventState();
        return {who, course};
    });
}

void TDezi5Frm::ResettoEntrylevel1Click()
{
    correctRow(QStringLiteral("Reset to Entry level"), m_started,
               [this](int row) { timing::resetToEntered(m_run.event, row, *m_prompter); });
}

void TDezi5Frm::ResettoStartedlevel1Click()
{
    correctRow(QStringLiteral("Reset to Started level"), m_started,
               [this](int row) { timing::resetToRunning(m_run.event, row, *m_prompter); });
}

void TDezi5Frm::ResetFinClick()
{
    correctRow(QStringLiteral("Reset Finisher"), m_finished,
               [this](int row) { timing::resetToStarted(m_run.event, row, *m_prompter); });
}

void TDezi5Frm::RecalculateStartedTime()
{
    correctRow(QStringLiteral("Recalculate Time"), m_started,
               [this](int row) { timing::recalculateTimeTaken(m_run.event.StartList, row, *m_prompter); });
}

void TDezi5Frm::RecalculateFinishedTime()
{
    correctRow(QStringLiteral("Recalculate Time"), m_finished,
               [this](int row) { timing::recalculateTimeTaken(m_run.event.FinList, row, *m_prompter); });
}

void TDezi5Frm::ResetSSIstatus1Click()
{
    correctRow(QStringLiteral("Reset SST status"), m_entered,
               [this](int row) { timing::resetSstStatus(m_run.event, row, *m_prompter); });
}

void TDezi5Frm::DeleteEntrant1Click()
{
    correctRow(QStringLiteral("Delete Entrant"), m_entered,
               [this](int row) { timing::deleteEntrant(m_run.event, row, *m_prompter); });
}

void TDezi5Frm::DeleteFinisherEntry1Click()
{
    correctRow(QStringLiteral("Delete Finisher"), m_finished,
               [this](int row) { timing::deleteFinisher(m_run.event, row, *m_prompter); });
}

void TDezi5Frm::PasteStartedTime()
{
    correctRow(QStringLiteral("Paste Time"), m_started, [this](int row) {
        timing::pasteTimeFromClipboard(m_run.event.StartList, m_started->currentIndex().column(), row, *m_prompter);
    });
}

void TDezi5Frm::PasteFinishedTime()
{
    correctRow(QStringLiteral("Paste Time"), m_finished, [this](int row) {
        timing::pasteTimeFromClipboard(m_run.event.FinList, m_finished->currentIndex().column(), row, *m_prompter);
    });
}
