#pragma once

#include "core/Grid.h"

#include <QAbstractTableModel>
#include <QHash>

// A Grid on screen. The model shows the grid's data rows (its header row as the header) and
// writes the operator's edits into it; operations that change the grid themselves call
// refresh() afterwards.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What the delegate asks of a cell beyond its text.
    enum Role { ButtonCaptionRole = Qt::UserRole + 1, ButtonSizeRole, ButtonColourRole };

    explicit GridModel(core::Grid &grid, QObject *parent = nullptr);

    core::Grid &grid() const { return m_grid; }
    int gridRow(const QModelIndex &index) const { return index.row() + m_grid.firstDataRow(); }
    QModelIndex indexOfCell(int column, int gridRow) const;

    // After an operation has changed the grid: a full reset when rows or columns came or went,
    // else a repaint of every cell.
    void refresh();

    void setColumnAlignment(int column, Qt::Alignment alignment);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The operator typed or picked a new text for a cell.
    void cellEdited(int column, int row);

private:
    core::Grid &m_grid;
    int m_shownRows = 0;
    int m_shownColumns = 0;
    QHash<int, Qt::Alignment> m_alignment; // by column; left where none is set
};
