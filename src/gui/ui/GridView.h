#pragma once

#include <QTableView>

#include <functional>

class CellControlDelegate;
namespace core {
class Grid;
}
class GridModel;

// A table on screen over a Grid: the model adapter, the cell-control delegate, and the signals
// the windows bind their handlers to, all addressed by the grid's own (column, row).
class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(const core::Grid &grid, QWidget *parent = nullptr);

    GridModel *gridModel() const { return m_model; }
    CellControlDelegate *cellDelegate() const { return m_delegate; }

    // Shows the grid as it is after an operation changed it.
    void refresh();
    // The grid row of the current cell, or -1 when there is none.
    int currentGridRow() const;
    void setCurrentCell(int column, int gridRow);
    // A cell's editor is open: keys belong to it.
    bool isEditing() const { return state() == EditingState; }
    // The text in an open editor is handed on as typed (cellEdited) and the editor closed: before
    // anything else is done to the table, what the operator typed is not left hanging.
    void commitOpenEditor();
    // Where the button or check box of a cell is drawn, in viewport coordinates; empty when the
    // cell has none or is not shown.
    QRect controlRect(int column, int gridRow) const;

    // For a table the window owns itself (not the event's): what is typed into the view goes
    // straight into it, and edited() follows.
    void writeTypedCellsInto(core::Grid &grid, const std::function<void()> &edited = {});

signals:
    // A cell's button pressed: clicked, or Space or Enter on the current cell.
    void buttonClicked(int column, int row);
    void checkBoxToggled(int column, int row, bool checked);
    void cellEdited(int column, int row, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    GridModel *m_model;
    CellControlDelegate *m_delegate;
};
