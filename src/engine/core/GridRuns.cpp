// Runs of rows and the column settings taken out of a table and put back whole.

#include "Grid.h"

#include <iterator>

namespace core {

Grid::RowRun Grid::rowRun(int first, int count) const
{
    const auto from = m_rows.begin() + qBound(0, first, rowCount());
    return RowRun(from, from + qBound(0, count, int(m_rows.end() - from)));
}

void Grid::replaceRowRun(int first, int count, RowRun rows)
{
    const auto from = m_rows.begin() + qBound(0, first, rowCount());
    const auto to = from + qBound(0, count, int(m_rows.end() - from));
    const auto at = m_rows.erase(from, to);
    m_rows.insert(at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    touch();
}

void Grid::setColumnSettings(ColumnSettings settings)
{
    if (int(settings.size()) != m_columns)
        return;
    m_columnSettings = std::move(settings);
    touch();
}

} // namespace core
