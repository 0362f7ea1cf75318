#include "Finishing.h"

#include "ScratchPad.h"
#include "StartSignal.h"
#include "Starting.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"
#include "core/Speed.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"

#include <QHash>

#include <optional>

namespace {

constexpr int PadTimeColumn = 0;
constexpr int PadNameColumn = 1;

std::optional<QString> readClockOrReport(const EventData &event, Prompter &prompter)
{
    std::optional<QString> time = event.clock.ReadClockTime();
    if (!time)
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), RaceClock::dayOverrunMessage(),
                           QStringLiteral("OK"));
    return time;
}

void markFinished(EventData &event, int row, const QString &finish, const QString &taken)
{
    Grid &started = event.StartList;
    started.setCell(EntrantColumn::Finish, row, finish);
    started.setCell(EntrantColumn::Time, row, taken);
    started.setRowColour(row, StateColour::AwaitingConfirmation);
    started.setCell(EntrantColumn::StFin, row, RowStatus::Finished);
    started.setButtonCaption(EntrantColumn::StFin, row, RowStatus::Confirmed);
    DropFinisherName(event, started, row);
}

void FinishGroupMembers(EventData &event, int row)
{
    const Grid &started = event.StartList;
    const QString group = groupNumber(started, row);
    if (group.isEmpty())
        return;
    const QString finish = started.cell(EntrantColumn::Finish, row);
    const QString taken = started.cell(EntrantColumn::Time, row);
    for (int r = 1; r < started.rowCount(); ++r)
        if (groupNumber(started, r) == group)
            markFinished(event, r, finish, taken);
}

// Finish the row at the given time, with the rest of its group.
void finishAt(EventData &event, int row, const QString &finish)
{
    Grid &started = event.StartList;
    started.setCell(EntrantColumn::Finish, row, finish);
    markFinished(event, row, finish, TimeTaken(started, row));
    if (!started.cell(EntrantColumn::GrpNo, row).isEmpty())
        FinishGroupMembers(event, row);
}

// A second FINISH on a row that has finished replaces a recorded time, for the whole group: the
// operator says so first, or the recorded finish stays.
bool confirmNewFinish(const Grid &started, int row, const QString &finish, Prompter &prompter)
{
    if (started.cell(EntrantColumn::StFin, row) != RowStatus::Finished)
        return true;
    const QString recorded = started.cell(EntrantColumn::Finish, row);
    return prompter.msgDialog(QStringLiteral("Replace Finish Time?"), QStringLiteral("?"),
                              rowName(started, row) + QStringLiteral(" has finished at ") + recorded +
                                  QStringLiteral(";Replace it by the new finish ") + finish +
                                  QStringLiteral("?;Yes replaces it, No keeps it"),
                              QStringLiteral("Yes No")) == u'Y';
}

QHash<QString, double> courseLengths(const EventData &event)
{
    QHash<QString, double> lengths;
    const Grid &courses = event.courseTable;
    for (int row = 1; row < courses.rowCount(); ++row) // the last row of a name counts
        lengths.insert(courses.cell(CourseColumn::Name, row), NumberValue(courses.cell(CourseColumn::Length, row)));
    return lengths;
}

QString speedText(double length, const QString &time)
{
    const double hours = NumberValue(TextBefore(QStringLiteral(":"), time)) / 60 +
                         NumberValue(TextAfter(QStringLiteral(":"), time)) / 3600;
    const std::optional<Speed> speed = SpeedOver(length, hours);
    return speed ? QString::asprintf("%4.1f||%4.1f", speed->kmPerHour, speed->minutesPerKm) : QString();
}

} // namespace

void StartListButtonClick(EventData &event, int row, Prompter &prompter, ToneOutput &beep)
{
    if (event.StartList.isBlankRow(row) || refuseWithoutClock(event, prompter))
        return;
    const std::optional<QString> finish = readClockOrReport(event, prompter);
    if (!finish || !confirmNewFinish(event.StartList, row, *finish, prompter))
        return;
    finishAt(event, row, *finish);
    if (!beep.isPlaying())
        beep.play(StartSignalSteps(event.details.startSignal), {});
}

void FnshrBtnClick(EventData &event, Prompter &prompter)
{
    if (refuseWithoutClock(event, prompter))
        return;
    const std::optional<QString> time = readClockOrReport(event, prompter);
    if (!time)
        return;
    Grid &pad = event.FinTble;
    const auto firstFree = [&pad] {
        for (int row = 0; row < pad.rowCount(); ++row)
            if (pad.cell(PadTimeColumn, row).isEmpty())
                return row;
        return pad.rowCount();
    };
    int row = firstFree();
    if (row == pad.rowCount())
        pad.setRowCount(row + 1); // every row holds a time still to be given: none is lost
    pad.setCell(PadTimeColumn, row, *time);
    event.counters.FinRow = firstFree();
}

void FinTbleComboChange(EventData &event, int padRow, const QString &item, Prompter &prompter)
{
    Grid &pad = event.FinTble;
    if (pad.cell(PadTimeColumn, padRow).isEmpty()) {
        // The name stays on the list for the row that will hold this finisher's time.
        pad.setCell(PadNameColumn, padRow, QString());
        prompter.msgDialog(QStringLiteral("No Finish Time"), QStringLiteral("!"),
                           QStringLiteral("Scratch pad row %1 holds no finish time;").arg(padRow + 1) +
                               QStringLiteral("Pick the name beside a recorded time"),
                           QStringLiteral("OK"));
        return;
    }
    pad.removeColumnItem(PadNameColumn, item);
    pad.setCell(PadNameColumn, padRow, QString());
    const QString surname = TextBefore(QStringLiteral("|"), item);
    const QString firstName = TextAfter(QStringLiteral("|"), item);
    const Grid &started = event.StartList;
    for (int row = 1; row < started.rowCount(); ++row) {
        if (started.cell(EntrantColumn::Surname, row) == surname &&
            started.cell(EntrantColumn::FirstName, row) == firstName) {
            finishAt(event, row, pad.cell(PadTimeColumn, padRow));
            pad.setCell(PadTimeColumn, padRow, QString());
            return;
        }
    }
}

void MoveFinishers(EventData &event)
{
    Grid &started = event.StartList;
    Grid &finished = event.FinList;
    for (int row = started.rowCount() - 1; row >= 1; --row) {
        if (started.cell(EntrantColumn::StFin, row) != RowStatus::Finished)
            continue;
        ++event.counters.nf;
        const int to = addCopiedRow(finished, started, row, allEntrantColumns);
        finished.setCell(EntrantColumn::StFin, to, RowStatus::Confirmed);
    }
    started.removeRowsWhere(
        [&started](int row) { return started.cell(EntrantColumn::StFin, row) == RowStatus::Finished; });

    const QHash<QString, double> lengths = courseLengths(event);
    for (int row = 1; row < finished.rowCount(); ++row)
        finished.setCell(EntrantColumn::Extra, row,
                         speedText(lengths.value(finished.cell(EntrantColumn::Course, row)),
                                   finished.cell(EntrantColumn::Time, row)));
    event.captions.afterConfirm(event.counters);
    sortParticipants(finished, EntrantColumn::Surname);
}

QString SpeedText(const EventData &event, int row)
{
    const Grid &finished = event.FinList;
    return speedText(courseLengths(event).value(finished.cell(EntrantColumn::Course, row)),
                     finished.cell(EntrantColumn::Time, row));
}

int FindSurname(const Grid &table, const QString &text)
{
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row)
        if (table.cell(EntrantColumn::Surname, row).startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}
