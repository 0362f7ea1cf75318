/*
 * Puts a Grid on screen through a GridModel and a CellControlDelegate the view owns, and passes on
 * their button, check box and edit signals under its own name, so windows connect only to the
 * view. Cells are addressed outward by grid row, with the model translating between its rows and
 * the grid's. Enter on a button cell becomes a click before the table sees it. writeTypedCellsInto
 * lets a window's own grid take typed text directly, followed by a refresh.
 */
#include "GridView.h"

#include "CellControlDelegate.h"
#include "GridModel.h"
#include "engine/core/Grid.h"

#include <QHeaderView>
#include <QKeyEvent>

GridView::GridView(const core::Grid &grid, QWidget *parent)
    : QTableView(parent), m_model(new GridModel(grid, this)), m_delegate(new CellControlDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The cells keep their gap for the grid lines, which the delegate draws.
    setGridStyle(Qt::NoPen);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Rows are hidden from the side header and held at 28 pixels, so they never resize to their
    // content.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(28);
    // The header is shown only when the grid has a header row, which headerData then reads as row
    // 0.
    horizontalHeader()->setVisible(grid.hasHeader());
    horizontalHeader()->setHighlightSections(false);

    connect(m_delegate, &CellControlDelegate::buttonClicked, this, &GridView::buttonClicked);
    connect(m_delegate, &CellControlDelegate::checkBoxToggled, this, &GridView::checkBoxToggled);
    connect(m_model, &GridModel::cellEdited, this, &GridView::cellEdited);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the current cell's button as Space does: at the finish the operator's hands
    // are on the keyboard, not the mouse.
    const QModelIndex current = currentIndex();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While an editor is open, Enter is left to it; a cell without a button has no valid caption,
    // so there Enter keeps the table's usual behaviour.
    if (enter && state() != EditingState && current.data(GridModel::ButtonCaptionRole).isValid()) {
        emit buttonClicked(current.column(), m_model->gridRow(current));
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::commitOpenEditor()
{
    if (!isEditing())
        return;
    // Without an editor widget on the current cell there is nothing to commit.
    if (QWidget *editor = indexWidget(currentIndex())) {
        // commitData goes through the model's setData, which emits cellEdited only when the text
        // differs from the cell's.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::writeTypedCellsInto(core::Grid &grid, const std::function<void()> &edited)
{
    // Each call adds another connection; the grid is captured by reference and has to outlive the
    // view.
    connect(this, &GridView::cellEdited, this, [this, &grid, edited](int column, int row, const QString &text) {
        grid.setCell(column, row, text);
        // The model catches up with the changed grid before edited() runs, so the handler sees the
        // new text on screen.
        refresh();
        if (edited)
            edited();
    });
}

void GridView::refresh()
{
    m_model->refresh();
}

int GridView::currentGridRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->gridRow(current) : -1;
}

void GridView::setCurrentCell(int column, int gridRow)
{
    // indexOfCell subtracts the grid's first data row, so with a header row, grid row 1 is model
    // row 0.
    setCurrentIndex(m_model->indexOfCell(column, gridRow));
}

QRect GridView::controlRect(int column, int gridRow) const
{
    const QModelIndex index = m_model->indexOfCell(column, gridRow);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    // The option starts from the view's own settings, so the delegate measures the control as it
    // paints it; only the rect is the cell's.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->controlRect(option, index);
}
