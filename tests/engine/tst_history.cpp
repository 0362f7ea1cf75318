#include "Commands.h"
#include "EventState.h"
#include "FileBytes.h"
#include "ProgramDir.h"
#include "RegistrationCommands.h"
#include "ScriptedEvent.h"
#include "TimingByHand.h"
#include "engine/backup/BackupSets.h"
#include "engine/backup/SetRestore.h"
#include "engine/command/History.h"
#include "engine/command/RecordBytes.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/event/CommandApply.h"
#include "engine/journal/Recovery.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/Groups.h"
#include "engine/registration/PreEntries.h"
#include "engine/setup/EventSetup.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using TableWork = std::function<void(core::Grid &)>;

// The scratch pad's column of names: a list of a few dozen runners started.
constexpr int PadNames = 1;

core::Grid padWithNames()
{
    core::Grid pad = core::Grid::withoutHeader(2, 3);
    pad.setColumnEditor(PadNames, core::CellEditor::EditableList);
    for (int n = 0; n < 40; ++n)
        pad.addColumnItem(PadNames, QStringLiteral("Runner%1|Ann").arg(n, 2, 10, QLatin1Char('0')));
    return pad;
}

// Rows of a table of a few dozen named rows, removed, added and edited: changes in several runs.
void removeEveryThirdRow(core::Grid &table)
{
    table.removeRowsWhere([](int row) { return row % 3 == 0; });
}

void addRowsBetween(core::Grid &table)
{
    for (const QString &surname : {QStringLiteral("Aa"), QStringLiteral("Mm"), QStringLiteral("Zz")}) {
        const int row = table.addRow();
        table.setCell(core::EntrantColumn::Surname, row, surname);
    }
    core::sortParticipants(table, core::EntrantColumn::Surname);
}

void editAFewCells(core::Grid &table)
{
    for (int row : {2, 7, 8, 20})
        table.setCell(core::EntrantColumn::PCode, row, QStringLiteral("edited %1").arg(row));
}

// An Entered table of 30 named rows, Name00 to Name29.
core::Grid namedRows()
{
    core::Grid table = core::makeEnteredTable();
    for (int n = 0; n < 30; ++n) {
        const int row = table.addRow();
        table.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Name%1").arg(n, 2, 10, QLatin1Char('0')));
        core::setEnteredControls(table, row);
    }
    return table;
}

// Goes ahead at every question, chooses the file it is given, and types the text it is given.
class GoAhead : public core::Prompter, public timing::InstantToneOutput
{
public:
    QString chosenFile;
    QString typed;
    QString clipboard = QStringLiteral("00:41:07");

    QChar msgDialog(const QString &, const QString &, const QString &, const QString &buttons) override
    {
        return core::buttonLetter(core::buttonCaptions(buttons).value(0));
    }
    bool inputDialog(const QString &, const QString &, const QString &, QString &value) override
    {
        value = typed;
        return true;
    }
    void notice(const QString &) override {}
    QString openFile(const core::FileDialogRequest &) override { return chosenFile; }
    QString saveFile(const core::FileDialogRequest &) override { return {}; }
    bool printText(const core::PrintRequest &) override { return false; }
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString &) override {}
    void openLocation(const QString &) override {}
};

int firstRowWith(const core::Grid &table, const QString &status)
{
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::StFin, row) == status)
            return row;
    return -1;
}

// A backup set of the run written to a folder of its own at a fixed moment, as bytes: two runs
// with equal sets are the same event to every reader of its files.
QList<QByteArray> backupBytes(const core::RunData &run, const QString &folder)
{
    core::Event event = run.event;
    const core::RunPaths paths{run.paths.programFolder, folder, run.paths.configFile};
    GoAhead prompter;
    QList<QByteArray> files;
    if (!backup::writeSet(event, paths, backup::SetKind::Backup, prompter,
                          QDateTime(QDate(2026, 11, 14), QTime(20, 0))))
        return files;
    for (const QString &name : backup::setFileNames(event.fileRoot, backup::SetKind::Backup))
        files << readBytes(QDir(folder).filePath(name));
    return files;
}

bool restoreSet(core::RunData &run, const QString &chosen, backup::SetKind kind)
{
    backup::FoundSet set;
    QStringList lines;
    backup::ReadSet read;
    return backup::identifySet(chosen, kind, set) && backup::readDetailsLines(set, lines).isEmpty() &&
           backup::readSet(set, lines, kind, run.event, read).isEmpty() &&
           event::applyCommand(run.event, run.screen,
                               backup::restoreCommand(run.event, std::move(read), kind, run.paths,
                                                      {{}, QDateTime(QDate(2026, 11, 14), QTime(20, 0))}))
               .applied();
}

using Command = std::function<void(core::RunData &, GoAhead &)>;

// A pre-entry file of the given number of columns, a header and two entrants, in the folder.
QString preEntryFileOfWidth(const QString &folder, int columns)
{
    QStringList lines;
    for (const QString &first : {QStringLiteral("Surname"), QStringLiteral("Dunn"), QStringLiteral("Eaves")}) {
        QStringList cells{first};
        for (int column = 1; column < columns; ++column)
            cells << QStringLiteral("%1%2").arg(first.left(1)).arg(column);
        lines << cells.join(u',');
    }
    const QString path = QDir(folder).filePath(QStringLiteral("entries of %1 columns.csv").arg(columns));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(QStringLiteral("\r\n")).toUtf8()) < 0)
        return {};
    return path;
}

// Every row of the table holds as many cells as the table has columns.
bool rowsFitTheirTable(const core::Grid &table)
{
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.rowCells(row).size() != table.columnCount())
            return false;
    return int(table.columnSettings().size()) == table.columnCount();
}

// The history's records as the journal keeps them, read back.
std::vector<command::Record> readBack(const command::History &history)
{
    std::vector<command::Record> read;
    for (const auto &[line, bytes] : history.unwrittenRecords(true))
        if (std::optional<command::Record> record = command::recordFromBytes(bytes))
            read.push_back(std::move(*record));
    return read;
}

enum class Step { Undo, UndoRedo, ReadBackUndoRedo };

} // namespace

Q_DECLARE_METATYPE(Step)

Q_DECLARE_METATYPE(Command)

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void undoAndRedoOfEachCommand_data();
    void undoAndRedoOfEachCommand();
    void undoGoesBackAnyNumberOfStepsAndANewCommandEndsRedo();
    void aChangeOutsideTheCommandsIsNotTakenBackWithThem();
    void aCommandThatChangesNothingIsNoRecord();
    void aHistoryReadBackFromItsBytesUndoesAsTheFirst();
    void takenBackFromARecordTheRunStandsAsItDidThen_data();
    void takenBackFromARecordTheRunStandsAsItDidThen();
    void anUndoByOriginWaitsForNoLaterChangeOfItsParticipants();
    void aTableChangedInRunsKeepsOnlyTheRowsThatChanged_data();
    void aTableChangedInRunsKeepsOnlyTheRowsThatChanged();
    void aFileReadAtAnotherWidthIsTakenBackWithItsWidth_data();
    void aFileReadAtAnotherWidthIsTakenBackWithItsWidth();
    void aRecordThatNoLongerFitsIsRefusedWhole_data();
    void aRecordThatNoLongerFitsIsRefusedWhole();
    void theTimerSwitchStaysAsTheRunningClockLeftIt();
    void aColumnsItemsKeepOnlyThoseThatChanged_data();
    void aColumnsItemsKeepOnlyThoseThatChanged();
    void aHistoryOfTheVersionBeforeTakesStartsOffThePadList();

private:
    ProgramDir m_dir;
    core::RunData m_event; // the scripted event some way through its race
    // The script whose fake time the event's race clock reads, kept as long as the event.
    std::unique_ptr<ScriptedEvent> m_script;
    QString m_backupFile;   // a backup of it some actions earlier
    QString m_setupFile;    // a setup of it
    QString m_preEntryFile; // the pre-entry file it read
};

void TestHistory::initTestCase()
{
    placeEventIn(m_event, m_dir.path());
    m_script = std::make_unique<ScriptedEvent>(m_event, m_dir.path());
    ScriptedEvent &script = *m_script;
    while (script.done() < 420 && script.next()) {
    }
    GoAhead prompter;
    QVERIFY(backup::writeSet(m_event.event, m_event.paths, backup::SetKind::Backup, prompter));
    QVERIFY(backup::writeSet(m_event.event, m_event.paths, backup::SetKind::Setup, prompter));
    const QDir backups(m_event.paths.backupFolder);
    m_backupFile = backups.filePath(backup::setFileNames(m_event.event.fileRoot, backup::SetKind::Backup).front());
    m_setupFile = backups.filePath(backup::setFileNames(m_event.event.fileRoot, backup::SetKind::Setup).front());
    m_preEntryFile = QDir(m_dir.path()).filePath(QStringLiteral("preentries.csv"));
    while (script.done() < 460 && script.next()) {
    }
    // A few finish times waiting on the pad, and rows of every state.
    for (int i = 0; i < 2; ++i)
        byHand::finishTimeToScratchPad(m_event.event, prompter);
    QVERIFY(firstRowWith(m_event.event.StartList, core::RowStatus::Started) > 0);
    QVERIFY(firstRowWith(m_event.event.StartList, core::RowStatus::Finished) > 0);
    QVERIFY(m_event.event.FinList.rowCount() > 3);
    QVERIFY(m_event.event.EntList.rowCount() > 3);
}

void TestHistory::undoAndRedoOfEachCommand_data()
{
    QTest::addColumn<Command>("command");
    const auto started = [](const core::RunData &r) {
        return firstRowWith(r.event.StartList, core::RowStatus::Started);
    };
    const auto finished = [](const core::RunData &r) {
        return firstRowWith(r.event.StartList, core::RowStatus::Finished);
    };

    QTest::newRow("START") << Command(
        [](core::RunData &r, GoAhead &p) { byHand::recordStart(r.event, r.screen, 1, p, p, {}); });
    QTest::newRow("FINISH") << Command(
        [started](core::RunData &r, GoAhead &p) { byHand::recordFinish(r.event, started(r), p, p); });
    QTest::newRow("FINISH replacing a finish time")
        << Command([finished](core::RunData &r, GoAhead &p) { byHand::recordFinish(r.event, finished(r), p, p); });
    QTest::newRow("finish time to the pad")
        << Command([](core::RunData &r, GoAhead &p) { byHand::finishTimeToScratchPad(r.event, p); });
    QTest::newRow("pad time given a name") << Command([](core::RunData &r, GoAhead &p) {
        if (const std::optional<core::Command> naming =
                timing::askPadNaming(r.event, 0, r.event.FinTble.columnItems(1).value(0), p))
            event::applyCommand(r.event, r.screen, *naming);
    });
    QTest::newRow("Confirm Finishers") << Command(
        [](core::RunData &r, GoAhead &) { timing::MoveFinishers(r.event, r.screen.captions); });
    QTest::newRow("DNF ticked") << Command([started](core::RunData &r, GoAhead &p) {
        const int row = started(r);
        Q_UNUSED(p);
        timing::applyDnfTick(r.event, dnfTick(r.event, row, true));
    });
    QTest::newRow("reset to Entry level") << Command([started](core::RunData &r, GoAhead &) {
        event::applyCommand(r.event, r.screen,
                            commandOn(r.event, core::CommandKind::ResetToEntered, r.event.StartList, started(r)));
    });
    QTest::newRow("reset to Started") << Command([finished](core::RunData &r, GoAhead &) {
        event::applyCommand(r.event, r.screen,
                            commandOn(r.event, core::CommandKind::ResetToRunning, r.event.StartList, finished(r)));
    });
    QTest::newRow("reset a finisher") << Command([](core::RunData &r, GoAhead &) {
        event::applyCommand(r.event, r.screen,
                            commandOn(r.event, core::CommandKind::ResetFinisher, r.event.FinList, 1));
    });
    QTest::newRow("recalculate a time") << Command([](core::RunData &r, GoAhead &) {
        r.event.FinList.setCell(core::EntrantColumn::Finish, 1, QStringLiteral("19:59:59"));
        event::applyCommand(r.event, r.screen, recalculation(r.event, r.event.FinList, 1));
    });
    QTest::newRow("delete an entrant") << Command([](core::RunData &r, GoAhead &) {
        event::applyCommand(r.event, r.screen,
                            commandOn(r.event, core::CommandKind::DeleteEntrant, r.event.EntList, 1));
    });
    QTest::newRow("delete a finisher") << Command([](core::RunData &r, GoAhead &) {
        event::applyCommand(r.event, r.screen,
                            commandOn(r.event, core::CommandKind::DeleteFinisher, r.event.FinList, 1));
    });
    QTest::newRow("paste a time") << Command([](core::RunData &r, GoAhead &p) {
        event::applyCommand(r.event, r.screen,
                            pasteTime(r.event, r.event.FinList, core::EntrantColumn::Time, 1, p.clipboard));
    });
    QTest::newRow("typed cell") << Command([](core::RunData &r, GoAhead &) {
        r.event.EntList.setCell(core::EntrantColumn::Surname, 1, QStringLiteral("Oakes"));
    });
    QTest::newRow("Add Entrant") << Command([](core::RunData &r, GoAhead &) {
        registration::EntryForm form;
        form.surname = QStringLiteral("Newcombe");
        form.firstName = QStringLiteral("Ada");
        form.course = QStringLiteral("Long");
        form.result = registration::EntryForm::Result::Ok;
        addEntrant(r.event, r.screen, form);
    });
    QTest::newRow("group") << Command([](core::RunData &r, GoAhead &p) {
        registration::openGroupPanel(r.event, r.screen, p);
        for (size_t i = 0; i < r.screen.groupChoices.size() && i < 6; ++i)
            r.screen.groupChoices[i].ticked = r.screen.groupChoices[i].selectable;
        event::applyCommand(r.event, r.screen, registration::setAsGroup(r.event, r.screen));
    });
    QTest::newRow("Read Pre-Entries") << Command([this](core::RunData &r, GoAhead &p) {
        p.chosenFile = m_preEntryFile;
        readPreEntries(r.event, r.screen, p);
    });
    QTest::newRow("Load Names to Start List")
        << Command([](core::RunData &r, GoAhead &p) { loadNamesToStartList(r.event, r.screen, p); });
    QTest::newRow("Restore") << Command(
        [this](core::RunData &r, GoAhead &) { QVERIFY(restoreSet(r, m_backupFile, backup::SetKind::Backup)); });
    QTest::newRow("Load Setup") << Command(
        [this](core::RunData &r, GoAhead &) { QVERIFY(restoreSet(r, m_setupFile, backup::SetKind::Setup)); });
    QTest::newRow("Start Event") << Command([](core::RunData &r, GoAhead &) {
        r.event.details.map = QStringLiteral("Tidewater Dunes");
        event::applyCommand(r.event, r.screen,
                            setup::startEventCommand(r.paths, {{}, QDateTime(QDate(2026, 11, 14), QTime(19, 0))}));
    });
    QTest::newRow("event details") << Command([](core::RunData &r, GoAhead &) {
        r.event.details.comments.append(QStringLiteral("Parking at the north gate"));
        setup::setCourseCount(r.event, 4);
    });
}

// After the command, Undo brings back the event exactly as it was before it, to every byte of a
// backup and of what the journal keeps; Redo brings back the event as it was after it.
void TestHistory::undoAndRedoOfEachCommand()
{
    QFETCH(Command, command);
    core::RunData run = m_event;
    command::History history(run);
    const QTemporaryDir sets;
    const QByteArray stateBefore = eventStateBytes(run);
    const QList<QByteArray> setBefore = backupBytes(run, sets.path());
    GoAhead prompter;
    command(run, prompter);
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    const command::Record *done = history.record(QString::fromUtf8(QTest::currentDataTag()), {}, {}, now);
    QVERIFY2(done, "the command changed nothing");
    const QByteArray stateAfter = eventStateBytes(run);
    const QList<QByteArray> setAfter = backupBytes(run, sets.path());
    QVERIFY(stateAfter != stateBefore);

    QCOMPARE(history.toUndo(), done);
    const command::Record *undo = history.undo(now);
    QVERIFY(undo);
    QCOMPARE(undo->kind, command::Record::Kind::Undo);
    QVERIFY(eventStateBytes(run) == stateBefore);
    QCOMPARE(backupBytes(run, sets.path()), setBefore);
    QVERIFY(!history.toUndo());

    QVERIFY(history.redo(now));
    QVERIFY(eventStateBytes(run) == stateAfter);
    QCOMPARE(backupBytes(run, sets.path()), setAfter);
    QVERIFY(!history.toRedo());
}

void TestHistory::undoGoesBackAnyNumberOfStepsAndANewCommandEndsRedo()
{
    core::RunData run = m_event;
    command::History history(run);
    GoAhead prompter;
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    QList<QByteArray> states{eventStateBytes(run)};
    QStringList started;
    for (int i = 0; i < 3; ++i) {
        started << core::rowName(run.event.EntList, 1);
        QVERIFY(byHand::recordStart(run.event, run.screen, 1, prompter, prompter, {}));
        QVERIFY(history.record(QStringLiteral("START"), started.back(), {}, now));
        states << eventStateBytes(run);
    }
    timing::MoveFinishers(run.event, run.screen.captions);
    QVERIFY(history.record(QStringLiteral("Confirm Finishers"), {}, {}, now));
    states << eventStateBytes(run);

    for (int back = 3; back >= 1; --back) {
        QVERIFY(history.undo(now));
        QVERIFY(eventStateBytes(run) == states[back]);
    }
    QVERIFY(history.redo(now));
    QVERIFY(eventStateBytes(run) == states[2]);
    // A new command after an undo: what was taken back can no longer be made again.
    byHand::finishTimeToScratchPad(run.event, prompter);
    QVERIFY(history.record(QStringLiteral("Finish Time to ScratchPad"), {}, {}, now));
    QVERIFY(!history.toRedo());
    QVERIFY(!history.redo(now));

    // Every step is in the history, the undone marked.
    QStringList lines;
    for (const command::Record &record : history.records())
        lines << record.line() + (record.undone ? QStringLiteral(" (undone)") : QString());
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(3), QStringLiteral("Confirm Finishers (undone)"));
    QCOMPARE(lines.at(4), QStringLiteral("Undo Confirm Finishers"));
    QCOMPARE(lines.at(7), QStringLiteral("Redo START ") + started.at(1));
    QCOMPARE(lines.back(), QStringLiteral("Finish Time to ScratchPad"));
}

// The timer switched on between two commands is not taken back with the first; a table changed
// outside any command ends what Undo can reach, since the earlier changes no longer fit it.
void TestHistory::aChangeOutsideTheCommandsIsNotTakenBackWithThem()
{
    core::RunData run = m_event;
    command::History history(run);
    GoAhead prompter;
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    QVERIFY(byHand::recordStart(run.event, run.screen, 1, prompter, prompter, {}));
    QVERIFY(history.record(QStringLiteral("START"), {}, {}, now));
    run.screen.caption += QStringLiteral(" *** Timer started from 0.00 at 19:30:00");
    const QString caption = run.screen.caption;
    QVERIFY(history.undo(now));
    QCOMPARE(run.screen.caption, caption);
    QCOMPARE(history.records().at(1).kind, command::Record::Kind::Unnamed);

    QVERIFY(history.redo(now));
    run.event.EntList.setCell(core::EntrantColumn::Surname, 1, QStringLiteral("Oakes"));
    QVERIFY(!history.undo(now));
    QCOMPARE(run.event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Oakes"));
}

void TestHistory::aCommandThatChangesNothingIsNoRecord()
{
    core::RunData run = m_event;
    command::History history(run);
    QVERIFY(!history.record(QStringLiteral("Confirm Finishers"), {}, {}, QDateTime::currentDateTime()));
    QVERIFY(history.records().empty());
    QVERIFY(!history.undo(QDateTime::currentDateTime()));
}

// The history as the journal keeps it, read back into a run recovered as it stood: the same
// lines, and Undo and Redo reach the same commands and bring back the same states.
void TestHistory::aHistoryReadBackFromItsBytesUndoesAsTheFirst()
{
    core::RunData run = m_event;
    command::History history(run);
    GoAhead prompter;
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(byHand::recordStart(run.event, run.screen, 1, prompter, prompter, {}));
        QVERIFY(history.record(QStringLiteral("START"), core::rowName(run.event.StartList, 1), {}, now));
    }
    timing::MoveFinishers(run.event, run.screen.captions);
    QVERIFY(history.record(QStringLiteral("Confirm Finishers"), {}, {}, now));
    QVERIFY(history.undo(now));
    QVERIFY(history.undo(now));
    QVERIFY(history.redo(now));

    std::vector<command::Record> read;
    for (const auto &[line, bytes] : history.unwrittenRecords(true)) {
        QCOMPARE(line, qint64(read.size()));
        std::optional<command::Record> record = command::recordFromBytes(bytes);
        QVERIFY(record);
        read.push_back(std::move(*record));
    }
    QVERIFY(!command::recordFromBytes(history.unwrittenRecords(true).back().second.chopped(1)));
    core::RunData recovered = run;
    command::History again(recovered);
    QVERIFY(again.takeRecords(std::move(read)));
    QCOMPARE(again.records().size(), history.records().size());
    for (size_t i = 0; i < history.records().size(); ++i) {
        QCOMPARE(again.records()[i].line(), history.records()[i].line());
        QCOMPARE(again.records()[i].undone, history.records()[i].undone);
    }
    QCOMPARE(again.toRedo()->line(), history.toRedo()->line());
    for (int step = 0; step < 3; ++step) {
        QVERIFY(history.undo(now) && again.undo(now));
        QVERIFY(eventStateBytes(recovered) == eventStateBytes(run));
    }
    QVERIFY(!again.toUndo());
    QVERIFY(again.redo(now));
    QVERIFY(history.redo(now));
    QVERIFY(eventStateBytes(recovered) == eventStateBytes(run));
}

// A history taken back from any record leaves the run as it stood after the record before, and
// Undo and Redo reach what they reached then: Undo and Redo records among those taken back too.
void TestHistory::takenBackFromARecordTheRunStandsAsItDidThen_data()
{
    QTest::addColumn<int>("count");
    for (int count : {0, 1, 2, 3, 4, 5, 6})
        QTest::addRow("from record %d", count) << count;
}

void TestHistory::takenBackFromARecordTheRunStandsAsItDidThen()
{
    QFETCH(int, count);
    core::RunData run = m_event;
    command::History history(run);
    GoAhead prompter;
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    QList<QByteArray> states{eventStateBytes(run)};
    QStringList toUndo{QString()};
    const auto keep = [&] {
        states << eventStateBytes(run);
        toUndo << (history.toUndo() ? history.toUndo()->line() : QString());
    };
    for (int i = 0; i < 3; ++i) {
        QVERIFY(byHand::recordStart(run.event, run.screen, 1, prompter, prompter, {}));
        QVERIFY(history.record(QStringLiteral("START"), core::rowName(run.event.StartList, 1), {}, now));
        keep();
    }
    QVERIFY(history.undo(now)); // record 3
    keep();
    QVERIFY(history.redo(now)); // record 4
    keep();
    timing::MoveFinishers(run.event, run.screen.captions);
    QVERIFY(history.record(QStringLiteral("Confirm Finishers"), {}, {}, now)); // record 5
    keep();

    history.takeBackFrom(size_t(count));
    QCOMPARE(int(history.records().size()), count);
    QVERIFY(eventStateBytes(run) == states[count]);
    QCOMPARE(history.toUndo() ? history.toUndo()->line() : QString(), toUndo[count]);
    // What stands can be taken back on from there, to the start.
    while (history.undo(now))
        ;
    QVERIFY(eventStateBytes(run) == states[0]);
}

// In a shared event Undo names its command by origin: it takes it back even where another
// command came after it, as long as that one changed other participants, and never over a later
// change of its own participants.
void TestHistory::anUndoByOriginWaitsForNoLaterChangeOfItsParticipants()
{
    core::RunData run = m_event;
    core::giveIdentities(run.event);
    command::History history(run);
    GoAhead prompter;
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    for (int number = 1; number <= 2; ++number) {
        QVERIFY(byHand::recordStart(run.event, run.screen, 1, prompter, prompter, {}));
        history.setOrigin(number == 1 ? QStringLiteral("Start") : QStringLiteral("Finish"), number);
        QVERIFY(history.record(QStringLiteral("START"), core::rowName(run.event.StartList, 1), {}, now,
                               command::History::Undoable::Yes, core::Command{core::CommandKind::Start}));
    }
    const int first = history.placeOf(QStringLiteral("Start"), 1);
    QCOMPARE(first, 0);
    QCOMPARE(history.placeOf(QStringLiteral("Start"), 2), -1);
    QCOMPARE(history.lastToStep(command::Record::Kind::Undo, QStringLiteral("Start")), &history.records()[0]);
    // The other station's START changed someone else: the first may go back under it.
    QVERIFY(!history.laterChangeOfParticipants(first));
    core::Command undo{core::CommandKind::Undo};
    undo.texts = {QStringLiteral("Start"), QStringLiteral("1")};
    const command::Record *step = history.stepCommand(command::Record::Kind::Undo, first, now, undo);
    QVERIFY(step);
    QCOMPARE(step->command->texts, undo.texts);
    QVERIFY(history.records()[0].undone);
    // Read back from their bytes, the records keep their origins.
    const std::vector<command::Record> read = readBack(history);
    QCOMPARE(read[1].station, QStringLiteral("Finish"));
    QCOMPARE(read[1].number, qint64(2));
    QCOMPARE(read[0].station, QStringLiteral("Start"));

    // A later change of the same participant: Undo names it.
    core::Grid &started = run.event.StartList;
    for (int row = started.firstDataRow(); row < started.rowCount(); ++row)
        if (!started.isBlankRow(row))
            started.setCell(core::EntrantColumn::Club, row, QStringLiteral("BRK"));
    QVERIFY(history.record(QStringLiteral("Edit"), {}, {}, now));
    const command::Record *later = history.laterChangeOfParticipants(history.placeOf(QStringLiteral("Finish"), 2));
    QVERIFY(later);
    QCOMPARE(later->name, QStringLiteral("Edit"));
}

// Rows removed, added or edited all over a table are kept as runs of the rows that changed, not
// as one run from the first to the last; a reorder is one run. Each comes back exactly, taken back
// and made again, also when read back from the record's bytes.
void TestHistory::aTableChangedInRunsKeepsOnlyTheRowsThatChanged_data()
{
    QTest::addColumn<TableWork>("work");
    QTest::addColumn<int>("rowsKept"); // before and after, in every run
    QTest::newRow("every third row removed") << TableWork(removeEveryThirdRow) << 10;
    QTest::newRow("rows added between others") << TableWork(addRowsBetween) << 3;
    QTest::newRow("cells edited in four rows, two of them neighbours") << TableWork(editAFewCells) << 8;
    QTest::newRow("removed, added and edited") << TableWork([](core::Grid &table) {
        removeEveryThirdRow(table);
        addRowsBetween(table);
        editAFewCells(table);
    }) << 10 + 3 + 2 * 3; // 10 removed, 3 added (one of them then edited), 3 others edited
    QTest::newRow("put in the reverse order: one run") << TableWork([](core::Grid &table) {
        core::Grid::RowRun reversed = table.rowRun(1, table.rowCount() - 1);
        std::reverse(reversed.begin(), reversed.end());
        table.replaceRowRuns({{1, table.rowCount() - 1, &reversed}});
    }) << 2 * 30;
    QTest::newRow("made longer with blank rows")
        << TableWork([](core::Grid &table) { table.setRowCount(table.rowCount() + 4); }) << 4;
    QTest::newRow("every row removed") << TableWork([](core::Grid &table) {
        table.removeRowsWhere([](int) { return true; });
    }) << 30 + 1; // the blank row that stands in for an empty table
}

void TestHistory::aTableChangedInRunsKeepsOnlyTheRowsThatChanged()
{
    QFETCH(TableWork, work);
    QFETCH(int, rowsKept);
    core::RunData run = m_event;
    run.event.EntList = namedRows();
    command::History history(run);
    const QByteArray stateBefore = eventStateBytes(run);
    work(run.event.EntList);
    const QByteArray stateAfter = eventStateBytes(run);
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    const command::Record *done = history.record(QStringLiteral("Edit"), {}, {}, now);
    QVERIFY(done);

    int kept = 0;
    for (const command::TableEdit &edit : done->change.tables)
        kept += int(edit.before.size() + edit.after.size());
    QCOMPARE(kept, rowsKept);

    QVERIFY(history.undo(now));
    QVERIFY(eventStateBytes(run) == stateBefore);
    QVERIFY(history.redo(now));
    QVERIFY(eventStateBytes(run) == stateAfter);

    std::vector<command::Record> read;
    for (const auto &[line, bytes] : history.unwrittenRecords(true)) {
        std::optional<command::Record> record = command::recordFromBytes(bytes);
        QVERIFY(record);
        read.push_back(std::move(*record));
    }
    run.event.EntList = namedRows();
    work(run.event.EntList);
    command::History readBack(run);
    QVERIFY(readBack.takeRecords(std::move(read)));
    QVERIFY(readBack.undo(now));
    QVERIFY(eventStateBytes(run) == stateBefore);
}

void TestHistory::aFileReadAtAnotherWidthIsTakenBackWithItsWidth_data()
{
    QTest::addColumn<int>("widthBefore"); // 3: the empty table of a new event
    QTest::addColumn<int>("fileWidth");
    QTest::addColumn<Step>("step");
    const QList<QPair<const char *, Step>> steps{
        {"Undo", Step::Undo}, {"Undo, Redo", Step::UndoRedo}, {"read back, Undo, Redo", Step::ReadBackUndoRedo}};
    for (const auto &[name, step] : steps) {
        QTest::addRow("grows 3 to 5: %s", name) << 3 << 5 << step;
        QTest::addRow("shrinks 6 to 4: %s", name) << 6 << 4 << step;
    }
}

// A pre-entry file read into a table of another width changes the table's width: Undo puts the
// width back with the rows, Redo the new one, also when the record was read back from its bytes.
void TestHistory::aFileReadAtAnotherWidthIsTakenBackWithItsWidth()
{
    QFETCH(int, widthBefore);
    QFETCH(int, fileWidth);
    QFETCH(Step, step);
    core::RunData run = m_event;
    const QTemporaryDir files;
    GoAhead prompter;
    run.event.PrentTbl = core::Grid(QStringList(widthBefore), core::Grid::BlankRow::None);
    if (widthBefore > 3) {
        prompter.chosenFile = preEntryFileOfWidth(files.path(), widthBefore);
        QVERIFY(readPreEntries(run.event, run.screen, prompter));
    }
    QCOMPARE(run.event.PrentTbl.columnCount(), widthBefore);
    command::History history(run);
    const QByteArray stateBefore = eventStateBytes(run);
    prompter.chosenFile = preEntryFileOfWidth(files.path(), fileWidth);
    QVERIFY(readPreEntries(run.event, run.screen, prompter));
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    QVERIFY(history.record(QStringLiteral("Read Pre-Entries"), {}, {}, now));
    const QByteArray stateAfter = eventStateBytes(run);
    QCOMPARE(run.event.PrentTbl.columnCount(), fileWidth);

    command::History readBackHistory(run);
    command::History &undoing = step == Step::ReadBackUndoRedo ? readBackHistory : history;
    if (step == Step::ReadBackUndoRedo)
        QVERIFY(readBackHistory.takeRecords(readBack(history)));
    QVERIFY(undoing.undo(now));
    QCOMPARE(run.event.PrentTbl.columnCount(), widthBefore);
    QVERIFY(rowsFitTheirTable(run.event.PrentTbl));
    QVERIFY(eventStateBytes(run) == stateBefore);
    if (step == Step::Undo)
        return;
    QVERIFY(undoing.redo(now));
    QCOMPARE(run.event.PrentTbl.columnCount(), fileWidth);
    QVERIFY(rowsFitTheirTable(run.event.PrentTbl));
    QCOMPARE(run.event.PrentTbl.cell(0, 2), QStringLiteral("Eaves"));
    QVERIFY(eventStateBytes(run) == stateAfter);
}

void TestHistory::aRecordThatNoLongerFitsIsRefusedWhole_data()
{
    QTest::addColumn<TableWork>("meanwhile"); // what became of the table the record changed
    QTest::newRow("a table of another width")
        << TableWork([](core::Grid &table) { table = core::Grid(QStringList(table.columnCount() + 1)); });
    QTest::newRow("a table shorter than the record's rows")
        << TableWork([](core::Grid &table) { table.removeRowsWhere([](int row) { return row > 2; }); });
}

// A record read back to tables that are no longer those it was made on (a journal's history
// beside tables it does not describe) changes nothing at all, and Undo reaches no further.
void TestHistory::aRecordThatNoLongerFitsIsRefusedWhole()
{
    QFETCH(TableWork, meanwhile);
    core::RunData run = m_event;
    run.event.EntList = namedRows();
    command::History history(run);
    GoAhead prompter;
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    run.event.EntList.setCell(core::EntrantColumn::Surname, 5, QStringLiteral("Oakes"));
    run.event.StartList.setCell(core::EntrantColumn::Surname, 1, QStringLiteral("Oakes"));
    QVERIFY(history.record(QStringLiteral("typed cells"), {}, {}, now));

    meanwhile(run.event.EntList);
    command::History readBackHistory(run);
    QVERIFY(readBackHistory.takeRecords(readBack(history)));
    const QByteArray state = eventStateBytes(run);
    QVERIFY(!readBackHistory.undo(now));
    QVERIFY(eventStateBytes(run) == state);
    QVERIFY(rowsFitTheirTable(run.event.EntList));
    QVERIFY(!readBackHistory.toUndo());
}

// Start Event enables the timer switch and Timer ON disables it for good: Undo and Redo of Start
// Event on a running clock leave it as the clock left it; a command made on the running clock
// that set the switch takes its own setting back.
void TestHistory::theTimerSwitchStaysAsTheRunningClockLeftIt()
{
    core::RunData run;
    placeEventIn(run, m_dir.path());
    command::History history(run);
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    run.event.details = m_event.event.details;
    run.event.courseTable = m_event.event.courseTable;
    event::applyCommand(run.event, run.screen, setup::startEventCommand(run.paths, {{}, now}));
    QVERIFY(run.screen.timerSwitchEnabled);
    QVERIFY(history.record(QStringLiteral("Start Event"), {}, {}, now));
    core::Command switchOn{core::CommandKind::TimerOn};
    switchOn.moment = core::Moment{{}, now};
    QVERIFY(event::applyCommand(run.event, run.screen, switchOn).applied());
    QVERIFY(!run.screen.timerSwitchEnabled);
    QVERIFY(history.record(QStringLiteral("Timer ON"), {}, {}, now, command::History::Undoable::No));

    QVERIFY(history.undo(now));
    QVERIFY(!run.screen.timerSwitchEnabled);
    QVERIFY(history.redo(now));
    QVERIFY(!run.screen.timerSwitchEnabled);

    QVERIFY(restoreSet(run, m_backupFile, backup::SetKind::Backup));
    QVERIFY(run.screen.timerSwitchEnabled);
    QVERIFY(history.record(QStringLiteral("Restore"), {}, {}, now));
    QVERIFY(history.undo(now));
    QVERIFY(!run.screen.timerSwitchEnabled);
    QVERIFY(history.redo(now));
    QVERIFY(run.screen.timerSwitchEnabled);
}

// A START adds one name to the scratch pad's list of every runner started: its record keeps that
// name alone, not the list before and after, and still takes it back and makes it again exactly,
// also read back from its bytes.
void TestHistory::aColumnsItemsKeepOnlyThoseThatChanged_data()
{
    QTest::addColumn<TableWork>("work");
    QTest::addColumn<int>("itemsKept"); // before and after, in every column that changed
    QTest::newRow("a name added at the end")
        << TableWork([](core::Grid &pad) { pad.addColumnItem(PadNames, QStringLiteral("Oakes|Tom")); }) << 1;
    QTest::newRow("a name taken out of the middle")
        << TableWork([](core::Grid &pad) { pad.removeColumnItem(PadNames, QStringLiteral("Runner17|Ann")); }) << 1;
    QTest::newRow("a name put in place of another") << TableWork([](core::Grid &pad) {
        QStringList items = pad.columnItems(PadNames);
        items[20] = QStringLiteral("Oakes|Tom");
        pad.setColumnItems(PadNames, items);
    }) << 2;
    QTest::newRow("the list emptied") << TableWork([](core::Grid &pad) { pad.setColumnItems(PadNames, {}); }) << 40;
    QTest::newRow("another column's editor")
        << TableWork([](core::Grid &pad) { pad.setColumnEditor(0, core::CellEditor::None); }) << 0;
}

void TestHistory::aColumnsItemsKeepOnlyThoseThatChanged()
{
    QFETCH(TableWork, work);
    QFETCH(int, itemsKept);
    core::RunData run = m_event;
    run.event.FinTble = padWithNames();
    command::History history(run);
    const QByteArray stateBefore = eventStateBytes(run);
    work(run.event.FinTble);
    const core::Grid::ColumnSettings settingsAfter = run.event.FinTble.columnSettings();
    const QByteArray stateAfter = eventStateBytes(run);
    const QDateTime now(QDate(2026, 11, 14), QTime(19, 30));
    const command::Record *done = history.record(QStringLiteral("START"), {}, {}, now);
    QVERIFY(done);
    QCOMPARE(done->change.tables.size(), size_t(1));
    QVERIFY(done->change.tables.front().settings);
    int kept = 0;
    for (const command::ColumnEdit &edit : *done->change.tables.front().settings)
        kept += int(edit.itemsBefore.size() + edit.itemsAfter.size());
    QCOMPARE(kept, itemsKept);

    QVERIFY(history.undo(now));
    QVERIFY(eventStateBytes(run) == stateBefore);
    QVERIFY(run.event.FinTble.columnSettings() == padWithNames().columnSettings());
    QVERIFY(history.redo(now));
    QVERIFY(eventStateBytes(run) == stateAfter);

    std::vector<command::Record> read = readBack(history);
    QCOMPARE(read.size(), history.records().size());
    command::History readBackHistory(run);
    QVERIFY(readBackHistory.takeRecords(std::move(read)));
    QVERIFY(readBackHistory.undo(now));
    QVERIFY(run.event.FinTble.columnSettings() == padWithNames().columnSettings());
    QVERIFY(readBackHistory.redo(now));
    QVERIFY(run.event.FinTble.columnSettings() == settingsAfter);
}

// A journal as the version before this one left it after two STARTs, its records holding the
// scratch pad's list of names whole before and after: recovered, Undo takes both names off the
// list and Redo puts them back.
void TestHistory::aHistoryOfTheVersionBeforeTakesStartsOffThePadList()
{
    core::RunData run;
    placeEventIn(run, m_dir.path());
    const QTemporaryDir folder;
    run.paths.backupFolder = folder.path();
    const QDir backups(folder.path());
    QVERIFY(QFile::copy(QStringLiteral(QUILLFEN_TEST_DATA "/journal-starts-whole-pad-list.qfj"),
                        backups.filePath(QStringLiteral("New event journal 2026-12-13 20.42.50.qfj"))));
    GoAhead prompter; // "Recover"
    journal::KeptBeside kept;
    QVERIFY(journal::offerRecovery(run, prompter, QDateTime(QDate(2026, 12, 13), QTime(21, 0)), &kept));
    std::vector<command::Record> records;
    for (const QByteArray &line : kept.historyLines) {
        std::optional<command::Record> record = command::recordFromBytes(line);
        QVERIFY(record);
        records.push_back(std::move(*record));
    }
    command::History history(run);
    QVERIFY(history.takeRecords(std::move(records)));
    const QStringList started{QStringLiteral("Ash|Tom"), QStringLiteral("Birch|Tom")};
    QCOMPARE(run.event.FinTble.columnItems(PadNames), started);
    QCOMPARE(run.event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Cedar"));

    const QDateTime now(QDate(2026, 12, 13), QTime(21, 0));
    QVERIFY(history.undo(now));
    QCOMPARE(run.event.FinTble.columnItems(PadNames), started.mid(0, 1));
    QVERIFY(history.undo(now));
    QCOMPARE(run.event.FinTble.columnItems(PadNames), QStringList());
    QCOMPARE(run.event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    QVERIFY(!history.toUndo());
    QVERIFY(history.redo(now) && history.redo(now));
    QCOMPARE(run.event.FinTble.columnItems(PadNames), started);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
