// A whole event, worked through the program's own windows as an operator would: set up, entries,
// starts and finishes, a backup and a fresh program restoring it, then the results saved in their
// three forms and compared with the files kept beside this test. Each run's journal replays: every
// command in its history, applied again, gives what its record changed.

#include "FakeTime.h"
#include "FileBytes.h"
#include "FindControl.h"
#include "IofSchema.h"
#include "ModalAnswers.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "engine/backup/BackupSets.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TypedCells.h"
#include "engine/event/Replay.h"
#include "engine/event/Session.h"
#include "engine/journal/JournalFiles.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/registration/TEntryv5Frm.h"
#include "gui/ui/CellControlDelegate.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// The club's members as the program directory lists them; one of them stays at home.
const QByteArray memberList = "Ashworth|Priya|BRK|F|1988\n"
                              "Calder|Hamish|YOC|M|1961\n"
                              "Dunmore|Rosa|BRK|F|2009\n"
                              "Fenwick|Oliver|YOC|M|1994\n"
                              "Gallagher|Siobhan|BRK|F|1979\n"
                              "Hartley|Ben|BRK|M|1966\n"
                              "Smith|John|YOC|M|1970\n";

// Empties the combo's line edit before typing, so the text replaces whatever the combo already
// showed instead of being appended to it; the combo must be editable, since its lineEdit is used
// directly.
void typeInto(QComboBox *combo, const QString &text)
{
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), text);
}

// Clicks the centre of the control that the view draws in the cell at column and row. A failed
// QVERIFY2 returns from this helper only, so callers that go on check QTest::currentTestFailed
// later.
void clickControl(GridView *view, int column, int row)
{
    // An empty rectangle means the view has no control laid out in that cell, for example before
    // the page is shown.
    const QRect rect = view->controlRect(column, row);
    QVERIFY2(!rect.isEmpty(), qPrintable(QStringLiteral("no control at %1,%2").arg(column).arg(row)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// Row 0 is never matched, so it is taken as the header. When several rows have the same names, the
// first one wins. Returns -1 when no row has both names.
int rowOf(const core::Grid &grid, const QString &surname, const QString &firstName)
{
    for (int row = 1; row < grid.rowCount(); ++row)
        if (grid.cell(core::EntrantColumn::Surname, row) == surname &&
            grid.cell(core::EntrantColumn::FirstName, row) == firstName)
            return row;
    return -1;
}

// The report as saved, with what depends on the machine's moment and zone masked: the XML's
// creation time and the zone offsets of its times of day.
QByteArray masked(QByteArray bytes)
{
    // Latin-1 maps each byte to one character and back, so the bytes that are not masked come back
    // exactly as they were read.
    QString text = QString::fromLatin1(bytes);
    // Whatever value the createTime attribute holds becomes "*", so two reports made at different
    // moments compare equal.
    text.replace(QRegularExpression(QStringLiteral("createTime=\"[^\"]*\"")), QStringLiteral("createTime=\"*\""));
    // Only a time of day directly followed by an offset or Z and then '<' is rewritten:
    // "10:31:17.5+01:00<" and "10:31:17Z<" both become "...+zone<". Times with no zone suffix are
    // left as they are.
    text.replace(QRegularExpression(QStringLiteral("(\\d\\d:\\d\\d:\\d\\d(?:\\.\\d+)?)(?:[+-]\\d\\d:\\d\\d|Z)<")),
                 QStringLiteral("\\1+zone<"));
    return text.toLatin1();
}

// Both the saved file and the expected file from the test data folder must be non-empty; an empty
// read fails at once and names the file.
void compareWithExpected(const QString &path, const QString &expectedName)
{
    const QByteArray saved = readBytes(path);
    QVERIFY2(!saved.isEmpty(), qPrintable(path));
    const QByteArray expected = readBytes(QStringLiteral(QUILLFEN_TEST_DATA "/") + expectedName);
    QVERIFY2(!expected.isEmpty(), qPrintable(expectedName));
    // The line-by-line walk runs only on a mismatch. The first differing line stops the check, and
    // the message shows the file, the line number and both texts.
    if (masked(saved) != masked(expected)) {
        const QList<QByteArray> got = masked(saved).split('\n');
        const QList<QByteArray> want = masked(expected).split('\n');
        for (int i = 0; i < qMin(got.size(), want.size()); ++i)
            QVERIFY2(got[i] == want[i],
                     qPrintable(QStringLiteral("%1 line %2:\n  got  %3\n  want %4")
                                    .arg(expectedName)
                                    .arg(i + 1)
                                    .arg(QString::fromLatin1(got[i]), QString::fromLatin1(want[i]))));
        // When every shared line matched, an extra or missing line shows here as a difference in
        // count.
        QCOMPARE(got.size(), want.size());
        QCOMPARE(masked(saved), masked(expected)); // what is left: line ends
    }
}

// One run of the program on the test's directory, shown, with test tones.
struct Run
{
    // The start-signal recorder is given the fake time and the finish beep is not. The raw
    // pointers are taken before the unique_ptrs move into the session, because after the move the
    // unique_ptrs are empty.
    Run(const QString &dir, FakeTime *time) : time(time)
    {
        window = createProgram(dir, &prompter);
        auto signal = std::make_unique<RecordingToneOutput>(time);
        auto finishBeep = std::make_unique<RecordingToneOutput>();
        startSignal = signal.get();
        beep = finishBeep.get();
        window->session().setToneOutputs(std::move(signal), std::move(finishBeep));
        // The window is shown at a fixed size so that the cell rectangles the helpers click on
        // belong to a visible, laid-out window.
        window->resize(1600, 900);
        window->show();
    }

    core::Event &event() { return fixtureEvent(window->session()); }
    GridView *view(const char *name) { return control<GridView>(window.get(), name); }
    QPushButton *button(const char *name) { return control<QPushButton>(window.get(), name); }
    void showPage(TDezi5Frm::Page page) { window->pages()->setCurrentIndex(page); }

    // The event's clock is replaced by the FakeTime clock before TimerON is pressed, so the times
    // the program reads follow time.advance and not the machine clock.
    void switchTimerOn()
    {
        event().clock = time->clock();
        QTest::mouseClick(button("TimerON"), Qt::LeftButton);
        QVERIFY(event().clock.isRunning());
    }

    // Presses "Add Entrant" and works the dialog while it is open.
    void addEntrant(const std::function<void(TEntryv5Frm *)> &work)
    {
        ModalAnswers::clickAndWork(button("AddBtn"), work);
    }

    // The typed prefix must give exactly one completion, so each prefix has to pick out a single
    // line of memberList; "ashw", for example, matches only Ashworth. Down then Return picks that
    // completion. course is an index into GCourse.
    void addMember(const QString &typed, const QString &surname, int course)
    {
        addEntrant([&](TEntryv5Frm *dialog) {
            auto *search = control<QComboBox>(dialog, "MemName");
            QTest::keyClicks(search->lineEdit(), typed);
            QCompleter *completer = search->completer();
            QCOMPARE(completer->completionCount(), 1);
            QTest::keyClick(completer->popup(), Qt::Key_Down);
            QTest::keyClick(completer->popup(), Qt::Key_Return);
            // QTRY_COMPARE waits for the dialog to fill in the surname from the chosen member,
            // because that can happen after further event processing.
            QTRY_COMPARE(control<QLineEdit>(dialog, "Surname")->text(), surname);
            control<QComboBox>(dialog, "GCourse")->setCurrentIndex(course);
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
        });
    }

    // Typing the surname and then pressing NoBtn takes the dialog to non-member entry, which the
    // checked NonMemChk confirms. gender and course are combo indexes, and every non-member gets
    // the same postcode.
    void addNonMember(const QString &surname, const QString &firstName, const QString &born, int gender, int course)
    {
        addEntrant([&](TEntryv5Frm *dialog) {
            QTest::keyClicks(control<QComboBox>(dialog, "MemName")->lineEdit(), surname);
            QTest::mouseClick(control<QPushButton>(dialog, "NoBtn"), Qt::LeftButton);
            QVERIFY(control<QCheckBox>(dialog, "NonMemChk")->isChecked());
            QTest::keyClicks(control<QLineEdit>(dialog, "FName"), firstName);
            QTest::keyClicks(control<QLineEdit>(dialog, "NMYOB"), born);
            QTest::keyClicks(control<QLineEdit>(dialog, "NMPcode"), QStringLiteral("4102"));
            control<QComboBox>(dialog, "Gend")->setCurrentIndex(gender);
            control<QComboBox>(dialog, "GCourse")->setCurrentIndex(course);
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
        });
    }

    // START on the Entered page, then the start signal runs to its end.
    void start(const QString &surname, const QString &firstName)
    {
        // The entrant must still be on EntList. A missing row fails here, before any click is
        // made.
        const int row = rowOf(event().EntList, surname, firstName);
        QVERIFY2(row > 0, qPrintable(surname));
        clickControl(view("EntList"), core::EntrantColumn::StFin, row);
        QVERIFY(startSignal->isPlaying());
        // end() finishes the recorded signal at once. Only after that is the entrant looked for on
        // StartList.
        startSignal->end();
        QVERIFY(rowOf(event().StartList, surname, firstName) > 0);
    }

    // FINISH on the Started page.
    void finish(const QString &surname, const QString &firstName)
    {
        // After FINISH the row stays on StartList, marked Finished, until UpFinBtn moves it.
        const int row = rowOf(event().StartList, surname, firstName);
        QVERIFY2(row > 0, qPrintable(surname));
        clickControl(view("StartList"), core::EntrantColumn::StFin, row);
        QCOMPARE(event().StartList.cell(core::EntrantColumn::StFin, row), core::RowStatus::Finished);
        beep->end();
    }

    // The name beside a time on the scratch pad, picked from its drop-down.
    void pickOnPad(int padRow, const QString &item)
    {
        // Makes the editor the delegate would give column 1 of the pad row, chooses the item there
        // and commits it through setModelData. This is the operator's edit without opening an
        // editor in the view. Items read "Surname|First", as the drop-down lists them.
        GridView *pad = view("FinTble");
        const QModelIndex pick = pad->gridModel()->indexOfCell(1, padRow);
        QStyleOptionViewItem option;
        option.rect = pad->visualRect(pick);
        // The editor is made outside the view, so the unique_ptr deletes it when this helper
        // returns.
        std::unique_ptr<QWidget> editor(pad->cellDelegate()->createEditor(pad->viewport(), option, pick));
        auto *names = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(names);
        const int index = names->findText(item);
        QVERIFY2(index >= 0, qPrintable(item));
        names->setCurrentIndex(index);
        pad->cellDelegate()->setModelData(names, pad->gridModel(), pick);
        // Once the pad row has been given a name, cell 0 of that row must be empty.
        QVERIFY(event().FinTble.cell(0, padRow).isEmpty());
    }

    // Quit is pressed on the Finished page. Every answer queued before this, such as the two Q
    // answers at the end of the first run, must have been used by the prompts by the time the
    // window hides.
    void quit()
    {
        showPage(TDezi5Frm::FinishedPage);
        QTest::mouseClick(button("AdvGlowButton2"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(prompter.allAnswered());
    }

    FakeTime *time;
    // prompter is declared before window, so the window, which was created with a pointer to
    // prompter, is destroyed first and never outlives it.
    ScriptedPrompter prompter;
    std::unique_ptr<TDezi5Frm> window;
    // These point to recorders that the session now owns; the test uses them only while this Run's
    // window exists.
    RecordingToneOutput *startSignal = nullptr;
    RecordingToneOutput *beep = nullptr;
};

} // namespace

class TestWholeEvent : public QObject
{
    Q_OBJECT

private slots:
    void anEventFromSetUpToResults();
};

// The test has two Runs on the same directory that share one FakeTime, so the clock keeps running
// from the first program into the one restored from the backup.
void TestWholeEvent::anEventFromSetUpToResults()
{
    ProgramDir dir;
    writeBytes(dir.filePath(QStringLiteral("membernameList.txt")), memberList);
    FakeTime time;
    QString backupFile;

    {
        // The first run sits in its own scope, so its window is destroyed before the second Run
        // opens the same directory.
        Run run(dir.path(), &time);
        TDezi5Frm *w = run.window.get();
        QVERIFY(w->startedUp());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::mouseClick(run.button("DismissBtn"), Qt::LeftButton);

        // The event details and three courses.
        typeInto(control<QComboBox>(w, "ELoc"), QStringLiteral("Autumn MidWeek Series"));
        typeInto(control<QComboBox>(w, "MapName"), QStringLiteral("Riverside Park"));
        control<QDateEdit>(w, "EvDate")->setDate(QDate(2026, 11, 14));
        typeInto(control<QComboBox>(w, "OrgN"), QStringLiteral("Alison Thwaite"));
        QTest::keyClick(control<QComboBox>(w, "OrgN")->lineEdit(), Qt::Key_Return);
        typeInto(control<QComboBox>(w, "Setter"), QStringLiteral("Bob Hart"));
        typeInto(control<QComboBox>(w, "ClubN"), QStringLiteral("Brackenholt Orienteers"));
        // Three courses give course table rows 1 to 3. setData must return true for each cell,
        // which shows that the model accepted the edit.
        control<QSpinBox>(w, "NumCs")->setValue(3);
        GridModel *courses = run.view("CourseTable")->gridModel();
        const QStringList names{"Long", "Medium", "Short"};
        const QStringList lengths{"5.2", "3.8", "2.4"};
        const QStringList controls{"14", "10", "7"};
        for (int row = 1; row <= 3; ++row) {
            QVERIFY(
                courses->setData(courses->indexOfCell(core::CourseColumn::Name, row), names[row - 1], Qt::EditRole));
            QVERIFY(courses->setData(courses->indexOfCell(core::CourseColumn::Length, row), lengths[row - 1],
                                     Qt::EditRole));
            QVERIFY(courses->setData(courses->indexOfCell(core::CourseColumn::Controls, row), controls[row - 1],
                                     Qt::EditRole));
        }
        QCOMPARE(run.event().details.date, QDate(2026, 11, 14));
        // StartBtn must make the Entered page visible and current before any entrant is added.
        QTest::mouseClick(run.button("StartBtn"), Qt::LeftButton);
        QVERIFY(w->pages()->isTabVisible(TDezi5Frm::EnteredPage));
        QCOMPARE(w->pages()->currentIndex(), int(TDezi5Frm::EnteredPage));
        run.switchTimerOn();

        // Six members, two non-members and a group of three.
        run.addMember(QStringLiteral("ashw"), QStringLiteral("Ashworth"), 0);
        run.addMember(QStringLiteral("calde"), QStringLiteral("Calder"), 0);
        run.addMember(QStringLiteral("dunm"), QStringLiteral("Dunmore"), 1);
        run.addMember(QStringLiteral("fenw"), QStringLiteral("Fenwick"), 1);
        run.addMember(QStringLiteral("galla"), QStringLiteral("Gallagher"), 2);
        run.addMember(QStringLiteral("hartl"), QStringLiteral("Hartley"), 0);
        // A "*" typed in a surname is its apostrophe.
        run.addNonMember(QStringLiteral("o*brien"), QStringLiteral("declan"), QStringLiteral("1990"), 1, 1);
        run.addNonMember(QStringLiteral("quinn"), QStringLiteral("tess"), QStringLiteral("2001"), 0, 0);
        // The group of three shares course index 2. The surname is typed only for the first
        // member, and each first name is followed by NextMemBtn; no OK is pressed, and the three
        // Wards are found on EntList afterwards.
        run.addEntrant([](TEntryv5Frm *dialog) {
            QTest::mouseClick(control<QCheckBox>(dialog, "GrpChk"), Qt::LeftButton);
            control<QSpinBox>(dialog, "GrpMemNum")->setValue(3);
            control<QComboBox>(dialog, "GCourse")->setCurrentIndex(2);
            const QStringList firstNames{"ann", "bo", "cy"};
            for (int i = 0; i < 3; ++i) {
                if (i == 0)
                    QTest::keyClicks(control<QLineEdit>(dialog, "Surname"), QStringLiteral("ward"));
                QTest::keyClicks(control<QLineEdit>(dialog, "FName"), firstNames[i]);
                QTest::mouseClick(control<QPushButton>(dialog, "NextMemBtn"), Qt::LeftButton);
            }
        });
        // The QVERIFYs inside the helpers and lambdas return only from those, so a failure there
        // is caught here before the counts below.
        QVERIFY(!QTest::currentTestFailed());
        const core::Grid &entered = run.event().EntList;
        // The names were typed in lower case and come back capitalised, with "o*brien" as O'Brien.
        QVERIFY(rowOf(entered, QStringLiteral("O'Brien"), QStringLiteral("Declan")) > 0);
        QVERIFY(rowOf(entered, QStringLiteral("Quinn"), QStringLiteral("Tess")) > 0);
        for (const char *first : {"Ann", "Bo", "Cy"})
            QVERIFY(rowOf(entered, QStringLiteral("Ward"), QLatin1String(first)) > 0);
        // The count leaves out the header row: 6 members, 2 non-members and 3 in the group make
        // 11.
        QCOMPARE(entered.rowCount() - 1, 11);

        // Ashworth and Calder go together; then one start a minute.
        GridView *enteredView = run.view("EntList");
        // Clicking Extra on Ashworth and then on Calder links them; Calder's Extra then reads
        // "SST", and starting Ashworth alone also puts Calder on StartList.
        clickControl(enteredView, core::EntrantColumn::Extra,
                     rowOf(entered, QStringLiteral("Ashworth"), QStringLiteral("Priya")));
        clickControl(enteredView, core::EntrantColumn::Extra,
                     rowOf(entered, QStringLiteral("Calder"), QStringLiteral("Hamish")));
        QCOMPARE(entered.cell(core::EntrantColumn::Extra,
                              rowOf(entered, QStringLiteral("Calder"), QStringLiteral("Hamish"))),
                 QStringLiteral("SST"));
        time.advance(30000);
        run.start(QStringLiteral("Ashworth"), QStringLiteral("Priya"));
        QVERIFY(rowOf(run.event().StartList, QStringLiteral("Calder"), QStringLiteral("Hamish")) > 0);
        // Eight START clicks give 11 starters: Calder goes with Ashworth, and Ann and Cy go with
        // Bo.
        const QList<QPair<QString, QString>> oneByOne{
            {"Dunmore", "Rosa"}, {"Fenwick", "Oliver"}, {"Gallagher", "Siobhan"},
            {"Hartley", "Ben"},  {"O'Brien", "Declan"}, {"Quinn", "Tess"},
            {"Ward", "Bo"}};
        for (const auto &[surname, firstName] : oneByOne) {
            time.advance(60000);
            run.start(surname, firstName);
        }
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(entered.isEmpty());
        QCOMPARE(run.event().StartList.rowCount() - 1, 11);

        // Finishes: two by FINISH, two through the pad, one out, one finished and reset.
        run.showPage(TDezi5Frm::StartedPage);
        // QTRY waits until the Started view has laid out its StFin control for row 1 after the
        // page change, so that clickControl has a target.
        QTRY_VERIFY(!run.view("StartList")->controlRect(core::EntrantColumn::StFin, 1).isEmpty());
        // 31 minutes 17 seconds is 1,877,000 ms after the last start, which came at 7:30 from the
        // first advance.
        time.advance(31 * 60000 + 17000);
        run.finish(QStringLiteral("Ashworth"), QStringLiteral("Priya"));
        time.advance(47000);
        // FnshrBtn records a finish time with no name on the scratch pad. The two presses fill pad
        // rows 0 and 1, and pickOnPad names them afterwards.
        QTest::mouseClick(run.button("FnshrBtn"), Qt::LeftButton);
        time.advance(83000);
        run.finish(QStringLiteral("Dunmore"), QStringLiteral("Rosa"));
        time.advance(29000);
        QTest::mouseClick(run.button("FnshrBtn"), Qt::LeftButton);
        run.pickOnPad(0, QStringLiteral("Calder|Hamish"));
        run.pickOnPad(1, QStringLiteral("Ward|Cy"));
        const core::Grid &started = run.event().StartList;
        // Naming Ward Cy on the pad finishes all three Wards, so Ann and Bo are marked Finished
        // too.
        for (const char *first : {"Ann", "Bo", "Cy"})
            QCOMPARE(
                started.cell(core::EntrantColumn::StFin, rowOf(started, QStringLiteral("Ward"), QLatin1String(first))),
                core::RowStatus::Finished);

        time.advance(64000);
        // Clicking Dnf marks Fenwick "dnf" on StartList; after UpFinBtn his Time reads "9999".
        clickControl(run.view("StartList"), core::EntrantColumn::Dnf,
                     rowOf(started, QStringLiteral("Fenwick"), QStringLiteral("Oliver")));
        QCOMPARE(
            started.cell(core::EntrantColumn::Dnf, rowOf(started, QStringLiteral("Fenwick"), QStringLiteral("Oliver"))),
            QStringLiteral("dnf"));

        time.advance(36000);
        run.finish(QStringLiteral("Gallagher"), QStringLiteral("Siobhan"));
        run.view("StartList")
            ->setCurrentCell(core::EntrantColumn::Surname,
                             rowOf(started, QStringLiteral("Gallagher"), QStringLiteral("Siobhan")));
        // The 'R' answer is queued before the action is triggered, because the action's message
        // box asks for it at once. The reset acts on the row made current just above.
        run.prompter.answerMsgDialog(u'R');
        run.view("StartList")->findChild<QAction *>(QStringLiteral("ResettoStartedlevel1"))->trigger();
        QCOMPARE(run.prompter.messages().back().caption, QStringLiteral("Reset to Started"));
        const int gallagher = rowOf(started, QStringLiteral("Gallagher"), QStringLiteral("Siobhan"));
        QCOMPARE(started.cell(core::EntrantColumn::StFin, gallagher), core::RowStatus::Started);
        QVERIFY(started.cell(core::EntrantColumn::Finish, gallagher).isEmpty());

        // UpFinBtn moves Ashworth, Calder, Dunmore, the three Wards and Fenwick, which is 7 rows.
        // Gallagher, Hartley, O'Brien and Quinn stay on StartList.
        QTest::mouseClick(run.button("UpFinBtn"), Qt::LeftButton);
        QCOMPARE(run.event().FinList.rowCount() - 1, 7);
        QCOMPARE(started.rowCount() - 1, 4);
        const core::Grid &finished = run.event().FinList;
        QCOMPARE(finished.cell(core::EntrantColumn::Time,
                               rowOf(finished, QStringLiteral("Fenwick"), QStringLiteral("Oliver"))),
                 QStringLiteral("9999"));

        QTest::mouseClick(run.button("BUT02Btn"), Qt::LeftButton);
        QCOMPARE(run.prompter.messages().back().caption, QStringLiteral("Data Backup"));
        // The backup file is the second name that setFileNames gives for a Backup set, inside the
        // session's backup folder.
        backupFile = QDir(run.window->session().paths().backupFolder)
                         .filePath(backup::setFileNames(run.event().fileRoot, backup::SetKind::Backup).at(1));
        QVERIFY(QFile::exists(backupFile));

        // The two Q answers are for the prompts that Quit raises; quit then checks that both were
        // used.
        run.prompter.answerMsgDialog(u'Q');
        run.prompter.answerMsgDialog(u'Q');
        run.quit();
    }
    QVERIFY(!QTest::currentTestFailed());

    // Later, a fresh program takes the event up again from its backup.
    time.advance(7 * 60000 + 5000);
    Run run(dir.path(), &time);
    TDezi5Frm *w = run.window.get();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The open-file answer is queued before RestoreBtn, so the file dialog the restore opens is
    // given the backup path.
    run.prompter.answerOpenFile(backupFile);
    QTest::mouseClick(run.button("RestoreBtn"), Qt::LeftButton);
    QCOMPARE(run.prompter.notices().back(), QStringLiteral("Backup Restored"));
    // The restored tables hold the same counts as at the backup: 4 still started and 7 finished.
    QCOMPARE(run.event().StartList.rowCount() - 1, 4);
    QCOMPARE(run.event().FinList.rowCount() - 1, 7);
    // The restore leaves the Event Date as the program started it: today.
    QCOMPARE(control<QDateEdit>(w, "EvDate")->date(), QDate::currentDate());
    // The date is set back to the event's date before StartBtn, since the restore left it at
    // today.
    control<QDateEdit>(w, "EvDate")->setDate(QDate(2026, 11, 14));
    QTest::mouseClick(run.button("StartBtn"), Qt::LeftButton);
    QVERIFY(w->pages()->isTabVisible(TDezi5Frm::StartedPage));
    run.switchTimerOn();

    run.showPage(TDezi5Frm::StartedPage);
    QTRY_VERIFY(!run.view("StartList")->controlRect(core::EntrantColumn::StFin, 1).isEmpty());
    // Gallagher, who was reset before the backup, now finishes for real; Hartley is finished
    // through the pad, and O'Brien and Quinn are finished directly.
    time.advance(2 * 60000 + 11000);
    run.finish(QStringLiteral("Gallagher"), QStringLiteral("Siobhan"));
    time.advance(58000);
    QTest::mouseClick(run.button("FnshrBtn"), Qt::LeftButton);
    run.pickOnPad(0, QStringLiteral("Hartley|Ben"));
    time.advance(4 * 60000 + 2000);
    run.finish(QStringLiteral("O'Brien"), QStringLiteral("Declan"));
    time.advance(9 * 60000 + 40000);
    run.finish(QStringLiteral("Quinn"), QStringLiteral("Tess"));
    QVERIFY(!QTest::currentTestFailed());
    QTest::mouseClick(run.button("UpFinBtn"), Qt::LeftButton);
    QVERIFY(run.event().StartList.isEmpty());
    // All 11 starters are now on FinList and none is left started.
    QCOMPARE(run.event().FinList.rowCount() - 1, 11);

    // The results, saved in their three forms.
    const QString results = run.event().dataFolder;
    const QString textPath = QDir(results).filePath(QStringLiteral("report.txt"));
    const QString siPath = QDir(results).filePath(QStringLiteral("si.csv"));
    const QString xmlPath = QDir(results).filePath(QStringLiteral("eventor.xml"));
    ScriptedPrompter &prompter = run.prompter;
    bool saved = false;
    // The handler is registered before ResBtn opens the results dialog, and saved proves
    // afterwards that the handler ran.
    ModalAnswers::whenShown([&](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("TResv5Frm"));
        // QTRY waits until the dialog has filled XMLrep, so that nothing is saved before the
        // report exists.
        QTRY_VERIFY(!control<QPlainTextEdit>(dialog, "XMLrep")->toPlainText().isEmpty());
        auto *pages = control<QTabWidget>(dialog, "ResultPages");
        // Each pair is a tab index and its save button. For each save, a file path and an 'O'
        // answer are queued, and both must be used by that single click.
        const QList<QPair<int, const char *>> saves{{1, "SaveBtn"}, {2, "SveSIBtn"}, {3, "SxmlBtn"}};
        const QStringList paths{textPath, siPath, xmlPath};
        for (int i = 0; i < saves.size(); ++i) {
            pages->setCurrentIndex(saves[i].first);
            prompter.answerSaveFile(paths[i]);
            prompter.answerMsgDialog(u'O');
            QTest::mouseClick(control<QPushButton>(dialog, saves[i].second), Qt::LeftButton);
            QVERIFY(prompter.allAnswered());
        }
        saved = true;
        QTest::mouseClick(control<QPushButton>(dialog, "ExitBtn"), Qt::LeftButton);
    });
    run.showPage(TDezi5Frm::FinishedPage);
    QTest::mouseClick(run.button("ResBtn"), Qt::LeftButton);
    QVERIFY(saved);
    // The event records that the csv results were saved, which is what the Quit check below relies
    // on.
    QVERIFY(run.event().csvResultsSaved);

    // A time put right after the files were saved: Quit names the files that no longer match.
    const QByteArray asSaved = readBytes(siPath);
    const core::Grid &finished = run.event().FinList;
    // Scans from the first data row for the one Quinn. The loop stops at rowCount if there is
    // none, which the QVERIFY below catches.
    int quinn = finished.firstDataRow();
    while (quinn < finished.rowCount() && finished.cell(core::EntrantColumn::Surname, quinn) != QLatin1String("Quinn"))
        ++quinn;
    QVERIFY(quinn < finished.rowCount());
    const QString quinnsTime = finished.cell(core::EntrantColumn::Time, quinn);
    event::Session &session = run.window->session();
    // The edit goes through session.perform like an operator's typed cell, so it is journalled;
    // applied() must be true.
    QVERIFY(session
                .perform(core::typedCell(session.event(), core::TableSlot::Finished, core::EntrantColumn::Time, quinn,
                                         QStringLiteral("1:02")))
                .applied());
    // The 'C' answer leaves the program open, as the visible window shows. The warning lists all
    // three saved files, with native separators, between ';' separators.
    run.prompter.answerMsgDialog(u'C');
    QTest::mouseClick(run.button("AdvGlowButton2"), Qt::LeftButton);
    QVERIFY(w->isVisible());
    QCOMPARE(run.prompter.messages().back().caption, QStringLiteral("RESULTS WARNING!!"));
    QCOMPARE(run.prompter.messages().back().message,
             QStringLiteral("The results have changed since these files were saved, and they no longer match:;") +
                 QDir::toNativeSeparators(textPath) + u';' + QDir::toNativeSeparators(siPath) + u';' +
                 QDir::toNativeSeparators(xmlPath) + QStringLiteral(";What action do you want to take?"));
    // The edit changed only the event: the file on disk is byte for byte as saved.
    QCOMPARE(readBytes(siPath), asSaved);
    // Put back as it was, the files match again.
    QVERIFY(session
                .perform(core::typedCell(session.event(), core::TableSlot::Finished, core::EntrantColumn::Time, quinn,
                                         quinnsTime))
                .applied());

    // With Quinn's time restored, only this one answer is queued. quit's allAnswered check then
    // shows that no results warning used up a further answer.
    run.prompter.answerMsgDialog(u'Q');
    run.quit();

    // Each run of the program wrote one journal, so two are expected. Each must replay, and the
    // summary is printed when one does not.
    const QStringList journals = journal::JournalFiles::everyJournalIn(run.window->session().paths().backupFolder);
    QCOMPARE(journals.size(), 2);
    for (const QString &journal : journals) {
        const event::ReplayResult replay = event::replayJournal(journal);
        QVERIFY2(replay.holds(), qPrintable(journal + u'\n' + replay.summary()));
    }

    // The three saved forms are compared with the kept files after masking, and the XML is also
    // checked against the IOF schema.
    compareWithExpected(textPath, QStringLiteral("wholeevent-report.txt"));
    compareWithExpected(siPath, QStringLiteral("wholeevent-si.csv"));
    compareWithExpected(xmlPath, QStringLiteral("wholeevent-eventor.xml"));
    validateAgainstIofSchema(xmlPath);
}

// QTEST_MAIN creates a QApplication, which the program's widgets need.
QTEST_MAIN(TestWholeEvent)
#include "tst_wholeevent.moc"
