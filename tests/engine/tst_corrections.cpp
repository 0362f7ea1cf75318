#include "Commands.h"
#include "FakeTime.h"
#include "ScriptedPrompter.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RaceClock.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/ScratchPad.h"

#include <QTest>

namespace {

enum class Command {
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

QString colourText(const std::optional<core::Colour> &colour)
{
    return colour ? QStringLiteral("%1,%2,%3").arg(colour->red).arg(colour->green).arg(colour->blue)
                  : QStringLiteral("none");
}

QString buttonText(const core::Grid &table, int column, int row)
{
    const core::CellButton *button = table.button(column, row);
    return button ? QStringLiteral("%1 %2x%3").arg(button->caption).arg(button->width).arg(button->height)
                  : QStringLiteral("none");
}

QString checkBoxText(const core::Grid &table, int column, int row)
{
    const std::optional<bool> box = table.checkBox(column, row);
    return box ? (*box ? QStringLiteral("ticked") : QStringLiteral("unticked")) : QStringLiteral("none");
}

// Everything a table holds, row by row, so that "nothing changed" compares it all.
QStringList dump(const core::Grid &table)
{
    QStringList lines;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells{colourText(table.rowColour(row))};
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.cell(column, row) + QLatin1Char('[') + buttonText(table, column, row) + QLatin1Char('/') +
                         checkBoxText(table, column, row) + QLatin1Char('/') +
                         colourText(table.cellColour(column, row)) + QLatin1Char(']');
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

QStringList snapshot(const core::Event &event)
{
    const core::Counters &c = event.counters;
    QStringList all{
        QStringLiteral("np=%1 nns=%2 ns=%3 nf=%4").arg(c.registered).arg(c.enteredRows).arg(c.started).arg(c.finished)};
    all << QStringLiteral("pad: ") + event.FinTble.columnItems(1).join(QLatin1Char(','));
    all << dump(event.EntList) << dump(event.StartList) << dump(event.FinList);
    return all;
}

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
    for (int row = 1; row < table.rowCount(); ++row)
        names << table.cell(core::EntrantColumn::Surname, row);
    return names;
}

QStringList sortedPad(const core::Event &event)
{
    QStringList items = event.FinTble.columnItems(1);
    items.sort();
    return items;
}

// An event whose rows are put straight into the states the corrections start from.
struct Fixture
{
    FakeTime time{QTime(18, 0, 0, 700)};
    core::Event event;
    ScriptedPrompter prompter;

    Fixture()
    {
        event.clock = time.clock();
        event.clock.switchOn();
    }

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

    int run(const QString &surname, const QString &firstName, const QString &grpNo = {},
            const QString &start = QStringLiteral("10:00:00"))
    {
        core::Grid &started = event.StartList;
        const int row = started.addRow();
        fillDetails(started, row, surname, firstName, grpNo);
        started.setCell(core::EntrantColumn::Start, row, start);
        started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Started);
        core::setRunningControls(started, row);
        event.FinTble.addColumnItem(1, timing::padItem(surname, firstName));
        ++event.counters.registered;
        ++event.counters.started;
        return row;
    }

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
        finished.setCell(core::EntrantColumn::Extra, row, QStringLiteral(" 7.5|| 8.0"));
        ++event.counters.registered;
        ++event.counters.started;
        ++event.counters.finished;
        return row;
    }

    // The standard case of the confirmations: one participant in each table, each one a
    // command would change.
    void fillEachTable()
    {
        const int entrant = enter(QStringLiteral("Smith"), QStringLiteral("John"));
        event.EntList.setCell(core::EntrantColumn::Extra, entrant, QStringLiteral("SST"));
        event.EntList.removeControl(core::EntrantColumn::Extra, entrant);
        markNotFinished(run(QStringLiteral("Brown"), QStringLiteral("Anne")), QStringLiteral("10:45:00"));
        confirmed(QStringLiteral("Green"), QStringLiteral("Tom"), {}, QStringLiteral("10:00:00"),
                  QStringLiteral("10:41:32"), QStringLiteral("40:00"));
        prompter.setClipboardText(QStringLiteral("12:34"));
    }

    void perform(Command command, int row)
    {
        switch (command) {
        case Command::ResetToEntry:
            timing::resetToEntered(event, row, prompter);
            break;
        case Command::ResetToStartedStatus:
            timing::resetToRunning(event, row, prompter);
            break;
        case Command::ResetToStartedLevel:
            timing::resetToStarted(event, row, prompter);
            break;
        case Command::RecalculateStarted:
            timing::recalculateTimeTaken(event.StartList, row, prompter);
            break;
        case Command::RecalculateFinished:
            timing::recalculateTimeTaken(event.FinList, row, prompter);
            break;
        case Command::ResetSst:
            timing::resetSstStatus(event, row, prompter);
            break;
        case Command::DeleteEntrant:
            timing::deleteEntrant(event, row, prompter);
            break;
        case Command::DeleteFinisher:
            timing::deleteFinisher(event, row, prompter);
            break;
        case Command::PasteStarted:
            timing::pasteTimeFromClipboard(event.StartList, core::EntrantColumn::Finish, row, prompter);
            break;
        case Command::PasteFinished:
            timing::pasteTimeFromClipboard(event.FinList, core::EntrantColumn::Finish, row, prompter);
            break;
        case Command::DnfTicked:
            timing::applyDnfTick(event, dnfTick(event, row, true));
            break;
        case Command::DnfUnticked:
            timing::applyDnfTick(event, dnfTick(event, row, false));
            break;
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Command)

class TestCorrections : public QObject
{
    Q_OBJECT

private slots:
    void confirmation_data();
    void confirmation();
    void rowWithoutParticipant_data();
    void rowWithoutParticipant();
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
    void pasteIntoAColumnOutsideTheTable();
};

void TestCorrections::confirmation_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QChar>("answer");
    QTest::addColumn<bool>("proceeds");

    struct Case
    {
        const char *name;
        Command command;
        QString caption;
        QString kind;
        QString message;
        QString buttons;
        QChar proceed;
    };
    const QString bang = QStringLiteral("!");
    const Case cases[] = {
        {"reset to entry", Command::ResetToEntry, QStringLiteral("Reset to Entry"), bang,
         QStringLiteral("Confirm reset entry status;for Anne Brown"), QStringLiteral("Reset !Cancel"), u'R'},
        {"reset to started status", Command::ResetToStartedStatus, QStringLiteral("Reset to Started"), bang,
         QStringLiteral("Confirm reset Started status;for Anne Brown"), QStringLiteral("Reset !Cancel"), u'R'},
        {"reset to started level", Command::ResetToStartedLevel, QStringLiteral("Reset to Started"), bang,
         QStringLiteral("Confirm reset Started status;for Tom Green"), QStringLiteral("Reset !Cancel"), u'R'},
        {"recalculate started", Command::RecalculateStarted, QStringLiteral("Recalculate Time"), bang,
         QStringLiteral("Confirm time recalculation;for Anne Brown"), QStringLiteral("Recalculate Cancel"), u'R'},
        {"recalculate finished", Command::RecalculateFinished, QStringLiteral("Recalculate Time"), bang,
         QStringLiteral("Confirm time recalculation;for Tom Green"), QStringLiteral("Recalculate Cancel"), u'R'},
        {"reset SST", Command::ResetSst, QStringLiteral("Reset to SSST status"), bang,
         QStringLiteral("Confirm reset SST status;for John Smith"), QStringLiteral("Reset Cancel"), u'R'},
        {"delete entrant", Command::DeleteEntrant, QStringLiteral("Delete Entry"), bang,
         QStringLiteral("Confirm deletion of entry;for John Smith"), QStringLiteral("Delete !Cancel"), u'D'},
        {"delete finisher", Command::DeleteFinisher, QStringLiteral("Delete Entry"), bang,
         QStringLiteral("Confirm deletion of entry;for Tom Green"), QStringLiteral("Delete !Cancel"), u'D'},
        {"paste started", Command::PasteStarted, QStringLiteral("Paste Calculated Time"), QStringLiteral("?"),
         QStringLiteral("Confirm replacing contents of current cell"), QStringLiteral("OK Cancel"), u'O'},
        {"paste finished", Command::PasteFinished, QStringLiteral("Paste Calculated Time"), QStringLiteral("?"),
         QStringLiteral("Confirm replacing contents of current cell"), QStringLiteral("OK Cancel"), u'O'},
    };
    for (const Case &c : cases) {
        // Cancel, the box closed, and the proceeding letter of another command.
        const QChar other = c.proceed == u'D' ? u'R' : u'D';
        for (QChar answer : {QChar(u'C'), QChar(u' '), other, c.proceed}) {
            const QByteArray name = QByteArray(c.name) + " answered '" + QString(answer).toLatin1() + '\'';
            QTest::newRow(name.constData())
                << c.command << c.caption << c.kind << c.message << c.buttons << answer << (answer == c.proceed);
        }
    }
}

void TestCorrections::confirmation()
{
    QFETCH(Command, command);
    QFETCH(QString, caption);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, buttons);
    QFETCH(QChar, answer);
    QFETCH(bool, proceeds);

    Fixture f;
    f.fillEachTable();
    const QStringList before = snapshot(f.event);
    f.prompter.answerMsgDialog(answer);
    f.perform(command, 1);

    QVERIFY(f.prompter.allAnswered());
    QCOMPARE(f.prompter.messages().size(), 1);
    const ScriptedPrompter::Message &shown = f.prompter.messages().front();
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.kind, kind);
    QCOMPARE(shown.message, message);
    QCOMPARE(shown.buttons, buttons);
    if (proceeds)
        QVERIFY(snapshot(f.event) != before);
    else
        QCOMPARE(snapshot(f.event), before);
}

// The blank row of an empty table, the header and rows beyond the table hold nobody: the
// commands neither ask nor change anything there.
void TestCorrections::rowWithoutParticipant_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("row");

    const std::pair<const char *, Command> commands[] = {
        {"reset to entry", Command::ResetToEntry},
        {"reset to started status", Command::ResetToStartedStatus},
        {"reset to started level", Command::ResetToStartedLevel},
        {"recalculate started", Command::RecalculateStarted},
        {"recalculate finished", Command::RecalculateFinished},
        {"reset SST", Command::ResetSst},
        {"delete entrant", Command::DeleteEntrant},
        {"delete finisher", Command::DeleteFinisher},
        {"paste started", Command::PasteStarted},
        {"paste finished", Command::PasteFinished},
        {"DNF ticked", Command::DnfTicked},
        {"DNF unticked", Command::DnfUnticked},
    };
    for (const auto &[name, command] : commands) {
        QTest::addRow("%s, blank row", name) << command << 1;
        QTest::addRow("%s, header", name) << command << 0;
        QTest::addRow("%s, past the end", name) << command << 2;
    }
}

void TestCorrections::rowWithoutParticipant()
{
    QFETCH(Command, command);
    QFETCH(int, row);

    Fixture f;
    f.event.counters = core::Counters{};
    f.event.counters.registered = 3;
    f.event.counters.enteredRows = 1;
    f.event.counters.started = 2;
    f.event.counters.finished = 1;
    f.prompter.setClipboardText(QStringLiteral("12:34"));
    const QStringList before = snapshot(f.event);
    f.perform(command, row);

    QVERIFY(f.prompter.messages().isEmpty());
    QVERIFY(f.prompter.notices().isEmpty());
    QCOMPARE(snapshot(f.event), before);
}

// Only equal, non-empty group numbers taken from a GrpNo with "(" tie two rows together.
void TestCorrections::groupMembership_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("grpNo");
    QTest::addColumn<QString>("otherGrpNo");
    QTest::addColumn<bool>("together");

    const std::pair<const char *, Command> commands[] = {
        {"reset to entry", Command::ResetToEntry},
        {"reset to started status", Command::ResetToStartedStatus},
        {"reset to started level", Command::ResetToStartedLevel},
    };
    for (const auto &[name, command] : commands) {
        QTest::addRow("%s, same group", name) << command << "3(1)"
                                              << "3(2)" << true;
        QTest::addRow("%s, other group", name) << command << "3(1)"
                                               << "13(1)" << false;
        QTest::addRow("%s, group number extended", name) << command << "3(1)"
                                                         << "31(1)" << false;
        QTest::addRow("%s, other without (", name) << command << "3(1)"
                                                   << "3" << false;
        QTest::addRow("%s, both without (", name) << command << "3"
                                                  << "3" << false;
        QTest::addRow("%s, no group number", name) << command << "(1)"
                                                   << "(2)" << false;
        QTest::addRow("%s, no group", name) << command << ""
                                            << "" << false;
    }
}

void TestCorrections::groupMembership()
{
    QFETCH(Command, command);
    QFETCH(QString, grpNo);
    QFETCH(QString, otherGrpNo);
    QFETCH(bool, together);

    Fixture f;
    const QString other = QStringLiteral("Other");
    if (command == Command::ResetToStartedLevel) {
        f.confirmed(QStringLiteral("Acted"), QStringLiteral("Ann"), grpNo);
        f.confirmed(other, QStringLiteral("Bob"), otherGrpNo);
    } else {
        f.markNotFinished(f.run(QStringLiteral("Acted"), QStringLiteral("Ann"), grpNo), QStringLiteral("10:40:00"));
        f.markNotFinished(f.run(other, QStringLiteral("Bob"), otherGrpNo), QStringLiteral("10:40:00"));
    }
    f.prompter.answerMsgDialog(u'R');
    f.perform(command, 1);

    switch (command) {
    case Command::ResetToEntry:
        QCOMPARE(rowOf(f.event.EntList, other) > 0, together);
        QCOMPARE(rowOf(f.event.StartList, other) > 0, !together);
        break;
    case Command::ResetToStartedLevel:
        QCOMPARE(rowOf(f.event.StartList, other) > 0, together);
        QCOMPARE(rowOf(f.event.FinList, other) > 0, !together);
        break;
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
    const int fox =
        f.run(QStringLiteral("Fox"), QStringLiteral("Amy"), QStringLiteral("3(1)"), QStringLiteral("10:01:00"));
    f.run(QStringLiteral("Reed"), QStringLiteral("Cat"), QStringLiteral("3(2)"), QStringLiteral("10:03:00"));
    f.run(QStringLiteral("Kerr"), QStringLiteral("Eve"), QStringLiteral("13(1)"));
    f.run(QStringLiteral("Hall"), QStringLiteral("Ben"), QStringLiteral("3(3)"), QStringLiteral("10:02:00"));
    f.markNotFinished(fox, QStringLiteral("10:50:00"));
    f.confirmed(QStringLiteral("Moss"), QStringLiteral("Dan"), QStringLiteral("3(4)"));
    const QStringList finishedBefore = dump(f.event.FinList);
    QCOMPARE(f.event.counters.started, 5);
    QCOMPARE(f.event.counters.enteredRows, 1);

    f.prompter.answerMsgDialog(u'R');
    timing::resetToEntered(f.event, rowOf(f.event.StartList, QStringLiteral("Reed")), f.prompter);

    QCOMPARE(f.event.counters.started, 2);
    QCOMPARE(f.event.counters.enteredRows, 4);
    QCOMPARE(f.event.counters.registered, 6);
    QCOMPARE(f.event.counters.finished, 1);
    QCOMPARE(surnames(f.event.StartList), QStringList{QStringLiteral("Kerr")});
    QCOMPARE(dump(f.event.FinList), finishedBefore);
    QCOMPARE(surnames(f.event.EntList), (QStringList{QStringLiteral("Fox"), QStringLiteral("Hall"),
                                                     QStringLiteral("Lamb"), QStringLiteral("Reed")}));
    QCOMPARE(f.event.FinTble.columnItems(1), QStringList{QStringLiteral("Kerr|Eve")});

    const core::Grid &entered = f.event.EntList;
    const std::pair<QString, QString> moved[] = {{QStringLiteral("Fox"), QStringLiteral("10:01:00")},
                                                 {QStringLiteral("Hall"), QStringLiteral("10:02:00")},
                                                 {QStringLiteral("Reed"), QStringLiteral("10:03:00")}};
    for (const auto &[surname, start] : moved) {
        const int row = rowOf(entered, surname);
        QCOMPARE(entered.cell(core::EntrantColumn::StFin, row), QString());
        QCOMPARE(buttonText(entered, core::EntrantColumn::StFin, row), QStringLiteral("START 60x24"));
        QCOMPARE(colourText(entered.cellColour(core::EntrantColumn::StFin, row)), QStringLiteral("25,155,37"));
        QCOMPARE(checkBoxText(entered, core::EntrantColumn::Dnf, row), QStringLiteral("unticked"));
        QCOMPARE(checkBoxText(entered, core::EntrantColumn::Extra, row), QStringLiteral("unticked"));
        QCOMPARE(colourText(entered.rowColour(row)), QStringLiteral("none"));
        QCOMPARE(entered.cell(core::EntrantColumn::Start, row), start);
        QCOMPARE(entered.cell(core::EntrantColumn::Finish, row), QString());
        QCOMPARE(entered.cell(core::EntrantColumn::Time, row), QString());
        QCOMPARE(entered.cell(core::EntrantColumn::Dnf, row), QString());
        QCOMPARE(entered.cell(core::EntrantColumn::Extra, row), QString());
        QCOMPARE(entered.cell(core::EntrantColumn::Course, row), QStringLiteral("Long"));
        QCOMPARE(entered.cell(core::EntrantColumn::DobYr, row), QStringLiteral("1984"));
        QCOMPARE(entered.cell(core::EntrantColumn::Club, row), QStringLiteral("QOC"));
        QVERIFY(entered.cell(core::EntrantColumn::GrpNo, row).startsWith(QStringLiteral("3(")));
    }
}

void TestCorrections::resetOfTheOnlyStartedRowLeavesABlankRow()
{
    Fixture f;
    f.run(QStringLiteral("Fox"), QStringLiteral("Amy"), QStringLiteral("2(1)"));
    f.prompter.answerMsgDialog(u'R');
    timing::resetToEntered(f.event, 1, f.prompter);

    const core::Grid &started = f.event.StartList;
    QCOMPARE(started.rowCount(), 2);
    QVERIFY(started.isEmpty());
    QVERIFY(started.isBlankRow(1));
    QCOMPARE(started.cell(core::EntrantColumn::GrpNo, 1), QString());
    QCOMPARE(buttonText(started, core::EntrantColumn::StFin, 1), QStringLiteral("none"));
    QCOMPARE(colourText(started.cellColour(core::EntrantColumn::StFin, 1)), QStringLiteral("none"));
    QCOMPARE(checkBoxText(started, core::EntrantColumn::Dnf, 1), QStringLiteral("none"));

    QCOMPARE(f.event.EntList.rowCount(), 2);
    QCOMPARE(f.event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Fox"));
    QCOMPARE(f.event.EntList.cell(core::EntrantColumn::GrpNo, 1), QStringLiteral("2(1)"));
    QVERIFY(f.event.FinTble.columnItems(1).isEmpty());
    QCOMPARE(f.event.counters.started, 0);
    QCOMPARE(f.event.counters.enteredRows, 1);
}

void TestCorrections::resetToStartedLevelTakesTheGroupBack()
{
    Fixture f;
    f.run(QStringLiteral("Zorn"), QStringLiteral("Al"));
    f.run(QStringLiteral("Kerr"), QStringLiteral("Eve"));
    f.confirmed(QStringLiteral("Ash"), QStringLiteral("Flo"));
    f.confirmed(QStringLiteral("Pike"), QStringLiteral("Ed"), QStringLiteral("4(2)"), QStringLiteral("10:02:00"));
    const int moss = f.confirmed(QStringLiteral("Moss"), QStringLiteral("Dan"), QStringLiteral("4(1)"),
                                 QStringLiteral("10:01:00"), QStringLiteral("11:00:00"), QStringLiteral("9999"));
    f.event.FinList.setCell(core::EntrantColumn::Dnf, moss, QStringLiteral("dnf"));
    QCOMPARE(f.event.counters.finished, 3);

    f.prompter.answerMsgDialog(u'R');
    timing::resetToStarted(f.event, rowOf(f.event.FinList, QStringLiteral("Pike")), f.prompter);

    QCOMPARE(f.event.counters.finished, 1);
    QCOMPARE(f.event.counters.started, 5);
    QCOMPARE(surnames(f.event.FinList), QStringList{QStringLiteral("Ash")});
    QCOMPARE(surnames(f.event.StartList), (QStringList{QStringLiteral("Kerr"), QStringLiteral("Moss"),
                                                       QStringLiteral("Pike"), QStringLiteral("Zorn")}));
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
        QCOMPARE(started.cell(core::EntrantColumn::Dnf, row), QString());
        QCOMPARE(started.cell(core::EntrantColumn::Course, row), QStringLiteral("Long"));
        QVERIFY(started.cell(core::EntrantColumn::GrpNo, row).startsWith(QStringLiteral("4(")));
    }
}

// Back to running from any state of the Started table, leaving one item per runner on the pad.
void TestCorrections::resetToStartedStatus_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("dnfText");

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
    const int row = f.run(QStringLiteral("Brown"), QStringLiteral("Anne"));
    if (state == QStringLiteral("dnf"))
        f.markNotFinished(row, QStringLiteral("10:45:00"));
    else if (state == QStringLiteral("awaiting"))
        f.awaitConfirmation(row, QStringLiteral("10:41:32"));

    f.prompter.answerMsgDialog(u'R');
    timing::resetToRunning(f.event, row, f.prompter);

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
    QTest::addColumn<qint64>("clockRunMs");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("finishAfter");

    const qint64 aDay = 24LL * 3600 * 1000;
    QTest::newRow("running, no finish: the clock's time") << false << QString() << qint64(9960) << true << "18:00:10";
    QTest::newRow("running, finish kept") << false << "18:30:00" << qint64(9960) << true << "18:30:00";
    QTest::newRow("awaiting confirmation, finish kept") << true << "18:30:00" << qint64(9960) << true << "18:30:00";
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
    if (awaiting)
        f.awaitConfirmation(row, finishBefore);
    else
        f.event.StartList.setCell(core::EntrantColumn::Finish, row, finishBefore);
    f.time.advance(clockRunMs);
    const QStringList before = snapshot(f.event);

    const core::Applied applied = timing::applyDnfTick(f.event, dnfTick(f.event, row, true));

    const core::Grid &started = f.event.StartList;
    if (!marked) {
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
    QTest::addColumn<QString>("refusal"); // the start of the message that says why; empty when none

    QTest::newRow("finished row, finish edited") << true << QString() << "10:41:32"
                                                 << "41:32"
                                                 << "";
    QTest::newRow("finished row, start edited") << true << "10:01:02"
                                                << "10:41:32"
                                                << "40:30"
                                                << "";
    QTest::newRow("finished row, finish unreadable")
        << true << QString() << "10.41"
        << "50:00"
        << "Tom Green: the Finish cell \"10.41\" is not a time of day, so no time taken can be computed";
    QTest::newRow("finished row, start mistyped")
        << true << "23:61:7x"
        << "10:41:32"
        << "50:00"
        << "Tom Green: the Start cell \"23:61:7x\" is not a time of day, so no time taken can be computed";
    QTest::newRow("not finished row: 9999 replaced") << false << QString() << "10:45:00"
                                                     << "45:00"
                                                     << "";
    QTest::newRow("started row, no finish") << false << QString() << QString() << "9999"
                                            << "Anne Brown: the Finish cell is empty, so no time taken can be computed";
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
    f.markNotFinished(f.run(QStringLiteral("Brown"), QStringLiteral("Anne")), QStringLiteral("10:50:00"));
    f.confirmed(QStringLiteral("Green"), QStringLiteral("Tom"), {}, QStringLiteral("10:00:00"),
                QStringLiteral("10:50:00"), QStringLiteral("50:00"));
    core::Grid &table = finishedTable ? f.event.FinList : f.event.StartList;
    if (!start.isNull())
        table.setCell(core::EntrantColumn::Start, 1, start);
    table.setCell(core::EntrantColumn::Finish, 1, finish);
    QStringList expected = dump(table);
    expected[1].replace(finishedTable ? QStringLiteral("|50:00[") : QStringLiteral("|9999["),
                        QLatin1Char('|') + time + QLatin1Char('['));

    // A recalculation that cannot be made says why before it asks anything.
    if (refusal.isEmpty())
        f.prompter.answerMsgDialog(u'R');
    timing::recalculateTimeTaken(table, 1, f.prompter);

    QCOMPARE(table.cell(core::EntrantColumn::Time, 1), time);
    // Nothing else: the speed text waits for the next Confirm Finishers.
    QCOMPARE(dump(table), expected);
    QCOMPARE(f.prompter.messages().size(), 1);
    if (!refusal.isEmpty()) {
        QCOMPARE(f.prompter.messages().front().caption, QStringLiteral("No Time Taken"));
        QVERIFY2(f.prompter.messages().front().message.startsWith(refusal),
                 qPrintable(f.prompter.messages().front().message));
    }
    QVERIFY(f.prompter.allAnswered());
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
    const int row = f.enter(QStringLiteral("Smith"), QStringLiteral("John"));
    if (marked) {
        f.event.EntList.setCell(core::EntrantColumn::Extra, row, QStringLiteral("SST"));
        f.event.EntList.removeControl(core::EntrantColumn::Extra, row);
        f.prompter.answerMsgDialog(u'R');
    }
    const QStringList before = snapshot(f.event);
    timing::resetSstStatus(f.event, row, f.prompter);

    QVERIFY(f.prompter.allAnswered());
    if (!marked) {
        QCOMPARE(f.prompter.notices(), QStringList{QStringLiteral("Reset not needed")});
        QVERIFY(f.prompter.messages().isEmpty());
        QCOMPARE(snapshot(f.event), before);
        return;
    }
    QVERIFY(f.prompter.notices().isEmpty());
    QCOMPARE(f.event.EntList.cell(core::EntrantColumn::Extra, row), QString());
    QCOMPARE(checkBoxText(f.event.EntList, core::EntrantColumn::Extra, row), QStringLiteral("unticked"));
}

void TestCorrections::deletion_data()
{
    QTest::addColumn<bool>("finisher");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("counterBefore"); // np and nns, or nf
    QTest::addColumn<int>("counterAfter");

    QTest::newRow("entrant, one of two") << false << 2 << 5 << 4;
    QTest::newRow("the only entrant") << false << 1 << 1 << 0;
    QTest::newRow("entrant, counters already 0") << false << 1 << 0 << 0;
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
    c.registered = c.enteredRows = c.finished = counterBefore;
    f.prompter.answerMsgDialog(u'D');
    if (finisher)
        timing::deleteFinisher(f.event, 1, f.prompter);
    else
        timing::deleteEntrant(f.event, 1, f.prompter);

    const core::Grid &table = finisher ? f.event.FinList : f.event.EntList;
    QCOMPARE(table.rowCount(), 2);
    if (rows == 1) {
        QVERIFY(table.isBlankRow(1));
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
    QTest::newRow("tab and lines") << false << "12:34\t56:78\nxx"
                                   << "12:34";
    QTest::newRow("line break, blanks trimmed") << true << " 0:41:32 \r\nnext"
                                                << "0:41:32";
    QTest::newRow("carriage return alone") << false << "11:32\rnext"
                                           << "11:32";
    QTest::newRow("first value empty") << false << "\t12:34"
                                       << "";
    QTest::newRow("empty clipboard") << true << ""
                                     << "";
    QTest::newRow("not a time") << false << "23:61:7x" << QString();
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
    f.prompter.setClipboardText(clipboard);
    core::Grid &table = finishedTable ? f.event.FinList : f.event.StartList;
    const core::Grid &other = finishedTable ? f.event.StartList : f.event.FinList;
    const QStringList otherBefore = dump(other);
    const QStringList enteredBefore = dump(f.event.EntList);
    const QStringList cellsBefore = table.rowCells(1);

    f.prompter.answerMsgDialog(u'O');
    timing::pasteTimeFromClipboard(table, core::EntrantColumn::Finish, 1, f.prompter);

    QStringList expected = cellsBefore;
    if (!pasted.isNull())
        expected[core::EntrantColumn::Finish] = pasted;
    QCOMPARE(table.rowCells(1), expected);
    QCOMPARE(dump(other), otherBefore);
    QCOMPARE(dump(f.event.EntList), enteredBefore);
    QCOMPARE(f.prompter.messages().size(), pasted.isNull() ? 2 : 1);
    if (pasted.isNull())
        QCOMPARE(f.prompter.messages().back().caption, QStringLiteral("Not a Time"));
}

void TestCorrections::pasteIntoAColumnOutsideTheTable()
{
    Fixture f;
    f.fillEachTable();
    const QStringList before = snapshot(f.event);
    timing::pasteTimeFromClipboard(f.event.StartList, f.event.StartList.columnCount(), 1, f.prompter);
    timing::pasteTimeFromClipboard(f.event.StartList, -1, 1, f.prompter);
    QVERIFY(f.prompter.messages().isEmpty());
    QCOMPARE(snapshot(f.event), before);
}

QTEST_APPLESS_MAIN(TestCorrections)
#include "tst_corrections.moc"
