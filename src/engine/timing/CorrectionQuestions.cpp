/*
 * Builds the message boxes shown before a correction or a paste, reading the table and row without
 * changing them. correctionQuestion picks the box by command kind. It gives a confirmation whose
 * proceed letter lets the command go on, or a refusal with no proceed letter when the correction
 * has nothing to do. pastedValue and pasteRefusal together vet clipboard text before it becomes a
 * cell's value.
 */
#include "CorrectionQuestions.h"

#include "Corrections.h"
#include "TimeCells.h"
#include "engine/core/ParticipantTables.h"

namespace timing {

namespace {

Question confirmationFor(const QString &caption, const QString &question, const core::Grid &table, int row,
                         const QString &buttons, QChar proceed)
{
    return {caption, QStringLiteral("!"), question + QStringLiteral(";for ") + core::rowName(table, row), buttons,
            proceed};
}

// A refusal has only an OK button and a null proceed letter, so refusal() holds and no answer goes
// ahead.
Question told(const QString &caption, const QString &message)
{
    return {caption, QStringLiteral("!"), message, QStringLiteral("OK"), {}};
}

} // namespace

std::optional<Question> correctionQuestion(core::CommandKind kind, const core::Grid &table, int row)
{
    using K = core::CommandKind;
    const QString reset = QStringLiteral("Reset !Cancel");
    const QString remove = QStringLiteral("Delete !Cancel");
    switch (kind) {
    case K::ResetToEntered:
        return confirmationFor(QStringLiteral("Reset to Entry"), QStringLiteral("Confirm reset entry status"), table,
                               row, reset, u'R');
    case K::ResetToRunning:
    case K::ResetFinisher:
        return confirmationFor(QStringLiteral("Reset to Started"), QStringLiteral("Confirm reset Started status"),
                               table, row, reset, u'R');
    case K::RecalculateTime:
        // When noTimeTaken finds that the row's Finish cell yields no time, the operator is told
        // why and what the cell takes, instead of being asked to confirm.
        if (const std::optional<NoTimeTaken> none =
                noTimeTaken(table, row, table.cell(core::EntrantColumn::Finish, row)))
            return told(QStringLiteral("No Time Taken"),
                        none->reason + QStringLiteral(";The time taken stays as it was;") + none->cellTakes);
        return confirmationFor(QStringLiteral("Recalculate Time"), QStringLiteral("Confirm time recalculation"), table,
                               row, QStringLiteral("Recalculate Cancel"), u'R');
    case K::ResetSst:
        if (!sstMarked(table, row))
            return Question{{}, {}, QStringLiteral("Reset not needed"), {}, {}};
        return confirmationFor(QStringLiteral("Reset to SSST status"), QStringLiteral("Confirm reset SST status"),
                               table, row, QStringLiteral("Reset Cancel"), u'R');
    case K::DeleteEntrant:
    case K::DeleteFinisher:
        return confirmationFor(QStringLiteral("Delete Entry"), QStringLiteral("Confirm deletion of entry"), table, row,
                               remove, u'D');
    case K::PasteTime:
        return Question{QStringLiteral("Paste Calculated Time"), QStringLiteral("?"),
                        QStringLiteral("Confirm replacing contents of current cell"), QStringLiteral("OK Cancel"),
                        u'O'};
    // Any other kind is no correction and gets no box.
    default:
        return std::nullopt;
    }
}

QString pastedValue(const QString &clipboard)
{
    qsizetype end = 0;
    // Stops at the first tab or line break, so a copied row or block gives its first cell:
    // "12:04:33\t5\r\n" gives "12:04:33".
    while (end < clipboard.size() && clipboard[end] != u'\t' && clipboard[end] != u'\r' && clipboard[end] != u'\n')
        ++end;
    return clipboard.left(end).trimmed();
}

std::optional<Question> pasteRefusal(const core::Grid &table, int column, int row, const QString &value)
{
    // Whether the text fits is left to cellTextRefusal; this only wraps its reason in a "Not a
    // Time" box with a single OK button.
    if (const std::optional<QString> refusal = cellTextRefusal(table, column, row, value))
        return told(QStringLiteral("Not a Time"), *refusal);
    return std::nullopt;
}

} // namespace timing
