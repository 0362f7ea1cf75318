#include "Finishing.h"

#include "ScratchPad.h"
#include "StartSignal.h"
#include "Starting.h"
#include "TimeCells.h"
#include "engine/core/CourseDetails.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/ScreenState.h"
#include "engine/core/Speed.h"
#include "engine/core/TextHelpers.h"
#include "engine/core/TimeTexts.h"

#include <QHash>

#include <optional>

namespace timing {

namespace {

constexpr int PadTimeColumn = 0;
constexpr int PadNameColumn = 1;

void markFinished(core::Event &event, int row, const QString &finish, const QString &taken)
{
    core::Grid &started = event.StartList;
    started.setCell(core::EntrantColumn::Finish, row, finish);
    started.setCell(core::EntrantColumn::Time, row, taken);
    started.setRowColour(row, core::StateColour::AwaitingConfirmation);
    started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Finished);
    started.setButtonCaption(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
    DropFinisherName(event, started, row);
}

void FinishGroupMembers(core::Event &event, int row)
{
    const core::Grid &started = event.StartList;
    const QString group = core::groupNumber(started, row);
    if (group.isEmpty())
        return;
    const QString finish = started.cell(core::EntrantColumn::Finish, row);
    const QString taken = started.cell(core::EntrantColumn::Time, row);
    for (int r = 1; r < started.rowCount(); ++r)
        if (core::groupNumber(started, r) == group)
            markFinished(event, r, finish, taken);
}

// Finishes the row (and its group) at that time when its time taken can be computed; otherwise
// changes nothing and tells the operator why, and what becomes of the finish (otherwise).
bool finishAt(core::Event &event, int row, const QString &finish, const QString &otherwise, core::Prompter &prompter)
{
    core::Grid &started = event.StartList;
    if (!timeTakenComputable(started, row, finish, otherwise, prompter))
        return false;
    started.setCell(core::EntrantColumn::Finish, row, finish);
    markFinished(event, row, finish, core::TimeTaken(started, row));
    if (!started.cell(core::EntrantColumn::GrpNo, row).isEmpty())
        FinishGroupMembers(event, row);
    return true;
}

// A second FINISH on a row that has finished replaces a recorded time, for the whole group: the
// operator says so first, or the recorded finish stays.
bool confirmNewFinish(const core::Grid &started, int row, const QString &finish, core::Prompter &prompter)
{
    if (started.cell(core::EntrantColumn::StFin, row) != core::RowStatus::Finished)
        return true;
    const QString recorded = started.cell(core::EntrantColumn::Finish, row);
    return prompter.msgDialog(QStringLiteral("Replace Finish Time?"), QStringLiteral("?"),
                              core::rowName(started, row) + QStringLiteral(" has finished at ") + recorded +
                                  QStringLiteral(";Replace it by the new finish ") + finish +
                                  QStringLiteral("?;Yes replaces it, No keeps it"),
                              QStringLiteral("Yes !No")) == u'Y';
}

QHash<QString, double> courseLengths(const core::Event &event)
{
    QHash<QString, double> lengths;
    const core::Grid &courses = event.courseTable;
    for (int row = 1; row < courses.rowCount(); ++row) // the last row of a name counts
        lengths.insert(courses.cell(core::CourseColumn::Name, row),
                       core::courseLengthKm(courses.cell(core::CourseColumn::Length, row)));
    return lengths;
}

QString speedText(double length, const QString &time)
{
    const double hours = core::NumberValue(core::TextBefore(QStringLiteral(":"), time)) / 60 +
                         core::NumberValue(core::TextAfter(QStringLiteral(":"), time)) / 3600;
    const std::optional<core::Speed> speed = core::speedOver(length, hours);
    return speed ? QString::asprintf("%4.1f||%4.1f", speed->kmPerHour, speed->minutesPerKm) : QString();
}

} // namespace

std::optional<QString> clockTimeOrReport(const core::Event &event, core::Prompter &prompter)
{
    if (refuseWithoutClock(event, prompter))
        return std::nullopt;
    std::optional<QString> time = event.clock.ReadClockTime();
    if (!time)
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), core::RaceClock::dayOverrunMessage(),
                           QStringLiteral("OK"));
    return time;
}

std::optional<QString> askFinish(const core::Event &event, int row, core::Prompter &prompter)
{
    if (event.StartList.isBlankRow(row))
        return std::nullopt;
    const std::optional<QString> finish = clockTimeOrReport(event, prompter);
    if (!finish || !confirmNewFinish(event.StartList, row, *finish, prompter))
        return std::nullopt;
    return finish;
}

void soundFinishBeep(const core::Event &event, ToneOutput &beep)
{
    if (!beep.isPlaying())
        beep.play(startSignalSteps(event.details.startSignal), {});
}

void recordFinish(core::Event &event, int row, core::Prompter &prompter, ToneOutput &beep)
{
    if (const std::optional<QString> finish = askFinish(event, row, prompter)) {
        if (finishOrKeepOnPad(event, row, *finish, prompter))
            soundFinishBeep(event, beep);
    }
}

void finishTimeToScratchPad(core::Event &event, core::Prompter &prompter)
{
    if (const std::optional<QString> time = clockTimeOrReport(event, prompter))
        putTimeOnScratchPad(event, *time);
}

void putTimeOnScratchPad(core::Event &event, const QString &time)
{
    core::Grid &pad = event.FinTble;
    const auto firstFree = [&pad] {
        for (int row = 0; row < pad.rowCount(); ++row)
            if (pad.cell(PadTimeColumn, row).isEmpty())
                return row;
        return pad.rowCount();
    };
    int row = firstFree();
    if (row == pad.rowCount())
        pad.setRowCount(row + 1); // every row holds a time still to be given: none is lost
    pad.setCell(PadTimeColumn, row, time);
    event.counters.nextPadRow = firstFree();
}

void assignPadTime(core::Event &event, int padRow, const QString &item, core::Prompter &prompter)
{
    core::Grid &pad = event.FinTble;
    if (pad.cell(PadTimeColumn, padRow).isEmpty()) {
        // The name stays on the list for the row that will hold this finisher's time.
        pad.setCell(PadNameColumn, padRow, QString());
        prompter.msgDialog(QStringLiteral("No Finish Time"), QStringLiteral("!"),
                           QStringLiteral("Scratch pad row %1 holds no finish time;").arg(padRow + 1) +
                               QStringLiteral("Pick the name beside a recorded time"),
                           QStringLiteral("OK"));
        return;
    }
    pad.setCell(PadNameColumn, padRow, QString());
    const QString surname = core::TextBefore(QStringLiteral("|"), item);
    const QString firstName = core::TextAfter(QStringLiteral("|"), item);
    const core::Grid &started = event.StartList;
    for (int row = 1; row < started.rowCount(); ++row) {
        if (started.cell(core::EntrantColumn::Surname, row) == surname &&
            started.cell(core::EntrantColumn::FirstName, row) == firstName) {
            // A finisher who cannot take the time keeps her name on the list, and the pad its time.
            if (!finishAt(event, row, pad.cell(PadTimeColumn, padRow),
                          QStringLiteral("The time stays on the scratch pad, and the name on its list"), prompter))
                return;
            pad.removeColumnItem(PadNameColumn, item);
            pad.setCell(PadTimeColumn, padRow, QString());
            return;
        }
    }
    pad.removeColumnItem(PadNameColumn, item);
}

bool finishOrKeepOnPad(core::Event &event, int row, const QString &finish, core::Prompter &prompter)
{
    if (finishAt(event, row, finish,
                 QStringLiteral("The finish %1 is put on the scratch pad instead: pick the name beside it once "
                                "the cell is right")
                     .arg(finish),
                 prompter))
        return true;
    putTimeOnScratchPad(event, finish);
    return false;
}

void MoveFinishers(core::Event &event, core::PageCaptions &captions)
{
    core::Grid &started = event.StartList;
    core::Grid &finished = event.FinList;
    for (int row = started.rowCount() - 1; row >= 1; --row) {
        if (started.cell(core::EntrantColumn::StFin, row) != core::RowStatus::Finished)
            continue;
        ++event.counters.finished;
        const int to = core::addCopiedRow(finished, started, row, core::allEntrantColumns);
        finished.setCell(core::EntrantColumn::StFin, to, core::RowStatus::Confirmed);
    }
    started.removeRowsWhere(
        [&started](int row) { return started.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Finished; });

    const QHash<QString, double> lengths = courseLengths(event);
    for (int row = 1; row < finished.rowCount(); ++row)
        finished.setCell(core::EntrantColumn::Extra, row,
                         speedText(lengths.value(finished.cell(core::EntrantColumn::Course, row)),
                                   finished.cell(core::EntrantColumn::Time, row)));
    captions.afterConfirm(event.counters);
    core::sortParticipants(finished, core::EntrantColumn::Surname);
}

QString SpeedText(const core::Event &event, int row)
{
    const core::Grid &finished = event.FinList;
    return speedText(courseLengths(event).value(finished.cell(core::EntrantColumn::Course, row)),
                     finished.cell(core::EntrantColumn::Time, row));
}

int findSurname(const core::Grid &table, const QString &text)
{
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::Surname, row).startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

} // namespace timing
