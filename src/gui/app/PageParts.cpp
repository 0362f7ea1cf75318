#include "PageParts.h"

#include "engine/command/HistoryTable.h"
#include "engine/core/CourseDetails.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/TimeCells.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/TableMenu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>

QPushButton *pageButton(const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(objectName);
    return button;
}

QWidget *systemClock(const QString &objectName)
{
    auto *clock = new QLabel;
    clock->setObjectName(objectName);
    const auto tick = [clock] {
        clock->setText(QStringLiteral("System Time: ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    };
    tick();
    auto *timer = new QTimer(clock);
    QObject::connect(timer, &QTimer::timeout, clock, tick);
    timer->start(1000);
    return clock;
}

QWidget *surnameFinder(const QString &objectName, GridView *view)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Find a Surname")));
    auto *find = new QLineEdit;
    find->setObjectName(objectName);
    find->setMaximumWidth(240);
    layout->addWidget(find);
    layout->addStretch(1);
    QObject::connect(find, &QLineEdit::textChanged, view, [view](const QString &text) {
        const int row = text.isEmpty() ? -1 : timing::findSurname(view->gridModel()->grid(), text);
        if (row >= 0) {
            view->setCurrentCell(core::EntrantColumn::Surname, row);
            view->scrollTo(view->currentIndex());
        }
    });
    return box;
}

QAction *menuEntry(TableMenu *menu, const QString &objectName, const QString &caption)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(objectName);
    menu->addEntry(action);
    return action;
}

void recordCellEdit(event::Session &session, const GridView *view, int column, int row)
{
    const core::Grid &table = view->gridModel()->grid();
    const core::Event &event = session.event();
    const bool participants = &table != &event.courseTable && &table != &event.FinTble;
    session.cellEdited(participants ? core::participantOf(table, row) : table.cell(core::CourseColumn::Name, row),
                       table.cell(column, 0) + QStringLiteral(": ") + table.cell(column, row));
}

void checkTypedCells(event::Session &session, GridView *view)
{
    const core::Grid &table = view->gridModel()->grid();
    const bool courses = &table == &session.event().courseTable;
    view->gridModel()->setCellCheck([&session, &table, courses](int column, int row, const QString &text) {
        return courses ? core::acceptCourseCellText(table, column, row, text, session.prompter())
                       : timing::acceptCellText(table, column, row, text, session.prompter());
    });
}

void followChanges(event::Session &session, QWidget *page, const QList<GridView *> &views)
{
    QObject::connect(&session, &event::Session::changed, page, [views](const event::Changes &changes) {
        for (GridView *view : views)
            if (changes.touches(view->gridModel()->grid()))
                view->refresh();
    });
}
