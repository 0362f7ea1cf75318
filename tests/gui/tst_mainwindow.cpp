/*
 * Drives the main event-control window through Qt Test as an operator would: each test makes a
 * fresh program directory with ProgramDir, builds the window with createProgram, then clicks,
 * types or calls its handlers before checking widgets, the session's tables or the written
 * configuration bytes. A modal box blocks the call that opens it, so the buttons to press are
 * handed to ModalAnswers before that call, and the captions it collects show which boxes appeared
 * and in what order. The participant pages and secondary windows are built on first use, so tests
 * reach them through openParticipantPage or the SecondaryWindows accessors. Each data-driven test
 * pairs a _data slot, which adds columns and rows, with a slot that fetches them.
 */
#include "EventThroughWindow.h"
#include "FindControl.h"
#include "ModalAnswers.h"
#include "PointerClicks.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "TypeIntoCell.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/timing/StartSignal.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/HelpWindow.h"
#include "gui/app/SecondaryWindows.h"
#include "gui/app/SplashPanel.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/share/TShareDlg.h"
#include "gui/registration/TEntryv5Frm.h"
#include "gui/registration/TGMgrFrm.h"
#include "gui/results/TResv5Frm.h"
#include "gui/share/TRefusedFrm.h"
#include "gui/tools/TPerForm.h"
#include "gui/tools/TStillOutFrm.h"
#include "gui/tools/TTimeDlg.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/MenuSideBar.h"
#include "gui/ui/TableMenu.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

#include <functional>
#include <map>

namespace {

// Replaces the combo's text rather than adding to it, typing key by key so the box reacts as to a
// person. The combo must be editable: lineEdit() is null otherwise.
void typeInto(QComboBox *combo, const QString &text)
{
    // Without clearing, the typed text would be appended to whatever the box already showed.
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), text);
}

// Clicks the Start Event button with the given answers ready for the modal boxes it opens, and
// collects their captions into the caller's list.
void pressStartEvent(TDezi5Frm *window, const QStringList &buttons, QStringList &captions)
{
    // Must come before the click: the modal box runs inside the click and would otherwise wait for
    // a press that never comes.
    ModalAnswers::pressButtons(buttons, &captions);
    QTest::mouseClick(control<QPushButton>(window, "StartBtn"), Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot named with _data is
// run first to fill the rows of the slot of the same name, which then runs once per row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void missingConfigurationEndsTheProgram();
    void startUpShowsTheSplashAndHidesParticipantPages();
    void theSplashNamesTheDesktopsLidSetting_data();
    void theSplashNamesTheDesktopsLidSetting();
    void secondaryWindowsAreBuiltOnFirstUse();
    void f9BeforeThePagesAreBuiltAsksForTheTimer();
    void setUpAndStartTheEvent();
    void eventTypeChoosesCourseNames();
    void courseNameListOpensOverAnyName_data();
    void courseNameListOpensOverAnyName();
    void courseCellsTakeNumbers_data();
    void courseCellsTakeNumbers();
    void f1OpensTheHelpWhereItWasPressed_data();
    void f1OpensTheHelpWhereItWasPressed();
    void theWindowFitsTheScreen();
    void everyControlIsReachableOnALaptopScreen_data();
    void everyControlIsReachableOnALaptopScreen();
    void theColumnsUseTheWindow_data();
    void theColumnsUseTheWindow();
    void closeBoxCancelledKeepsEverything();
    void quitWritesTheListsAndCloses();
    void tableMenus_data();
    void tableMenus();
};

// The start-up is expected to stop at an error box captioned "Error!" and to leave the window
// unusable.
void TestMainWindow::missingConfigurationEndsTheProgram()
{
    // Built with false, unlike the ProgramDir of the other tests.
    ProgramDir dir(false);
    QStringList captions;
    // The OK answer is set before createProgram because the error box opens during construction.
    ModalAnswers::pressButtons({QStringLiteral("OK")}, &captions);
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    QVERIFY(!window->startedUp());
    // Exactly one box is shown; a second box would add a second caption and fail this comparison.
    QCOMPARE(captions, QStringList{QStringLiteral("Error!")});
    // The start-up ended before the member name list was read.
    QVERIFY(window->secondaryWindows().members().items().isEmpty());
}

// Checks the state right after a normal start: only the first tab is shown, the splash panel is up
// until dismissed, and the participant pages appear only when first opened.
void TestMainWindow::startUpShowsTheSplashAndHidesParticipantPages()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    QVERIFY(window->startedUp());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("Quillfen - Event Control"));

    QTabWidget *pages = window->pages();
    const QStringList titles{"Event Details", "Entered", "Pre-Entry List", "Started", "Finished"};
    // Tab i must carry the i-th title, and only tab 0 may be visible.
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(pages->tabText(i), titles[i]);
        QCOMPARE(pages->isTabVisible(i), i == 0);
    }
    QCOMPARE(control<QLabel>(window.get(), "VersionLbl")->text(), QStringLiteral("Version: 5.5.1.73"));
    QWidget *splash = control<QWidget>(window.get(), "SplashPnl");
    QVERIFY(splash->isVisible());
    // The panel's texts are painted, not labels: each tells what it says as its accessible name.
    QStringList splashTexts;
    // Gathers the accessible names of every child of the panel, joined with line breaks so that
    // each phrase below is found as a substring anywhere in them.
    for (const QWidget *part : splash->findChildren<QWidget *>())
        splashTexts << part->accessibleName();
    const QString said = splashTexts.join(u'\n');
    for (const char *phrase :
         {"Another utility from the Brackenholt", "This is a program which will allow the user to",
          "Easily enter participant Details", "Generate Eventor Result Report in XML format.",
          "NOTE that the order of courses MUST be the same as the Eventor Event Calendar order!",
          "Warning: Do not close the Notebook lid while timing is in progress!!",
          "choosing \"Do nothing\" for closing the lid in",
          "Do NOT enter a new participant directly in the Table - Always use the Add Entrant button."})
        QVERIFY2(said.contains(QLatin1String(phrase)), phrase);
    QTest::mouseClick(control<QPushButton>(window.get(), "DismissBtn"), Qt::LeftButton);
    QVERIFY(!splash->isVisible());

    // The hidden participant pages are built when first needed; then every button of the pages
    // is there with its caption.
    QVERIFY(!window->findChild<GridView *>(QStringLiteral("EntList")));
    openParticipantPage(*window, TDezi5Frm::EnteredPage);
    const QList<QPair<const char *, const char *>> buttons{{"StartBtn", "Start Event"},
                                                           {"PreBtn", "Read Pre-Entries"},
                                                           {"RestoreBtn", "Restore Backup"},
                                                           {"LoadSupBtn", "Load a Setup"},
                                                           {"SaveSupBtn", "Save this Setup"},
                                                           {"AdvGlowButton1", "Quit"},
                                                           {"AddBtn", "Add Entrant"},
                                                           {"DelEntryBtn", "Delete Entrant"},
                                                           {"BackUpBtn", "Backup Tables"},
                                                           {"ExitBtn", "Quit"},
                                                           {"FnshrBtn", "Finish Time to ScratchPad (F9)"},
                                                           {"UpFinBtn", "Confirm Finishers"},
                                                           {"BUT02Btn", "Backup Tables"},
                                                           {"ResBtn", "Produce Results"},
                                                           {"NomadsBtn", "Who is OUT"},
                                                           {"AdvGlowButton3", "Backup Tables"},
                                                           {"AdvGlowButton2", "Quit"}};
    // Buttons are looked up by object name across the whole window, so buttons that share a
    // caption such as "Quit" are told apart by name.
    for (const auto &[name, caption] : buttons)
        QCOMPARE(control<QPushButton>(window.get(), name)->text(), QLatin1String(caption));
    // The timer switch stays disabled until the event is started.
    QVERIFY(!control<QPushButton>(window.get(), "TimerON")->isEnabled());
    auto *entered = control<GridView>(window.get(), "EntList");
    // All 14 columns are checked: only the columns from EntrantColumn::Start through
    // EntrantColumn::Dnf, both included, are hidden on the Entered table.
    for (int column = 0; column < 14; ++column)
        QCOMPARE(entered->isColumnHidden(column),
                 column >= core::EntrantColumn::Start && column <= core::EntrantColumn::Dnf);
}

// F9 works from the first page before the participant pages are built: it tells the operator the
// timer is off, as from any other page, and records nothing.
void TestMainWindow::f9BeforeThePagesAreBuiltAsksForTheTimer()
{
    // The scripted prompter gathers the messages the program would show, so F9's message is
    // counted rather than answered.
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Confirms the finish table's view has not been built, so F9 is handled without it.
    QVERIFY(!window->findChild<GridView *>(QStringLiteral("FinTble")));
    // The key goes to the current page's widget, the first page, since nothing else has been
    // opened.
    QTest::keyClick(window->pages()->currentWidget(), Qt::Key_F9);
    QCOMPARE(prompter.messages().size(), 1);
    QCOMPARE(prompter.messages().front().caption, QStringLiteral("Sacre Bleu!"));
    // The top-left cell of the finish table stays empty, so no finish time was written.
    QVERIFY(window->session().event().FinTble.cell(0, 0).isEmpty());
}

// Rows pair a desktop name with the text the splash shows for where the lid setting is found.
void TestMainWindow::theSplashNamesTheDesktopsLidSetting_data()
{
    QTest::addColumn<QString>("desktop"); // as XDG_CURRENT_DESKTOP names it
    QTest::addColumn<QString>("place");
    const QString gnome =
        QStringLiteral("GNOME Tweaks - General - \"Suspend when laptop lid is closed\" (switched off)");
    QTest::newRow("GNOME") << "GNOME" << gnome;
    // A colon-separated list is matched by one of its names, here giving the same text as plain
    // "GNOME".
    QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME" << gnome;
    QTest::newRow("KDE Plasma") << "KDE"
                                << "System Settings - Power Management - \"When laptop lid closed\"";
    // Lower-case "xfce" must still be recognised, so the match does not depend on letter case.
    QTest::newRow("Xfce, in small letters") << "xfce"
                                            << "Settings - Power Manager - \"When laptop lid is closed\"";
    QTest::newRow("Cinnamon") << "X-Cinnamon"
                              << "System Settings - Power Management - \"When the lid is closed\"";
    // An unknown desktop and an empty name both fall back to the same general wording.
    QTest::newRow("a desktop it does not know") << "sway"
                                                << "the power settings of the desktop";
    QTest::newRow("none named") << ""
                                << "the power settings of the desktop";
}

void TestMainWindow::theSplashNamesTheDesktopsLidSetting()
{
    // Calls lidSettingsPlace directly, so no window is needed for this test.
    QFETCH(QString, desktop);
    QFETCH(QString, place);
    QCOMPARE(lidSettingsPlace(desktop), place);
}

// Before first use no dialog is a child of the window, yet the member name list has already been
// read at start-up.
void TestMainWindow::secondaryWindowsAreBuiltOnFirstUse()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    QVERIFY(window->startedUp());
    QVERIFY(window->findChildren<QDialog *>().isEmpty());
    QVERIFY(!window->secondaryWindows().members().items().isEmpty());

    SecondaryWindows &windows = window->secondaryWindows();
    // Keyed by the object name each window must carry; std::map visits them in key order, and each
    // accessor is called twice to check it returns the same window.
    const std::map<QString, std::function<QWidget *()>> accessors{
        {QStringLiteral("TEntryv5Frm"), [&] { return windows.entry(); }},
        {QStringLiteral("TResv5Frm"), [&] { return windows.results(); }},
        {QStringLiteral("TPerForm"), [&] { return windows.speeds(); }},
        {QStringLiteral("TTimeDlg"), [&] { return windows.timeCalc(); }},
        {QStringLiteral("TStillOutFrm"), [&] { return windows.stillOut(); }},
        {QStringLiteral("TGMgrFrm"), [&] { return windows.groups(); }},
        {QStringLiteral("TRefusedFrm"), [&] { return windows.refused(); }}};
    for (const auto &[name, accessor] : accessors) {
        QWidget *built = accessor();
        QVERIFY(built);
        QCOMPARE(built->objectName(), name);
        // Each window is parented to the main window and is built without being shown.
        QCOMPARE(built->parentWidget(), window.get());
        QVERIFY(!built->isVisible());
        // Once built, the same window serves the rest of the run.
        QCOMPARE(accessor(), built);
    }
    // Counts the dialogs after all are built: one per accessor, here 7, so no accessor built an
    // extra window.
    QCOMPARE(window->findChildren<QDialog *>().size(), int(accessors.size()));
}

// Walks the whole first page: fill the event details, set three courses, try Start Event without a
// club, add the club, start, then switch the timer on.
void TestMainWindow::setUpAndStartTheEvent()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    TDezi5Frm *w = window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The splash panel is dismissed first so that it does not cover the controls typed into below.
    QTest::mouseClick(control<QPushButton>(w, "DismissBtn"), Qt::LeftButton);

    typeInto(control<QComboBox>(w, "ELoc"), QStringLiteral("Autumn MidWeek Series"));
    typeInto(control<QComboBox>(w, "MapName"), QStringLiteral("Riverside Park"));
    typeInto(control<QComboBox>(w, "OrgN"), QStringLiteral("Alison Thwaite"));
    // Return leaves the organiser box; that leaving is what offers the organiser as setter,
    // checked after the first start attempt.
    QTest::keyClick(control<QComboBox>(w, "OrgN")->lineEdit(), Qt::Key_Return); // leaves the box
    // Setting 3 gives the course table 3 rows; the third row's number cell reads "  3", the number
    // padded to three characters.
    control<QSpinBox>(w, "NumCs")->setValue(3);
    auto *courses = control<GridView>(w, "CourseTable");
    QCOMPARE(courses->gridModel()->rowCount(), 3);
    QCOMPARE(courses->gridModel()->index(2, core::CourseColumn::Number).data().toString(), QStringLiteral("  3"));
    const QStringList names{"long course", "MEDIUM-A", "short"};
    // indexOfCell takes the column first and a grid row counted from 1, so rows 1 to 3 receive
    // names[0] to names[2].
    for (int row = 1; row <= 3; ++row) {
        GridModel *model = courses->gridModel();
        QVERIFY(model->setData(model->indexOfCell(core::CourseColumn::Name, row), names[row - 1], Qt::EditRole));
        QVERIFY(
            model->setData(model->indexOfCell(core::CourseColumn::Length, row), QStringLiteral("3.5"), Qt::EditRole));
        QVERIFY(
            model->setData(model->indexOfCell(core::CourseColumn::Controls, row), QStringLiteral("10"), Qt::EditRole));
    }

    // The club is still missing: one message, nothing opens.
    QStringList captions;
    // With the club empty, Start Event shows one "Incomplete Entry" box and leaves the Entered
    // page hidden.
    pressStartEvent(w, {QStringLiteral("OK")}, captions);
    QCOMPARE(captions, QStringList{QStringLiteral("Incomplete Entry")});
    QVERIFY(!w->pages()->isTabVisible(TDezi5Frm::EnteredPage));

    // The organiser's exit offered the same name as setter.
    QCOMPARE(control<QComboBox>(w, "Setter")->currentText(), QStringLiteral("Alison Thwaite"));

    typeInto(control<QComboBox>(w, "ClubN"), QStringLiteral("Brackenholt Orienteers"));
    captions.clear();
    // With every field filled, starting shows an "IMPORTANT" box, reveals Entered, Started and
    // Finished, keeps Pre-Entry List hidden and moves to the Entered page.
    pressStartEvent(w, {QStringLiteral("OK")}, captions);
    QCOMPARE(captions, QStringList{QStringLiteral("IMPORTANT")});
    for (TDezi5Frm::Page page : {TDezi5Frm::EnteredPage, TDezi5Frm::StartedPage, TDezi5Frm::FinishedPage})
        QVERIFY(w->pages()->isTabVisible(page));
    QVERIFY(!w->pages()->isTabVisible(TDezi5Frm::PreEntryPage));
    QCOMPARE(w->pages()->currentIndex(), int(TDezi5Frm::EnteredPage));
    // Model rows count from 0, so model row 1 is grid row 2, typed as "MEDIUM-A" and expected back
    // as "Medium-A" after the start.
    QCOMPARE(courses->gridModel()->index(1, core::CourseColumn::Name).data().toString(), QStringLiteral("Medium-A"));
    // The expected file root joins "Rivers", the event's date text from its seventh character on,
    // and today's day and month as plain numbers, with no zero padding.
    QCOMPARE(w->session().event().fileRoot, QStringLiteral("Rivers") + w->session().event().dateText.mid(6) +
                                                QString::number(QDate::currentDate().day()) +
                                                QString::number(QDate::currentDate().month()));

    // After the start the timer switch is enabled; clicking it starts the clock at 0.00, notes
    // this in the title, disables the switch and colours it green.
    auto *timer = control<QPushButton>(w, "TimerON");
    QVERIFY(timer->isEnabled());
    QTest::mouseClick(timer, Qt::LeftButton);
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Quillfen - Event Control *** Timer started from 0.00 at ")));
    QVERIFY(!timer->isEnabled());
    QVERIFY(timer->styleSheet().contains(QStringLiteral("rgb(0, 255, 0)")));
    QVERIFY(w->session().event().clock.isRunning());

    // The switch again on the running clock (as after a restore): the operator is asked first, and
    // the clock runs on when the answer is no.
    const QString title = w->windowTitle();
    const size_t lines = w->session().history()->records().size();
    captions.clear();
    // The handler is called directly below because the switch is now disabled and a mouse click on
    // it would do nothing; the answer is set before the call because its box is modal.
    ModalAnswers::pressButtons({QStringLiteral("Cancle")}, &captions);
    w->TimerONClick();
    QCOMPARE(captions, QStringList{QStringLiteral("Timer is already running")});
    QCOMPARE(w->windowTitle(), title);
    // Neither the title nor the number of history records changed, so declining left the running
    // clock untouched.
    QCOMPARE(w->session().history()->records().size(), lines);
}

// The event type offers 5 choices, with "MidWeek Event" first selected; choosing another replaces
// the course names in the session's course table.
void TestMainWindow::eventTypeChoosesCourseNames()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    auto *type = control<QComboBox>(window.get(), "EvTypSel");
    QCOMPARE(type->count(), 5);
    QCOMPARE(type->currentText(), QStringLiteral("MidWeek Event"));
    // Index 4 gives three course names and checks ScoreIndik; index 2 gives two names and leaves
    // ScoreIndik checked.
    type->setCurrentIndex(4);
    QVERIFY(control<QCheckBox>(window.get(), "ScoreIndik")->isChecked());
    QCOMPARE(window->session().event().courseTable.columnItems(core::CourseColumn::Name),
             (QStringList{"Medium", "Long", "Short"}));
    type->setCurrentIndex(2);
    QCOMPARE(window->session().event().courseTable.columnItems(core::CourseColumn::Name),
             (QStringList{"Red", "Orange"}));
    QVERIFY(control<QCheckBox>(window.get(), "ScoreIndik")->isChecked());
}

// Each row sets a cell to a name and picks a different name from the list, so a pick that did
// nothing would leave the cell at its old value and fail.
void TestMainWindow::courseNameListOpensOverAnyName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("picked");

    QTest::newRow("a name of the list") << "Orange" << false << "Red";
    QTest::newRow("a name of the list, opened by the keyboard") << "Orange" << true << "Red";
    // When the cell already holds "Red", the test picks "Orange" instead so that the change is
    // still visible.
    QTest::newRow("the list's first name") << "Red" << false << "Orange";
    // An empty cell and a name outside the list must open the list just as a listed name does.
    QTest::newRow("an empty cell") << "" << false << "Orange";
    QTest::newRow("a name not in the list") << "Purple" << false << "Red";
}

// A Normal Club Event offers its course names in the course table's Course Name cells. The
// drop-down's arrow opens the list whatever the cell holds, and a name picked from it is the
// cell's new name.
void TestMainWindow::courseNameListOpensOverAnyName()
{
    QFETCH(QString, name);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, picked);
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(control<QPushButton>(window.get(), "DismissBtn"), Qt::LeftButton);
    // Normal Club Event supplies the list of course names that the drop-down offers.
    control<QComboBox>(window.get(), "EvTypSel")->setCurrentText(QStringLiteral("Normal Club Event"));
    auto *courses = control<GridView>(window.get(), "CourseTable");
    const QModelIndex cell = courses->gridModel()->indexOfCell(core::CourseColumn::Name, 1);
    // The cell's starting name is written through the model so that the editor opens over that
    // exact text.
    QVERIFY(courses->gridModel()->setData(cell, name, Qt::EditRole));

    // A double click is a click and then a second press within the double-click time.
    const QPoint onCell = courses->visualRect(cell).center();
    QTest::mouseClick(courses->viewport(), Qt::LeftButton, {}, onCell);
    QTest::mouseDClick(courses->viewport(), Qt::LeftButton, {}, onCell);
    QVERIFY(courses->isEditing());
    // The editor is the only combo box inside the table's viewport while the cell is being edited.
    auto *dropDown = courses->viewport()->findChild<QComboBox *>();
    QVERIFY(dropDown);
    // The editor starts from the cell's text, even when that text is empty or not in the list.
    QCOMPARE(dropDown->currentText(), name);
    if (byKeyboard) {
        // Alt+Down is the standard keyboard way to open a combo box's list.
        QTest::keyClick(dropDown, Qt::Key_Down, Qt::AltModifier);
    } else {
        // The arrow's rectangle comes from the combo's own style, because on an editable combo a
        // click on the text part only places the cursor and does not open the list.
        QStyleOptionComboBox option;
        option.initFrom(dropDown);
        option.editable = dropDown->isEditable();
        option.subControls = QStyle::SC_All;
        pointerClick(dropDown, dropDown->style()
                                   ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, dropDown)
                                   .center());
    }
    // Opening the list must keep the cell in edit mode, and the cell must keep its old name until
    // an item is picked.
    QVERIFY(courses->isEditing());
    QAbstractItemView *list = dropDown->view();
    QVERIFY(list->isVisible());
    QCOMPARE(window->session().event().courseTable.cell(core::CourseColumn::Name, 1), name);

    // findText gives the picked name's row in the drop-down, and that row's rectangle is clicked
    // in the list's viewport.
    const QModelIndex item = list->model()->index(dropDown->findText(picked), 0);
    pointerClick(list->viewport(), list->visualRect(item).center());
    // Polled, because the editor closes and commits after the click through further events.
    QTRY_VERIFY(!courses->isEditing());
    QCOMPARE(window->session().event().courseTable.cell(core::CourseColumn::Name, 1), picked);
}

// Length accepts a decimal point, a decimal comma or an empty cell, but not a unit or words; the
// control count refuses "1,4", so only the length accepts a comma.
void TestMainWindow::courseCellsTakeNumbers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a length") << int(core::CourseColumn::Length) << "5.2" << true;
    QTest::newRow("a length with a decimal comma") << int(core::CourseColumn::Length) << "2,5" << true;
    QTest::newRow("a length emptied") << int(core::CourseColumn::Length) << "" << true;
    QTest::newRow("a length with its unit") << int(core::CourseColumn::Length) << "2,5 km" << false;
    QTest::newRow("a length in words") << int(core::CourseColumn::Length) << "short" << false;
    QTest::newRow("a control count") << int(core::CourseColumn::Controls) << "14" << true;
    QTest::newRow("a control count with a comma") << int(core::CourseColumn::Controls) << "1,4" << false;
    QTest::newRow("a climb") << int(core::CourseColumn::Climb) << "120" << true;
    QTest::newRow("a climb in words") << int(core::CourseColumn::Climb) << "steep" << false;
}

// The course table's length, controls and climb take numbers: anything else is refused with a
// message, and the cell keeps what it held.
void TestMainWindow::courseCellsTakeNumbers()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(control<QPushButton>(window.get(), "DismissBtn"), Qt::LeftButton);
    auto *courses = control<GridView>(window.get(), "CourseTable");
    // The session's grid is read directly, so the check sees the stored value rather than the text
    // the view shows.
    const core::Grid &table = window->session().event().courseTable;
    QVERIFY(courses->gridModel()->setData(courses->gridModel()->indexOfCell(core::CourseColumn::Name, 1),
                                          QStringLiteral("Short"), Qt::EditRole));
    // The cell under test is seeded with "3", so a refusal can be seen as the cell still holding
    // "3".
    QVERIFY(
        courses->gridModel()->setData(courses->gridModel()->indexOfCell(column, 1), QStringLiteral("3"), Qt::EditRole));

    QStringList captions;
    // The OK answer is set only when a refusal box is expected; for accepted input no box opens
    // and the caption list stays empty.
    if (!taken)
        ModalAnswers::pressButtons({QStringLiteral("OK")}, &captions);
    typeIntoCell(courses, column, 1, typed);
    // Example: "2,5 km" in the length column is refused, the cell stays "3" and one "Not a Number"
    // box was shown.
    QCOMPARE(table.cell(column, 1), taken ? typed : QStringLiteral("3"));
    QCOMPARE(captions, taken ? QStringList() : QStringList{QStringLiteral("Not a Number")});
}

void TestMainWindow::f1OpensTheHelpWhereItWasPressed_data()
{
    QTest::addColumn<QString>("where");
    // An empty heading means the help must open scrolled to the very top.
    QTest::addColumn<QString>("heading"); // at the top of the help, or nothing for the introduction
    QTest::newRow("the help button") << "button" << QString();
    QTest::newRow("F1 on the Event Details page") << "details"
                                                  << "Setting up the event";
    QTest::newRow("F1 on the Entered page") << "entered"
                                            << "Entering participants";
    QTest::newRow("F1 on the Pre-Entry List page") << "pre-entries"
                                                   << "Pre-entries";
    QTest::newRow("F1 on the Started page") << "started"
                                            << "Starting and finishing";
    QTest::newRow("F1 on the Finished page") << "finished"
                                             << "Results";
    // These rows press F1 inside a modal box or dialog, where the help must come up modal.
    QTest::newRow("F1 in a message box over the Started page") << "message box"
                                                               << "Starting and finishing";
    QTest::newRow("F1 in the Add Entrant dialog") << "add entrant"
                                                  << "Entering participants";
    QTest::newRow("F1 in the O-Time calculator") << "o-time"
                                                 << "The O-Time calculator";
    QTest::newRow("F1 in the Share Event dialog") << "share"
                                                  << "Sharing the event between laptops";
}

// The help opens at the section of the page or dialog F1 was pressed on, the help button at the
// introduction; over a modal dialog it is modal itself, so that it can be read before the dialog
// is answered. Esc closes it.
void TestMainWindow::f1OpensTheHelpWhereItWasPressed()
{
    QFETCH(QString, where);
    QFETCH(QString, heading);
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    window->show();
    // The help button is a tool button whose tooltip names its F1 shortcut and whose accessible
    // name is plain "Help".
    auto *button = control<QToolButton>(window.get(), "HelpBtn");
    QCOMPARE(button->toolTip(), QStringLiteral("Help (F1)"));
    QCOMPARE(button->accessibleName(), QStringLiteral("Help"));

    // The help was read before, and left scrolled down.
    QTest::mouseClick(button, Qt::LeftButton);
    auto *help = window->findChild<HelpWindow *>();
    QVERIFY(help);
    QTextBrowser *text = help->browser();
    QScrollBar *scroll = text->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    // The help text must be longer than its view, or there would be nothing to scroll and the
    // checks below would prove little.
    QVERIFY(scroll->value() > 0);
    help->hide();

    // Where the heading stands in the document, and so whether it is in view.
    const auto headingInView = [&] {
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text() != heading)
                continue;
            // Block tops are in document pixels, the same units as the scroll bar's value;
            // example: with the value at 400 and a viewport 300 high, tops 400 to 699 count as in
            // view.
            const int top = int(text->document()->documentLayout()->blockBoundingRect(block).top());
            return top >= scroll->value() && top < scroll->value() + text->viewport()->height();
        }
        // A heading that no block matches exactly counts as not in view.
        return false;
    };
    const auto showsWhereAsked = [&] {
        QVERIFY(help->isVisible());
        if (heading.isEmpty())
            QCOMPARE(scroll->value(), 0);
        else
            QVERIFY2(headingInView(), qPrintable(heading));
    };
    bool modal = false;
    // Presses F1 on the target, checks the help's position, records whether it came up modal
    // before Esc hides it, then checks it is hidden.
    const auto pressF1 = [&](QWidget *target) {
        keyboardKey(target, Qt::Key_F1);
        showsWhereAsked();
        modal = help->isModal();
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    };
    // The five main pages are handled alike; only boxes and dialogs need their own route.
    const std::map<QString, TDezi5Frm::Page> pages{{QStringLiteral("details"), TDezi5Frm::EventDetailsPage},
                                                   {QStringLiteral("entered"), TDezi5Frm::EnteredPage},
                                                   {QStringLiteral("pre-entries"), TDezi5Frm::PreEntryPage},
                                                   {QStringLiteral("started"), TDezi5Frm::StartedPage},
                                                   {QStringLiteral("finished"), TDezi5Frm::FinishedPage}};
    // The button row opens the help without F1 and only checks that it is at the top; it does not
    // close it again.
    if (where == QLatin1String("button")) {
        QTest::mouseClick(button, Qt::LeftButton);
        showsWhereAsked();
    } else if (pages.count(where)) {
        openParticipantPage(*window, pages.at(where));
        pressF1(window->pages()->currentWidget());
        QVERIFY(!modal);
    } else if (where == QLatin1String("message box")) {
        openParticipantPage(*window, TDezi5Frm::StartedPage);
        // The callback runs while the message box is open, since msgDialog blocks until the box is
        // closed.
        ModalAnswers::whenShown([&](QWidget *dialog) {
            pressF1(dialog);
            dialog->close();
        });
        window->session().prompter().msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                                               QStringLiteral("A question"), QStringLiteral("OK"));
        QVERIFY(modal);
    } else if (where == QLatin1String("add entrant")) {
        // Set by hand so that the participant pages count as shown before the Add Entrant button
        // is used.
        window->session().screen().participantPagesShown = true;
        openParticipantPage(*window, TDezi5Frm::EnteredPage);
        // The dialog is worked on while it is open; reject closes it without adding anyone.
        ModalAnswers::clickAndWork<TEntryv5Frm>(control<QPushButton>(window.get(), "AddBtn"), [&](TEntryv5Frm *dialog) {
            pressF1(dialog);
            dialog->reject();
        });
        QVERIFY(modal);
    } else if (where == QLatin1String("share")) {
        ModalAnswers::clickAndWork<TShareDlg>(control<QPushButton>(window.get(), "ShareBtn"), [&](TShareDlg *dialog) {
            pressF1(dialog);
            dialog->reject();
        });
        QVERIFY(modal);
    } else {
        // The calculator's dialog is run modally here with exec, which blocks until the whenShown
        // callback closes it.
        TTimeDlg *calculator = window->secondaryWindows().timeCalc();
        ModalAnswers::whenShown([&](QWidget *dialog) {
            pressF1(dialog);
            dialog->close();
        });
        calculator->exec();
        QVERIFY(modal);
    }
}

// The first size leaves room for the title bar on the screen the window opens on (this platform's
// screen is smaller than the size the pages were laid out for).
void TestMainWindow::theWindowFitsTheScreen()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    const QRect available = window->screen()->availableGeometry();
    // Guards the test's premise: on a screen with room for 1200 by 760 the check below would prove
    // nothing, so the test fails instead.
    QVERIFY2(available.width() < 1200 || available.height() < 760, "the test screen has room for the designed size");
    // The window's height does not include its title bar, so the bar's height is added before
    // comparing with the room available on the screen.
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY(window->width() <= available.width());
    QVERIFY(window->height() + titleBar <= available.height());
}

namespace {

// What a laptop's screen leaves the window below its panel and title bar.
void addLaptopScreens()
{
    QTest::addColumn<QSize>("room");
    // Each screen loses 32 pixels to the panel and 30 to the title bar, giving 1280 by 658 and
    // 1366 by 706.
    QTest::newRow("1280x720") << QSize(1280, 720 - 32 - 30);
    QTest::newRow("1366x768") << QSize(1366, 768 - 32 - 30);
}

} // namespace

void TestMainWindow::everyControlIsReachableOnALaptopScreen_data()
{
    addLaptopScreens();
}

// Every named control of every page lies inside the window at a laptop screen's size.
void TestMainWindow::everyControlIsReachableOnALaptopScreen()
{
    QFETCH(QSize, room);
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    // The window's minimum size must fit first; resizing below that minimum would not take effect.
    QVERIFY(window->minimumSizeHint().width() <= room.width());
    QVERIFY(window->minimumSizeHint().height() <= room.height());
    window->resize(room);
    window->show();
    QTabWidget *pages = window->pages();
    for (int page = 0; page < pages->count(); ++page) {
        // Every tab, even the hidden participant pages, is made visible and current in turn, and
        // events are processed so the layout settles before positions are read.
        pages->setTabVisible(page, true);
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        for (const QWidget *control : pages->widget(page)->findChildren<QWidget *>()) {
            // Skips unnamed widgets, hidden ones and Qt's internal parts named with "qt_", so only
            // the application's named controls are checked.
            if (control->objectName().isEmpty() || !control->isVisible() || control->objectName().startsWith("qt_"))
                continue;
            // The control's rectangle in window coordinates must lie wholly inside the window.
            const QRect where(control->mapTo(window.get(), QPoint(0, 0)), control->size());
            QVERIFY2(window->rect().contains(where),
                     qPrintable(QStringLiteral("%1 on page %2 lies outside the window at %3x%4")
                                    .arg(control->objectName(), pages->tabText(page))
                                    .arg(room.width())
                                    .arg(room.height())));
        }
    }
}

void TestMainWindow::theColumnsUseTheWindow_data()
{
    addLaptopScreens();
    // Adds the designed size to the two laptop sizes, so the columns are also checked with the
    // room the pages were laid out for.
    QTest::newRow("the size the pages were laid out for") << QSize(1200, 760);
}

// On a laptop's screen every column of the participant tables is in view without scrolling, a
// long surname is shown whole, and opening the group panel leaves the window as wide as it was.
void TestMainWindow::theColumnsUseTheWindow()
{
    QFETCH(QSize, room);
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    // Both tone outputs of the session are replaced before the timer is switched on below.
    window->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                     std::make_unique<timing::InstantToneOutput>());
    window->resize(room);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString longest = QStringLiteral("Featherstonehaugh-Worthington");
    // Answers ahead of time the box that setUpAndEnter's start brings up.
    ModalAnswers::pressButtons({QStringLiteral("OK")});
    // Four entrants are entered, the second with the long surname, so row 1 of the tables holds
    // it.
    setUpAndEnter(*window, {QStringLiteral("Ash"), longest, QStringLiteral("Birch"), QStringLiteral("Cedar")});
    QTest::mouseClick(control<QPushButton>(window.get(), "TimerON"), Qt::LeftButton);
    // Clicks the StFin cell button of row 1 twice, after the timer is on.
    window->EntListButtonClick(core::EntrantColumn::StFin, 1);
    window->EntListButtonClick(core::EntrantColumn::StFin, 1);

    for (const auto &[page, table] :
         {std::pair{TDezi5Frm::EnteredPage, "EntList"}, {TDezi5Frm::StartedPage, "StartList"}}) {
        window->pages()->setCurrentIndex(page);
        auto *view = control<GridView>(window.get(), table);
        // A horizontal scroll bar with maximum 0 means every column fits without scrolling; polled
        // since the columns are fitted after the page is shown.
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
        const QString shown = view->gridModel()->grid().cell(core::EntrantColumn::Surname, 1);
        // The surname column must be wider than the text's drawn width, so the name is not cut
        // short.
        QVERIFY2(view->columnWidth(core::EntrantColumn::Surname) > view->fontMetrics().horizontalAdvance(shown),
                 qPrintable(shown));
    }
    // The columns are fitted again soon after the rows changed.
    QTRY_VERIFY(control<GridView>(window.get(), "EntList")->columnWidth(core::EntrantColumn::Surname) >
                window->fontMetrics().horizontalAdvance(longest));

    window->pages()->setCurrentIndex(TDezi5Frm::EnteredPage);
    // "Go" answers the box that Set as Group opens before the group panel shows.
    ModalAnswers::pressButtons({QStringLiteral("Go")});
    window->SetasGroup1Click();
    QApplication::processEvents();
    QVERIFY(control<QWidget>(window.get(), "GPnl")->isVisible());
    // Showing the group panel must not widen the window beyond the size it was given.
    QCOMPARE(window->width(), room.width());
}

void TestMainWindow::closeBoxCancelledKeepsEverything()
{
    ProgramDir dir;
    // The configuration bytes are taken before the window exists, so any write during the run
    // would show as a difference.
    const QByteArray before = dir.iniBytes();
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList captions;
    // Two boxes follow one another: the results warning is answered "Quit Program", then the
    // shut-down box is answered "Cancel".
    ModalAnswers::pressButtons({QStringLiteral("Quit Program"), QStringLiteral("Cancel")}, &captions);
    // close() returns false when the window refuses the close, which is what cancelling must
    // cause.
    QVERIFY(!window->close());
    QCOMPARE(captions, (QStringList{"RESULTS WARNING!!", "Shut Down Quillfen program"}));
    QVERIFY(window->isVisible());
    QCOMPARE(dir.iniBytes(), before);
}

void TestMainWindow::quitWritesTheListsAndCloses()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    typeInto(control<QComboBox>(window.get(), "Setter"), QStringLiteral("Anne Bell"));
    // The add button puts the typed name first in the Setter list.
    QTest::mouseClick(control<QToolButton>(window.get(), "AddP2Btn"), Qt::LeftButton);
    QCOMPARE(control<QComboBox>(window.get(), "Setter")->itemText(0), QStringLiteral("Anne Bell"));

    // The same two boxes as the cancelled close, now both answered "Quit Program", so the window
    // closes and writes its lists.
    ModalAnswers::pressButtons({QStringLiteral("Quit Program"), QStringLiteral("Quit Program")});
    QTest::mouseClick(control<QPushButton>(window.get(), "AdvGlowButton1"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    // The new setter is written as Sett1, ahead of the setters already in the list.
    QVERIFY(dir.iniBytes().contains("[Setters]\nSett1=Anne Bell\nSett2=Bob Hart\nSett3=Nadia Kowalczyk\n"));
}

void TestMainWindow::tableMenus_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("sideBar");
    // Columns are listed left to right; Finished has two columns and no side bar, which the empty
    // side-bar text stands for.
    QTest::addColumn<QStringList>("columns"); // the entries of each column, "|" between them

    QTest::newRow("Entered") << "EntList"
                             << "Entered Table Menu"
                             << QStringList{"Reset SST status|Set as Group|Add Selected to Group|Timer Status|"
                                            "Delete Entered Entry"};
    QTest::newRow("Started") << "StartList"
                             << "Started Table Menu"
                             << QStringList{"Reset to Entry level|Reset to Started Status|Recalculate Time|Timer "
                                            "Status|Convert Time to O-Time|Paste Calculated O-Time"};
    QTest::newRow("Finished") << "FinList"
                              << ""
                              << QStringList{"Reset to Started Level|Recalculate Time taken|Delete Finisher Entry",
                                             "How Fast are they|Calculate O-Time from Time|Paste Time from Clipboard"};
}

void TestMainWindow::tableMenus()
{
    QFETCH(QString, view);
    QFETCH(QString, sideBar);
    QFETCH(QStringList, columns);
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    // Opening the Entered page builds all participant pages at once, so the Started and Finished
    // menus exist too.
    openParticipantPage(*window, TDezi5Frm::EnteredPage); // the participant pages come together
    // Each table's menu is found by the table's object name with "Menu" appended, for example
    // EntListMenu.
    auto *menu = window->findChild<TableMenu *>(view + QStringLiteral("Menu"));
    QVERIFY(menu);
    menu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu));

    auto *bar = menu->findChild<MenuSideBar *>();
    // A missing side bar reads as empty text, matching the Finished row; a present one must be
    // visible and taller than wide.
    QCOMPARE(bar ? bar->text() : QString(), sideBar);
    if (bar)
        QVERIFY(bar->isVisible() && bar->height() > bar->width());
    std::map<int, QStringList> byColumn; // entries by their left edge, top to bottom
    // Entries are grouped by the x coordinate of their left edge in the menu; std::map orders
    // those keys, so the columns come out left to right.
    for (QToolButton *entry : menu->findChildren<QToolButton *>())
        byColumn[entry->mapTo(menu, QPoint()).x()] << entry->text();
    QStringList shown;
    for (const auto &[x, entries] : byColumn)
        shown << entries.join(u'|');
    QCOMPARE(shown, columns);

    // An entry closes the menu, as in any menu.
    QAction probe(QStringLiteral("Probe"));
    // A probe action is added so that clicking an entry cannot run one of the menu's own handlers.
    menu->addEntry(&probe);
    // Relies on the newly added entry's button being last among the menu's tool buttons.
    QTest::mouseClick(menu->findChildren<QToolButton *>().back(), Qt::LeftButton);
    QVERIFY(!menu->isVisible());
}

// Creates the application object and runs every test slot; the .moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
