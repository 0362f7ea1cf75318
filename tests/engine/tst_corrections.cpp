/*
 * Tests the correction commands of the timing engine on an event whose Entered, Started and
 * Finished tables are filled directly by a Fixture. The corrections are resets, time
 * recalculation, SST reset, deletion, paste and DNF ticks. Each test puts rows into the state a
 * correction starts from, builds the command the way the window does (commandOn, recalculation,
 * pasteTime, dnfTick) and applies it through event::applyCommand or timing::applyDnfTick. Results
 * are read back as text: dump and snapshot cover every cell, control and colour, standings covers
 * only what corrections change plus the counters and pad list, and eventStateBytes proves a
 * question or refused command leaves the journalled state unchanged.
 */
#include "Commands.h"
#include "EventState.h"
#include "FakeTime.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RaceClock.h"
#include "engine/core/RunData.h"
#include "engine/event/CommandApply.h"
#include "engine/timing/CorrectionQuestions.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/ScratchPad.h"

#include <QTest>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// The corrections under test. Several share one command kind and differ only in the table they act
// on (see tableOf); for example RecalculateStarted and RecalculateFinished both build a
// recalculation, on StartList and FinList respectively.
enum class Correction {
    ResetToEntry,
    ResetToStartedStatus,
    ResetToStartedLevel,
    RecalculateStarted,
    RecalculateFinished,
    ResetSst,
    DeleteEntrant,
    DeleteFinisher,
    PasteStarted,
    PasteFinished,
    DnfTicked,
    DnfUnticked,
};

// Renders an optional colour as "r,g,b" or "none", so a missing colour and any set colour always
// give different strings in dumps and checks.
QString colourText(const std::optional<core::Colour> &colour)
{
    return colour ? QStringLiteral("%1,%2,%3").arg(colour->red).arg(colour->green).arg(colour->blue)
                  : QStringLiteral("none");
}

// Caption and size of the cell's button, e.g. "FINISH 70x24", or "none" without a button, so a
// changed caption or size shows up as well as an added or removed button.
QString buttonText(const core::Grid &table, int column, int row)
{
    const core::CellButton *button = table.button(column, row);
    return button ? QStringLiteral("%1 %2x%3").arg(button->caption).arg(button->width).arg(button->height)
                  : QStringLiteral("none");
}

// Three states rather than a bool: a cell with no checkbox ("none") must differ from one with an
// unticked box, which the blank-row checks depend on.
QString checkBoxText(const core::Grid &table, int column, int row)
{
    const std::optional<bool> box = table.checkBox(column, row);
    return box ? (*box ? QStringLiteral("ticked") : QStringLiteral("unticked")) : QStringLiteral("none");
}

// Everything a table holds, row by row, so that "nothing changed" compares it all.
QStringList dump(const core::Grid &table)
{
    QStringList lines;
    // Starts at row 0, where rowOf and surnames start at 1, so whatever row 0 holds is compared as
    // well.
    for (int row = 0; row < table.rowCount(); ++row) {
        // Each line begins with the row colour and then has one "text[button/checkbox/colour]"
        // entry per column, all joined by '|'.
        QStringList cells{colourText(table.rowColour(row))};
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.cell(column, row) + QLatin1Char('[') + buttonText(table, column, row) + QLatin1Char('/') +
                         checkBoxText(table, column, row) + QLatin1Char('/') +
                         colourText(table.cellColour(column, row)) + QLatin1Char(']');
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// Everything the operator sees in one list: the four counters, the pad's list (column 1 of
// FinTble) and full dumps of the three tables. Tests use it next to eventStateBytes to prove a
// refused command changed nothing on screen either.
QStringList snapshot(const core::Event &event)
{
    const core::Counters &c = event.counters;
    QStringList all{
        QStringLiteral("np=%1 nns=%2 ns=%3 nf=%4").arg(c.registered).arg(c.enteredRows).arg(c.started).arg(c.finished)};
    all << QStringLiteral("pad: ") + event.FinTble.columnItems(1).join(QLatin1Char(','));
    all << dump(event.EntList) << dump(event.StartList) << dump(event.FinList);
    return all;
}

// First row from 1 whose Surname cell equals surname, or -1 when there is none; the tests give
// each participant a distinct surname, so the first match is the participant.
int rowOf(const core::Grid &table, const QString &surname)
{
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::Surname, row) == surname)
            return row;
    return -1;
}

QStringList surnames(const core::Grid &table)
{
    QStringList names;
    // Every row from 1 is listed, so a blank row shows up as an empty string rather than being
    // skipped.
    for (int row = 1; row < table.rowCount(); ++row)
        names << table.cell(core::EntrantColumn::Surname, row);
    return names;
}

QStringList sortedPad(const core::Event &event)
{
    // Sorted so checks don't depend on the order in which corrections put items back on the pad's
    // list.
    QStringList items = event.FinTble.columnItems(1);
    items.sort();
    return items;
}

// An event whose rows are put straight into the states the corrections start from.
struct Fixture
{
    // Fake time starts at 18:00:00.700; dnfTicked advances it 9960 ms to 18:00:10.660, which a DNF
    // tick without a finish records as "18:00:10".
    FakeTime time{QTime(18, 0, 0, 700)};
    core::RunData runData;
    // A reference into runData, so apply can pass runData.screen together with the same event the
    // tests inspect.
    core::Event &event = runData.event;

    // The event's clock reads the fake time and is switched on, so a DNF tick on a row without a
    // finish can take the clock's time.
    Fixture()
    {
        event.clock = time.clock();
        event.clock.switchOn();
    }

    // Writes the cells every table shares; all rows get Course "Long", which is why each applied
    // history description expected below is "(Long)".
    static void fillDetails(core::Grid &table, int row, const QString &surname, const QString &firstName,
                            const QString &grpNo)
    {
        table.setCell(core::EntrantColumn::Surname, row, surname);
        table.setCell(core::EntrantColumn::FirstName, row, firstName);
        table.setCell(core::EntrantColumn::Course, row, QStringLiteral("Long"));
        table.setCell(core::EntrantColumn::Gender, row, QStringLiteral("F"));
        table.setCell(core::EntrantColumn::DobYr, row, QStringLiteral("1984"));
        table.setCell(core::EntrantColumn::Club, row, QStringLiteral("QOC"));
        table.setCell(core::EntrantColumn::GrpNo, row, grpNo);
    }

    // Adds an Entered row with its entry controls and counts it in registered and enteredRows.
    // Returns the new row; the tests rely on the first row added to a table being row 1.
    int enter(const QString &surname, const QString &firstName, const QString &grpNo = {})
    {
        core::Grid &entered = event.EntList;
        const int row = entered.addRow();
        fillDetails(entered, row, surname, firstName, grpNo);
        core::setEnteredControls(entered, row);
        ++event.counters.registered;
        ++event.counters.enteredRows;
        return row;
    }

    // Adds a Started row with status Started and running controls, puts its pad item on the pad's
    // list and counts it as registered and started, but not in enteredRows.
    int run(const QString &surname, const QString &firstName, const QString &grpNo = {},
            const QString &start = QStringLiteral("10:00:00"))
    {
        core::Grid &started = event.StartList;
        const int row = started.addRow();
        fillDetails(started, row, surname, firstName, grpNo);
        started.setCell(core::EntrantColumn::Start, row, start);
        started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Started);
        core::setRunningControls(started, row);
        // The pad's list holds one item per runner; markNotFinished and awaitConfirmation take it
        // off again through DropFinisherName.
        event.FinTble.addColumnItem(1, timing::padItem(surname, firstName));
        ++event.counters.registered;
        ++event.counters.started;
        return row;
    }

    // Puts a Started row into the awaiting-confirmation state: the given finish, time 41:32,
    // status Finished, button caption FINAL and the awaiting row colour. The runner leaves the
    // pad's list, and the row stays in StartList.
    void awaitConfirmation(int row, const QString &finish)
    {
        core::Grid &started = event.StartList;
        started.setCell(core::EntrantColumn::Finish, row, finish);
        started.setCell(core::EntrantColumn::Time, row, QStringLiteral("41:32"));
        started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Finished);
        started.setButtonCaption(core::EntrantColumn::StFin, row, QStringLiteral("FINAL"));
        started.setRowColour(row, core::StateColour::AwaitingConfirmation);
        timing::DropFinisherName(event, started, row);
    }

    // The not-finished state: the given finish, time 9999 and text "dnf", status Finished, the DNF
    // box ticked and the NotFinished row colour; the row stays in StartList and leaves the pad's
    // list.
    void markNotFinished(int row, const QString &finish)
    {
        core::Grid &started = event.StartList;
        started.setCell(core::EntrantColumn::Finish, row, finish);
        started.setCell(core::EntrantColumn::Time, row, QStringLiteral("9999"));
        started.setCell(core::EntrantColumn::Dnf, row, QStringLiteral("dnf"));
        started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Finished);
        started.setChecked(core::EntrantColumn::Dnf, row, true);
        started.setRowColour(row, core::StateColour::NotFinished);
        timing::DropFinisherName(event, started, row);
    }

    // Adds a FinList row with status Confirmed and the given times, counted as registered, started
    // and finished. It gets no controls and no pad item.
    int confirmed(const QString &surname, const QString &firstName, const QString &grpNo = {},
                  const QString &start = QStringLiteral("10:00:00"), const QString &finish = QStringLiteral("10:41:32"),
                  const QString &timeTaken = QStringLiteral("41:32"))
    {
        core::Grid &finished = event.FinList;
        const int row = finished.addRow();
        fillDetails(finished, row, surname, firstName, grpNo);
        finished.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
        finished.setCell(core::EntrantColumn::Start, row, start);
        finished.setCell(core::EntrantColumn::Finish, row, finish);
        finished.setCell(core::EntrantColumn::Time, row, timeTaken);
        // Extra holds a fixed text that corrections must leave alone; the full-row dump in
        // recalculate checks this.
        finished.setCell(core::EntrantColumn::Extra, row, QStringLiteral(" 7.5|| 8.0"));
        ++event.counters.registered;
        ++event.counters.started;
        ++event.counters.finished;
        return row;
    }

    // The standard case: one participant in each table, each one a command would change.
    void fillEachTable()
    {
        const int entrant = enter(QStringLiteral("Smith"), QStringLiteral("John"));
        // Smith is marked SST the way resetSst's "marked SST" case does it: Extra reads "SST" and
        // the cell's control is removed.
        event.EntList.setCell(core::EntrantColumn::Extra, entrant, QStringLiteral("SST"));
        event.EntList.removeControl(core::EntrantColumn::Extra, entrant);
        // Brown runs and is then marked not finished at 10:45:00, so her Started row reads status
        // X, finish 10:45:00 and time 9999.
        markNotFinished(run(QStringLiteral("Brown"), QStringLiteral("Anne")), QStringLiteral("10:45:00"));
        // Green's time taken, 40:00, differs from the 41:32 his start and finish give, so a
        // recalculation visibly changes it.
        confirmed(QStringLiteral("Green"), QStringLiteral("Tom"), {}, QStringLiteral("10:00:00"),
                  QStringLiteral("10:41:32"), QStringLiteral("40:00"));
    }

    // The table a correction acts on.
    core::Grid &tableOf(Correction correction)
    {
        // Every correction not listed here acts on StartList: both started-table resets,
        // RecalculateStarted, PasteStarted and the two DNF ticks.
        switch (correction) {
        case Correction::ResetSst:
        case Correction::DeleteEntrant:
            return event.EntList;
        case Correction::ResetToStartedLevel:
        case Correction::RecalculateFinished:
        case Correction::DeleteFinisher:
        case Correction::PasteFinished:
            return event.FinList;
        default:
            return event.StartList;
        }
    }

    // The correction's command on the participant of that row, as the window makes it once the
    // operator said to go ahead; a paste pastes "12:34" into the Finish cell.
    core::Command command(Correction correction, int row)
    {
        using K = core::CommandKind;
        // The table is picked first, so a recalculation or paste acts on the table its correction
        // names.
        core::Grid &table = tableOf(correction);
        switch (correction) {
        case Correction::ResetToEntry:
            // Plain corrections go through commandOn with a command kind; recalculation, paste and
            // DNF tick have their own builders.
            return commandOn(event, K::ResetToEntered, table, row);
        case Correction::ResetToStartedStatus:
            return commandOn(event, K::ResetToRunning, table, row);
        case Correction::ResetToStartedLevel:
            return commandOn(event, K::ResetFinisher, table, row);
        case Correction::RecalculateStarted:
        case Correction::RecalculateFinished:
            return recalculation(event, table, row);
        case Correction::ResetSst:
            return commandOn(event, K::ResetSst, table, row);
        case Correction::DeleteEntrant:
            return commandOn(event, K::DeleteEntrant, table, row);
        case Correction::DeleteFinisher:
            return commandOn(event, K::DeleteFinisher, table, row);
        case Correction::PasteStarted:
        case Correction::PasteFinished:
            // Both pastes write "12:34" into the Finish column of the row in their own table.
            return pasteTime(event, table, core::EntrantColumn::Finish, row, QStringLiteral("12:34"));
        case Correction::DnfTicked:
            // The DNF ticks get only the row, not a table; refusals expects the Started table to
            // be named when their participant is gone.
            return dnfTick(event, row, true);
        case Correction::DnfUnticked:
            return dnfTick(event, row, false);
        }
        // Reached only for a value outside the enum; it gives a default command.
        return {};
    }

    // Goes through event::applyCommand with the run data's screen, the same entry the journal
    // replay in replayedTwiceGivesTheSameBytes calls.
    core::Applied apply(const core::Command &command) { return event::applyCommand(event, runData.screen, command); }
    // Builds the command from the event as it is now. Tests that change the command or record
    // identities first call command and then apply(command).
    core::Applied apply(Correction correction, int row) { return apply(command(correction, row)); }
};

// The row of a participant wherever it stands now, found by identity.
int rowOfParticipant(const core::Event &event, const core::Grid &table, core::Identity identity)
{
    // The result is -1 both when the identity is found nowhere and when it is found in another
    // table, so a participant moved to the wrong table fails the comparison.
    const std::optional<core::ParticipantRow> found = core::findParticipant(event, identity);
    return found && found->table == &table ? found->row : -1;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry Correction values through data rows; the macro
// specialises a Qt template, so it sits at global scope.
Q_DECLARE_METATYPE(Correction)

namespace {

// Where each participant stands, in surname order, with what the corrections change:
// "Brown|S|X|10:45:00|9999" (Started, St/Fin X, Finish, Time) and, in the Entered table, the SST
// mark; then the counters np, nns, ns and nf, and the runners on the pad's list.
QStringList standings(const core::Event &event)
{
    QStringList lines;
    // Tables are tagged E, S and F, so a participant's line still shows its table after sorting.
    const std::pair<const core::Grid *, QString> tables[] = {{&event.EntList, QStringLiteral("E")},
                                                             {&event.StartList, QStringLiteral("S")},
                                                             {&event.FinList, QStringLiteral("F")}};
    for (const auto &[table, letter] : tables)
        for (int row = 1; row < table->rowCount(); ++row)
            if (!table->isBlankRow(row))
                lines << QStringList{table->cell(core::EntrantColumn::Surname, row),
                                     letter,
                                     table->cell(core::EntrantColumn::StFin, row),
                                     table->cell(core::EntrantColumn::Finish, row),
                                     table->cell(core::EntrantColumn::Time, row),
                                     table == &event.EntList ? table->cell(core::EntrantColumn::Extra, row) : QString()}
                             .join(u'|');
    // Sorting puts each participant, surname first, in a fixed place wherever the correction moved
    // them. The counters and pad are added after the sort, so they always come last.
    lines.sort();
    const core::Counters &c = event.counters;
    // In the order registered, enteredRows, started, finished: the standard event starts at "3 1 2
    // 1".
    lines << QStringLiteral("%1 %2 %3 %4").arg(c.registered).arg(c.enteredRows).arg(c.started).arg(c.finished);
    // An empty pad joins to an empty string, the noPad value in the expectations.
    lines << sortedPad(event).join(u',');
    return lines;
}

// Something that happens to the event, or to the command, between the question and the command.
using Meanwhile = std::function<void(Fixture &, core::Command &)>;

} // namespace

// Lets refusals_data store lambdas in a column, the same way Correction is registered above.
Q_DECLARE_METATYPE(Meanwhile)

class TestCorrections : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test; a slot named X_data supplies the rows that X runs
    // on, one run per row.
    void questions_data();
    void questions();
    void appliedOnEachTable_data();
    void appliedOnEachTable();
    void refusals_data();
    void refusals();
    void replayedTwiceGivesTheSameBytes();
    void groupMembership_data();
    void groupMembership();
    void resetToEntryTakesTheGroupBack();
    void resetOfTheOnlyStartedRowLeavesABlankRow();
    void resetToStartedLevelTakesTheGroupBack();
    void resetToStartedStatus_data();
    void resetToStartedStatus();
    void dnfTicked_data();
    void dnfTicked();
    void dnfUnticked();
    void recalculate_data();
    void recalculate();
    void resetSst_data();
    void resetSst();
    void deletion_data();
    void deletion();
    void paste_data();
    void paste();
};

// What the window asks before each correction, read from the event without changing it.
void TestCorrections::questions_data()
{
    QTest::addColumn<Correction>("correction");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("buttons");
    // The letter of the button that goes ahead, e.g. 'R' for Reset; goesAheadOn must accept that
    // letter and no other.
    QTest::addColumn<QChar>("proceed");

    // Most questions carry the kind "!", the paste questions "?".
    const QString bang = QStringLiteral("!");
    // Each message is two parts joined by ';', and the second names the participant first name
    // first, e.g. "for Anne Brown".
    QTest::newRow("reset to entry") << Correction::ResetToEntry << "Reset to Entry" << bang
                                    << "Confirm reset entry status;for Anne Brown"
                                    << "Reset !Cancel" << QChar(u'R');
    QTest::newRow("reset to started status") << Correction::ResetToStartedStatus << "Reset to Started" << bang
                                             << "Confirm reset Started status;for Anne Brown"
                                             << "Reset !Cancel" << QChar(u'R');
    QTest::newRow("reset to started level")
        << Correction::ResetToStartedLevel << "Reset to Started" << bang << "Confirm reset Started status;for Tom Green"
        << "Reset !Cancel" << QChar(u'R');
    QTest::newRow("recalculate started") << Correction::RecalculateStarted << "Recalculate Time" << bang
                                         << "Confirm time recalculation;for Anne Brown"
                                         << "Recalculate Cancel" << QChar(u'R');
    QTest::newRow("recalculate finished")
        << Correction::RecalculateFinished << "Recalculate Time" << bang << "Confirm time recalculation;for Tom Green"
        << "Recalculate Cancel" << QChar(u'R');
    QTest::newRow("reset SST") << Correction::ResetSst << "Reset to SSST status" << bang
                               << "Confirm reset SST status;for John Smith"
                               << "Reset Cancel" << QChar(u'R');
    // Buttons are captions joined by spaces; a leading '!' on Cancel is part of the expected text
    // for resets and deletions, but not for recalculation, the SST reset or paste.
    QTest::newRow("delete entrant") << Correction::DeleteEntrant << "Delete Entry" << bang
                                    << "Confirm deletion of entry;for John Smith"
                                    << "Delete !Cancel" << QChar(u'D');
    QTest::newRow("delete finisher") << Correction::DeleteFinisher << "Delete Entry" << bang
                                     << "Confirm deletion of entry;for Tom Green"
                                     << "Delete !Cancel" << QChar(u'D');
    QTest::newRow("paste started") << Correction::PasteStarted << "Paste Calculated Time"
                                   << "?"
                                   << "Confirm replacing contents of current cell"
                                   << "OK Cancel" << QChar(u'O');
    QTest::newRow("paste finished") << Correction::PasteFinished << "Paste Calculated Time"
                                    << "?"
                                    << "Confirm replacing contents of current cell"
                                    << "OK Cancel" << QChar(u'O');
}

void TestCorrections::questions()
{
    QFETCH(Correction, correction);
    QFETCH(QString, caption);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, buttons);
    QFETCH(QChar, proceed);

    Fixture f;
    f.fillEachTable();
    // Built for row 1 of the acted-on table, which fillEachTable fills with exactly one
    // participant per table.
    const core::Command command = f.command(correction, 1);
    // The bytes are taken after the command is built, so the comparison covers only
    // correctionQuestion.
    const QByteArray before = eventStateBytes(f.runData);
    // The question depends only on the command's kind, table and row, so both pastes give the same
    // question.
    const std::optional<timing::Question> asked = timing::correctionQuestion(command.kind, f.tableOf(correction), 1);

    QVERIFY(asked);
    QCOMPARE(asked->caption, caption);
    QCOMPARE(asked->kind, kind);
    QCOMPARE(asked->message, message);
    QCOMPARE(asked->buttons, buttons);
    QCOMPARE(asked->proceed, proceed);
    QVERIFY(!asked->refusal());
    QCOMPARE(eventStateBytes(f.runData), before);
    // Cancel, the box closed and another command's letter make no command.
    const QChar other = proceed == u'D' ? u'R' : u'D';
    // proceed comes last, so the loop also checks the one answer that goes ahead.
    for (const QChar answer : {QChar(u'C'), QChar(u' '), other, proceed})
        QCOMPARE(asked->goesAheadOn(answer), answer == proceed);
}

// Each correction's command on the standard event: the event after it, and its line of the
// history. Before: Smith entered and marked SST, Brown not finished, Green confirmed.
void TestCorrections::appliedOnEachTable_data()
{
    QTest::addColumn<Correction>("correction");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("participants");

    // Each participant's line when the correction leaves them alone; the fields are those of
    // standings.
    const QString smith = QStringLiteral("Smith|E||||SST");
    const QString brown = QStringLiteral("Brown|S|X|10:45:00|9999|");
    const QString green = QStringLiteral("Green|F|FINAL|10:41:32|40:00|");
    const QString noPad;
    // Brown moves to Entered with status, finish and time cleared: ns drops 2 to 1, nns rises 1 to
    // 2, and the pad stays empty because she was already off it.
    QTest::newRow("reset to entry") << Correction::ResetToEntry
                                    << QStringList{"Brown|E||||", green, smith, "3 2 1 1", noPad} << "Brown, Anne";
    // Brown stays in Started with status S, finish and time cleared, and is back on the pad; the
    // counters don't change.
    QTest::newRow("reset to started status")
        << Correction::ResetToStartedStatus << QStringList{"Brown|S|S|||", green, smith, "3 1 2 1", "Brown|Anne"}
        << "Brown, Anne";
    // Green moves from Finished to Started with status S and goes onto the pad; nf drops 1 to 0,
    // while ns stays 2 because confirmed rows were already counted as started.
    QTest::newRow("reset to started level")
        << Correction::ResetToStartedLevel << QStringList{brown, "Green|S|S|||", smith, "3 1 2 0", "Green|Tom"}
        << "Green, Tom";
    // Brown's 9999 becomes 45:00, from 10:00:00 to 10:45:00; her status and finish stay.
    QTest::newRow("recalculate started") << Correction::RecalculateStarted
                                         << QStringList{"Brown|S|X|10:45:00|45:00|", green, smith, "3 1 2 1", noPad}
                                         << "Brown, Anne";
    // Green's 40:00 becomes 41:32, from 10:00:00 to 10:41:32.
    QTest::newRow("recalculate finished")
        << Correction::RecalculateFinished
        << QStringList{brown, "Green|F|FINAL|10:41:32|41:32|", smith, "3 1 2 1", noPad} << "Green, Tom";
    QTest::newRow("reset SST") << Correction::ResetSst << QStringList{brown, green, "Smith|E||||", "3 1 2 1", noPad}
                               << "Smith, John";
    // Deleting Smith lowers np and nns by one, from "3 1" to "2 0".
    QTest::newRow("delete entrant") << Correction::DeleteEntrant << QStringList{brown, green, "2 0 2 1", noPad}
                                    << "Smith, John";
    // The finisher stays counted: the Finished caption keeps counting a deleted finisher.
    QTest::newRow("delete finisher") << Correction::DeleteFinisher << QStringList{brown, smith, "3 1 2 1", noPad}
                                     << "Green, Tom";
    // A paste writes only the Finish cell: Brown keeps 9999 and Green keeps 40:00, as the time
    // taken is not recomputed.
    QTest::newRow("paste started") << Correction::PasteStarted
                                   << QStringList{"Brown|S|X|12:34|9999|", green, smith, "3 1 2 1", noPad}
                                   << "Brown, Anne";
    QTest::newRow("paste finished") << Correction::PasteFinished
                                    << QStringList{brown, "Green|F|FINAL|12:34|40:00|", smith, "3 1 2 1", noPad}
                                    << "Green, Tom";
}

void TestCorrections::appliedOnEachTable()
{
    QFETCH(Correction, correction);
    QFETCH(QStringList, after);
    QFETCH(QString, participants);

    Fixture f;
    f.fillEachTable();
    // The starting standings are checked first, so a failure below points at the correction and
    // not at the fixture.
    QCOMPARE(standings(f.event),
             (QStringList{QStringLiteral("Brown|S|X|10:45:00|9999|"), QStringLiteral("Green|F|FINAL|10:41:32|40:00|"),
                          QStringLiteral("Smith|E||||SST"), QStringLiteral("3 1 2 1"), QString()}));
    const core::Applied applied = f.apply(correction, 1);

    // On failure the refusal text is shown as the message.
    QVERIFY2(applied.applied(), qPrintable(applied.refusal));
    QCOMPARE(standings(f.event), after);
    // The history's line: the kind's own name, the participant and the course.
    QCOMPARE(applied.name, QString());
    // Participants read "Surname, First", the reverse of the question messages' order.
    QCOMPARE(applied.participants, participants);
    QCOMPARE(applied.description, QStringLiteral("(Long)"));
}

// A command whose participant is no longer where it fits (deleted, moved to another table) or
// that names no participant, no table or no cell of the corrections changes nothing, and says why.
void TestCorrections::refusals_data()
{
    QTest::addColumn<Correction>("correction");
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<QString>("refusal");

    // Each correction, with the table named in its "no longer in" refusal.
    struct Case
    {
        const char *name;
        Correction correction;
        const char *table; // the table it corrects
    };
    // One case per Correction value, twelve in all.
    const Case cases[] = {
        {"reset to entry", Correction::ResetToEntry, "Started"},
        {"reset to started status", Correction::ResetToStartedStatus, "Started"},
        {"reset to started level", Correction::ResetToStartedLevel, "Finished"},
        {"recalculate started", Correction::RecalculateStarted, "Started"},
        {"recalculate finished", Correction::RecalculateFinished, "Finished"},
        {"reset SST", Correction::ResetSst, "Entered"},
        {"delete entrant", Correction::DeleteEntrant, "Entered"},
        {"delete finisher", Correction::DeleteFinisher, "Finished"},
        {"paste started", Correction::PasteStarted, "Started"},
        {"paste finished", Correction::PasteFinished, "Finished"},
        {"DNF ticked", Correction::DnfTicked, "Started"},
        {"DNF unticked", Correction::DnfUnticked, "Started"},
    };
    // Removes the command's participant from each table where its identity is found, so the
    // command then names no one who exists.
    const Meanwhile deleted = [](Fixture &f, core::Command &command) {
        for (core::Grid *table : {&f.event.EntList, &f.event.StartList, &f.event.FinList})
            if (const std::optional<int> row = table->rowOfIdentity(command.participant()))
                table->removeRow(*row);
    };
    const Meanwhile inAnotherTable = [](Fixture &f, core::Command &command) {
        // The participant of the first row of another table: Brown is in the Started table.
        const bool started = f.event.StartList.rowOfIdentity(command.participant()).has_value();
        // Picks row 1 of FinList when the original was in Started, otherwise row 1 of StartList.
        // For Started-table corrections this names Green, for the others Brown: someone who
        // exists, but not in the command's table.
        command.participants = {(started ? f.event.FinList : f.event.StartList).identity(1)};
    };
    // A command with no participant at all gets the same "no longer in" refusal as one whose
    // participant is gone.
    const Meanwhile noOne = [](Fixture &, core::Command &command) { command.participants.clear(); };
    for (const Case &c : cases) {
        // For example "The participant is no longer in the Finished table" for DeleteFinisher.
        const QString notThere = QStringLiteral("The participant is no longer in the %1 table").arg(c.table);
        QTest::addRow("%s, participant deleted", c.name) << c.correction << deleted << notThere;
        QTest::addRow("%s, participant in another table", c.name) << c.correction << inAnotherTable << notThere;
        QTest::addRow("%s, no participant", c.name) << c.correction << noOne << notThere;
    }
    // Recalculation and paste act only on timed tables; the cases below give a table slot that is
    // Entered, -1 or 6, and all must get this message.
    const QString notTimed = QStringLiteral("It corrects only the Started or the Finished table");
    const Meanwhile enteredTable = [](Fixture &f, core::Command &command) {
        // tableSlot gives the Entered table's slot as the engine numbers tables.
        command.table = tableSlot(f.event, f.event.EntList);
    };
    const Meanwhile noTable = [](Fixture &, core::Command &command) { command.table = -1; };
    const Meanwhile pastTheTables = [](Fixture &, core::Command &command) { command.table = 6; };
    QTest::newRow("recalculate, the Entered table") << Correction::RecalculateStarted << enteredTable << notTimed;
    QTest::newRow("recalculate, no table") << Correction::RecalculateFinished << noTable << notTimed;
    QTest::newRow("paste, the Entered table") << Correction::PasteStarted << enteredTable << notTimed;
    QTest::newRow("paste, past the tables") << Correction::PasteFinished << pastTheTables << notTimed;
    // A column equal to columnCount is one past the last; the expected message says 13, so
    // StartList has 13 columns here.
    QTest::newRow("paste, a column past the table")
        << Correction::PasteStarted
        << Meanwhile([](Fixture &f, core::Command &command) { command.column = f.event.StartList.columnCount(); })
        << "The table has no column 13";
    QTest::newRow("paste, no column") << Correction::PasteFinished
                                      << Meanwhile([](Fixture &, core::Command &command) { command.column = -1; })
                                      << "The table has no column -1";
}

void TestCorrections::refusals()
{
    QFETCH(Correction, correction);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(QString, refusal);

    Fixture f;
    f.fillEachTable();
    core::Command command = f.command(correction, 1);
    // Runs after the command is built but before the state is recorded, so the comparisons cover
    // only the apply.
    meanwhile(f, command);
    const QByteArray before = eventStateBytes(f.runData);
    const QStringList shownBefore = snapshot(f.event);

    // The refusal must be exactly the expected text, and both the journalled bytes and what the
    // operator sees must be unchanged.
    QCOMPARE(f.apply(command).refusal, refusal);
    QCOMPARE(eventStateBytes(f.runData), before);
    QCOMPARE(snapshot(f.event), shownBefore);
}

// The journal's commands replayed on the event they began from give the same event, to every
// byte the journal keeps, however often; one that no longer fits is refused the same way each time.
void TestCorrections::replayedTwiceGivesTheSameBytes()
{
    Fixture f;
    f.enter(QStringLiteral("Smith"), QStringLiteral("John"));
    f.event.EntList.setCell(core::EntrantColumn::Extra, 1, QStringLiteral("SST"));
    f.event.EntList.removeControl(core::EntrantColumn::Extra, 1);
    f.enter(QStringLiteral("Lamb"), QStringLiteral("Guy"));
    f.markNotFinished(f.run(QStringLiteral("Fox"), QStringLiteral("Amy"), QStringLiteral("3(1)")),
                      QStringLiteral("10:50:00"));
    f.run(QStringLiteral("Reed"), QStringLiteral("Cat"), QStringLiteral("3(2)"), QStringLiteral("10:03:00"));
    f.run(QStringLiteral("Kerr"), QStringLiteral("Eve"));
    f.confirmed(QStringLiteral("Green"), QStringLiteral("Tom"));
    f.confirmed(QStringLiteral("Moss"), QStringLiteral("Dan"), QStringLiteral("4(1)"));
    f.confirmed(QStringLiteral("Pike"), QStringLiteral("Ed"), QStringLiteral("4(2)"));
    // The fixture's helpers never touch counters.groups, so it is set here directly.
    f.event.counters.groups = 4;
    // Identities are given before the copy below, so both replays start with the same identities
    // on the same rows.
    core::giveIdentities(f.event);
    // A copy of the run data; replay takes its argument by value, so each replay starts from this
    // copy and leaves it unchanged for the byte comparison.
    const core::RunData start = f.runData;

    const core::Grid &entered = f.event.EntList;
    const core::Grid &started = f.event.StartList;
    const core::Grid &finished = f.event.FinList;
    // Builds a command of the given kind for the row holding that surname in the given table.
    const auto on = [&f](core::CommandKind kind, const core::Grid &table, const QString &surname) {
        return commandOn(f.event, kind, table, rowOf(table, surname));
    };
    using K = core::CommandKind;
    core::Command join = on(K::AddSelectedToGroup, entered, QStringLiteral("Smith"));
    // The row field is overwritten by hand after commandOn; the expected outcomes show the command
    // applies to Smith.
    join.row = 3;
    // Order matters: Reed's paste comes before the recalculation of Reed. Moss's ResetToRunning is
    // built on the Finished table but finds Moss in Started, because Pike's ResetFinisher took
    // group 4 back first. The second deletion of Green must be refused.
    const std::vector<core::Command> commands = {
        pasteTime(f.event, started, core::EntrantColumn::Finish, rowOf(started, QStringLiteral("Reed")),
                  QStringLiteral("10:48:10")),
        recalculation(f.event, started, rowOf(started, QStringLiteral("Reed"))),
        on(K::ResetFinisher, finished, QStringLiteral("Pike")),
        on(K::ResetToRunning, finished, QStringLiteral("Moss")), // in the Started table by now
        join,
        on(K::ResetToEntered, started, QStringLiteral("Fox")),
        on(K::ResetSst, entered, QStringLiteral("Smith")),
        on(K::DeleteEntrant, entered, QStringLiteral("Lamb")),
        on(K::DeleteFinisher, finished, QStringLiteral("Green")),
        on(K::DeleteFinisher, finished, QStringLiteral("Green")), // gone by now: refused
    };
    // For each command, records its participants when it applied or its refusal text, then the
    // final state bytes.
    const auto replay = [&commands](core::RunData run) {
        QStringList outcomes;
        for (const core::Command &command : commands) {
            const core::Applied applied = event::applyCommand(run.event, run.screen, command);
            outcomes << (applied.applied() ? applied.participants : applied.refusal);
        }
        return std::make_pair(eventStateBytes(run), outcomes);
    };

    // Two replays from the same copy; their outcomes and bytes must agree.
    const auto first = replay(start);
    const auto second = replay(start);
    QCOMPARE(first.second,
             (QStringList{"Reed, Cat", "Reed, Cat", "Pike, Ed", "Moss, Dan", "Smith, John", "Fox, Amy", "Smith, John",
                          "Lamb, Guy", "Green, Tom", "The participant is no longer in the Finished table"}));
    // The commands changed the state, so the equal bytes below don't just mean nothing happened.
    QVERIFY(first.first != eventStateBytes(start));
    QCOMPARE(second.first, first.first);
}

// Only equal, non-empty group numbers taken from a GrpNo with "(" tie two rows together.
void TestCorrections::groupMembership_data()
{
    QTest::addColumn<Correction>("correction");
    QTest::addColumn<QString>("grpNo");
    QTest::addColumn<QString>("otherGrpNo");
    QTest::addColumn<bool>("together");

    // The three corrections that take a participant's group along with them.
    const std::pair<const char *, Correction> corrections[] = {
        {"reset to entry", Correction::ResetToEntry},
        {"reset to started status", Correction::ResetToStartedStatus},
        {"reset to started level", Correction::ResetToStartedLevel},
    };
    for (const auto &[name, correction] : corrections) {
        // "3(1)" and "3(2)" share group number 3; "13(1)" and "31(1)" show the number is compared
        // whole, not by prefix or suffix.
        QTest::addRow("%s, same group", name) << correction << "3(1)"
                                              << "3(2)" << true;
        QTest::addRow("%s, other group", name) << correction << "3(1)"
                                               << "13(1)" << false;
        QTest::addRow("%s, group number extended", name) << correction << "3(1)"
                                                         << "31(1)" << false;
        QTest::addRow("%s, other without (", name) << correction << "3(1)"
                                                   << "3" << false;
        // Equal GrpNo texts without "(" still tie nothing.
        QTest::addRow("%s, both without (", name) << correction << "3"
                                                  << "3" << false;
        // An empty group number before "(" ties nothing either.
        QTest::addRow("%s, no group number", name) << correction << "(1)"
                                                   << "(2)" << false;
        QTest::addRow("%s, no group", name) << correction << ""
                                            << "" << false;
    }
}

void TestCorrections::groupMembership()
{
    QFETCH(Correction, correction);
    QFETCH(QString, grpNo);
    QFETCH(QString, otherGrpNo);
    QFETCH(bool, together);

    Fixture f;
    const QString other = QStringLiteral("Other");
    // For the finisher reset both rows are confirmed in FinList; otherwise both run and are marked
    // not finished, so each has something to reset.
    if (correction == Correction::ResetToStartedLevel) {
        f.confirmed(QStringLiteral("Acted"), QStringLiteral("Ann"), grpNo);
        f.confirmed(other, QStringLiteral("Bob"), otherGrpNo);
    } else {
        f.markNotFinished(f.run(QStringLiteral("Acted"), QStringLiteral("Ann"), grpNo), QStringLiteral("10:40:00"));
        f.markNotFinished(f.run(other, QStringLiteral("Bob"), otherGrpNo), QStringLiteral("10:40:00"));
    }
    // The correction acts on row 1, Acted; Other is only inspected.
    QVERIFY(f.apply(correction, 1).applied());

    switch (correction) {
    case Correction::ResetToEntry:
        // Other must be in Entered exactly when tied to Acted, and otherwise still in Started.
        QCOMPARE(rowOf(f.event.EntList, other) > 0, together);
        QCOMPARE(rowOf(f.event.StartList, other) > 0, !together);
        break;
    case Correction::ResetToStartedLevel:
        QCOMPARE(rowOf(f.event.StartList, other) > 0, together);
        QCOMPARE(rowOf(f.event.FinList, other) > 0, !together);
        break;
    // ResetToStartedStatus keeps rows in Started, so the tie shows in Other's status: back to
    // Started, or still Finished.
    default:
        QCOMPARE(f.event.StartList.cell(core::EntrantColumn::StFin, rowOf(f.event.StartList, other)),
                 together ? core::RowStatus::Started : core::RowStatus::Finished);
        break;
    }
}

// A member of group 3 reset while the two others run: all three go back, the member who has
// already finished stays in the Finished table.
void TestCorrections::resetToEntryTakesTheGroupBack()
{
    Fixture f;
    f.enter(QStringLiteral("Lamb"), QStringLiteral("Guy"));
    // Group 3 is Fox 3(1), Reed 3(2), Hall 3(3) and the confirmed Moss 3(4); Kerr's 13(1) is
    // another group.
    const int fox =
        f.run(QStringLiteral("Fox"), QStringLiteral("Amy"), QStringLiteral("3(1)"), QStringLiteral("10:01:00"));
    f.run(QStringLiteral("Reed"), QStringLiteral("Cat"), QStringLiteral("3(2)"), QStringLiteral("10:03:00"));
    f.run(QStringLiteral("Kerr"), QStringLiteral("Eve"), QStringLiteral("13(1)"));
    f.run(QStringLiteral("Hall"), QStringLiteral("Ben"), QStringLiteral("3(3)"), QStringLiteral("10:02:00"));
    f.markNotFinished(fox, QStringLiteral("10:50:00"));
    f.confirmed(QStringLiteral("Moss"), QStringLiteral("Dan"), QStringLiteral("3(4)"));
    const QStringList finishedBefore = dump(f.event.FinList);
    // Five started: Fox, Reed, Kerr and Hall from run, plus Moss from confirmed.
    QCOMPARE(f.event.counters.started, 5);
    QCOMPARE(f.event.counters.enteredRows, 1);

    const core::Grid &started = f.event.StartList;
    // The reset is made on Reed, who is running; it must also take Fox, who has not finished, and
    // Hall, who is running.
    const core::Command reset = f.command(Correction::ResetToEntry, rowOf(started, QStringLiteral("Reed")));
    std::map<QString, core::Identity> identities;
    for (const QString &surname : {QStringLiteral("Fox"), QStringLiteral("Hall"), QStringLiteral("Reed")})
        identities[surname] = started.identity(rowOf(started, surname));
    QVERIFY(f.apply(reset).applied());

    // Afterwards started drops 5 to 2 (Kerr and Moss), enteredRows rises 1 to 4, registered stays
    // 6 and finished stays 1.
    QCOMPARE(f.event.counters.started, 2);
    QCOMPARE(f.event.counters.enteredRows, 4);
    QCOMPARE(f.event.counters.registered, 6);
    QCOMPARE(f.event.counters.finished, 1);
    QCOMPARE(surnames(f.event.StartList), QStringList{QStringLiteral("Kerr")});
    // Every cell, control and colour of Moss's Finished row is unchanged.
    QCOMPARE(dump(f.event.FinList), finishedBefore);
    QCOMPARE(surnames(f.event.EntList), (QStringList{QStringLiteral("Fox"), QStringLiteral("Hall"),
                                                     QStringLiteral("Lamb"), QStringLiteral("Reed")}));
    // Only Kerr stays on the pad: Fox was already off it, and Reed's and Hall's items are removed.
    QCOMPARE(f.event.FinTble.columnItems(1), QStringList{QStringLiteral("Kerr|Eve")});

    const core::Grid &entered = f.event.EntList;
    const std::pair<QString, QString> moved[] = {{QStringLiteral("Fox"), QStringLiteral("10:01:00")},
                                                 {QStringLiteral("Hall"), QStringLiteral("10:02:00")},
                                                 {QStringLiteral("Reed"), QStringLiteral("10:03:00")}};
    for (const auto &[surname, start] : moved) {
        const int row = rowOf(entered, surname);
        QCOMPARE(entered.cell(core::EntrantColumn::StFin, row), QString());
        // Moved rows get entry controls: a "START 60x24" button, a colour on the status cell, and
        // unticked Dnf and Extra boxes.
        QCOMPARE(buttonText(entered, core::EntrantColumn::StFin, row), QStringLiteral("START 60x24"));
        QCOMPARE(colourText(entered.cellColour(core::EntrantColumn::StFin, row)), QStringLiteral("25,155,37"));
        QCOMPARE(checkBoxText(entered, core::EntrantColumn::Dnf, row), QStringLiteral("unticked"));
        QCOMPARE(checkBoxText(entered, core::EntrantColumn::Extra, row), QStringLiteral("unticked"));
        QCOMPARE(colourText(entered.rowColour(row)), QStringLiteral("none"));
        // Each keeps their own start time, while finish, time, Dnf and Extra are cleared.
        QCOMPARE(entered.cell(core::EntrantColumn::Start, row), start);
        QCOMPARE(entered.cell(core::EntrantColumn::Finish, row), QString());
        QCOMPARE(entered.cell(core::EntrantColumn::Time, row), QString());
        QCOMPARE(entered.cell(core::EntrantColumn::Dnf, row), QString());
        QCOMPARE(entered.cell(core::EntrantColumn::Extra, row), QString());
        QCOMPARE(entered.cell(core::EntrantColumn::Course, row), QStringLiteral("Long"));
        QCOMPARE(entered.cell(core::EntrantColumn::DobYr, row), QStringLiteral("1984"));
        QCOMPARE(entered.cell(core::EntrantColumn::Club, row), QStringLiteral("QOC"));
        // Only the group prefix is checked, not each member's number.
        QVERIFY(entered.cell(core::EntrantColumn::GrpNo, row).startsWith(QStringLiteral("3(")));
        // Each member is the same participant as before.
        QCOMPARE(rowOfParticipant(f.event, entered, identities.at(surname)), row);
    }
}

void TestCorrections::resetOfTheOnlyStartedRowLeavesABlankRow()
{
    Fixture f;
    f.run(QStringLiteral("Fox"), QStringLiteral("Amy"), QStringLiteral("2(1)"));
    QVERIFY(f.apply(Correction::ResetToEntry, 1).applied());

    const core::Grid &started = f.event.StartList;
    // Row 0 plus one blank row 1: removing the only started row leaves a blank row rather than a
    // table of rowCount 1.
    QCOMPARE(started.rowCount(), 2);
    // isEmpty holds even though the blank row remains.
    QVERIFY(started.isEmpty());
    QVERIFY(started.isBlankRow(1));
    // The blank row keeps no group number, button, colour or checkbox from Fox.
    QCOMPARE(started.cell(core::EntrantColumn::GrpNo, 1), QString());
    QCOMPARE(buttonText(started, core::EntrantColumn::StFin, 1), QStringLiteral("none"));
    QCOMPARE(colourText(started.cellColour(core::EntrantColumn::StFin, 1)), QStringLiteral("none"));
    QCOMPARE(checkBoxText(started, core::EntrantColumn::Dnf, 1), QStringLiteral("none"));

    QCOMPARE(f.event.EntList.rowCount(), 2);
    QCOMPARE(f.event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Fox"));
    // Fox keeps the GrpNo "2(1)" in the Entered table.
    QCOMPARE(f.event.EntList.cell(core::EntrantColumn::GrpNo, 1), QStringLiteral("2(1)"));
    QVERIFY(f.event.FinTble.columnItems(1).isEmpty());
    QCOMPARE(f.event.counters.started, 0);
    QCOMPARE(f.event.counters.enteredRows, 1);
}

void TestCorrections::resetToStartedLevelTakesTheGroupBack()
{
    Fixture f;
    // Zorn and Kerr are runners, so the pad already holds two items before the reset.
    f.run(QStringLiteral("Zorn"), QStringLiteral("Al"));
    f.run(QStringLiteral("Kerr"), QStringLiteral("Eve"));
    // Ash is confirmed without a group and must stay in FinList.
    f.confirmed(QStringLiteral("Ash"), QStringLiteral("Flo"));
    f.confirmed(QStringLiteral("Pike"), QStringLiteral("Ed"), QStringLiteral("4(2)"), QStringLiteral("10:02:00"));
    const int moss = f.confirmed(QStringLiteral("Moss"), QStringLiteral("Dan"), QStringLiteral("4(1)"),
                                 QStringLiteral("10:01:00"), QStringLiteral("11:00:00"), QStringLiteral("9999"));
    // Moss, 4(1), is a finisher with time 9999 and "dnf" text; Pike, 4(2), has an ordinary time.
    f.event.FinList.setCell(core::EntrantColumn::Dnf, moss, QStringLiteral("dnf"));
    // Three finished: Ash, Pike and Moss.
    QCOMPARE(f.event.counters.finished, 3);

    const core::Grid &finished = f.event.FinList;
    const core::Command reset = f.command(Correction::ResetToStartedLevel, rowOf(finished, QStringLiteral("Pike")));
    std::map<QString, core::Identity> identities;
    for (const QString &surname : {QStringLiteral("Moss"), QStringLiteral("Pike")})
        identities[surname] = finished.identity(rowOf(finished, surname));
    QVERIFY(f.apply(reset).applied());

    // finished drops 3 to 1; started stays 5 because confirmed rows were already counted as
    // started.
    QCOMPARE(f.event.counters.finished, 1);
    QCOMPARE(f.event.counters.started, 5);
    QCOMPARE(surnames(f.event.FinList), QStringList{QStringLiteral("Ash")});
    QCOMPARE(surnames(f.event.StartList), (QStringList{QStringLiteral("Kerr"), QStringLiteral("Moss"),
                                                       QStringLiteral("Pike"), QStringLiteral("Zorn")}));
    // Moss and Pike are back on the pad next to the two runners.
    QCOMPARE(sortedPad(f.event), (QStringList{QStringLiteral("Kerr|Eve"), QStringLiteral("Moss|Dan"),
                                              QStringLiteral("Pike|Ed"), QStringLiteral("Zorn|Al")}));

    const core::Grid &started = f.event.StartList;
    const std::pair<QString, QString> moved[] = {{QStringLiteral("Moss"), QStringLiteral("10:01:00")},
                                                 {QStringLiteral("Pike"), QStringLiteral("10:02:00")}};
    for (const auto &[surname, start] : moved) {
        const int row = rowOf(started, surname);
        QCOMPARE(started.cell(core::EntrantColumn::StFin, row), core::RowStatus::Started);
        QCOMPARE(buttonText(started, core::EntrantColumn::StFin, row), QStringLiteral("FINISH 70x24"));
        QCOMPARE(colourText(started.cellColour(core::EntrantColumn::StFin, row)), QStringLiteral("255,99,99"));
        QCOMPARE(checkBoxText(started, core::EntrantColumn::Dnf, row), QStringLiteral("unticked"));
        QCOMPARE(colourText(started.rowColour(row)), QStringLiteral("none"));
        QCOMPARE(started.cell(core::EntrantColumn::Start, row), start);
        QCOMPARE(started.cell(core::EntrantColumn::Finish, row), QString());
        QCOMPARE(started.cell(core::EntrantColumn::Time, row), QString());
        // The Dnf text is cleared here, whereas ResetToRunning keeps "dnf" on a not-finished row
        // (see resetToStartedStatus).
        QCOMPARE(started.cell(core::EntrantColumn::Dnf, row), QString());
        QCOMPARE(started.cell(core::EntrantColumn::Course, row), QStringLiteral("Long"));
        QVERIFY(started.cell(core::EntrantColumn::GrpNo, row).startsWith(QStringLiteral("4(")));
        QCOMPARE(rowOfParticipant(f.event, started, identities.at(surname)), row);
    }
}

// Back to running from any state of the Started table, leaving one item per runner on the pad.
void TestCorrections::resetToStartedStatus_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("dnfText");

    // dnfText is the Dnf cell expected afterwards: "dnf" is kept for the not-finished row and is
    // empty in the other states.
    QTest::newRow("not finished") << "dnf"
                                  << "dnf";
    QTest::newRow("awaiting confirmation") << "awaiting" << QString();
    QTest::newRow("running") << "running" << QString();
}

void TestCorrections::resetToStartedStatus()
{
    QFETCH(QString, state);
    QFETCH(QString, dnfText);

    Fixture f;
    f.run(QStringLiteral("Zorn"), QStringLiteral("Al"));
    // Zorn is added first and Brown second, yet the checks below read row 1 as Brown: after the
    // reset Brown stands before Zorn, as the surnames comparison expects.
    const int row = f.run(QStringLiteral("Brown"), QStringLiteral("Anne"));
    // The "running" state leaves the row as run made it.
    if (state == QStringLiteral("dnf"))
        f.markNotFinished(row, QStringLiteral("10:45:00"));
    else if (state == QStringLiteral("awaiting"))
        f.awaitConfirmation(row, QStringLiteral("10:41:32"));

    QVERIFY(f.apply(Correction::ResetToStartedStatus, row).applied());

    const core::Grid &started = f.event.StartList;
    QCOMPARE(surnames(started), (QStringList{QStringLiteral("Brown"), QStringLiteral("Zorn")}));
    QCOMPARE(started.cell(core::EntrantColumn::StFin, 1), core::RowStatus::Started);
    QCOMPARE(buttonText(started, core::EntrantColumn::StFin, 1), QStringLiteral("FINISH 70x24"));
    QCOMPARE(colourText(started.cellColour(core::EntrantColumn::StFin, 1)), QStringLiteral("255,99,99"));
    QCOMPARE(colourText(started.rowColour(1)), QStringLiteral("none"));
    QCOMPARE(checkBoxText(started, core::EntrantColumn::Dnf, 1), QStringLiteral("unticked"));
    QCOMPARE(started.cell(core::EntrantColumn::Start, 1), QStringLiteral("10:00:00"));
    QCOMPARE(started.cell(core::EntrantColumn::Finish, 1), QString());
    QCOMPARE(started.cell(core::EntrantColumn::Time, 1), QString());
    QCOMPARE(started.cell(core::EntrantColumn::Dnf, 1), dnfText);
    QCOMPARE(sortedPad(f.event), (QStringList{QStringLiteral("Brown|Anne"), QStringLiteral("Zorn|Al")}));
    QCOMPARE(f.event.counters.started, 2);
}

void TestCorrections::dnfTicked_data()
{
    QTest::addColumn<bool>("awaiting");
    QTest::addColumn<QString>("finishBefore");
    // How far the fake time runs before the tick; 9960 ms takes 18:00:00.700 to 18:00:10.660.
    QTest::addColumn<qint64>("clockRunMs");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("finishAfter");

    // A day in milliseconds: 24 × 3600 × 1000 = 86,400,000.
    const qint64 aDay = 24LL * 3600 * 1000;
    QTest::newRow("running, no finish: the clock's time") << false << QString() << qint64(9960) << true << "18:00:10";
    QTest::newRow("running, finish kept") << false << "18:30:00" << qint64(9960) << true << "18:30:00";
    QTest::newRow("awaiting confirmation, finish kept") << true << "18:30:00" << qint64(9960) << true << "18:30:00";
    // With no finish, the tick needs the clock, and a clock past a day refuses it; with a finish
    // already present, the clock isn't read and the tick applies.
    QTest::newRow("no finish, clock past a day: refused") << false << QString() << aDay << false << QString();
    QTest::newRow("finish, clock past a day: clock not needed") << false << "18:30:00" << aDay << true << "18:30:00";
}

void TestCorrections::dnfTicked()
{
    QFETCH(bool, awaiting);
    QFETCH(QString, finishBefore);
    QFETCH(qint64, clockRunMs);
    QFETCH(bool, marked);
    QFETCH(QString, finishAfter);

    Fixture f;
    f.run(QStringLiteral("Zorn"), QStringLiteral("Al"));
    const int row = f.run(QStringLiteral("Brown"), QStringLiteral("Anne"));
    // Awaiting rows go through awaitConfirmation; otherwise only the Finish cell is set, possibly
    // to a null string, and the status stays Started.
    if (awaiting)
        f.awaitConfirmation(row, finishBefore);
    else
        f.event.StartList.setCell(core::EntrantColumn::Finish, row, finishBefore);
    f.time.advance(clockRunMs);
    const QStringList before = snapshot(f.event);

    // applyDnfTick is called directly, not through applyCommand.
    const core::Applied applied = timing::applyDnfTick(f.event, dnfTick(f.event, row, true));

    const core::Grid &started = f.event.StartList;
    if (!marked) {
        // A refused tick returns the clock's own day-overrun message and changes nothing visible.
        QCOMPARE(applied.refusal, core::RaceClock::dayOverrunMessage());
        QCOMPARE(snapshot(f.event), before);
        return;
    }
    QVERIFY(applied.applied());
    QCOMPARE(started.cell(core::EntrantColumn::Finish, row), finishAfter);
    QCOMPARE(started.cell(core::EntrantColumn::Time, row), QStringLiteral("9999"));
    QCOMPARE(started.cell(core::EntrantColumn::Dnf, row), QStringLiteral("dnf"));
    QCOMPARE(started.cell(core::EntrantColumn::StFin, row), core::RowStatus::Finished);
    QCOMPARE(colourText(started.rowColour(row)), QStringLiteral("237,156,157"));
    QCOMPARE(checkBoxText(started, core::EntrantColumn::Dnf, row), QStringLiteral("ticked"));
    // The button keeps its caption: FINAL for an awaiting row and FINISH otherwise, both 70x24.
    QCOMPARE(buttonText(started, core::EntrantColumn::StFin, row),
             awaiting ? QStringLiteral("FINAL 70x24") : QStringLiteral("FINISH 70x24"));
    // Only runners are on the pad's list.
    QCOMPARE(f.event.FinTble.columnItems(1), QStringList{QStringLiteral("Zorn|Al")});
}

void TestCorrections::dnfUnticked()
{
    Fixture f;
    const int row = f.run(QStringLiteral("Brown"), QStringLiteral("Anne"));
    f.markNotFinished(row, QStringLiteral("10:45:00"));
    // Unticking clears only the tick and the row colour. Status Finished, the finish, time 9999
    // and the "dnf" text stay, and the runner is not put back on the pad.
    QVERIFY(timing::applyDnfTick(f.event, dnfTick(f.event, row, false)).applied());

    const core::Grid &started = f.event.StartList;
    QCOMPARE(colourText(started.rowColour(row)), QStringLiteral("none"));
    QCOMPARE(checkBoxText(started, core::EntrantColumn::Dnf, row), QStringLiteral("unticked"));
    QCOMPARE(started.cell(core::EntrantColumn::StFin, row), core::RowStatus::Finished);
    QCOMPARE(started.cell(core::EntrantColumn::Finish, row), QStringLiteral("10:45:00"));
    QCOMPARE(started.cell(core::EntrantColumn::Time, row), QStringLiteral("9999"));
    QCOMPARE(started.cell(core::EntrantColumn::Dnf, row), QStringLiteral("dnf"));
    QVERIFY(f.event.FinTble.columnItems(1).isEmpty());
}

void TestCorrections::recalculate_data()
{
    QTest::addColumn<bool>("finishedTable");
    QTest::addColumn<QString>("start"); // typed over the row's 10:00:00; null leaves it
    QTest::addColumn<QString>("finish");
    QTest::addColumn<QString>("time");    // afterwards; the time before where the recalculation is refused
    QTest::addColumn<QString>("refusal"); // why the time stays as it was; empty when it does not

    // Start 10:00:00 to finish 10:41:32 gives 41:32, replacing 50:00.
    QTest::newRow("finished row, finish edited") << true << QString() << "10:41:32"
                                                 << "41:32"
                                                 << "";
    // Start 10:01:02 to finish 10:41:32 gives 40:30.
    QTest::newRow("finished row, start edited") << true << "10:01:02"
                                                << "10:41:32"
                                                << "40:30"
                                                << "";
    // "10.41" is not read as a time of day, so the time stays 50:00 and the refusal names Green
    // and the cell's text.
    QTest::newRow("finished row, finish unreadable")
        << true << QString() << "10.41"
        << "50:00"
        << "Tom Green: the Finish cell \"10.41\" is not a time of day, so no time taken can be computed";
    QTest::newRow("finished row, start mistyped")
        << true << "23:61:7x"
        << "10:41:32"
        << "50:00"
        << "Tom Green: the Start cell \"23:61:7x\" is not a time of day, so no time taken can be computed";
    // The finish is set to 10:45:00 over the 10:50:00 written earlier, so Brown's 9999 becomes
    // 45:00.
    QTest::newRow("not finished row: 9999 replaced") << false << QString() << "10:45:00"
                                                     << "45:00"
                                                     << "";
    // A null finish leaves the Finish cell empty, which is refused.
    QTest::newRow("started row, no finish") << false << QString() << QString() << "9999"
                                            << "Anne Brown: the Finish cell is empty, so no time taken can be computed";
    // An empty but non-null start is written and empties the cell, whereas a null start leaves
    // 10:00:00 in place.
    QTest::newRow("started row, start emptied")
        << false << ""
        << "10:45:00"
        << "9999"
        << "Anne Brown: the Start cell is empty, so no time taken can be computed";
}

void TestCorrections::recalculate()
{
    QFETCH(bool, finishedTable);
    QFETCH(QString, start);
    QFETCH(QString, finish);
    QFETCH(QString, time);
    QFETCH(QString, refusal);

    Fixture f;
    // Brown has not finished at 10:50:00, and Green is confirmed from 10:00 to 10:50 with 50:00,
    // so both tables start with a time that a recalculation would replace.
    f.markNotFinished(f.run(QStringLiteral("Brown"), QStringLiteral("Anne")), QStringLiteral("10:50:00"));
    f.confirmed(QStringLiteral("Green"), QStringLiteral("Tom"), {}, QStringLiteral("10:00:00"),
                QStringLiteral("10:50:00"), QStringLiteral("50:00"));
    core::Grid &table = finishedTable ? f.event.FinList : f.event.StartList;
    if (!start.isNull())
        table.setCell(core::EntrantColumn::Start, 1, start);
    table.setCell(core::EntrantColumn::Finish, 1, finish);
    QStringList expected = dump(table);
    // expected[1] is row 1, because dump starts at row 0. The '|' and '[' around the time match
    // only the Time cell; for example "|50:00[" becomes "|40:30[".
    expected[1].replace(finishedTable ? QStringLiteral("|50:00[") : QStringLiteral("|9999["),
                        QLatin1Char('|') + time + QLatin1Char('['));

    // A recalculation that cannot be made says why instead of asking, and its command (one replayed
    // on an event where it no longer fits) changes nothing and says the same.
    const timing::Question asked = *timing::correctionQuestion(core::CommandKind::RecalculateTime, table, 1);
    const core::Applied applied =
        f.apply(finishedTable ? Correction::RecalculateFinished : Correction::RecalculateStarted, 1);

    QCOMPARE(table.cell(core::EntrantColumn::Time, 1), time);
    // Nothing else: the speed text waits for the next Confirm Finishers.
    QCOMPARE(dump(table), expected);
    QCOMPARE(asked.refusal(), !refusal.isEmpty());
    QCOMPARE(applied.refusal, refusal);
    if (!refusal.isEmpty()) {
        QCOMPARE(asked.caption, QStringLiteral("No Time Taken"));
        QCOMPARE(asked.buttons, QStringLiteral("OK"));
        // A refusal question's message starts with the same text the command gives, followed by
        // ";The time taken stays as it was;A ".
        QVERIFY2(asked.message.startsWith(refusal + QStringLiteral(";The time taken stays as it was;A ")),
                 qPrintable(asked.message));
    } else {
        QCOMPARE(asked.caption, QStringLiteral("Recalculate Time"));
        QCOMPARE(applied.description, QStringLiteral("(Long)"));
    }
}

void TestCorrections::resetSst_data()
{
    QTest::addColumn<bool>("marked");

    QTest::newRow("marked SST") << true;
    QTest::newRow("box still unticked") << false;
}

void TestCorrections::resetSst()
{
    QFETCH(bool, marked);

    Fixture f;
    // Without the SST mark, the Extra box keeps the entry controls enter gave it.
    const int row = f.enter(QStringLiteral("Smith"), QStringLiteral("John"));
    if (marked) {
        f.event.EntList.setCell(core::EntrantColumn::Extra, row, QStringLiteral("SST"));
        f.event.EntList.removeControl(core::EntrantColumn::Extra, row);
    }
    const QStringList before = snapshot(f.event);
    const timing::Question asked = *timing::correctionQuestion(core::CommandKind::ResetSst, f.event.EntList, row);
    const core::Applied applied = f.apply(Correction::ResetSst, row);

    if (!marked) {
        // The plain notice, and no command; one made all the same changes nothing.
        QCOMPARE(asked.caption, QString());
        QCOMPARE(asked.message, QStringLiteral("Reset not needed"));
        QVERIFY(asked.refusal());
        QCOMPARE(applied.refusal, QStringLiteral("Reset not needed: the participant is not marked SST"));
        QCOMPARE(snapshot(f.event), before);
        return;
    }
    QCOMPARE(asked.caption, QStringLiteral("Reset to SSST status"));
    QVERIFY(applied.applied());
    QCOMPARE(f.event.EntList.cell(core::EntrantColumn::Extra, row), QString());
    QCOMPARE(checkBoxText(f.event.EntList, core::EntrantColumn::Extra, row), QStringLiteral("unticked"));
}

void TestCorrections::deletion_data()
{
    QTest::addColumn<bool>("finisher");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("counterBefore"); // np and nns, or nf
    QTest::addColumn<int>("counterAfter");

    // Counters forced to 5; deleting one of two entrants lowers np and nns to 4 and leaves nf at
    // 5.
    QTest::newRow("entrant, one of two") << false << 2 << 5 << 4;
    QTest::newRow("the only entrant") << false << 1 << 1 << 0;
    // Counters already at 0 stay 0 instead of going below it.
    QTest::newRow("entrant, counters already 0") << false << 1 << 0 << 0;
    // Deleting a finisher leaves nf and np as they were.
    QTest::newRow("finisher, one of two") << true << 2 << 2 << 2;
    QTest::newRow("the only finisher") << true << 1 << 1 << 1;
}

void TestCorrections::deletion()
{
    QFETCH(bool, finisher);
    QFETCH(int, rows);
    QFETCH(int, counterBefore);
    QFETCH(int, counterAfter);

    Fixture f;
    const QStringList names{QStringLiteral("Ash"), QStringLiteral("Bell")};
    for (int i = 0; i < rows; ++i) {
        if (finisher)
            f.confirmed(names[i], QStringLiteral("Jo"));
        else
            f.enter(names[i], QStringLiteral("Jo"));
    }
    core::Counters &c = f.event.counters;
    // All three counters are forced to counterBefore, so the expectations don't depend on what the
    // helpers counted.
    c.registered = c.enteredRows = c.finished = counterBefore;
    QVERIFY(f.apply(finisher ? Correction::DeleteFinisher : Correction::DeleteEntrant, 1).applied());

    const core::Grid &table = finisher ? f.event.FinList : f.event.EntList;
    // Two rows either way: row 0 and the survivor, or row 0 and a blank row 1 when the only row
    // was deleted.
    QCOMPARE(table.rowCount(), 2);
    if (rows == 1) {
        QVERIFY(table.isBlankRow(1));
        // The blank row has no button, checkbox or cell colour in any column.
        for (int column = 0; column < table.columnCount(); ++column) {
            QCOMPARE(buttonText(table, column, 1), QStringLiteral("none"));
            QCOMPARE(checkBoxText(table, column, 1), QStringLiteral("none"));
            QCOMPARE(colourText(table.cellColour(column, 1)), QStringLiteral("none"));
        }
    } else {
        QCOMPARE(surnames(table), QStringList{QStringLiteral("Bell")});
    }
    if (finisher) {
        QCOMPARE(c.finished, counterAfter);
        QCOMPARE(c.registered, counterBefore);
    } else {
        QCOMPARE(c.registered, counterAfter);
        QCOMPARE(c.enteredRows, counterAfter);
        QCOMPARE(c.finished, counterBefore);
    }
}

// The first value of what was copied goes into the cell of the table whose menu was used, when
// it is a time of day for a Finish cell.
void TestCorrections::paste_data()
{
    QTest::addColumn<bool>("finishedTable");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("pasted"); // null: refused, the cell keeps what it held

    QTest::newRow("one value, started table") << false << "12:34"
                                              << "12:34";
    QTest::newRow("one value, finished table") << true << "12:34"
                                               << "12:34";
    // The first value ends at the first tab or line break.
    QTest::newRow("tab and lines") << false << "12:34\t56:78\nxx"
                                   << "12:34";
    // Spaces are trimmed, and "\r\n" ends the first value.
    QTest::newRow("line break, blanks trimmed") << true << " 0:41:32 \r\nnext"
                                                << "0:41:32";
    QTest::newRow("carriage return alone") << false << "11:32\rnext"
                                           << "11:32";
    // A leading tab makes the first value empty; an empty value is accepted and blanks the Finish
    // cell.
    QTest::newRow("first value empty") << false << "\t12:34"
                                       << "";
    QTest::newRow("empty clipboard") << true << ""
                                     << "";
    QTest::newRow("not a time") << false << "23:61:7x" << QString();
    // "41:32" reads as a time taken, not a time of day, so it is refused for a Finish cell.
    QTest::newRow("a time taken, no time of day") << true << "41:32\t" << QString();
    QTest::newRow("a name") << true << "Smith" << QString();
}

void TestCorrections::paste()
{
    QFETCH(bool, finishedTable);
    QFETCH(QString, clipboard);
    QFETCH(QString, pasted);

    Fixture f;
    f.fillEachTable();
    core::Grid &table = finishedTable ? f.event.FinList : f.event.StartList;
    const core::Grid &other = finishedTable ? f.event.StartList : f.event.FinList;
    const QStringList otherBefore = dump(other);
    const QStringList enteredBefore = dump(f.event.EntList);
    const QStringList before = snapshot(f.event);
    const QStringList cellsBefore = table.rowCells(1);

    // pastedValue takes the first value; pasteRefusal is the question the window would show, empty
    // when the value fits. The command is applied either way, so the test checks that both agree.
    const QString value = timing::pastedValue(clipboard);
    const std::optional<timing::Question> refused = timing::pasteRefusal(table, core::EntrantColumn::Finish, 1, value);
    const core::Applied applied = f.apply(pasteTime(f.event, table, core::EntrantColumn::Finish, 1, value));

    QCOMPARE(refused.has_value(), pasted.isNull());
    QCOMPARE(applied.applied(), !pasted.isNull());
    if (pasted.isNull()) {
        QCOMPARE(refused->caption, QStringLiteral("Not a Time"));
        QVERIFY(refused->refusal());
        // The refusal question's message starts with the command's refusal text followed by ';'.
        QVERIFY2(refused->message.startsWith(applied.refusal + u';'), qPrintable(refused->message));
        QCOMPARE(snapshot(f.event), before);
        return;
    }
    QCOMPARE(value, pasted);
    // Only the Finish cell of row 1 changes; the other table and the Entered table are compared in
    // full.
    QStringList expected = cellsBefore;
    expected[core::EntrantColumn::Finish] = pasted;
    QCOMPARE(table.rowCells(1), expected);
    QCOMPARE(dump(other), otherBefore);
    QCOMPARE(dump(f.event.EntList), enteredBefore);
}

// Runs the tests without creating a QApplication; the moc include compiles the Q_OBJECT class
// declared in this same source.
QTEST_APPLESS_MAIN(TestCorrections)
#include "tst_corrections.moc"
