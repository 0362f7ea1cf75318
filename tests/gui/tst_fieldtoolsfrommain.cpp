/*
 * Checks three field tools reached from the main window of a program set up on a running event.
 * Each test builds a RunningEvent, registers a ModalAnswers handler that reads the modal dialog
 * and closes it with its own button, and then clicks the button or triggers the menu entry that
 * opens it. The handler is registered before the trigger, and the values it captures are compared
 * only once the trigger has returned.
 */
#include "EventThroughWindow.h"
#include "FindControl.h"
#include "ModalAnswers.h"
#include "ProgramDir.h"
#include "SessionFixture.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/ui/GridView.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The program on a running event: Ash and Birch out on Long, Cedar finished 4.5 km in 45:00.
struct RunningEvent
{
    ProgramDir dir;
    // dir is declared before window, so its path exists when createProgram runs, and it outlives
    // the window.
    std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());

    RunningEvent()
    {
        core::Event &event = fixtureEvent(window->session());
        event.courseTable.setCell(core::CourseColumn::Name, 1, QStringLiteral("Long"));
        event.courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("4.5"));
        // The clock is switched on before SWstarted is read, so Ash and Birch carry the start the
        // oTimeCalculator test later finds in its caption.
        event.clock.switchOn();
        const QString start = event.clock.SWstarted();
        for (const char *name : {"Ash", "Birch"}) {
            const int row = event.StartList.addRow();
            event.StartList.setCell(core::EntrantColumn::Surname, row, QLatin1String(name));
            event.StartList.setCell(core::EntrantColumn::Course, row, QStringLiteral("Long"));
            event.StartList.setCell(core::EntrantColumn::Start, row, start);
            core::setRunningControls(event.StartList, row);
        }
        const int row = event.FinList.addRow();
        event.FinList.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Cedar"));
        event.FinList.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("Kim"));
        event.FinList.setCell(core::EntrantColumn::Course, row, QStringLiteral("Long"));
        // Cedar's 45:00 over the 4.5 km of Long is 4.5 / 0.75 h = 6 km/h, the " 6.0000"
        // howFastAreThey expects.
        event.FinList.setCell(core::EntrantColumn::Time, row, QStringLiteral("45:00"));
        window->show();
        openParticipantPage(*window, TDezi5Frm::FinishedPage);
    }

    QAction *menuEntry(const char *name) { return control<QAction>(window.get(), name); }
};

int rows(QWidget *dialog, const char *table)
{
    return control<GridView>(dialog, table)->model()->rowCount();
}

QString cell(QWidget *dialog, const char *table, int row, int column)
{
    return control<GridView>(dialog, table)->model()->index(row, column).data().toString();
}

} // namespace

class TestFieldToolsFromMain : public QObject
{
    Q_OBJECT

private slots:
    void whoIsOut();
    void howFastAreThey();
    void oTimeCalculator();
};

void TestFieldToolsFromMain::whoIsOut()
{
    RunningEvent e;
    QString caption;
    int out = 0;
    ModalAnswers::whenShown([&](QWidget *dialog) {
        // The first tab is named after the course; Ash and Birch have started and Cedar has
        // finished, so two rows are expected.
        caption = control<QTabWidget>(dialog, "PgsOut")->tabText(0);
        out = rows(dialog, "C1Tbl");
        QTest::mouseClick(control<QPushButton>(dialog, "ExitBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(e.window.get(), "NomadsBtn"), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Long"));
    QCOMPARE(out, 2);
}

void TestFieldToolsFromMain::howFastAreThey()
{
    RunningEvent e;
    QString speed;
    ModalAnswers::whenShown([&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("See How They Run...."));
        speed = cell(dialog, "SpeedTbl", 0, 1);
        QTest::mouseClick(control<QPushButton>(dialog, "CloseBtn"), Qt::LeftButton);
    });
    e.menuEntry("HowFastarethey1")->trigger();
    QCOMPARE(speed, QStringLiteral(" 6.0000"));
}

void TestFieldToolsFromMain::oTimeCalculator()
{
    RunningEvent e;
    // Both menu entries must open the same calculator; each pass resets caption and registers a
    // fresh handler before its trigger.
    for (const char *entry : {"CalculateOTimefromTime1", "CalculateOTimefromTime2"}) {
        QString caption;
        ModalAnswers::whenShown([&](QWidget *dialog) {
            caption = dialog->windowTitle();
            QTest::mouseClick(control<QPushButton>(dialog, "AdvGlassButton3"), Qt::LeftButton);
        });
        e.menuEntry(entry)->trigger();
        QVERIFY2(caption.startsWith(QStringLiteral("O-Time Calculations")), qPrintable(caption));
        // The caption must hold the clock's start as it reads after the dialog has closed.
        QVERIFY(caption.contains(QStringLiteral(" Started at: ") + e.window->session().event().clock.SWstarted()));
    }
}

QTEST_MAIN(TestFieldToolsFromMain)
#include "tst_fieldtoolsfrommain.moc"
