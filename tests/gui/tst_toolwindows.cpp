/*
 * Drives three modal tool windows (the still-out list, the speed table and the time calculator)
 * through an event built on a fake clock, and checks what each one shows and what it leaves
 * behind. Each window is examined from inside its own showing. A test first registers a
 * ModalAnswers callback, then calls showFor or showCalculator. The callback reads the controls,
 * types and clicks, and ends by pressing a closing button so the call returns. RunningEvent
 * supplies the event: a clock switched on at 18:00:00 under FakeTime, two courses, and helpers
 * that add started or finished rows. Results are read back as model text and from
 * ScriptedPrompter's recorded messages, notices and clipboard.
 */
#include "FakeTime.h"
#include "ModalAnswers.h"
#include "ScriptedPrompter.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "gui/tools/TPerForm.h"
#include "gui/tools/TStillOutFrm.h"
#include "gui/tools/TTimeDlg.h"
#include "gui/ui/GridView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Finds a child widget by object name. When none exists, it records a QtTest failure that names
// the control and is reported at this helper's location, and it returns null.
template<typename T> T *control(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(name)), __FILE__, __LINE__);
    return found;
}

// What a table shows: its header, then each row, the cells joined by "|".
QStringList shown(QTableView *view)
{
    const QAbstractItemModel *model = view->model();
    QStringList header;
    for (int column = 0; column < model->columnCount(); ++column)
        header << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // The header is always the first line, so a table with no rows gives a one-element list.
    QStringList lines{header.join(QLatin1Char('|'))};
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data(Qt::DisplayRole).toString();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

QStringList tabTexts(QTabWidget *tabs)
{
    QStringList texts;
    for (int page = 0; page < tabs->count(); ++page)
        texts << tabs->tabText(page);
    return texts;
}

// A running event: the clock switched on at 18:00:00, courses set, people out and home.
struct RunningEvent
{
    // The event's clock reads this fake time, so elapsed times in the tests are set only by the
    // advance calls, counted from 18:00:00.
    FakeTime time{QTime(18, 0)};
    core::Event event;
    ScriptedPrompter prompter;

    RunningEvent()
    {
        event.clock = time.clock();
        // The clock is switched on at the fake 18:00:00, which becomes the start that the
        // calculator's title and conversions refer to.
        event.clock.switchOn();
        setCourses({QStringLiteral("Long"), QStringLiteral("Short")}, {QStringLiteral("5"), QStringLiteral("3")});
    }

    void setCourses(const QStringList &names, const QStringList &lengths)
    {
        // Course rows are numbered from 1, so the table gets one more row than there are courses.
        // lengths.value gives an empty length to any name that has no matching length.
        event.counters.courses = int(names.size());
        event.courseTable.setRowCount(int(names.size()) + 1);
        for (int k = 0; k < names.size(); ++k) {
            event.courseTable.setCell(core::CourseColumn::Number, k + 1, QString::number(k + 1));
            event.courseTable.setCell(core::CourseColumn::Name, k + 1, names[k]);
            event.courseTable.setCell(core::CourseColumn::Length, k + 1, lengths.value(k));
        }
    }

    void addStarted(const QString &surname, const QString &first, const QString &course, const QString &start)
    {
        core::Grid &started = event.StartList;
        const int row = started.addRow();
        started.setCell(core::EntrantColumn::Surname, row, surname);
        started.setCell(core::EntrantColumn::FirstName, row, first);
        started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Started);
        started.setCell(core::EntrantColumn::Start, row, start);
        started.setCell(core::EntrantColumn::Course, row, course);
        core::setRunningControls(started, row);
    }

    void addFinished(const QString &surname, const QString &first, const QString &course, const QString &time,
                     const QString &dnf = {})
    {
        core::Grid &finished = event.FinList;
        const int row = finished.addRow();
        finished.setCell(core::EntrantColumn::Surname, row, surname);
        finished.setCell(core::EntrantColumn::FirstName, row, first);
        // A confirmed finish holds its elapsed time as "MM:SS". A non-empty dnf keeps the row out
        // of the speed table, as howFast shows.
        finished.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
        finished.setCell(core::EntrantColumn::Time, row, time);
        finished.setCell(core::EntrantColumn::Dnf, row, dnf);
        finished.setCell(core::EntrantColumn::Course, row, course);
    }
};

// Everything the who-is-out window shows while it is open.
struct StillOutView
{
    bool modal = false;
    QStringList tabs;
    // Entry k holds what table C(k+1)Tbl shows, matching the window's three tab pages.
    QStringList pages[3];
};

StillOutView openStillOut(TStillOutFrm &window, const core::Event &event)
{
    StillOutView seen;
    // The callback must be registered before showFor, because the window is only inspected while
    // that call is showing it. The modal flag checks that the shown dialog is this very window.
    ModalAnswers::whenShown([&window, &seen](QWidget *dialog) {
        seen.modal = dialog == &window;
        seen.tabs = tabTexts(control<QTabWidget>(dialog, QStringLiteral("PgsOut")));
        for (int k = 0; k < 3; ++k)
            seen.pages[k] = shown(control<GridView>(dialog, QStringLiteral("C%1Tbl").arg(k + 1)));
        // Clicking CLOSE ends the showing, so showFor returns and the captured view can be handed
        // back.
        control<QPushButton>(dialog, QStringLiteral("ExitBtn"))->click();
    });
    window.showFor(event);
    return seen;
}

QStringList openSpeeds(TPerForm &window, const core::Event &event, bool *modal)
{
    QStringList seen;
    ModalAnswers::whenShown([&](QWidget *dialog) {
        *modal = dialog == &window;
        seen = shown(control<GridView>(dialog, QStringLiteral("SpeedTbl")));
        control<QPushButton>(dialog, QStringLiteral("CloseBtn"))->click();
    });
    window.showFor(event);
    return seen;
}

void typeInto(QLineEdit *box, const QString &text)
{
    // The box is cleared first because keyClicks types at the cursor and would otherwise append to
    // the old text.
    box->clear();
    QTest::keyClicks(box, text);
}

// Column captions shared by all three still-out pages.
const QString header = QStringLiteral("Surname|First Name|Elapsed Time");

} // namespace

class TestToolWindows : public QObject
{
    Q_OBJECT

private slots:
    void whoIsOut();
    void howFast();
    void calculatorControls_data();
    void calculatorControls();
    void calculator();
    void calculatorRefusedWithoutClock();
    void calculatorReturnKeyCalculates();
};

void TestToolWindows::whoIsOut()
{
    RunningEvent r;
    r.addStarted(QStringLiteral("Ash"), QStringLiteral("Kim"), QStringLiteral("Long"), QStringLiteral("18:05:00"));
    r.addStarted(QStringLiteral("Birch"), QStringLiteral("Lee"), QStringLiteral("Short"), QStringLiteral("18:10:00"));
    // Cole's course is lowercase "long", and the expectations place him on no page, so course
    // names are matched case-sensitively.
    r.addStarted(QStringLiteral("Cole"), QStringLiteral("Max"), QStringLiteral("long"), QStringLiteral("18:06:00"));
    // The clock now reads 18:35:00. Ash started at 18:05:00, so his elapsed time shows as " 0:30:
    // 0". Birch started at 18:10:00, so his shows as " 0:25: 0". Hours and the minute and second
    // fields are space-padded.
    r.time.advance(35 * 60000);

    TStillOutFrm window;
    // The tester watches this model through both showings and fails the test on any inconsistent
    // model signal or data.
    QAbstractItemModelTester tester(control<GridView>(&window, QStringLiteral("C1Tbl"))->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(window.windowTitle(), QStringLiteral("Competitors Still Wandering Around"));
    QCOMPARE(tabTexts(window.pages()), (QStringList{"Pg1", "Pg2", "Pg3"}));
    QCOMPARE(window.pages()->tabPosition(), QTabWidget::South);
    QCOMPARE(control<QPushButton>(&window, QStringLiteral("ExitBtn"))->text(), QStringLiteral("CLOSE"));

    StillOutView seen = openStillOut(window, r.event);
    QVERIFY(seen.modal);
    // After CLOSE the window is hidden again, although it stays alive for the next showing.
    QVERIFY(!window.isVisible());
    // With only two courses, the third tab keeps its design caption "Pg3" and its table stays
    // empty.
    QCOMPARE(seen.tabs, (QStringList{"Long", "Short", "Pg3"}));
    QCOMPARE(seen.pages[0], (QStringList{header, "Ash|Kim| 0:30: 0"}));
    QCOMPARE(seen.pages[1], (QStringList{header, "Birch|Lee| 0:25: 0"}));
    QCOMPARE(seen.pages[2], QStringList{header});

    // Later, with one course left: its page shows the later moment, the others what they had.
    r.time.advance(60000);
    // One minute later there is a single course. The Long page shows " 0:31: 0", but the Short
    // page and its caption keep the earlier contents, so pages past the course count are not
    // refreshed.
    r.setCourses({QStringLiteral("Long")}, {QStringLiteral("5")});
    seen = openStillOut(window, r.event);
    QCOMPARE(seen.tabs, (QStringList{"Long", "Short", "Pg3"}));
    QCOMPARE(seen.pages[0], (QStringList{header, "Ash|Kim| 0:31: 0"}));
    QCOMPARE(seen.pages[1], (QStringList{header, "Birch|Lee| 0:25: 0"}));
}

void TestToolWindows::howFast()
{
    RunningEvent r;
    // Slow runs Short (3 km) in 20:00, which gives 9 km/hr and 6.6667 mins/km. Fast runs Long (5
    // km) in 25:00, which gives 12 km/hr and 5 mins/km.
    r.addFinished(QStringLiteral("Slow"), QStringLiteral("Al"), QStringLiteral("Short"), QStringLiteral("20:00"));
    // This row has a dnf mark, and it does not appear in the expected table.
    r.addFinished(QStringLiteral("Out"), QStringLiteral("Cy"), QStringLiteral("Long"), QStringLiteral("9999"),
                  QStringLiteral("dnf"));
    r.addFinished(QStringLiteral("Fast"), QStringLiteral("Bo"), QStringLiteral("Long"), QStringLiteral("25:00"));

    TPerForm window;
    QAbstractItemModelTester tester(control<GridView>(&window, QStringLiteral("SpeedTbl"))->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(window.windowTitle(), QStringLiteral("See How They Run...."));
    QCOMPARE(control<QPushButton>(&window, QStringLiteral("CloseBtn"))->text(), QStringLiteral("Close"));

    bool modal = false;
    QStringList seen = openSpeeds(window, r.event, &modal);
    QVERIFY(modal);
    // Fast comes first although he was added last. Names appear as "Surname, First", and figures
    // have four decimals padded to seven characters.
    QCOMPARE(seen, (QStringList{"Name|km/hr|mins/km", "Fast, Bo|12.0000| 5.0000", "Slow, Al| 9.0000| 6.6667"}));

    // Each showing is made from the table as it is then.
    r.event.FinList = core::makeFinishedTable();
    seen = openSpeeds(window, r.event, &modal);
    QCOMPARE(seen, (QStringList{"Name|km/hr|mins/km", ", | 0.0000|n/a"}));
}

void TestToolWindows::calculatorControls_data()
{
    // Each row pairs a button's object name with the caption it must carry.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("first panel's Calculate") << "OKBtn"
                                             << "Calculate";
    QTest::newRow("copy the conversion") << "CopyTimeBtn"
                                         << "Copy Conversion Value";
    QTest::newRow("second panel's Calculate") << "DiffCalcBtn"
                                              << "Calculate";
    QTest::newRow("convert the difference") << "AdvGlassButton1"
                                            << "Convert";
    QTest::newRow("copy the difference") << "AdvGlassButton2"
                                         << "Copy OT Difference Value";
    QTest::newRow("cancel") << "AdvGlassButton3"
                            << "Cancel";
    QTest::newRow("finished") << "CancelBtn"
                              << "Finished";
}

void TestToolWindows::calculatorControls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TTimeDlg window;
    QPushButton *button = control<QPushButton>(&window, name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    // In a QDialog an auto-default button takes the Return key. With this off for every button,
    // Return is left to the line edits, which calculatorReturnKeyCalculates relies on.
    QVERIFY(!button->autoDefault());
}

void TestToolWindows::calculator()
{
    RunningEvent r;
    TTimeDlg window;
    QCOMPARE(window.windowTitle(), QStringLiteral("O-Time Calculations"));
    for (const char *box : {"InpTime", "Time1", "Time2"})
        QCOMPARE(control<QLineEdit>(&window, QLatin1String(box))->placeholderText(), QStringLiteral("HH:MM:SS"));

    // First opening: a conversion, a refusal, a difference, both copies, then "Finished".
    QStringList seen;
    // The clipboard is captured here because the later difference copy overwrites it.
    QString clipboardAfterConversion;
    ModalAnswers::whenShown([&](QWidget *dialog) {
        seen << dialog->windowTitle();
        auto *input = control<QLineEdit>(dialog, QStringLiteral("InpTime"));
        // 18:45:07 is 45 minutes and 7 seconds after the 18:00:00 start, so it shows as
        // "045:07.00": three-digit minutes, then seconds with hundredths.
        typeInto(input, QStringLiteral("18:45:07"));
        control<QPushButton>(dialog, QStringLiteral("OKBtn"))->click();
        seen << control<QLineEdit>(dialog, QStringLiteral("ActTime"))->text();
        control<QPushButton>(dialog, QStringLiteral("CopyTimeBtn"))->click();
        clipboardAfterConversion = r.prompter.clipboardText();

        // "18:6o" is refused with one message, and ActTime keeps the earlier conversion.
        typeInto(input, QStringLiteral("18:6o"));
        control<QPushButton>(dialog, QStringLiteral("OKBtn"))->click();
        seen << control<QLineEdit>(dialog, QStringLiteral("ActTime"))->text();
        // "17.59" is accepted with a dot as the separator. Being one minute before the start, it
        // gives "001:00.00", with no sign.
        typeInto(input, QStringLiteral("17.59"));
        control<QPushButton>(dialog, QStringLiteral("OKBtn"))->click();
        seen << control<QLineEdit>(dialog, QStringLiteral("ActTime"))->text();

        // 11:32:05 minus 10:15:30 is 01:16:35. Convert then gives 76:35.0, the whole difference in
        // minutes with tenths of seconds.
        typeInto(control<QLineEdit>(dialog, QStringLiteral("Time1")), QStringLiteral("11:32:05"));
        typeInto(control<QLineEdit>(dialog, QStringLiteral("Time2")), QStringLiteral("10:15:30"));
        control<QPushButton>(dialog, QStringLiteral("DiffCalcBtn"))->click();
        seen << control<QLineEdit>(dialog, QStringLiteral("TimeDiff"))->text();
        control<QPushButton>(dialog, QStringLiteral("AdvGlassButton1"))->click();
        seen << control<QLineEdit>(dialog, QStringLiteral("OTdiff"))->text();
        // Only this copy posts a notice. The conversion copy sets the clipboard silently, so
        // notices ends with a single entry.
        control<QPushButton>(dialog, QStringLiteral("AdvGlassButton2"))->click();
        control<QPushButton>(dialog, QStringLiteral("CancelBtn"))->click();
    });
    window.showCalculator(r.event, r.prompter);
    QCOMPARE(seen, (QStringList{"O-Time Calculations Started at: 18:00:00", "045:07.00", "045:07.00", "001:00.00",
                                "01:16:35", "76:35.0"}));
    QCOMPARE(clipboardAfterConversion, QStringLiteral("045:07.00"));
    QCOMPARE(r.prompter.clipboardText(), QStringLiteral("76:35.0"));
    // Only the refused "18:6o" produced a message.
    QCOMPARE(r.prompter.messages().size(), 1);
    QCOMPARE(r.prompter.messages().front().message, QStringLiteral("'18:6o' is not a valid time"));
    QCOMPARE(r.prompter.notices(), QStringList{QStringLiteral("Calculated Value has been saved to Clipboard")});

    // Second opening: the boxes as they were left, the caption noted once more; a difference
    // typed by hand converts; "Cancel" closes without a word.
    seen.clear();
    ModalAnswers::whenShown([&](QWidget *dialog) {
        seen << dialog->windowTitle();
        // Every box is read before anything is typed, to show what the previous opening left
        // behind.
        for (const char *box : {"InpTime", "ActTime", "Time1", "Time2", "TimeDiff", "OTdiff"})
            seen << control<QLineEdit>(dialog, QLatin1String(box))->text();
        // A hand-typed 01:01:07 converts to 61:07.0 (60 + 1 minutes, 7 seconds).
        typeInto(control<QLineEdit>(dialog, QStringLiteral("TimeDiff")), QStringLiteral("01:01:07"));
        control<QPushButton>(dialog, QStringLiteral("AdvGlassButton1"))->click();
        seen << control<QLineEdit>(dialog, QStringLiteral("OTdiff"))->text();
        control<QPushButton>(dialog, QStringLiteral("AdvGlassButton3"))->click();
    });
    window.showCalculator(r.event, r.prompter);
    // Each opening appends " Started at: 18:00:00" to the title again, and every box keeps its
    // last text, including the accepted "17.59".
    QCOMPARE(seen, (QStringList{"O-Time Calculations Started at: 18:00:00 Started at: 18:00:00", "17.59", "001:00.00",
                                "11:32:05", "10:15:30", "01:16:35", "76:35.0", "61:07.0"}));
    // Cancel closes the window without adding a notice.
    QCOMPARE(r.prompter.notices().size(), 1);
    QVERIFY(!window.isVisible());
}

void TestToolWindows::calculatorRefusedWithoutClock()
{
    // The clock is never switched on here, so the event has no start time.
    core::Event event;
    ScriptedPrompter prompter;
    TTimeDlg window;
    // No answer is registered because the calculator refuses before showing. It reports the empty
    // start as an invalid time and leaves the title unchanged.
    window.showCalculator(event, prompter);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("O-Time Calculations"));
    QCOMPARE(prompter.messages().size(), 1);
    QCOMPARE(prompter.messages().front().message, QStringLiteral("'' is not a valid time"));
    QVERIFY(prompter.notices().isEmpty());
}

void TestToolWindows::calculatorReturnKeyCalculates()
{
    // Return in a box calculates there and leaves the calculator open.
    RunningEvent r;
    TTimeDlg window;
    QStringList seen;
    bool stillOpen = false;
    ModalAnswers::whenShown([&](QWidget *dialog) {
        auto *input = control<QLineEdit>(dialog, QStringLiteral("InpTime"));
        // 20:05:00 is 2 hours and 5 minutes after the start, so Return gives "125:00.00".
        typeInto(input, QStringLiteral("20:05:00"));
        QTest::keyClick(input, Qt::Key_Return);
        seen << control<QLineEdit>(dialog, QStringLiteral("ActTime"))->text();
        typeInto(control<QLineEdit>(dialog, QStringLiteral("Time1")), QStringLiteral("12:00:00"));
        auto *second = control<QLineEdit>(dialog, QStringLiteral("Time2"));
        typeInto(second, QStringLiteral("12:00:45"));
        // Time2 is later than Time1, yet the difference is still "00:00:45", with no sign.
        QTest::keyClick(second, Qt::Key_Return);
        seen << control<QLineEdit>(dialog, QStringLiteral("TimeDiff"))->text();
        // Return in TimeDiff converts it to "0:45.0"; the minute field is not padded.
        QTest::keyClick(control<QLineEdit>(dialog, QStringLiteral("TimeDiff")), Qt::Key_Return);
        seen << control<QLineEdit>(dialog, QStringLiteral("OTdiff"))->text();
        // Visibility is read before Cancel, so it shows that none of the three Return presses
        // closed the calculator.
        stillOpen = dialog->isVisible();
        control<QPushButton>(dialog, QStringLiteral("AdvGlassButton3"))->click();
    });
    window.showCalculator(r.event, r.prompter);
    QVERIFY(stillOpen);
    QCOMPARE(seen, (QStringList{"125:00.00", "00:00:45", "0:45.0"}));
    QVERIFY(r.prompter.notices().isEmpty());
}

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
