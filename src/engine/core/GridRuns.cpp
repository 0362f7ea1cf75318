// Runs of rows and the column settings taken out of a table and put back whole.

#include "Grid.h"

#include <algorithm>
#include <iterator>

namespace core {

Grid::RowRun Grid::rowRun(int first, int count) const
{
    const auto from = m_rows.begin() + qBound(0, first, rowCount());
    return RowRun(from, from + qBound(0, count, int(m_rows.end() - from)));
}

void Grid::replaceRowRuns(const std::vector<RunChange> &changes)
{
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    size_t from = 0;
    for (const RunChange &change : changes) {
        while (rows.size() < size_t(std::max(0, change.first)) && from < m_rows.size())
            rows.push_back(std::move(m_rows[from++]));
        from = std::min(m_rows.size(), from + size_t(std::max(0, change.count)));
        rows.insert(rows.end(), change.rows->begin(), change.rows->end());
    }
    rows.insert(rows.end(), std::make_move_iterator(m_rows.begin() + qsizetype(from)),
                std::make_move_iterator(m_rows.end()));
    m_rows = std::move(rows);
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
