#pragma once

#include "engine/core/Grid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPair>

#include <functional>
#include <vector>

// A Grid on screen. The model shows the grid's data rows (its header row as the header) and hands
// the operator's edits on (cellEdited) without writing them: whoever owns the grid changes it, the
// event's tables only by a command, and calls refresh() afterwards.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What the delegate asks of a cell beyond its text.
    enum Role { ButtonCaptionRole = Qt::UserRole + 1, ButtonSizeRole, ButtonColourRole };

    explicit GridModel(const core::Grid &grid, QObject *parent = nullptr);

    const core::Grid &grid() const { return m_grid; }
    int gridRow(const QModelIndex &index) const;
    QModelIndex indexOfCell(int column, int gridRow) const;

    // After an operation has changed the grid: the rows that left are removed, those kept move to
    // their new places and the new ones are inserted, each row known by its identity, so that the
    // current cell, the selection and the scroll position stay on the same participants; then
    // every cell is repainted. Only a change of the columns resets the view.
    void refresh();

    void setColumnAlignment(int column, Qt::Alignment alignment);

    // One row's button shown with another caption than the grid gives it (a START whose signal
    // sounds shows FINISH), the row known by its identity; a row id of 0 shows none.
    void showButtonCaption(quint64 rowId, int column, const QString &caption);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The operator typed or picked a new text for a cell; the cell holds its old text until its
    // owner changes it.
    void cellEdited(int column, int row, const QString &text);

private:
    // A row as the view knows it: its identity, and which of the rows of that identity it is (a
    // table made longer fills with copies of one blank row).
    using RowKey = QPair<quint64, int>;
    std::vector<RowKey> keysOfGridRows() const;
    static constexpr int MostRowsInARun = 16;
    bool replaceOneRunOfRows();
    int shiftedGridRow(int shownRow) const;
    void emitAllCellsChanged();
    void removeRowsNoLongerThere(const QHash<RowKey, int> &next);
    void moveKeptRows(const QHash<RowKey, int> &next);
    void insertNewRows(const std::vector<RowKey> &next);

    const core::Grid &m_grid;
    std::vector<RowKey> m_shown; // the rows the views know, in their order
    quint64 m_shownStamp = 0;
    const QHash<RowKey, int> *m_moving = nullptr; // while refresh() is under way: each key's new place
    bool m_shifting = false;                      // while one run of rows is being replaced
    int m_shownColumns = 0;
    QHash<int, Qt::Alignment> m_alignment; // by column; left where none is set
    struct ShownCaption
    {
        quint64 rowId = 0;
        int column = 0;
        QString caption;
    };
    ShownCaption m_shownCaption;
};
