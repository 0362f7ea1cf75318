/*
 * Drives the main window and its Add Entrant dialog with real clicks and keystrokes, then checks
 * what lands in the Entered table (EntList), the dialog's member list and the group selection
 * drop-down. Each test builds its own RunningEvent, so no table or window state carries from one
 * test to the next. Work inside the modal dialog runs in the callback given to addEntrant, which
 * runs while the dialog is open. Any message box an action raises is answered by queuing its
 * button caption with ModalAnswers::pressButtons before that action.
 */
#include "FindControl.h"
#include "ModalAnswers.h"
#include "PointerClicks.h"
#include "ProgramDir.h"
#include "SessionFixture.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/SecondaryWindows.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/registration/CheckedDropDown.h"
#include "gui/registration/TEntryv5Frm.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// The program started on a test directory with its event set up and started.
struct RunningEvent
{
    // Members are initialised in declaration order, so dir must stay above window: createProgram
    // needs the directory to exist already, and window is destroyed before dir.
    ProgramDir dir;
    std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());

    RunningEvent()
    {
        // The details and course row 1 (long, 4.5, 12 controls) are filled in before the window is
        // shown and the event is started.
        core::EventDetails &d = fixtureEvent(window->session()).details;
        d.eventName = QStringLiteral("Autumn MidWeek Series");
        d.map = QStringLiteral("Riverside Park");
        d.organiser = QStringLiteral("Alison Thwaite");
        d.club = QStringLiteral("Brackenholt Orienteers");
        fixtureEvent(window->session()).courseTable.setCell(core::CourseColumn::Name, 1, QStringLiteral("long"));
        fixtureEvent(window->session()).courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("4.5"));
        fixtureEvent(window->session()).courseTable.setCell(core::CourseColumn::Controls, 1, QStringLiteral("12"));
        window->show();
        // Queued ahead of StartBtnClick so that the OK message box that starting raises is
        // answered rather than blocking the test.
        ModalAnswers::pressButtons({QStringLiteral("OK")});
        window->StartBtnClick();
    }

    // Presses "Add Entrant" and works the dialog while it is open.
    void addEntrant(const std::function<void(TEntryv5Frm *)> &work)
    {
        // The tests end their work by pressing OKBtn or NextMemBtn, which lets clickAndWork
        // return.
        ModalAnswers::clickAndWork(control<QPushButton>(window.get(), "AddBtn"), work);
    }

    // Row 1 holds the first entrant. The loops below also start at 1.
    QString cell(int column, int row) const { return window->session().event().EntList.cell(column, row); }

    // "Load Names to Start List" from pre-entries of the given surname|first name items.
    void loadNames(const QStringList &names)
    {
        // The pre-entry grid is rebuilt on each call. For example "Young|Ann" gives surname Young
        // and first name Ann with course Long, and the Club column stays empty.
        core::Grid preEntries(
            {QStringLiteral("Surname"), QStringLiteral("First"), QStringLiteral("Club"), QStringLiteral("Course")},
            core::Grid::BlankRow::None);
        for (const QString &name : names) {
            const int row = preEntries.addRow();
            preEntries.setCell(0, row, name.section(u'|', 0, 0));
            preEntries.setCell(1, row, name.section(u'|', 1, 1));
            preEntries.setCell(3, row, QStringLiteral("Long"));
        }
        // PrentTbl is replaced whole, so each load offers only the names given here.
        fixtureEvent(window->session()).PrentTbl = preEntries;
        ModalAnswers::pressButtons({QStringLiteral("OK")});
        window->LoadBtnClick();
    }

    // Gives one value per entrant row, starting at row 1. With three entrants and the last two
    // grouped it reads {"", "1(1)", "1(2)"}.
    QStringList column(int column) const
    {
        QStringList values;
        for (int row = 1; row < window->session().event().EntList.rowCount(); ++row)
            values << cell(column, row);
        return values;
    }

    // Matches the surname exactly and returns the first row found, or -1. With two rows of the
    // same surname, only the upper one can be reached.
    int rowOf(const QString &surname) const
    {
        const core::Grid &entered = window->session().event().EntList;
        for (int row = 1; row < entered.rowCount(); ++row)
            if (entered.cell(core::EntrantColumn::Surname, row) == surname)
                return row;
        return -1;
    }
};

QStringList itemTexts(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// An item counts only when its CheckStateRole data is exactly Qt::Checked.
QStringList tickedTexts(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i, Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked)
            texts << list->itemText(i);
    return texts;
}

// Opens the drop-down as the operator does, with a click on it.
void openList(QComboBox *list)
{
    // The click lands on the drop-down's centre, so the list can open with a name under the
    // pointer. openingTheGroupListTicksNobody relies on this.
    pointerClick(list, list->rect().center());
    QVERIFY(list->view()->isVisible());
}

} // namespace

class TestAddEntrant : public QObject
{
    Q_OBJECT

private slots:
    void memberNonMemberAndGroup();
    void groupPanelFollowsTheEnteredTable();
    void openingTheGroupListTicksNobody();
    // QTest runs the matching test slot once per row added here.
    void aNewNamesYearOfBirthIsFourDigits_data();
    void aNewNamesYearOfBirthIsFourDigits();
};

void TestAddEntrant::aNewNamesYearOfBirthIsFourDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // in the YOB box: it takes digits only
    QTest::addColumn<bool>("refused");
    // The box keeps only digits, so "19x5" shows "195". Three digits are refused, and so are two.
    QTest::newRow("a letter among the digits") << "19x5"
                                               << "195" << true;
    QTest::newRow("two digits") << "85"
                                << "85" << true;
    QTest::newRow("four digits") << "1985"
                                 << "1985" << false;
    QTest::newRow("left empty") << ""
                                << "" << false;
}

// A new name's year of birth is four digits or nothing: anything else is refused with a message
// while the dialog stays open to put it right, and nothing reaches the member list or the table.
void TestAddEntrant::aNewNamesYearOfBirthIsFourDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    RunningEvent e;
    e.addEntrant([&](TEntryv5Frm *dialog) {
        // NoBtn starts a non-member from the typed text, as memberNonMemberAndGroup shows.
        QTest::keyClicks(control<QComboBox>(dialog, "MemName")->lineEdit(), QStringLiteral("perry"));
        QTest::mouseClick(control<QPushButton>(dialog, "NoBtn"), Qt::LeftButton);
        QTest::keyClicks(control<QLineEdit>(dialog, "FName"), QStringLiteral("lou"));
        auto *yob = control<QLineEdit>(dialog, "NMYOB");
        QTest::keyClicks(yob, typed);
        QCOMPARE(yob->text(), shown);
        if (refused) {
            QStringList captions;
            // The captions of the message boxes answered are collected so the refusal's caption
            // can be checked.
            ModalAnswers::pressButtons({QStringLiteral("OK")}, &captions);
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
            QCOMPARE(captions, QStringList{QStringLiteral("Invalid Entry")});
            QVERIFY(dialog->isVisible());
            // Member items read Surname|First|Club|Gender, so a "Perry|" prefix would mean the
            // refused name was stored.
            QVERIFY(e.window->secondaryWindows().entry()->members().items().filter(QStringLiteral("Perry|")).isEmpty());
            // Typing a valid year lets the final OK succeed, so both branches end with one row in
            // the table.
            yob->clear();
            QTest::keyClicks(yob, QStringLiteral("1985"));
        }
        QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    // The surname typed in lower case is stored capitalised.
    QCOMPARE(e.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Perry"));
    // A refused row ends with the retyped 1985. An accepted one keeps what was shown, which
    // includes the empty year.
    QCOMPARE(e.cell(core::EntrantColumn::DobYr, 1), refused ? QStringLiteral("1985") : shown);
}

void TestAddEntrant::memberNonMemberAndGroup()
{
    RunningEvent e;
    // Before any entry, the member list holds the four names the fixture provides.
    QCOMPARE(control<QComboBox>(e.window->secondaryWindows().entry(), "MemName")->count(), 4);

    // A member, found by typing part of the surname and picked from the list.
    e.addEntrant([](TEntryv5Frm *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add a New Entrant"));
        QLineEdit *search = control<QComboBox>(dialog, "MemName")->lineEdit();
        // "mit" matches only Smith, so the completer offers one entry. Down selects it and Return
        // accepts it.
        QTest::keyClicks(search, QStringLiteral("mit"));
        QCompleter *completer = control<QComboBox>(dialog, "MemName")->completer();
        QCOMPARE(completer->completionCount(), 1);
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        // QTRY waits because the fields are filled only after the completer's choice has been
        // handled.
        QTRY_COMPARE(control<QLineEdit>(dialog, "Surname")->text(), QStringLiteral("Smith"));
        QCOMPARE(control<QLineEdit>(dialog, "FName")->text(), QStringLiteral("John"));
        QCOMPARE(control<QComboBox>(dialog, "Gend")->currentText(), QStringLiteral("Male"));
        control<QComboBox>(dialog, "GCourse")->setCurrentIndex(0);
        QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QCOMPARE(e.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Smith"));
    QCOMPARE(e.cell(core::EntrantColumn::Course, 1), QStringLiteral("Long"));
    // The year 1970 comes from the member's record. Nothing is typed for it.
    QCOMPARE(e.cell(core::EntrantColumn::DobYr, 1), QStringLiteral("1970"));
    QCOMPARE(e.window->pages()->tabText(TDezi5Frm::EnteredPage), QStringLiteral("Entered 1(1)"));

    // A non-member, started from what was typed with NEW.
    e.addEntrant([](TEntryv5Frm *dialog) {
        QTest::keyClicks(control<QComboBox>(dialog, "MemName")->lineEdit(), QStringLiteral("perry"));
        QTest::mouseClick(control<QPushButton>(dialog, "NoBtn"), Qt::LeftButton);
        QVERIFY(control<QGroupBox>(dialog, "NMPnl")->isVisible());
        QVERIFY(control<QCheckBox>(dialog, "NonMemChk")->isChecked());
        QCOMPARE(control<QLineEdit>(dialog, "Surname")->text(), QStringLiteral("perry"));
        QTest::keyClicks(control<QLineEdit>(dialog, "FName"), QStringLiteral("lou"));
        QTest::keyClicks(control<QLineEdit>(dialog, "NMYOB"), QStringLiteral("1999"));
        QTest::keyClicks(control<QLineEdit>(dialog, "NMPcode"), QStringLiteral("4000"));
        // Index 2 of Gend is stored as "O" in the table, as checked below.
        control<QComboBox>(dialog, "Gend")->setCurrentIndex(2);
        QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    // The table keeps surname order here: Perry takes row 1 ahead of Smith, who was entered first.
    QCOMPARE(e.window->session().event().EntList.rowCells(1).mid(0, 2), (QStringList{"Perry", "Lou"}));
    QCOMPARE(e.cell(core::EntrantColumn::Club, 1), QStringLiteral("NON"));
    QCOMPARE(e.cell(core::EntrantColumn::Gender, 1), QStringLiteral("O"));
    QCOMPARE(e.cell(core::EntrantColumn::PCode, 1), QStringLiteral("4000"));
    // The new non-member is added to the member list as Surname|First|NON|Gender.
    QVERIFY(e.window->secondaryWindows().entry()->members().items().contains(QStringLiteral("Perry|Lou|NON|O")));

    // A group of three, one member at a time with Next.
    e.addEntrant([](TEntryv5Frm *dialog) {
        QTest::mouseClick(control<QCheckBox>(dialog, "GrpChk"), Qt::LeftButton);
        // While the group box is ticked, OK is disabled, so every member goes in through
        // NextMemBtn.
        QVERIFY(!control<QPushButton>(dialog, "OKBtn")->isEnabled());
        control<QSpinBox>(dialog, "GrpMemNum")->setValue(3);
        const QStringList firstNames{"ann", "bo", "cy"};
        for (int i = 0; i < 3; ++i) {
            // The surname is typed once and carries over, since all three rows end up as Ward.
            if (i == 0)
                QTest::keyClicks(control<QLineEdit>(dialog, "Surname"), QStringLiteral("ward"));
            QTest::keyClicks(control<QLineEdit>(dialog, "FName"), firstNames[i]);
            // Only the third Next raises a message box, and its OK is queued just before that
            // press.
            if (i == 2)
                ModalAnswers::pressButtons({QStringLiteral("OK")});
            QTest::mouseClick(control<QPushButton>(dialog, "NextMemBtn"), Qt::LeftButton);
        }
    });
    const core::Grid &entered = e.window->session().event().EntList;
    // 1 member + 1 non-member + 3 in the group gives 5 entrants in rows 1 to 5, so rowCount counts
    // 6.
    QCOMPARE(entered.rowCount(), 6);
    const QStringList expectedGroup{"1(1)", "1(2)", "1(3)"};
    for (int row = 3; row <= 5; ++row) {
        QCOMPARE(entered.cell(core::EntrantColumn::Surname, row), QStringLiteral("Ward"));
        // Numbers read group(member), so the three Wards are 1(1), 1(2) and 1(3).
        QCOMPARE(entered.cell(core::EntrantColumn::GrpNo, row), expectedGroup[row - 3]);
        QCOMPARE(entered.button(core::EntrantColumn::StFin, row)->caption, QStringLiteral("START"));
    }
    QCOMPARE(e.window->pages()->tabText(TDezi5Frm::EnteredPage), QStringLiteral("Entered 5(5)"));
    auto *view = control<GridView>(e.window.get(), "EntList");
    // The view shows only the 5 entrant rows, one fewer than the grid's rowCount.
    QCOMPARE(view->model()->rowCount(), 5);
}

// The group panel is open while the Entered table changes under it: its list shows the table as
// it is now, and each tick stays with the row the operator ticked, even beside another of the
// same name.
void TestAddEntrant::groupPanelFollowsTheEnteredTable()
{
    RunningEvent e;
    e.loadNames({QStringLiteral("Young|Ann"), QStringLiteral("Zeal|Bob")});
    // "Go" answers the message box that opening the group panel raises.
    ModalAnswers::pressButtons({QStringLiteral("Go")});
    e.window->SetasGroup1Click();
    auto *list = control<CheckedDropDown>(e.window.get(), "GrpSelList");
    QCOMPARE(itemTexts(list), (QStringList{"Young|Ann", "Zeal|Bob"}));

    e.loadNames({QStringLiteral("Abbot|Cy"), QStringLiteral("Aston|Eve"), QStringLiteral("Baker|Di"),
                 QStringLiteral("Young|Ann"), QStringLiteral("Young|Ann")});
    // The list mirrors the table after the second load: Zeal|Bob is gone, and each Young|Ann row
    // has its own item.
    QCOMPARE(itemTexts(list), (QStringList{"Abbot|Cy", "Aston|Eve", "Baker|Di", "Young|Ann", "Young|Ann"}));
    list->setTicked(itemTexts(list).indexOf(QStringLiteral("Baker|Di")), true);

    // A name typed over in the table: the list follows, and the tick stays with its person.
    auto *view = control<GridView>(e.window.get(), "EntList");
    // The surname is changed through the model's setData, as an edit typed into the cell would be.
    QVERIFY(view->model()->setData(view->gridModel()->indexOfCell(core::EntrantColumn::Surname, e.rowOf("Abbot")),
                                   QStringLiteral("Abbott"), Qt::EditRole));
    QCOMPARE(itemTexts(list), (QStringList{"Abbott|Cy", "Aston|Eve", "Baker|Di", "Young|Ann", "Young|Ann"}));
    // lastIndexOf ticks the second of the two same-named items, so the check at the end shows
    // which row the tick followed.
    list->setTicked(itemTexts(list).lastIndexOf(QStringLiteral("Young|Ann")), true);

    // A row started ahead of the ticked ones: the ticks stay on their rows.
    QTest::mouseClick(control<QPushButton>(e.window.get(), "TimerON"), Qt::LeftButton);
    e.window->EntListButtonClick(core::EntrantColumn::StFin, e.rowOf("Aston"));
    QTRY_COMPARE(itemTexts(list), (QStringList{"Abbott|Cy", "Baker|Di", "Young|Ann", "Young|Ann"}));

    QTest::mouseClick(control<QPushButton>(e.window.get(), "GOKBtn"), Qt::LeftButton);
    // Aston has left the table, so four rows remain. Baker is 1(1) and the lower Young|Ann is
    // 1(2), while the upper one stays ungrouped.
    QCOMPARE(e.column(core::EntrantColumn::GrpNo), (QStringList{"", "1(1)", "", "1(2)"}));
}

// The click that opens the group list lets go over whichever name the list opened under the
// pointer: that ticks nobody, however often the list is opened. Two names ticked make a group of
// those two alone.
void TestAddEntrant::openingTheGroupListTicksNobody()
{
    RunningEvent e;
    e.loadNames({QStringLiteral("Abbot|Cy"), QStringLiteral("Young|Ann"), QStringLiteral("Zeal|Bob")});
    // The Entered page is shown so that the group drop-down can take pointer clicks.
    e.window->pages()->setCurrentIndex(TDezi5Frm::EnteredPage);
    ModalAnswers::pressButtons({QStringLiteral("Go")});
    e.window->SetasGroup1Click();
    auto *list = control<CheckedDropDown>(e.window.get(), "GrpSelList");
    // The list is opened twice, and each opening must leave everything unticked. QTRY waits for
    // the popup to close before the next opening.
    for (int opening = 1; opening <= 2; ++opening) {
        openList(list);
        QCOMPARE(tickedTexts(list), QStringList());
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
    }

    openList(list);
    QAbstractItemView *names = list->view();
    // Clicking names inside the open view ticks them and leaves the list open for the next click.
    for (const char *name : {"Young|Ann", "Zeal|Bob"}) {
        const QModelIndex entry = names->model()->index(list->findText(QLatin1String(name)), 0);
        pointerClick(names->viewport(), names->visualRect(entry).center());
    }
    QVERIFY(names->isVisible());
    QCOMPARE(tickedTexts(list), (QStringList{"Young|Ann", "Zeal|Bob"}));
    QTest::keyClick(names, Qt::Key_Escape);
    QTest::mouseClick(control<QPushButton>(e.window.get(), "GOKBtn"), Qt::LeftButton);
    // Abbot stays out of the group, Young is 1(1) and Zeal is 1(2).
    QCOMPARE(e.column(core::EntrantColumn::GrpNo), (QStringList{"", "1(1)", "1(2)"}));
}

QTEST_MAIN(TestAddEntrant)
#include "tst_addentrant.moc"
