#pragma once

#include <QTableView>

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
    explicit GridView(core::Grid &grid, QWidget *parent = nullptr);

    GridModel *gridModel() const { return m_model; }
    CellControlDelegate *cellDelegate() const { return m_delegate; }

    // Shows the grid as it is after an operation changed it.
    void refresh();
    // The grid row of the current cell, or -1 when there is none.
    int currentGridRow() const;
    void setCurrentCell(int column, int gridRow);
    // A cell's editor is open: keys belong to it.
    bool isEditing() const { return state() == EditingState; }
    // Where the button or check box of a cell is drawn, in viewport coordinates; empty when the
    // cell has none or is not shown.
    QRect controlRect(int column, int gridRow) const;

signals:
    // A cell's button pressed: clicked, or Space or Enter on the current cell.
    void buttonClicked(int column, int row);
    void checkBoxToggled(int column, int row, bool checked);
    void cellEdited(int column, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    GridModel *m_model;
    CellControlDelegate *m_delegate;
};
