#include "GridModel.h"

#include "core/TextFile.h"

#include <QBrush>
#include <QColor>
#include <QSize>

namespace {

QColor toQColor(const core::Colour &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

GridModel::GridModel(core::Grid &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid), m_shownRows(rowCount()), m_shownColumns(columnCount())
{}

QModelIndex GridModel::indexOfCell(int column, int gridRow) const
{
    return index(gridRow - m_grid.firstDataRow(), column);
}

void GridModel::refresh()
{
    if (rowCount() != m_shownRows || columnCount() != m_shownColumns) {
        beginResetModel();
        m_shownRows = rowCount();
        m_shownColumns = columnCount();
        endResetModel();
    } else if (m_shownRows > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(m_shownRows - 1, columnCount() - 1));
    }
}

void GridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column >= 0)
        m_alignment[column] = alignment | Qt::AlignVCenter;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.rowCount() - m_grid.firstDataRow();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const int row = gridRow(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid.cell(column, row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignment.value(column, Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::CheckStateRole:
        if (const std::optional<bool> checked = m_grid.checkBox(column, row))
            return *checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        if (!m_grid.button(column, row))
            if (const std::optional<core::Colour> colour = m_grid.cellColour(column, row))
                return QBrush(toQColor(*colour));
        if (const std::optional<core::Colour> colour = m_grid.rowColour(row))
            return QBrush(toQColor(*colour));
        return {};
    case ButtonCaptionRole:
        if (const core::CellButton *button = m_grid.button(column, row))
            return button->caption;
        return {};
    case ButtonSizeRole:
        if (const core::CellButton *button = m_grid.button(column, row))
            return QSize(button->width, button->height);
        return {};
    case ButtonColourRole:
        if (const std::optional<core::Colour> colour = m_grid.cellColour(column, row))
            return toQColor(*colour);
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const int column = index.column();
    const int row = gridRow(index);
    if (role == Qt::CheckStateRole) {
        if (!m_grid.checkBox(column, row))
            return false;
        m_grid.setChecked(column, row, value.value<Qt::CheckState>() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = core::withoutControlCharacters(value.toString());
    if (text == m_grid.cell(column, row))
        return true;
    m_grid.setCell(column, row, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit cellEdited(column, row);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int column = index.column();
    const int row = gridRow(index);
    if (m_grid.checkBox(column, row))
        flags |= Qt::ItemIsUserCheckable;
    else if (!m_grid.button(column, row) && m_grid.columnEditor(column) != core::CellEditor::None)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && m_grid.hasHeader()) {
        if (role == Qt::DisplayRole)
            return m_grid.cell(section, 0);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
