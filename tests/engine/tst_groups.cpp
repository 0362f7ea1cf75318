#include "ScriptedPrompter.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "registration/Groups.h"

#include <QTest>

namespace {

// An Entered table holding the given rows of (surname, first name, GrpNo).
struct Entered
{
    EventData event;
    ScriptedPrompter prompter;

    explicit Entered(const QList<QStringList> &rows, int gps = 0)
    {
        for (const QStringList &cells : rows) {
            const int row = event.EntList.addRow();
            event.EntList.setCell(EntrantColumn::Surname, row, cells.value(0));
            event.EntList.setCell(EntrantColumn::FirstName, row, cells.value(1));
            event.EntList.setCell(EntrantColumn::GrpNo, row, cells.value(2));
            event.EntList.setCell(EntrantColumn::Course, row, QStringLiteral("Long"));
            ++event.counters.nns;
        }
        event.counters.gps = gps;
    }

    QStringList column(int column) const
    {
        QStringList values;
        for (int row = 1; row < event.EntList.rowCount(); ++row)
            values << event.EntList.cell(column, row);
        return values;
    }

    // Ticks the first entry of that name, as a click in the list does.
    void tick(const QString &entry)
    {
        for (GroupChoice &choice : event.groupChoices) {
            if (choice.entry == entry) {
                choice.ticked = true;
                return;
            }
        }
    }
};

} // namespace

class TestGroups : public QObject
{
    Q_OBJECT

private slots:
    void selectionListsEveryRowAlphabetically();
    void setAsGroupNumbersTheTickedRows();
    void setAsGroupCancelled();
    void addSelectedToGroup_data();
    void addSelectedToGroup();
    void addSelectedWithoutGroups();
    void courseGoesToTheWholeGroup_data();
    void courseGoesToTheWholeGroup();
};

void TestGroups::selectionListsEveryRowAlphabetically()
{
    Entered empty(QList<QStringList>{});
    UpdateGroupSelection(empty.event);
    QCOMPARE(empty.event.groupChoices.size(), size_t(1));
    QCOMPARE(empty.event.groupChoices.front().entry, QStringLiteral("|"));

    Entered t({{"Smith", "Joe"}, {"brown", "Tom", "1(1)"}, {"Brown", "Ann"}});
    UpdateGroupSelection(t.event);
    QStringList entries;
    QList<bool> selectable;
    for (const GroupChoice &choice : t.event.groupChoices) {
        entries << choice.entry;
        selectable << choice.selectable;
    }
    QCOMPARE(entries, (QStringList{"Brown|Ann", "brown|Tom", "Smith|Joe"}));
    QCOMPARE(selectable, (QList<bool>{true, false, true}));
}

void TestGroups::setAsGroupNumbersTheTickedRows()
{
    Entered t({{"Smith", "Joe"}, {"Brown", "Tom"}, {"Brown", "Ann"}, {"Lee", "Kim", "1(1)"}, {"Brown", "Ann"}}, 2);
    t.prompter.answerMsgDialog(u'G');
    QVERIFY(SetasGroup1Click(t.event, t.prompter));
    QVERIFY(t.event.groupPanelShown);
    QCOMPARE(t.prompter.messages().back().caption, QStringLiteral("Define a Group"));
    QCOMPARE(t.prompter.messages().back().buttons, QStringLiteral("Go Cancel"));
    t.tick(QStringLiteral("Brown|Tom"));
    t.tick(QStringLiteral("Brown|Ann"));
    t.tick(QStringLiteral("Lee|Kim")); // already in a group: cannot join another

    GOKBtnClick(t.event);
    QCOMPARE(t.event.counters.gps, 3);
    QVERIFY(!t.event.groupPanelShown);
    // Members are numbered in the list's alphabetical order; both rows named Brown|Ann join.
    QCOMPARE(t.column(EntrantColumn::GrpNo), (QStringList{"", "3(3)", "3(1)", "1(1)", "3(2)"}));

    // Nothing ticked still uses up a number.
    t.prompter.answerMsgDialog(u'G');
    SetasGroup1Click(t.event, t.prompter);
    GOKBtnClick(t.event);
    QCOMPARE(t.event.counters.gps, 4);
    QCOMPARE(t.column(EntrantColumn::GrpNo), (QStringList{"", "3(3)", "3(1)", "1(1)", "3(2)"}));
}

void TestGroups::setAsGroupCancelled()
{
    Entered t(QList<QStringList>{{"Brown", "Ann"}}, 2);
    t.prompter.answerMsgDialog(u'C');
    QVERIFY(!SetasGroup1Click(t.event, t.prompter));
    QVERIFY(!t.event.groupPanelShown);
    QCOMPARE(t.event.counters.gps, 2);
}

void TestGroups::addSelectedToGroup_data()
{
    QTest::addColumn<QStringList>("grpNos"); // the rows before; the last row is the one added
    QTest::addColumn<int>("gps");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("added");

    QTest::newRow("third member of group 2") << QStringList{"2(1)", "2(2)", ""} << 2 << true << "2"
                                             << "2(3)";
    QTest::newRow("group whose members have all started") << QStringList{"1(1)", ""} << 2 << true << "2"
                                                          << "2(0)";
    QTest::newRow("group 1 is not group 11") << QStringList{"11(1)", "11(2)", "1(1)", ""} << 11 << true << "1"
                                             << "1(2)";
    QTest::newRow("leaves its old group") << QStringList{"2(1)", "1(1)"} << 2 << true << "2"
                                          << "2(2)";
    QTest::newRow("typed with blanks joins the same group") << QStringList{"2(1)", ""} << 2 << true << " 2"
                                                            << "2(2)";
    QTest::newRow("beyond the last group") << QStringList{"2(1)", ""} << 2 << true << "3"
                                           << "";
    QTest::newRow("not a number") << QStringList{"2(1)", ""} << 2 << true << "two"
                                  << "";
    QTest::newRow("zero") << QStringList{"2(1)", ""} << 2 << true << "0"
                          << "";
    QTest::newRow("cancelled") << QStringList{"2(1)", ""} << 2 << false << "2"
                               << "";
}

void TestGroups::addSelectedToGroup()
{
    QFETCH(QStringList, grpNos);
    QFETCH(int, gps);
    QFETCH(bool, ok);
    QFETCH(QString, typed);
    QFETCH(QString, added);
    QList<QStringList> rows;
    for (const QString &grpNo : grpNos)
        rows << QStringList{QStringLiteral("Name%1").arg(rows.size()), QStringLiteral("X"), grpNo};
    Entered t(rows, gps);
    const int last = int(grpNos.size());
    t.prompter.answerInput(ok, typed);

    AddSelectedtoGroup1Click(t.event, last, t.prompter);
    const ScriptedPrompter::Message &asked = t.prompter.messages().back();
    QCOMPARE(asked.caption, QStringLiteral("Nominate the Group"));
    QCOMPARE(asked.message, QStringLiteral("Enter a group number;from 1 to %1").arg(gps));
    const QString expected = added.isEmpty() ? grpNos.last() : added;
    QCOMPARE(t.event.EntList.cell(EntrantColumn::GrpNo, last), expected);
    for (int row = 1; row < last; ++row)
        QCOMPARE(t.event.EntList.cell(EntrantColumn::GrpNo, row), grpNos[row - 1]);
}

void TestGroups::addSelectedWithoutGroups()
{
    Entered t(QList<QStringList>{{"Brown", "Ann"}});
    AddSelectedtoGroup1Click(t.event, 1, t.prompter);
    QCOMPARE(t.prompter.notices(), QStringList{QStringLiteral("There are no groups to join")});
    QCOMPARE(t.event.EntList.cell(EntrantColumn::GrpNo, 1), QString());
}

void TestGroups::courseGoesToTheWholeGroup_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("courses");

    QTest::newRow("course on a member of group 3")
        << int(EntrantColumn::Course) << 2 << QStringList{"Short", "Short", "Long", "Short", "Long"};
    QTest::newRow("gender on the same row")
        << int(EntrantColumn::Gender) << 2 << QStringList{"Long", "Long", "Long", "Long", "Long"};
    QTest::newRow("course on a single entrant")
        << int(EntrantColumn::Course) << 5 << QStringList{"Long", "Long", "Long", "Long", "Long"};
}

void TestGroups::courseGoesToTheWholeGroup()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QStringList, courses);
    Entered t({{"A", "a", "3(1)"}, {"B", "b", "3(2)"}, {"C", "c", "31(1)"}, {"D", "d", "3(3)"}, {"E", "e"}}, 31);
    EntListComboObjectChange(t.event, column, row, QStringLiteral("Short"));
    QCOMPARE(t.column(EntrantColumn::Course), courses);
}

QTEST_APPLESS_MAIN(TestGroups)
#include "tst_groups.moc"
