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
    // One run, as most commands make, is replaced where it stands: the rest of the table moves up
    // or down at most once, and not at all when the run keeps its length.
    if (changes.size() == 1) {
        const RunChange &change = changes.front();
        const auto from = m_rows.begin() + qBound(0, change.first, rowCount());
        const auto to = from + qBound(0, change.count, int(m_rows.end() - from));
        const auto kept = std::copy_n(change.rows->begin(),
                                      std::min<std::ptrdiff_t>(to - from, std::ptrdiff_t(change.rows->size())), from);
        if (kept != to)
            m_rows.erase(kept, to);
        else
            m_rows.insert(to, change.rows->begin() + (to - from), change.rows->end());
        touch();
        return;
    }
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

bool Grid::fitsRowRuns(const std::vector<RunChange> &changes, int width) const
{
    int kept = rowCount(); // the rows no run replaces
    int rows = rowCount(); // the table's rows once the runs are replaced
    int end = 0;           // where the run above ends, in the table as it stands
    int grown = 0;         // what the runs above added, less what they took out
    for (const RunChange &change : changes) {
        const int first = change.first - grown;
        if (!change.rows || change.count < 0 || first < end || first + change.count > rowCount())
            return false;
        for (const Row &row : *change.rows)
            if (row.cells.size() != width)
                return false;
        end = first + change.count;
        grown += int(change.rows->size()) - change.count;
        kept -= change.count;
        rows += int(change.rows->size()) - change.count;
    }
    return rows >= minimumRows() && (width == m_columns || kept == 0);
}

void Grid::setColumnSettings(ColumnSettings settings)
{
    const auto width = qsizetype(settings.size());
    if (width != m_columns &&
        std::any_of(m_rows.begin(), m_rows.end(), [width](const Row &row) { return row.cells.size() != width; }))
        return;
    m_columns = int(width);
    m_columnSettings = std::move(settings);
    touch();
}

} // namespace core
