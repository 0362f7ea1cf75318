/*
 * Tests the registration group features: the group panel's selection list, numbering ticked rows
 * into a new group, ticks that stay with their rows while the table changes, joining an existing
 * group by a typed number, and a course given to a whole group. Entered builds an Event whose
 * EntList holds the given rows, all on course Long, counts the entered rows and the groups, then
 * gives identities. setAsGroup applies the command that registration::setAsGroup makes, as the
 * panel's OK does. ScriptedPrompter supplies the answers to the dialogs that openGroupPanel
 * raises. GrpNo cells read as a group number followed by the member's place in brackets, for
 * example 3(2).
 */
#include "Commands.h"
#include "ScriptedPrompter.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/ScreenState.h"
#include "engine/event/CommandApply.h"
#include "engine/registration/Groups.h"

#include <QTest>

namespace {

// An Entered table holding the given rows of (surname, first name, GrpNo).
struct Entered
{
    core::Event event;
    core::ScreenState screen;
    ScriptedPrompter prompter;

    // gps sets the count of groups already defined; cells a row leaves out read as empty through
    // value().
    explicit Entered(const QList<QStringList> &rows, int gps = 0)
    {
        for (const QStringList &cells : rows) {
            // addRow fills the blank row first, so the given rows land on rows 1, 2 and so on in
            // order.
            const int row = event.EntList.addRow();
            event.EntList.setCell(core::EntrantColumn::Surname, row, cells.value(0));
            event.EntList.setCell(core::EntrantColumn::FirstName, row, cells.value(1));
            event.EntList.setCell(core::EntrantColumn::GrpNo, row, cells.value(2));
            event.EntList.setCell(core::EntrantColumn::Course, row, QStringLiteral("Long"));
            ++event.counters.enteredRows;
        }
        event.counters.groups = gps;
        core::giveIdentities(event);
    }

    // The group panel's OK, as the window makes its command.
    void setAsGroup() { event::applyCommand(event, screen, registration::setAsGroup(event, screen)); }

    QStringList column(int column) const
    {
        QStringList values;
        // Starts at row 1 because row 0 of EntList is the header.
        for (int row = 1; row < event.EntList.rowCount(); ++row)
            values << event.EntList.cell(column, row);
        return values;
    }

    // Ticks entries of the group panel's list by their place in it, as clicks in the list do.
    void tick(const QList<int> &entries)
    {
        for (int entry : entries)
            screen.groupChoices.at(size_t(entry)).ticked = true;
    }
};

// What becomes of the Entered table while the group panel is open.
enum class TableChange {
    EntrantAddedInFront,
    OtherOfTheNameStarted,
    TickedOfTheNameStarted,
    EveryRowStarted,
    TickedRowCourseCorrected,
    TickedRowNameCorrected,
    TickedRowJoinedAGroup,
};

void applyChange(core::Grid &entered, TableChange change)
{
    switch (change) {
    // Adams sorts before both Browns, so every original row moves down one place and ticks must
    // follow rows, not places.
    case TableChange::EntrantAddedInFront: {
        const int row = entered.addRow();
        entered.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Adams"));
        entered.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("Zoe"));
        core::sortParticipants(entered, core::EntrantColumn::Surname);
        break;
    }
    case TableChange::OtherOfTheNameStarted:
        // Removes the first Brown|Ann, which is not ticked; a started entrant leaves the Entered
        // table.
        entered.removeRow(1);
        break;
    case TableChange::TickedOfTheNameStarted:
        // Removes the second Brown|Ann, the ticked one.
        entered.removeRow(2);
        break;
    case TableChange::EveryRowStarted:
        // The last removal clears the kept blank row instead of deleting it, which ends the loop.
        while (!entered.isEmpty())
            entered.removeRow(1);
        break;
    case TableChange::TickedRowCourseCorrected:
        entered.setCell(core::EntrantColumn::Course, 2, QStringLiteral("Short"));
        break;
    case TableChange::TickedRowNameCorrected:
        entered.setCell(core::EntrantColumn::FirstName, 2, QStringLiteral("Anne"));
        break;
    case TableChange::TickedRowJoinedAGroup:
        // Puts the ticked row into group 7, which the list then shows as not selectable.
        entered.setCell(core::EntrantColumn::GrpNo, 2, QStringLiteral("7(1)"));
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(TableChange)

class TestGroups : public QObject
{
    Q_OBJECT

private slots:
    void selectionListsEveryRowAlphabetically();
    void setAsGroupNumbersTheTickedRows_data();
    void setAsGroupNumbersTheTickedRows();
    void setAsGroupCancelled();
    void ticksStayWithTheirRows_data();
    void ticksStayWithTheirRows();
    void addSelectedToGroup_data();
    void addSelectedToGroup();
    void addSelectedWithoutGroups();
    void courseGoesToTheWholeGroup_data();
    void courseGoesToTheWholeGroup();
};

void TestGroups::selectionListsEveryRowAlphabetically()
{
    // Even with no entrants the list holds one entry, "|", made from the blank row's empty surname
    // and first name.
    Entered empty(QList<QStringList>{});
    registration::UpdateGroupSelection(empty.event, empty.screen);
    QCOMPARE(empty.screen.groupChoices.size(), size_t(1));
    QCOMPARE(empty.screen.groupChoices.front().entry, QStringLiteral("|"));

    Entered t({{"Smith", "Joe"}, {"brown", "Tom", "1(1)"}, {"Brown", "Ann"}});
    registration::UpdateGroupSelection(t.event, t.screen);
    QStringList entries;
    QList<bool> selectable;
    for (const core::GroupChoice &choice : t.screen.groupChoices) {
        entries << choice.entry;
        selectable << choice.selectable;
    }
    // Entries are surname and first name joined by "|", sorted with case ignored, so Brown|Ann
    // comes before brown|Tom.
    QCOMPARE(entries, (QStringList{"Brown|Ann", "brown|Tom", "Smith|Joe"}));
    // brown|Tom is already in group 1, so it cannot be picked.
    QCOMPARE(selectable, (QList<bool>{true, false, true}));
}

// The list reads Brown|Ann (row 3), Brown|Ann (row 5), Brown|Tom, Lee|Kim (in group 1), Smith|Joe.
void TestGroups::setAsGroupNumbersTheTickedRows_data()
{
    QTest::addColumn<QList<int>>("ticked"); // places in the list
    QTest::addColumn<QStringList>("grpNos");

    // Places 0 and 2 are Ann on row 3 and Tom on row 2; with two groups already the new one is 3,
    // and members are numbered in list order, so row 3 gets 3(1) and row 2 gets 3(2).
    QTest::newRow("numbered in the list's alphabetical order")
        << QList<int>{0, 2} << QStringList{"", "3(2)", "3(1)", "1(1)", ""};
    // Place 1 is the Brown|Ann of row 5; only that row gets 3(1), not row 3 with the same name.
    QTest::newRow("the second of two of one name: only its row")
        << QList<int>{1} << QStringList{"", "", "", "1(1)", "3(1)"};
    // Rows 3, 5 and 2 are numbered 3(1), 3(2), 3(3), in the order the list gives them.
    QTest::newRow("both of one name") << QList<int>{0, 1, 2} << QStringList{"", "3(3)", "3(1)", "1(1)", "3(2)"};
    // Place 3 is Lee|Kim, already 1(1), which keeps its group; only Smith, at place 4, gets 3(1).
    QTest::newRow("a row already in a group cannot join another")
        << QList<int>{3, 4} << QStringList{"3(1)", "", "", "1(1)", ""};
    // The groups counter still rises to 3 although no row is numbered.
    QTest::newRow("nothing ticked still uses up a number") << QList<int>{} << QStringList{"", "", "", "1(1)", ""};
}

void TestGroups::setAsGroupNumbersTheTickedRows()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, grpNos);
    Entered t({{"Smith", "Joe"}, {"Brown", "Tom"}, {"Brown", "Ann"}, {"Lee", "Kim", "1(1)"}, {"Brown", "Ann"}}, 2);
    // 'G' answers the dialog with Go; setAsGroupCancelled answers 'C' for Cancel.
    t.prompter.answerMsgDialog(u'G');
    QVERIFY(registration::openGroupPanel(t.event, t.screen, t.prompter));
    QVERIFY(t.screen.groupPanelShown);
    QCOMPARE(t.prompter.messages().back().caption, QStringLiteral("Define a Group"));
    QCOMPARE(t.prompter.messages().back().buttons, QStringLiteral("Go Cancel"));
    t.tick(ticked);

    t.setAsGroup();
    QCOMPARE(t.event.counters.groups, 3);
    QVERIFY(!t.screen.groupPanelShown);
    QCOMPARE(t.column(core::EntrantColumn::GrpNo), grpNos);
}

void TestGroups::setAsGroupCancelled()
{
    Entered t(QList<QStringList>{{"Brown", "Ann"}}, 2);
    // On Cancel the panel stays closed and the groups counter keeps its value of 2.
    t.prompter.answerMsgDialog(u'C');
    QVERIFY(!registration::openGroupPanel(t.event, t.screen, t.prompter));
    QVERIFY(!t.screen.groupPanelShown);
    QCOMPARE(t.event.counters.groups, 2);
}

// The list reads Brown|Ann (row 1), Brown|Ann (row 2), Smith|Joe; the second Brown|Ann and Smith|Joe
// are ticked when the table changes under the open panel.
void TestGroups::ticksStayWithTheirRows_data()
{
    QTest::addColumn<TableChange>("change");
    QTest::addColumn<QStringList>("grpNos");

    // With no groups yet, the new group is 1; Adams takes row 1, and the ticked second Brown|Ann
    // and Smith, now rows 3 and 4, become 1(1) and 1(2).
    QTest::newRow("an entrant added in front")
        << TableChange::EntrantAddedInFront << QStringList{"", "", "1(1)", "1(2)"};
    QTest::newRow("the other of the name started") << TableChange::OtherOfTheNameStarted << QStringList{"1(1)", "1(2)"};
    // Only Smith keeps a tick and becomes 1(1) on what is now row 2.
    QTest::newRow("the ticked one of the name started: its tick leaves with it")
        << TableChange::TickedOfTheNameStarted << QStringList{"", "1(1)"};
    // Only the cleared blank row is left, and it gets no group number.
    QTest::newRow("every row started: the blank row is not ticked") << TableChange::EveryRowStarted << QStringList{""};
    // Changing the course or the first name of ticked row 2 keeps its tick, so rows 2 and 3 still
    // become 1(1) and 1(2).
    QTest::newRow("the ticked row's course corrected")
        << TableChange::TickedRowCourseCorrected << QStringList{"", "1(1)", "1(2)"};
    QTest::newRow("the ticked row's name corrected")
        << TableChange::TickedRowNameCorrected << QStringList{"", "1(1)", "1(2)"};
    QTest::newRow("the ticked row joined a group: it cannot be ticked")
        << TableChange::TickedRowJoinedAGroup << QStringList{"", "7(1)", "1(1)"};
}

void TestGroups::ticksStayWithTheirRows()
{
    QFETCH(TableChange, change);
    QFETCH(QStringList, grpNos);
    Entered t({{"Brown", "Ann"}, {"Brown", "Ann"}, {"Smith", "Joe"}});
    t.prompter.answerMsgDialog(u'G');
    registration::openGroupPanel(t.event, t.screen, t.prompter);
    t.tick({1, 2});

    applyChange(t.event.EntList, change);
    // Rebuilds the list after the change; the expected numbers show that the ticks are carried by
    // rows, not by list places.
    registration::refreshGroupSelection(t.event, t.screen);
    t.setAsGroup();
    QCOMPARE(t.column(core::EntrantColumn::GrpNo), grpNos);
}

// The number typed names a group ("2", " 2", "02") or none; the participant joins the group named
// as its next member.
void TestGroups::addSelectedToGroup_data()
{
    QTest::addColumn<QStringList>("grpNos"); // the rows before; the last row is the one added
    QTest::addColumn<int>("gps");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("added"); // empty: the number names no group, and no command is made

    // Group 2 has members 2(1) and 2(2), so the added row becomes 2(3).
    QTest::newRow("third member of group 2") << QStringList{"2(1)", "2(2)", ""} << 2 << "2"
                                             << "2(3)";
    QTest::newRow("group whose members have all started") << QStringList{"1(1)", ""} << 2 << "2"
                                                          << "2(0)";
    // Typing "1" must not match "11(1)" or "11(2)": group 1 already has 1(1), so the added row
    // becomes 1(2).
    QTest::newRow("group 1 is not group 11") << QStringList{"11(1)", "11(2)", "1(1)", ""} << 11 << "1"
                                             << "1(2)";
    // The added row held 1(1) and moves to group 2 as its second member.
    QTest::newRow("leaves its old group") << QStringList{"2(1)", "1(1)"} << 2 << "2"
                                          << "2(2)";
    QTest::newRow("typed with blanks joins the same group") << QStringList{"2(1)", ""} << 2 << " 2"
                                                            << "2(2)";
    QTest::newRow("typed with a nought joins the same group") << QStringList{"2(1)", ""} << 2 << "02"
                                                              << "2(2)";
    // 3 is past the two groups defined, so no group is named and no command is made.
    QTest::newRow("beyond the last group") << QStringList{"2(1)", ""} << 2 << "3"
                                           << "";
    QTest::newRow("not a number") << QStringList{"2(1)", ""} << 2 << "two"
                                  << "";
    QTest::newRow("zero") << QStringList{"2(1)", ""} << 2 << "0"
                          << "";
}

void TestGroups::addSelectedToGroup()
{
    QFETCH(QStringList, grpNos);
    QFETCH(int, gps);
    QFETCH(QString, typed);
    QFETCH(QString, added);
    QList<QStringList> rows;
    for (const QString &grpNo : grpNos)
        rows << QStringList{QStringLiteral("Name%1").arg(rows.size()), QStringLiteral("X"), grpNo};
    Entered t(rows, gps);
    // Data rows begin at 1, so the count of rows is also the row number of the last one.
    const int last = int(grpNos.size());

    QVERIFY(!registration::noGroupToJoin(t.event));
    // The prompt gives the range of groups that can be typed, from 1 to the groups counter.
    QCOMPARE(registration::groupNumberPrompt(t.event), QStringLiteral("Enter a group number;from 1 to %1").arg(gps));
    const std::optional<int> group = registration::groupTyped(t.event, typed);
    QCOMPARE(group.has_value(), !added.isEmpty());
    if (group) {
        core::Command join = commandOn(t.event, core::CommandKind::AddSelectedToGroup, t.event.EntList, last);
        // The command's row field carries the group number to join, not a table row.
        join.row = *group;
        const core::Applied applied = registration::applyAddToGroup(t.event, join);
        QVERIFY(applied.applied());
        // The participant is named as surname, comma, first name, and the description gives the
        // course in brackets.
        QCOMPARE(applied.participants, QStringLiteral("Name%1, X").arg(last - 1));
        QCOMPARE(applied.description, QStringLiteral("(Long)"));
    }
    const QString expected = added.isEmpty() ? grpNos.last() : added;
    QCOMPARE(t.event.EntList.cell(core::EntrantColumn::GrpNo, last), expected);
    // No other row's group number changes.
    for (int row = 1; row < last; ++row)
        QCOMPARE(t.event.EntList.cell(core::EntrantColumn::GrpNo, row), grpNos[row - 1]);
}

// Without groups nothing is asked, the operator is told why, and a command that names a group
// that is not there (one replayed on another event) changes nothing.
void TestGroups::addSelectedWithoutGroups()
{
    Entered t(QList<QStringList>{{"Brown", "Ann"}});
    QCOMPARE(registration::noGroupToJoin(t.event), QStringLiteral("There are no groups to join"));
    core::Command join = commandOn(t.event, core::CommandKind::AddSelectedToGroup, t.event.EntList, 1);
    // Names group 1 while the groups counter is 0, so the join is refused with a reason.
    join.row = 1;
    QCOMPARE(registration::applyAddToGroup(t.event, join).refusal, QStringLiteral("There is no group 1 to join"));
    QCOMPARE(t.event.EntList.cell(core::EntrantColumn::GrpNo, 1), QString());
}

void TestGroups::courseGoesToTheWholeGroup_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("courses");

    // Row 2 is B, in 3(2): Short goes to A, B and D, all of group 3, and not to C, whose 31(1)
    // only begins with 3.
    QTest::newRow("course on a member of group 3")
        << int(core::EntrantColumn::Course) << 2 << QStringList{"Short", "Short", "Long", "Short", "Long"};
    // Gender is not a course, so it is not a group pick; no command is applied and every course
    // stays Long.
    QTest::newRow("gender on the same row")
        << int(core::EntrantColumn::Gender) << 2 << QStringList{"Long", "Long", "Long", "Long", "Long"};
    // E has no group, so picksGroupCourse is false, yet applying the pick still sets row 5's own
    // course.
    QTest::newRow("course on a single entrant")
        << int(core::EntrantColumn::Course) << 5 << QStringList{"Long", "Long", "Long", "Long", "Short"};
}

void TestGroups::courseGoesToTheWholeGroup()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QStringList, courses);
    // The groups counter is 31 so that group 31, which C belongs to, exists.
    Entered t({{"A", "a", "3(1)"}, {"B", "b", "3(2)"}, {"C", "c", "31(1)"}, {"D", "d", "3(3)"}, {"E", "e"}}, 31);
    // A course typed into a grouped row is the group's pick; any other cell is a typed cell.
    const bool groupPick = registration::picksGroupCourse(t.event, column, row);
    QCOMPARE(groupPick, column == core::EntrantColumn::Course && row != 5);
    core::Command pick = commandOn(t.event, core::CommandKind::PickGroupCourse, t.event.EntList, row);
    pick.texts = {QStringLiteral("Short")};
    if (column == core::EntrantColumn::Course)
        QVERIFY(registration::applyPickGroupCourse(t.event, pick).applied());
    QCOMPARE(t.column(core::EntrantColumn::Course), courses);
}

QTEST_APPLESS_MAIN(TestGroups)
#include "tst_groups.moc"
