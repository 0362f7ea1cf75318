#include "GridModel.h"

#include "engine/core/TextFile.h"

#include <algorithm>
#include <utility>

#include <QBrush>
#include <QColor>
#include <QScopedValueRollback>
#include <QSize>

namespace {

QColor toQColor(const core::Colour &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

GridModel::GridModel(const core::Grid &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid), m_shown(keysOfGridRows()), m_shownStamp(grid.stamp()),
      m_shownColumns(grid.columnCount())
{}

QModelIndex GridModel::indexOfCell(int column, int gridRow) const
{
    return index(gridRow - m_grid.firstDataRow(), column);
}

std::vector<GridModel::RowKey> GridModel::keysOfGridRows() const
{
    std::vector<RowKey> keys;
    keys.reserve(size_t(qMax(0, m_grid.rowCount() - m_grid.firstDataRow())));
    QHash<quint64, int> seen;
    seen.reserve(qsizetype(keys.capacity()));
    for (int row = m_grid.firstDataRow(); row < m_grid.rowCount(); ++row) {
        const quint64 id = m_grid.rowId(row);
        keys.emplace_back(id, seen[id]++);
    }
    return keys;
}

void GridModel::refresh()
{
    if (columnCount() != m_shownColumns) {
        beginResetModel();
        m_shown = keysOfGridRows();
        m_shownColumns = columnCount();
        endResetModel();
        m_shownStamp = m_grid.stamp();
        return;
    }
    if (m_grid.stamp() != m_shownStamp) {
        m_shownStamp = m_grid.stamp();
        if (replaceOneRunOfRows())
            return emitAllCellsChanged();
        const std::vector<RowKey> next = keysOfGridRows();
        if (next != m_shown) {
            QHash<RowKey, int> places;
            places.reserve(qsizetype(next.size()));
            for (size_t i = 0; i < next.size(); ++i)
                places.insert(next[i], int(i));
            m_moving = &places;
            removeRowsNoLongerThere(places);
            moveKeptRows(places);
            insertNewRows(next);
            m_moving = nullptr;
        }
    }
    emitAllCellsChanged();
}

void GridModel::emitAllCellsChanged()
{
    if (!m_shown.empty() && columnCount() > 0)
        emit dataChanged(index(0, 0), index(int(m_shown.size()) - 1, columnCount() - 1));
}

// Most changes take a few neighbouring rows away, put a few in, or both, in one place (a START
// takes one row from the Entered table and puts it into the Started table): those are found by
// comparing the rows from both ends, without keying every row of the table. False, with nothing
// done, for any other change.
bool GridModel::replaceOneRunOfRows()
{
    const size_t first = size_t(m_grid.firstDataRow());
    const size_t count = size_t(std::max(0, m_grid.rowCount() - m_grid.firstDataRow()));
    const auto idOf = [&](size_t i) { return m_grid.rowId(int(first + i)); };
    size_t same = 0;
    while (same < count && same < m_shown.size() && idOf(same) == m_shown[same].first)
        ++same;
    size_t sameAtEnd = 0;
    while (sameAtEnd < count - same && sameAtEnd < m_shown.size() - same &&
           idOf(count - 1 - sameAtEnd) == m_shown[m_shown.size() - 1 - sameAtEnd].first)
        ++sameAtEnd;
    const size_t removed = m_shown.size() - same - sameAtEnd;
    const size_t added = count - same - sameAtEnd;
    if (removed > size_t(MostRowsInARun) || added > size_t(MostRowsInARun))
        return false;
    // A row of the run whose identity stands elsewhere too (copies of one blank row) would shift
    // which of them the others are: such a change takes the long way.
    const auto standsElsewhere = [](size_t run, size_t end, size_t size, const auto &idAt) {
        for (size_t r = run; r < end; ++r)
            for (size_t i = 0; i < size; ++i)
                if (i != r && idAt(i) == idAt(r))
                    return true;
        return false;
    };
    if (standsElsewhere(same, same + removed, m_shown.size(), [this](size_t i) { return m_shown[i].first; }) ||
        standsElsewhere(same, same + added, count, idOf))
        return false;
    const QScopedValueRollback<bool> shifting(m_shifting, true);
    if (removed > 0) {
        beginRemoveRows({}, int(same), int(same + removed) - 1);
        m_shown.erase(m_shown.begin() + qsizetype(same), m_shown.begin() + qsizetype(same + removed));
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, int(same), int(same + added) - 1);
        for (size_t a = same; a < same + added; ++a)
            m_shown.insert(m_shown.begin() + qsizetype(a), RowKey(idOf(a), 0));
        endInsertRows();
    }
    return true;
}

// From the bottom up, a run of neighbouring rows at a time: the rows above keep their places.
void GridModel::removeRowsNoLongerThere(const QHash<RowKey, int> &next)
{
    for (int last = int(m_shown.size()) - 1; last >= 0; --last) {
        if (next.contains(m_shown[size_t(last)]))
            continue;
        int first = last;
        while (first > 0 && !next.contains(m_shown[size_t(first - 1)]))
            --first;
        beginRemoveRows({}, first, last);
        m_shown.erase(m_shown.begin() + first, m_shown.begin() + last + 1);
        endRemoveRows();
        last = first;
    }
}

// The rows that stay, in their new order, as a sort moves them; the views keep what they hold
// (current cell, selection) on the same rows.
void GridModel::moveKeptRows(const QHash<RowKey, int> &next)
{
    std::vector<int> nextPlace(m_shown.size());
    for (size_t i = 0; i < nextPlace.size(); ++i)
        nextPlace[i] = next.value(m_shown[i]);
    // Most changes move no row: a START takes one away and puts one in elsewhere.
    if (std::is_sorted(nextPlace.begin(), nextPlace.end()))
        return;
    std::vector<int> order(m_shown.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return nextPlace[size_t(a)] < nextPlace[size_t(b)]; });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> placeOf(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        placeOf[size_t(order[i])] = int(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(index.isValid() && index.row() < int(placeOf.size())
                      ? createIndex(placeOf[size_t(index.row())], index.column())
                      : QModelIndex());
    std::vector<RowKey> moved(m_shown.size());
    for (size_t i = 0; i < order.size(); ++i)
        moved[i] = m_shown[size_t(order[i])];
    m_shown = std::move(moved);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// From the top down, a run of neighbouring new rows at a time, each at its final place: the rows
// already shown are in the new order, so that a run of new rows ends at the next of them.
void GridModel::insertNewRows(const std::vector<RowKey> &next)
{
    size_t first = 0;
    while (first < next.size()) {
        if (first < m_shown.size() && m_shown[first] == next[first]) {
            ++first;
            continue;
        }
        size_t end = first + 1;
        while (end < next.size() && !(first < m_shown.size() && m_shown[first] == next[end]))
            ++end;
        beginInsertRows({}, int(first), int(end) - 1);
        m_shown.insert(m_shown.begin() + qsizetype(first), next.begin() + qsizetype(first),
                       next.begin() + qsizetype(end));
        endInsertRows();
        first = end;
    }
}

int GridModel::gridRow(const QModelIndex &index) const
{
    if (m_shifting)
        return shiftedGridRow(index.row());
    if (!m_moving)
        return index.row() + m_grid.firstDataRow();
    // While the views are told of the change, a row is found by what it is, not where it was.
    const auto place =
        index.row() < int(m_shown.size()) ? m_moving->constFind(m_shown[size_t(index.row())]) : m_moving->cend();
    return place == m_moving->cend() ? -1 : *place + m_grid.firstDataRow();
}

// While the views are told of a run of rows replaced, a row they know stands at most a run's
// length from where they know it.
int GridModel::shiftedGridRow(int shownRow) const
{
    if (shownRow < 0 || shownRow >= int(m_shown.size()))
        return -1;
    const quint64 id = m_shown[size_t(shownRow)].first;
    const int row = shownRow + m_grid.firstDataRow();
    for (int distance = 0; distance <= MostRowsInARun; ++distance)
        for (int at : {row - distance, row + distance})
            if (at >= m_grid.firstDataRow() && at < m_grid.rowCount() && m_grid.rowId(at) == id)
                return at;
    return -1;
}

void GridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column >= 0)
        m_alignment[column] = alignment | Qt::AlignVCenter;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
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
    if (row < m_grid.firstDataRow() || row >= m_grid.rowCount())
        return {};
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
            return m_shownCaption.rowId != 0 && column == m_shownCaption.column &&
                           m_grid.rowId(row) == m_shownCaption.rowId
                       ? m_shownCaption.caption
                       : button->caption;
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
    if (!index.isValid() || m_moving || m_shifting)
        return false;
    const int column = index.column();
    const int row = gridRow(index);
    if (row < m_grid.firstDataRow() || row >= m_grid.rowCount())
        return false;
    // A box ticked is a command of its own: the table changes when the session applies it, and
    // never before, so that a tick refused or taken back leaves nothing behind.
    if (role == Qt::CheckStateRole)
        return false;
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = core::withoutControlCharacters(value.toString());
    if (text != m_grid.cell(column, row))
        emit cellEdited(column, row, text);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int column = index.column();
    const int row = gridRow(index);
    if (row < m_grid.firstDataRow() || row >= m_grid.rowCount())
        return flags;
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

void GridModel::showButtonCaption(quint64 rowId, int column, const QString &caption)
{
    // Only the buttons of the columns it was and is shown in are painted again.
    const int before = std::exchange(m_shownCaption, {rowId, column, caption}).column;
    if (m_shown.empty())
        return;
    const int lastRow = int(m_shown.size()) - 1;
    emit dataChanged(index(0, column), index(lastRow, column), {ButtonCaptionRole});
    if (before != column)
        emit dataChanged(index(0, before), index(lastRow, before), {ButtonCaptionRole});
}
