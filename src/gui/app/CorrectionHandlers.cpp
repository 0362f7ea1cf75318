// The main window's corrections of the participant tables: each menu entry or button corrects the
// participant on the current row of its table, after the questions asked first.

#include "EnteredPage.h"
#include "FinishedPage.h"
#include "StartedPage.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/event/Session.h"
#include "engine/registration/Groups.h"
#include "engine/timing/CorrectionQuestions.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <iterator>

namespace {

// What the window asks before the command, beyond a confirmation or refusal of the engine's.
enum class Asking {
    Confirmation, // the confirmation alone
    TableNamed,   // the confirmation; the command names its table
    PastedValue,  // the confirmation, then the clipboard's first value, checked by its cell
    GroupNumber,  // the number of the group to join
};

// A correction as a slot of the participant tables' menus makes it, on the current row of a table.
struct RowCorrection
{
    void (TDezi5Frm::*slot)();
    core::CommandKind kind;
    core::Grid core::Event::*table;
    Asking asking;
};

using K = core::CommandKind;
using E = core::Event;
const RowCorrection rowCorrections[] = {
    {&TDezi5Frm::ResettoEntrylevel1Click, K::ResetToEntered, &E::StartList, Asking::Confirmation},
    {&TDezi5Frm::ResettoStartedlevel1Click, K::ResetToRunning, &E::StartList, Asking::Confirmation},
    {&TDezi5Frm::ResetFinClick, K::ResetFinisher, &E::FinList, Asking::Confirmation},
    {&TDezi5Frm::RecalculateStartedTime, K::RecalculateTime, &E::StartList, Asking::TableNamed},
    {&TDezi5Frm::RecalculateFinishedTime, K::RecalculateTime, &E::FinList, Asking::TableNamed},
    {&TDezi5Frm::ResetSSIstatus1Click, K::ResetSst, &E::EntList, Asking::Confirmation},
    {&TDezi5Frm::DeleteEntrant1Click, K::DeleteEntrant, &E::EntList, Asking::Confirmation},
    {&TDezi5Frm::DeleteFinisherEntry1Click, K::DeleteFinisher, &E::FinList, Asking::Confirmation},
    {&TDezi5Frm::PasteStartedTime, K::PasteTime, &E::StartList, Asking::PastedValue},
    {&TDezi5Frm::PasteFinishedTime, K::PasteTime, &E::FinList, Asking::PastedValue},
    {&TDezi5Frm::AddSelectedtoGroup1Click, K::AddSelectedToGroup, &E::EntList, Asking::GroupNumber},
};

// Shows the engine's question; whether the operator said to go ahead.
bool goesAhead(core::Prompter &prompter, const timing::Question &question)
{
    if (question.caption.isEmpty()) {
        prompter.notice(question.message);
        return false;
    }
    return question.goesAheadOn(
        prompter.msgDialog(question.caption, question.kind, question.message, question.buttons));
}

int journalSlot(const core::Event &event, const core::Grid &table)
{
    const auto tables = core::eventTables(event);
    return int(std::distance(tables.begin(), std::find(tables.begin(), tables.end(), &table)));
}

// Asks what the correction asks before it is made, of the participant on the view's current row:
// its command, with the answers in it, or nothing when the operator (or the answer) stopped it.
std::optional<core::Command> askFor(const RowCorrection &correction, const core::Event &event, const GridView &view,
                                    core::Prompter &prompter)
{
    const core::Grid &table = event.*correction.table;
    const int row = view.currentGridRow();
    if (table.isBlankRow(row) || table.identity(row) == 0)
        return std::nullopt;
    core::Command command;
    command.kind = correction.kind;
    command.participants = {table.identity(row)};

    switch (correction.asking) {
    case Asking::Confirmation:
    case Asking::TableNamed:
        if (!goesAhead(prompter, *timing::correctionQuestion(correction.kind, table, row)))
            return std::nullopt;
        if (correction.asking == Asking::TableNamed)
            command.table = journalSlot(event, table);
        return command;
    case Asking::PastedValue: {
        const int column = view.currentIndex().column();
        if (column < 0 || column >= table.columnCount() ||
            !goesAhead(prompter, *timing::correctionQuestion(correction.kind, table, row)))
            return std::nullopt;
        const QString value = timing::pastedValue(prompter.clipboardText());
        if (const std::optional<timing::Question> refusal = timing::pasteRefusal(table, column, row, value)) {
            goesAhead(prompter, *refusal);
            return std::nullopt;
        }
        command.table = journalSlot(event, table);
        command.column = column;
        command.texts = {value};
        return command;
    }
    case Asking::GroupNumber: {
        if (const std::optional<QString> why = registration::noGroupToJoin(event)) {
            prompter.notice(*why);
            return std::nullopt;
        }
        QString typed = QStringLiteral("1");
        if (!prompter.inputDialog(QStringLiteral("Nominate the Group"), QStringLiteral("?"),
                                  registration::groupNumberPrompt(event), typed))
            return std::nullopt;
        const std::optional<int> group = registration::groupTyped(event, typed);
        if (!group)
            return std::nullopt;
        command.row = *group;
        return command;
    }
    }
    return std::nullopt;
}

} // namespace

// The questions are asked before the command is made, of the participant on the row as it stands
// then; inputs that arrive meanwhile wait for the command, which names the participant, not the
// row.
void TDezi5Frm::correctCurrentRow(void (TDezi5Frm::*slot)())
{
    const RowCorrection &correction = *std::find_if(std::begin(rowCorrections), std::end(rowCorrections),
                                                    [slot](const RowCorrection &c) { return c.slot == slot; });
    buildParticipantPages();
    const core::Event &event = m_session->event();
    const core::Grid &table = event.*correction.table;
    const GridView *view = &table == &event.EntList     ? m_entered->table()
                           : &table == &event.StartList ? m_started->table()
                                                        : m_finished->table();
    std::optional<core::Command> command;
    {
        const QScopedValueRollback<bool> asking(m_questionOpen, true);
        command = askFor(correction, event, *view, *m_prompter);
    }
    if (command)
        m_session->perform(*command);
}

void TDezi5Frm::ResettoEntrylevel1Click()
{
    correctCurrentRow(&TDezi5Frm::ResettoEntrylevel1Click);
}

void TDezi5Frm::ResettoStartedlevel1Click()
{
    correctCurrentRow(&TDezi5Frm::ResettoStartedlevel1Click);
}

void TDezi5Frm::ResetFinClick()
{
    correctCurrentRow(&TDezi5Frm::ResetFinClick);
}

void TDezi5Frm::RecalculateStartedTime()
{
    correctCurrentRow(&TDezi5Frm::RecalculateStartedTime);
}

void TDezi5Frm::RecalculateFinishedTime()
{
    correctCurrentRow(&TDezi5Frm::RecalculateFinishedTime);
}

void TDezi5Frm::ResetSSIstatus1Click()
{
    correctCurrentRow(&TDezi5Frm::ResetSSIstatus1Click);
}

void TDezi5Frm::DeleteEntrant1Click()
{
    correctCurrentRow(&TDezi5Frm::DeleteEntrant1Click);
}

void TDezi5Frm::DeleteFinisherEntry1Click()
{
    correctCurrentRow(&TDezi5Frm::DeleteFinisherEntry1Click);
}

void TDezi5Frm::PasteStartedTime()
{
    correctCurrentRow(&TDezi5Frm::PasteStartedTime);
}

void TDezi5Frm::PasteFinishedTime()
{
    correctCurrentRow(&TDezi5Frm::PasteFinishedTime);
}

void TDezi5Frm::AddSelectedtoGroup1Click()
{
    correctCurrentRow(&TDezi5Frm::AddSelectedtoGroup1Click);
}
