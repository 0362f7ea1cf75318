// Sorting a table by one column: each cell's sort key worked out once, then a stable sort of the
// rows below the header.

#include "Grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace core {

namespace {

// A cell's place in the order of its column, worked out once per row so that the sort itself
// compares plain values.
struct SortKey
{
    bool isNumber = false;
    double number = 0.0;
    QString folded; // the text case-folded once, so that comparing is plain
    QString text;
};

// Names are most of what is sorted: they are told from numbers by their first character,
// without the cost of a failed conversion.
bool mayBeNumber(const QString &text)
{
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.';
    }
    return false;
}

SortKey sortKey(const QString &text, SortKind kind)
{
    SortKey key;
    if (kind == SortKind::Automatic && mayBeNumber(text)) {
        const QString trimmed = text.trimmed();
        bool ok = false;
        const double value = trimmed.toDouble(&ok);
        if (ok && std::isfinite(value)) {
            key.isNumber = true;
            key.number = value;
            return key;
        }
    }
    key.folded = text.toCaseFolded();
    key.text = text;
    return key;
}

// A column that mixes numbers and text puts the numbers first, so that the order is a total
// one whatever the cells hold.
bool precedes(const SortKey &a, const SortKey &b)
{
    if (a.isNumber != b.isNumber)
        return a.isNumber;
    if (a.isNumber)
        return a.number < b.number;
    if (a.folded != b.folded)
        return a.folded < b.folded;
    return a.text < b.text;
}

} // namespace

void Grid::sortByColumn(int column, SortKind kind)
{
    const int first = firstDataRow();
    if (column < 0 || column >= m_columns || rowCount() - first < 2)
        return;

    std::vector<SortKey> keys;
    keys.reserve(m_rows.size() - size_t(first));
    for (size_t row = size_t(first); row < m_rows.size(); ++row)
        keys.push_back(sortKey(m_rows[row].cells[column], kind));

    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return precedes(keys[a], keys[b]); });

    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int row = 0; row < first; ++row)
        sorted.push_back(std::move(m_rows[size_t(row)]));
    for (size_t index : order)
        sorted.push_back(std::move(m_rows[size_t(first) + index]));
    m_rows = std::move(sorted);
    touch();
}

} // namespace core
