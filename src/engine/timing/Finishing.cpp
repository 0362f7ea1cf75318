/*
 * Takes a finish from the race clock and gives it to a runner in the Started table, or puts it on
 * the scratch pad (FinTble) when no runner is given it yet. Later, a name picked beside a pad time
 * turns that time into the runner's finish, and confirming moves the finished rows into the
 * Finished table with their speeds. The ask functions talk to the operator before anything changes
 * and carry the answers in a Command. The apply functions find the runner again by identity and
 * check that the row still fits those answers before writing. Finishing a row marks it Finished
 * and awaiting confirmation, and takes its item off the pad's name list; MoveFinishers later moves
 * such rows, and the counters and page captions follow.
 */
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
#include "engine/core/TimeTexts.h"

#include <QHash>

#include <optional>

namespace timing {

namespace {

// Pad time cells sit in column 0. The list of names to pick from is held as the column items of
// column 1, which ScratchPad.cpp also uses for addFinisherName and DropFinisherName, so the two
// files must agree on it.
constexpr int PadTimeColumn = 0;
constexpr int PadNameColumn = 1;

// Writes the given finish and time taken and sets the row awaiting confirmation. It also drops the
// row's pad item, so a finished runner can no longer be picked beside another time.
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

// Every row whose group number matches, the given row included, gets that row's Finish and Time
// copied as they stand; a member's own Start plays no part. Row 0 is skipped as the header.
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

// Finishes the row (and its group) at that time.
void finishAt(core::Event &event, int row, const QString &finish)
{
    // Finish is written first because TimeTaken is given only the table and the row, so it must
    // read the new finish from the row.
    core::Grid &started = event.StartList;
    started.setCell(core::EntrantColumn::Finish, row, finish);
    markFinished(event, row, finish, core::TimeTaken(started, row));
    // A GrpNo that yields no group number ends in FinishGroupMembers' early return, so the row is
    // finished alone.
    if (!started.cell(core::EntrantColumn::GrpNo, row).isEmpty())
        FinishGroupMembers(event, row);
}

// Why a time given to a runner no longer fits what the operator was asked: a runner asked
// nothing (running when the time was given) has finished meanwhile, or the finish the operator
// agreed to replace is no longer the one recorded.
std::optional<QString> finishChangedMeanwhile(const core::Grid &started, int row, const core::Command &command)
{
    // Four outcomes are possible. A runner asked nothing (answers empty) who is now Finished is
    // refused. A Y whose texts[0] ("10:34:12") differs from the finish now recorded ("10:35:00")
    // is refused. A Y on a runner no longer Finished is refused. A running runner asked nothing,
    // or a Y whose recorded finish is unchanged, passes.
    const bool finished = started.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Finished;
    const bool replaceAgreed = command.answers.startsWith(u'Y');
    const QString recorded = started.cell(core::EntrantColumn::Finish, row);
    const QString name = core::rowName(started, row);
    if (finished && !replaceAgreed)
        return QStringLiteral("%1 has finished meanwhile, at %2, which is kept").arg(name, recorded);
    if (finished && recorded != command.texts.value(0))
        return QStringLiteral("%1 has finished meanwhile at %2, not at %3 as asked: the finish %2 is kept")
            .arg(name, recorded, command.texts.value(0));
    if (!finished && replaceAgreed)
        return QStringLiteral("%1 runs again: the finish %2 the question named was taken off meanwhile")
            .arg(name, command.texts.value(0));
    return std::nullopt;
}

// Looked up by identity, not by row index: rows can move or sort between asking and applying.
std::optional<int> runnerOf(const core::Event &event, const core::Command &command)
{
    return event.StartList.rowOfIdentity(command.participant());
}

// The same refusal text serves applyFinish and applyNamePadTime.
const QString NotInStarted = QStringLiteral("The runner is no longer in the Started table");

// A finish as the history tells it: "10:34:12 \u2192 34:12".
QString finishText(const core::Grid &table, int row)
{
    return table.cell(core::EntrantColumn::Finish, row) + QStringLiteral(" \u2192 ") +
           table.cell(core::EntrantColumn::Time, row);
}

// Row 0 is skipped. QHash::insert replaces an earlier value, so a name listed twice takes the
// length on its later row.
QHash<QString, double> courseLengths(const core::Event &event)
{
    QHash<QString, double> lengths;
    const core::Grid &courses = event.courseTable;
    for (int row = 1; row < courses.rowCount(); ++row) // the last row of a name counts
        lengths.insert(courses.cell(core::CourseColumn::Name, row),
                       core::courseLengthKm(courses.cell(core::CourseColumn::Length, row)));
    return lengths;
}

// An unknown course reaches here as length 0.0, the QHash::value default. Whenever speedOver gives
// nothing, the cell is left empty.
QString speedText(double length, const QString &time)
{
    const std::optional<core::Speed> speed = core::speedOver(length, core::hoursTaken(time));
    return speed ? core::speedCellText(*speed) : QString();
}

} // namespace

// There are two ways to get nothing: refuseWithoutClock refuses, or the clock has no time of day
// and the day-overrun message is shown here.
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

// A runner not Finished gets true with the command untouched, and finishChangedMeanwhile reads
// those empty answers as "asked nothing". On Yes, texts[0] holds the finish being replaced, not
// the new one, so applying can check it is still the recorded one.
bool askReplaceFinish(const core::Grid &started, int row, const QString &finish, core::Prompter &prompter,
                      core::Command &command)
{
    if (started.cell(core::EntrantColumn::StFin, row) != core::RowStatus::Finished)
        return true;
    const QString recorded = started.cell(core::EntrantColumn::Finish, row);
    if (prompter.msgDialog(QStringLiteral("Replace Finish Time?"), QStringLiteral("?"),
                           core::rowName(started, row) + QStringLiteral(" has finished at ") + recorded +
                               QStringLiteral(";Replace it by the new finish ") + finish +
                               QStringLiteral("?;Yes replaces it, No keeps it"),
                           QStringLiteral("Yes !No")) != u'Y')
        return false;
    command.answers = QStringLiteral("Y");
    command.texts = QStringList{recorded};
    return true;
}

// The moment keeps both the race clock's time of day and the wall-clock time of the press.
std::optional<core::Command> askFinish(const core::Event &event, int row, core::Prompter &prompter)
{
    const core::Grid &started = event.StartList;
    if (started.isBlankRow(row))
        return std::nullopt;
    const std::optional<QString> finish = clockTimeOrReport(event, prompter);
    if (!finish)
        return std::nullopt;
    core::Command command{core::CommandKind::Finish};
    command.participants = {started.identity(row)};
    command.moment = core::Moment{*finish, QDateTime::currentDateTime()};
    if (!askReplaceFinish(started, row, *finish, prompter, command))
        return std::nullopt;
    // The result is ignored on purpose: the operator is only warned, and the command still goes
    // ahead so that applyFinish can put the finish on the pad.
    timeTakenComputable(started, row, *finish,
                        QStringLiteral("The finish %1 is put on the scratch pad instead: pick the name beside it once "
                                       "the cell is right")
                            .arg(*finish),
                        prompter);
    return command;
}

// Checks run in this order: the runner is still present, the answers still fit, the moment holds a
// time. Only then is anything written.
core::Applied applyFinish(core::Event &event, const core::Command &finish)
{
    const std::optional<int> row = runnerOf(event, finish);
    if (!row)
        return core::Applied::refused(NotInStarted);
    core::Grid &started = event.StartList;
    if (const std::optional<QString> changed = finishChangedMeanwhile(started, *row, finish))
        return core::Applied::refused(*changed);
    if (!finish.moment || finish.moment->race.isEmpty())
        return core::Applied::refused(core::RaceClock::dayOverrunMessage());
    const QString time = finish.moment->race;
    const QString participant = core::participantOf(started, *row);
    // This is not a refusal: the time is kept on the pad and an Applied is returned as for any
    // other finish.
    if (noTimeTaken(started, *row, time)) {
        // The row cannot take it: the time goes onto the pad, and the history says so.
        putTimeOnScratchPad(event, time);
        return {{},
                QStringLiteral("Finish Time to ScratchPad"),
                participant,
                time + QStringLiteral(", the Start being no time of day")};
    }
    finishAt(event, *row, time);
    return {{}, {}, participant, core::withCourse(started, *row, finishText(started, *row))};
}

// A beep still playing is never cut short; the finish beep reuses the start signal's steps.
void soundFinishBeep(const core::Event &event, ToneOutput &beep)
{
    if (!beep.isPlaying())
        beep.play(startSignalSteps(event.details.startSignal), {});
}

// The first row with an empty time cell is used, starting at row 0. For example, with 4 rows where
// rows 0 and 1 hold times, the time goes into row 2 and nextPadRow becomes 3. With all 4 full, the
// pad grows to 5, row 4 takes the time and nextPadRow becomes 5, the row count, since none is
// free.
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

// For a PhoneFinish, texts[0] is added to the history after the time.
core::Applied applyPadTime(core::Event &event, const core::Command &input)
{
    if (!input.moment || input.moment->race.isEmpty())
        return core::Applied::refused(core::RaceClock::dayOverrunMessage());
    putTimeOnScratchPad(event, input.moment->race);
    const QString time = input.moment->race;
    return {{},
            {},
            {},
            input.kind == core::CommandKind::PhoneFinish
                ? time + QStringLiteral(" from a phone at ") + input.texts.value(0)
                : time};
}

std::optional<core::Command> askPadNaming(const core::Event &event, int padRow, const QString &item,
                                          core::Prompter &prompter)
{
    // padRow is 0-based; the message shows it plus one.
    const QString time = event.FinTble.cell(PadTimeColumn, padRow);
    if (time.isEmpty()) {
        // The name stays on the list for the row that will hold this finisher's time.
        prompter.msgDialog(QStringLiteral("No Finish Time"), QStringLiteral("!"),
                           QStringLiteral("Scratch pad row %1 holds no finish time;").arg(padRow + 1) +
                               QStringLiteral("Pick the name beside a recorded time"),
                           QStringLiteral("OK"));
        return std::nullopt;
    }
    const core::Grid &started = event.StartList;
    const std::optional<int> row = started.rowOfIdentity(padItemParticipant(started, item));
    // An item that matches no row in the Started table ends the naming silently.
    if (!row)
        return std::nullopt;
    core::Command naming{core::CommandKind::NamePadTime};
    naming.row = padRow;
    naming.participants = {started.identity(*row)};
    // A finisher who cannot take the time keeps her item on the list, and the pad its time.
    if (!askReplaceFinish(started, *row, time, prompter, naming) ||
        !timeTakenComputable(started, *row, time,
                             QStringLiteral("The time stays on the scratch pad, and the name on its list"), prompter))
        return std::nullopt;
    return naming;
}

// The pad row is checked again because its time may have been named or moved since the question
// was asked.
core::Applied applyNamePadTime(core::Event &event, const core::Command &naming)
{
    core::Grid &pad = event.FinTble;
    const int padRow = naming.row;
    if (padRow < 0 || padRow >= pad.rowCount() || pad.cell(PadTimeColumn, padRow).isEmpty())
        return core::Applied::refused(QStringLiteral("Scratch pad row %1 holds no finish time").arg(padRow + 1));
    const std::optional<int> row = runnerOf(event, naming);
    if (!row)
        return core::Applied::refused(NotInStarted);
    const core::Grid &started = event.StartList;
    if (const std::optional<QString> changed = finishChangedMeanwhile(started, *row, naming))
        return core::Applied::refused(*changed);
    const QString time = pad.cell(PadTimeColumn, padRow);
    if (const std::optional<NoTimeTaken> none = noTimeTaken(started, *row, time))
        return core::Applied::refused(
            none->message(QStringLiteral("The time stays on the scratch pad, and the name on its list")));
    // The item is read before finishAt, so the history names the runner as the pad listed them.
    const QString item = padItem(started, *row);
    finishAt(event, *row, time);
    // Clearing both cells makes the row free again for putTimeOnScratchPad's search.
    pad.setCell(PadNameColumn, padRow, QString());
    pad.setCell(PadTimeColumn, padRow, QString());
    return {{}, {}, item, time};
}

// The count is the rise in the finished counter: 12 before and 15 after gives "3 confirmed".
core::Applied applyConfirmFinishers(core::Event &event, core::PageCaptions &captions)
{
    const int before = event.counters.finished;
    MoveFinishers(event, captions);
    return {{}, {}, {}, QStringLiteral("%1 confirmed").arg(event.counters.finished - before)};
}

void MoveFinishers(core::Event &event, core::PageCaptions &captions)
{
    core::Grid &started = event.StartList;
    core::Grid &finished = event.FinList;
    std::vector<int> leaving;
    // Rows are listed from the bottom up, so removing them in that order leaves the indices of
    // rows still to be moved unchanged.
    for (int row = started.rowCount() - 1; row >= 1; --row)
        if (started.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Finished)
            leaving.push_back(row);
    core::moveRows(started, finished, leaving, core::allEntrantColumns, [&](int, int to) {
        ++event.counters.finished;
        finished.setCell(core::EntrantColumn::StFin, to, core::RowStatus::Confirmed);
    });

    // The rows stand in Surname order from moveRows; their speeds leave the order as it is.
    const QHash<QString, double> lengths = courseLengths(event);
    // Every Finished row's speed is rewritten, including rows confirmed earlier, so a corrected
    // course length or time shows up.
    for (int row = 1; row < finished.rowCount(); ++row)
        finished.setCell(core::EntrantColumn::Extra, row,
                         speedText(lengths.value(finished.cell(core::EntrantColumn::Course, row)),
                                   finished.cell(core::EntrantColumn::Time, row)));
    captions.afterConfirm(event.counters);
}

// The course lengths are rebuilt from the course table on each call.
QString SpeedText(const core::Event &event, int row)
{
    const core::Grid &finished = event.FinList;
    return speedText(courseLengths(event).value(finished.cell(core::EntrantColumn::Course, row)),
                     finished.cell(core::EntrantColumn::Time, row));
}

// Matching is by prefix and ignores case. An empty text matches the first data row, because
// QString::startsWith is true for an empty string.
int findSurname(const core::Grid &table, const QString &text)
{
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::Surname, row).startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

} // namespace timing
