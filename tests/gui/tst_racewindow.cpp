#include "EventThroughWindow.h"
#include "FakeTime.h"
#include "FindControl.h"
#include "ModalAnswers.h"
#include "PointerClicks.h"
#include "PrivateSoundServer.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "TypeIntoCell.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/registration/EntryForm.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/HelpWindow.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/registration/TEntryv5Frm.h"
#include "gui/ui/CellControlDelegate.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

void clickControl(GridView *view, int column, int row)
{
    const QRect rect = view->controlRect(column, row);
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// The program on a started event with Ash and Birch (or the surnames given) entered on Long, its
// window shown.
struct RaceProgram
{
    ProgramDir dir;
    std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());

    explicit RaceProgram(const QStringList &surnames = {QStringLiteral("Ash"), QStringLiteral("Birch")})
    {
        fixtureEvent(window->session()).details = {};
        window->resize(1300, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            QTest::qFail("the window was not shown", __FILE__, __LINE__);
        ModalAnswers::pressButtons({QStringLiteral("OK")});
        setUpAndEnter(*window, surnames);
        control<GridView>(window.get(), "EntList")->refresh();
    }

    // The times on the scratch pad, from its first row.
    QStringList padTimes() const
    {
        QStringList times;
        const core::Grid &pad = window->session().event().FinTble;
        for (int row = 0; row < pad.rowCount() && !pad.cell(0, row).isEmpty(); ++row)
            times << pad.cell(0, row);
        return times;
    }
};

} // namespace

class TestRaceWindow : public QObject
{
    Q_OBJECT

private slots:
    void startFinishPadAndConfirm();
    void timingFromTheKeyboard();
    void theOperatorKeepsTheirPlace();
    void aStartWhileASignalSoundsIsNotTaken();
    void aSoundOutputThatFailedIsShownUntilAToneIsHeard();
    void f9TakesATimeFromEveryWindow_data();
    void f9TakesATimeFromEveryWindow();
    void aPadTimeIsNamedByTyping_data();
    void aPadTimeIsNamedByTyping();
    void aStartCellTakesOnlyATime_data();
    void aStartCellTakesOnlyATime();
};

void TestRaceWindow::startFinishPadAndConfirm()
{
    RaceProgram race;
    TDezi5Frm *w = race.window.get();
    core::Event &event = fixtureEvent(w->session());
    ProgramDir &dir = race.dir;
    auto *entered = control<GridView>(w, "EntList");

    // START before the timer runs: refused.
    QStringList captions;
    ModalAnswers::pressButtons({QStringLiteral("OK")}, &captions);
    clickControl(entered, core::EntrantColumn::StFin, 1);
    QCOMPARE(captions, QStringList{QStringLiteral("Sacre Bleu!")});

    QTest::mouseClick(control<QPushButton>(w, "TimerON"), Qt::LeftButton);
    QVERIFY(event.clock.isRunning());

    // START on Ash: the signal sounds (the single beep), then Ash moves to the Started table.
    clickControl(entered, core::EntrantColumn::StFin, 1);
    QCOMPARE(entered->model()->index(0, core::EntrantColumn::StFin).data(GridModel::ButtonCaptionRole).toString(),
             QStringLiteral("FINISH"));
    QTRY_COMPARE(event.StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    QCOMPARE(w->pages()->tabText(TDezi5Frm::StartedPage), QStringLiteral("Started 2(1)"));
    clickControl(entered, core::EntrantColumn::StFin, 1);
    QTRY_COMPARE(event.StartList.rowCount(), 3);
    QVERIFY(event.EntList.isEmpty());

    w->pages()->setCurrentIndex(TDezi5Frm::StartedPage);
    auto *started = control<GridView>(w, "StartList");
    QTRY_VERIFY(!started->controlRect(core::EntrantColumn::StFin, 1).isEmpty());
    clickControl(started, core::EntrantColumn::StFin, 1);
    QCOMPARE(event.StartList.cell(core::EntrantColumn::StFin, 1), QStringLiteral("X"));
    QCOMPARE(event.StartList.button(core::EntrantColumn::StFin, 1)->caption, QStringLiteral("FINAL"));

    // Birch's time goes onto the pad, and the name is picked beside it.
    QTest::mouseClick(control<QPushButton>(w, "FnshrBtn"), Qt::LeftButton);
    QVERIFY(!event.FinTble.cell(0, 0).isEmpty());
    auto *pad = control<GridView>(w, "FinTble");
    const QModelIndex pick = pad->gridModel()->indexOfCell(1, 0);
    QStyleOptionViewItem option;
    option.rect = pad->visualRect(pick);
    std::unique_ptr<QWidget> editor(pad->cellDelegate()->createEditor(pad->viewport(), option, pick));
    auto *names = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(names);
    QCOMPARE(names->count(), 1);
    QCOMPARE(names->itemText(0), QStringLiteral("Birch|Tom"));
    names->setCurrentIndex(0);
    pad->cellDelegate()->setModelData(names, pad->gridModel(), pick);
    QCOMPARE(event.StartList.cell(core::EntrantColumn::StFin, 2), QStringLiteral("X"));
    QVERIFY(event.FinTble.cell(0, 0).isEmpty());

    QTest::mouseClick(control<QPushButton>(w, "UpFinBtn"), Qt::LeftButton);
    QCOMPARE(event.FinList.rowCount(), 3);
    QCOMPARE(event.FinList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    QCOMPARE(event.FinList.cell(core::EntrantColumn::StFin, 2), QStringLiteral("FINAL"));
    QVERIFY(event.StartList.isEmpty());
    QCOMPARE(w->pages()->tabText(TDezi5Frm::FinishedPage), QStringLiteral("Finished 2(2)"));
    QCOMPARE(w->pages()->tabText(TDezi5Frm::StartedPage), QStringLiteral("Started 2(0)"));

    // Produce Results opens the results window on the compiled finishers.
    QString title;
    QStringList pages;
    ModalAnswers::whenShown([&](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *tabs = dialog->findChild<QTabWidget *>();
        QVERIFY(tabs);
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        QTest::mouseClick(control<QPushButton>(dialog, "ExitBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(w, "ResBtn"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Event Results"));
    QCOMPARE(pages,
             (QStringList{"Results Table", "Text Format Results", "SI format results", "Eventor Result Report"}));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("x.txt"))));
    QVERIFY(!event.csvResultsSaved);
}

// F9 records a finish time to the pad from any page; Enter presses START and FINISH on the
// current cell.
void TestRaceWindow::timingFromTheKeyboard()
{
    RaceProgram race;
    TDezi5Frm *w = race.window.get();
    core::Event &event = fixtureEvent(w->session());
    QTest::mouseClick(control<QPushButton>(w, "TimerON"), Qt::LeftButton);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    w->pages()->setCurrentIndex(TDezi5Frm::EnteredPage);
    auto *entered = control<GridView>(w, "EntList");
    entered->setFocus();
    entered->setCurrentCell(core::EntrantColumn::StFin, 1);
    QTest::keyClick(entered, Qt::Key_Return);
    QTRY_COMPARE(event.StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));

    QTest::keyClick(entered, Qt::Key_F9);
    QCOMPARE(race.padTimes().size(), 1);
    w->pages()->setCurrentIndex(TDezi5Frm::FinishedPage);
    QTest::keyClick(control<GridView>(w, "FinList"), Qt::Key_F9);
    QCOMPARE(race.padTimes().size(), 2);

    // Enter on Ash's FINISH.
    w->pages()->setCurrentIndex(TDezi5Frm::StartedPage);
    auto *started = control<GridView>(w, "StartList");
    started->setFocus();
    started->setCurrentCell(core::EntrantColumn::StFin, 1);
    QTest::keyClick(started, Qt::Key_Enter);
    QCOMPARE(event.StartList.cell(core::EntrantColumn::StFin, 1), QStringLiteral("X"));
    QVERIFY(!event.StartList.cell(core::EntrantColumn::Finish, 1).isEmpty());
}

// A runner made current far down the Started table stays current, and in view, while others are
// started, finished and confirmed; Enter on START twice starts two entrants in turn.
void TestRaceWindow::theOperatorKeepsTheirPlace()
{
    RaceProgram race;
    TDezi5Frm *w = race.window.get();
    core::Event &event = fixtureEvent(w->session());
    w->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                std::make_unique<timing::InstantToneOutput>());
    for (int n = 0; n < 60; ++n) {
        registration::EntryForm form;
        form.surname = QStringLiteral("Runner%1").arg(n, 2, 10, QLatin1Char('0'));
        form.firstName = QStringLiteral("Kim");
        form.course = QStringLiteral("Long");
        event::applyCommand(event, w->session().screen(), registration::addEntrant(form));
    }
    QTest::mouseClick(control<QPushButton>(w, "TimerON"), Qt::LeftButton);
    for (int n = 0; n < 40; ++n)
        w->EntListButtonClick(core::EntrantColumn::StFin, 1);
    QCOMPARE(event.StartList.rowCount(), 41);

    w->pages()->setCurrentIndex(TDezi5Frm::StartedPage);
    auto *started = control<GridView>(w, "StartList");
    started->setCurrentCell(core::EntrantColumn::Surname, 35);
    started->scrollTo(started->currentIndex());
    const QString runner = event.StartList.cell(core::EntrantColumn::Surname, 35);
    const auto runnerIsCurrentAndInView = [&] {
        QCOMPARE(event.StartList.cell(core::EntrantColumn::Surname, started->currentGridRow()), runner);
        QVERIFY(started->viewport()->rect().intersects(started->visualRect(started->currentIndex())));
    };

    w->EntListButtonClick(core::EntrantColumn::StFin, 1); // started below the runner
    runnerIsCurrentAndInView();
    for (int row : {1, 2}) // Ash and Birch, above the runner
        QMetaObject::invokeMethod(w, "StartListButtonClick", Q_ARG(int, core::EntrantColumn::StFin), Q_ARG(int, row));
    runnerIsCurrentAndInView();
    w->UpFinBtnClick(); // Ash and Birch leave the table above the runner
    QCOMPARE(event.StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Runner00"));
    runnerIsCurrentAndInView();

    // Enter on START, and again: the entrant who moved up into the row is started next.
    w->pages()->setCurrentIndex(TDezi5Frm::EnteredPage);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *entered = control<GridView>(w, "EntList");
    entered->setFocus();
    entered->setCurrentCell(core::EntrantColumn::StFin, 1);
    const QString first = event.EntList.cell(core::EntrantColumn::Surname, 1);
    const QString second = event.EntList.cell(core::EntrantColumn::Surname, 2);
    QTest::keyClick(entered, Qt::Key_Return);
    QCOMPARE(entered->currentIndex(), entered->gridModel()->indexOfCell(core::EntrantColumn::StFin, 1));
    QTest::keyClick(entered, Qt::Key_Return);
    QVERIFY(timing::findSurname(event.StartList, first) > 0);
    QVERIFY(timing::findSurname(event.StartList, second) > 0);
    QCOMPARE(event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Runner41"));
}

// A START whose signal nobody heard (the sound server is gone) is still made, and the window says
// at once, in the status bar and on the Event Details page, that the signal was not heard and
// what to check; the warning stays until a tone is heard again.
void TestRaceWindow::aSoundOutputThatFailedIsShownUntilAToneIsHeard()
{
    const QByteArray ownServer = qgetenv("PULSE_SERVER");
    const auto restore = qScopeGuard([&ownServer] {
        if (ownServer.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", ownServer);
    });
    const QTemporaryDir nowhere;
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(nowhere.filePath(QStringLiteral("native"))));
    RaceProgram race;
    TDezi5Frm *w = race.window.get();
    const core::Event &event = w->session().event();
    QCOMPARE(event.details.startSignal, 1); // Single Beep
    auto *status = control<QLabel>(w, "SoundWarning");
    auto *page = control<QLabel>(w, "BeepWarning");
    QVERIFY(status->isHidden());
    QVERIFY(page->isHidden());
    QTest::mouseClick(control<QPushButton>(w, "TimerON"), Qt::LeftButton);

    w->EntListButtonClick(core::EntrantColumn::StFin, 1);
    QTRY_VERIFY(!status->isHidden());
    QCOMPARE(status->text(), QStringLiteral("NO SOUND: the start signal was not heard. Check the speaker: see Event "
                                            "Details."));
    QVERIFY(!page->isHidden());
    QVERIFY2(page->text().startsWith(QStringLiteral("NO SOUND: the start signal was not heard (no sound server: ")),
             qPrintable(page->text()));
    QVERIFY(page->text().contains(QStringLiteral("that the volume is up and not muted")));
    QCOMPARE(status->toolTip(), page->text());
    QTRY_COMPARE(event.StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    // A signal after it that is not heard either leaves the warning as it is.
    w->EntListButtonClick(core::EntrantColumn::StFin, 1);
    QTRY_COMPARE(event.StartList.cell(core::EntrantColumn::Surname, 2), QStringLiteral("Birch"));
    QVERIFY(!status->isHidden());

    PrivateSoundServer server;
    if (!server.isRunning())
        QSKIP(qPrintable(QStringLiteral("no sound server of the test's own: ") + server.problem()));
    const OutputListener listener; // keeps the server's output at a short latency, as a speaker is
    QVERIFY(listener.isListening());
    w->pages()->setCurrentIndex(TDezi5Frm::StartedPage);
    w->FnshrBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(status->isHidden(), 10000);
    QVERIFY(page->isHidden());
}

void TestRaceWindow::f9TakesATimeFromEveryWindow_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("heldUntilClosed"); // a modal window keeps the time off the pad until it closes
    QTest::newRow("the Add Entrant dialog") << "add entrant" << true;
    QTest::newRow("the question of a FINISH pressed again") << "question" << true;
    QTest::newRow("the Timer Status message") << "message" << true;
    QTest::newRow("the help window") << "help" << false;
    QTest::newRow("a cell being typed into") << "cell" << false;
}

// F9 takes a time for the scratch pad from every window of the program: the clock is read at the
// key, the time is in the journal at once (a kill then recovers it) and a short beep says it was
// taken. A modal window keeps it off the pad until it is closed; a cell being typed into stays
// open with what was typed.
void TestRaceWindow::f9TakesATimeFromEveryWindow()
{
    QFETCH(QString, where);
    QFETCH(bool, heldUntilClosed);
    ProgramDir next;
    QString taken;
    {
        RaceProgram race;
        TDezi5Frm *w = race.window.get();
        auto beep = std::make_unique<RecordingToneOutput>();
        RecordingToneOutput *finishBeep = beep.get();
        w->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(), std::move(beep));
        QTest::mouseClick(control<QPushButton>(w, "TimerON"), Qt::LeftButton);
        w->EntListButtonClick(core::EntrantColumn::StFin, 1);
        QCOMPARE(w->session().event().StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));

        bool pressed = false;
        const auto pressF9 = [&](QWidget *target) {
            QVERIFY(target);
            keyboardKey(target, Qt::Key_F9);
            QCOMPARE(finishBeep->played.size(), 1);
            QVERIFY(finishBeep->played.front() == timing::timeTakenSteps());
            QCOMPARE(race.padTimes().isEmpty(), heldUntilClosed);
            leaveJournalOfCrashIn(*w, next.path());
            pressed = true;
        };
        if (where == QLatin1String("add entrant")) {
            openParticipantPage(*w, TDezi5Frm::EnteredPage);
            ModalAnswers::clickAndWork<TEntryv5Frm>(control<QPushButton>(w, "AddBtn"), [&](TEntryv5Frm *dialog) {
                pressF9(dialog->findChild<QLineEdit *>());
                dialog->reject();
            });
        } else if (where == QLatin1String("question")) {
            w->StartListButtonClick(core::EntrantColumn::StFin, 1);
            finishBeep->end();
            finishBeep->played.clear();
            ModalAnswers::whenShown([&](QWidget *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Replace Finish Time?"));
                pressF9(dialog);
                dialog->close();
            });
            w->StartListButtonClick(core::EntrantColumn::StFin, 1);
        } else if (where == QLatin1String("message")) {
            ModalAnswers::whenShown([&](QWidget *dialog) {
                pressF9(dialog);
                dialog->close();
            });
            w->TimerStatus1Click();
        } else if (where == QLatin1String("help")) {
            w->HelpBtnClick();
            pressF9(w->findChild<HelpWindow *>()->browser());
        } else {
            openParticipantPage(*w, TDezi5Frm::EnteredPage);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            auto *entered = control<GridView>(w, "EntList");
            const QModelIndex surname = entered->gridModel()->indexOfCell(core::EntrantColumn::Surname, 1);
            entered->setCurrentIndex(surname);
            entered->edit(surname);
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != entered);
            QTest::keyClick(editor, Qt::Key_End);
            QTest::keyClicks(editor, QStringLiteral("-Jones"));
            pressF9(editor);
            QVERIFY(entered->isEditing());
            QCOMPARE(qobject_cast<QLineEdit *>(editor)->text(), QStringLiteral("Birch-Jones"));
        }
        QVERIFY(pressed);
        QTRY_COMPARE(race.padTimes().size(), 1);
        taken = race.padTimes().front();
    }
    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(window->session().event().FinTble.cell(0, 0), taken);
}

// One start signal sounds at a time: START pressed on another runner meanwhile starts nobody, and
// the status bar says whose signal it waits for, until that signal has ended; the sounding START
// goes on.
void TestRaceWindow::aStartWhileASignalSoundsIsNotTaken()
{
    RaceProgram race;
    TDezi5Frm *w = race.window.get();
    const core::Event &event = w->session().event();
    auto signal = std::make_unique<RecordingToneOutput>();
    RecordingToneOutput *ashSignal = signal.get();
    w->session().setToneOutputs(std::move(signal), std::make_unique<timing::InstantToneOutput>());
    QTest::mouseClick(control<QPushButton>(w, "TimerON"), Qt::LeftButton);
    auto *entered = control<GridView>(w, "EntList");

    clickControl(entered, core::EntrantColumn::StFin, 1); // Ash
    clickControl(entered, core::EntrantColumn::StFin, 2); // Birch
    QCOMPARE(w->statusBar()->currentMessage(),
             QStringLiteral("START not taken: the start signal for Tom Ash is still sounding. Press START again "
                            "when it has ended."));
    ashSignal->end();
    QTRY_COMPARE(event.StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    QCOMPARE(event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Birch"));
    QCOMPARE(event.EntList.cell(core::EntrantColumn::StFin, 1), QString());
    // The signal has ended: the word that START waits for it goes with it.
    QCOMPARE(w->statusBar()->currentMessage(), QString());
}

void TestRaceWindow::aPadTimeIsNamedByTyping_data()
{
    QTest::addColumn<QString>("typed"); // on the pad's name cell, then Enter
    QTest::addColumn<int>("pauseMs");   // between two keys, as an operator watching the runners types
    QTest::addColumn<QStringList>("stands");
    QTest::newRow("the first letters") << "bi" << 0 << QStringList{"Ash|S", "Birch|X", "Brown|S"};
    QTest::newRow("the first letters, slowly") << "br" << 600 << QStringList{"Ash|S", "Birch|S", "Brown|X"};
    QTest::newRow("the whole surname in capitals") << "BROWN" << 0 << QStringList{"Ash|S", "Birch|S", "Brown|X"};
    QTest::newRow("another runner") << "As" << 0 << QStringList{"Ash|X", "Birch|S", "Brown|S"};
    QTest::newRow("no runner out begins so") << "Cy" << 0 << QStringList{"Ash|S", "Birch|S", "Brown|S"};
}

// At a busy finish the operator names a pad time from the keyboard: typing on the pad's name cell
// completes the first runner still out whose surname begins so, however slowly it is typed, and
// Enter gives them the time.
void TestRaceWindow::aPadTimeIsNamedByTyping()
{
    QFETCH(QString, typed);
    QFETCH(int, pauseMs);
    QFETCH(QStringList, stands);
    RaceProgram race({QStringLiteral("Ash"), QStringLiteral("Birch"), QStringLiteral("Brown")});
    TDezi5Frm *w = race.window.get();
    const core::Event &event = w->session().event();
    w->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                std::make_unique<timing::InstantToneOutput>());
    QTest::mouseClick(control<QPushButton>(w, "TimerON"), Qt::LeftButton);
    for (int started = 0; started < 3; ++started)
        w->EntListButtonClick(core::EntrantColumn::StFin, 1);
    w->FnshrBtnClick();
    const QString padTime = event.FinTble.cell(0, 0);
    QVERIFY(!padTime.isEmpty());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->pages()->setCurrentIndex(TDezi5Frm::StartedPage);

    auto *pad = control<GridView>(w, "FinTble");
    pad->setFocus();
    pad->setCurrentCell(1, 0);
    QTest::keyClick(pad, typed.front().toLatin1()); // the first key opens the cell's list
    QWidget *typing = QApplication::focusWidget();
    QVERIFY(typing && typing != pad);
    for (const QChar key : typed.mid(1)) {
        QTest::qWait(pauseMs);
        QTest::keyClick(typing, key.toLatin1());
    }
    QTest::keyClick(typing, Qt::Key_Return);

    QStringList where;
    for (int row = 1; row < event.StartList.rowCount(); ++row)
        where << event.StartList.cell(core::EntrantColumn::Surname, row) + u'|' +
                     event.StartList.cell(core::EntrantColumn::StFin, row);
    QCOMPARE(where, stands);
    const int named = int(stands.indexOf(QRegularExpression(QStringLiteral(".*\\|X"))));
    QCOMPARE(event.FinTble.cell(0, 0), named < 0 ? padTime : QString());
    if (named >= 0)
        QCOMPARE(event.StartList.cell(core::EntrantColumn::Finish, named + 1), padTime);
}

void TestRaceWindow::aStartCellTakesOnlyATime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a time of day") << "18:05:30" << true;
    QTest::newRow("hours and minutes") << "18:05" << true;
    QTest::newRow("emptied") << "" << true;
    QTest::newRow("a letter for a digit") << "23:61:7x" << false;
    QTest::newRow("minutes past 59") << "18:61:07" << false;
    QTest::newRow("dots") << "18.05.30" << false;
}

// A Start cell typed on the Started page takes a time of day: anything else is refused with a
// message naming the runner and the cell, the cell keeps what it held and nothing is recorded.
void TestRaceWindow::aStartCellTakesOnlyATime()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    RaceProgram race;
    TDezi5Frm *w = race.window.get();
    const core::Event &event = w->session().event();
    w->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                std::make_unique<timing::InstantToneOutput>());
    QTest::mouseClick(control<QPushButton>(w, "TimerON"), Qt::LeftButton);
    w->EntListButtonClick(core::EntrantColumn::StFin, 1);
    QTRY_COMPARE(event.StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    const QString before = event.StartList.cell(core::EntrantColumn::Start, 1);
    QVERIFY(!before.isEmpty());
    w->pages()->setCurrentIndex(TDezi5Frm::StartedPage);
    const size_t records = w->session().history()->records().size();

    QStringList captions;
    if (!taken)
        ModalAnswers::pressButtons({QStringLiteral("OK")}, &captions);
    typeIntoCell(control<GridView>(w, "StartList"), core::EntrantColumn::Start, 1, typed);

    QCOMPARE(event.StartList.cell(core::EntrantColumn::Start, 1), taken ? typed : before);
    QCOMPARE(captions, taken ? QStringList() : QStringList{QStringLiteral("Not a Time")});
    QCOMPARE(w->session().history()->records().size(), records + (taken ? 1 : 0));
    if (taken)
        QCOMPARE(w->session().history()->records().back().name, QStringLiteral("Edit"));
}

QTEST_MAIN(TestRaceWindow)
#include "tst_racewindow.moc"
