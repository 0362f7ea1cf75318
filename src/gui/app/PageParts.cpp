/*
 * Parts the main window's pages are built from: buttons, a ticking clock label, a surname finder,
 * menu entries, participant views and the page layout. typeIntoCell is the path a typed cell
 * takes: it is checked by the rule for its table slot and then performed on the session as a
 * command. takeTypedCells and followChanges link a view to the session both ways, edits going in
 * and change notices coming back.
 */
#include "PageParts.h"

#include "engine/command/HistoryTable.h"
#include "engine/core/CourseDetails.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TypedCells.h"
#include "engine/event/Session.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/TimeCells.h"
#include "gui/ui/ColumnFitter.h"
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
#include <QVBoxLayout>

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
    // tick fills the label at once and then every second.
    const auto tick = [clock] {
        clock->setText(QStringLiteral("System Time: ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    };
    tick();
    // The timer is a child of the label, so it is deleted with it; the connection also ends with
    // the label.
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
        // An empty box or no matching surname (a negative row) leaves the current cell where it
        // is.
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
    // The action is a child of the menu, which deletes it.
    auto *action = new QAction(caption, menu);
    action->setObjectName(objectName);
    menu->addEntry(action);
    return action;
}

void typeIntoCell(event::Session &session, int slot, int column, int row, const QString &text)
{
    const core::Event &event = session.event();
    // The slot picks the table out of eventTables; the same slot number goes into the command.
    const core::Grid &table = *core::eventTables(event)[size_t(slot)];
    const bool participants =
        slot == core::TableSlot::Entered || slot == core::TableSlot::Started || slot == core::TableSlot::Finished;
    // Courses use the course rules and the three participant tables the time rules; any other
    // slot, such as the pre-entries, goes to the command unchecked. A refusal from either check
    // stops here with nothing performed.
    if (slot == core::TableSlot::Courses && !core::acceptCourseCellText(table, column, row, text, session.prompter()))
        return;
    if (participants && !timing::acceptCellText(table, column, row, text, session.prompter()))
        return;
    session.perform(core::typedCell(event, slot, column, row, text));
}

void takeTypedCells(event::Session &session, GridView *view, int slot)
{
    // The session is captured by reference and must outlive the view; the connection ends when the
    // view is deleted.
    QObject::connect(view, &GridView::cellEdited, view, [&session, slot](int column, int row, const QString &text) {
        typeIntoCell(session, slot, column, row, text);
    });
}

void followChanges(event::Session &session, QWidget *page, const QList<GridView *> &views)
{
    // The page is the connection's context, so notices stop when it is deleted; each notice
    // refreshes only the views whose grid it touched.
    QObject::connect(&session, &event::Session::changed, page, [views](const event::Changes &changes) {
        for (GridView *view : views)
            if (changes.touches(view->gridModel()->grid()))
                view->refresh();
    });
}

GridView *participantView(const core::Grid &grid, const QString &objectName, Qt::Alignment extraColumn)
{
    auto *view = new GridView(grid);
    view->setObjectName(objectName);
    GridModel *model = view->gridModel();
    // Time, year, code and number columns are right-aligned, short code-like columns centred, and
    // the Extra column is aligned as the page asks.
    for (int column : {core::EntrantColumn::Start, core::EntrantColumn::Finish, core::EntrantColumn::Time,
                       core::EntrantColumn::DobYr, core::EntrantColumn::PCode, core::EntrantColumn::GrpNo})
        model->setColumnAlignment(column, Qt::AlignRight);
    for (int column : {core::EntrantColumn::Dnf, core::EntrantColumn::Course, core::EntrantColumn::Gender,
                       core::EntrantColumn::Club})
        model->setColumnAlignment(column, Qt::AlignHCenter);
    model->setColumnAlignment(core::EntrantColumn::Extra, extraColumn);
    // ColumnFitter is given the Surname and FirstName columns.
    new ColumnFitter(view, {core::EntrantColumn::Surname, core::EntrantColumn::FirstName});
    return view;
}

void layOutPage(QWidget *page, QWidget *table, QLayout *bottomPanel, QWidget *belowTable)
{
    auto *layout = new QVBoxLayout(page);
    // Stretch factor 1 gives the table all spare height; the optional widget below and the button
    // row keep their own size.
    layout->addWidget(table, 1);
    if (belowTable)
        layout->addWidget(belowTable);
    layout->addLayout(bottomPanel);
}
