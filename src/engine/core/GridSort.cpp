// Sorting a table by one column: each cell's sort key worked out once, then a stable sort of the
// rows below the header.

#include "Grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace core {

namespace {

// A cell's place in the order of its column, worked out once per row so that the sort itself
// compares plain values. A text of plain ASCII, as nearly every name is, is case-folded while it is
// compared (A-Z as a-z, which is all that folding changes there); any other is folded once here.
struct SortKey
{
    bool isNumber = false;
    bool ascii = false;
    double number = 0.0;
    const QString *text = nullptr;
    QString folded; // texts other than plain ASCII, case-folded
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
    key.text = &text;
    key.ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!key.ascii)
        key.folded = text.toCaseFolded();
    return key;
}

char16_t asciiFolded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

char16_t foldedAt(const SortKey &key, qsizetype i)
{
    return key.ascii ? asciiFolded((*key.text)[i].unicode()) : key.folded[i].unicode();
}

// The case-folded texts compared code unit by code unit, as QString's operator< compares them.
int compareFolded(const SortKey &a, const SortKey &b)
{
    const qsizetype aSize = a.ascii ? a.text->size() : a.folded.size();
    const qsizetype bSize = b.ascii ? b.text->size() : b.folded.size();
    const qsizetype common = std::min(aSize, bSize);
    if (a.ascii && b.ascii) {
        const QChar *x = a.text->constData();
        const QChar *y = b.text->constData();
        for (qsizetype i = 0; i < common; ++i)
            if (x[i] != y[i])
                if (const char16_t fx = asciiFolded(x[i].unicode()), fy = asciiFolded(y[i].unicode()); fx != fy)
                    return fx < fy ? -1 : 1;
    } else {
        for (qsizetype i = 0; i < common; ++i)
            if (const char16_t x = foldedAt(a, i), y = foldedAt(b, i); x != y)
                return x < y ? -1 : 1;
    }
    return aSize < bSize ? -1 : (aSize > bSize ? 1 : 0);
}

// A column that mixes numbers and text puts the numbers first, so that the order is a total
// one whatever the cells hold.
bool precedes(const SortKey &a, const SortKey &b)
{
    if (a.isNumber != b.isNumber)
        return a.isNumber;
    if (a.isNumber)
        return a.number < b.number;
    if (const int folded = compareFolded(a, b))
        return folded < 0;
    return *a.text < *b.text;
}

// A stable sort of a run of rows. Rows that come in reverse order (finishers confirmed are taken
// from the bottom of the sorted Started table up) are turned round, each run of rows that compare
// equal then turned back to the order they came in: what a stable sort gives, in one pass.
template<typename Iterator, typename Precedes> void stableSort(Iterator first, Iterator last, Precedes precedes)
{
    if (!std::is_sorted(first, last, [&precedes](size_t a, size_t b) { return precedes(b, a); })) {
        std::stable_sort(first, last, precedes);
        return;
    }
    std::reverse(first, last);
    while (first != last) {
        Iterator equalEnd = std::next(first);
        while (equalEnd != last && !precedes(*first, *equalEnd))
            ++equalEnd;
        std::reverse(first, equalEnd);
        first = equalEnd;
    }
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
        keys.push_back(sortKey(m_rows[row].cells.at(column), kind)); // read without a copy of shared cells

    // A table sorted before and given rows at its end since (a START, a new entrant, finishers
    // confirmed) is in order down to those rows: only the rows below are sorted, and then merged
    // with those above, the rows above first where two compare equal, as one stable sort puts them.
    const auto inOrder = [&keys](size_t a, size_t b) { return precedes(keys[a], keys[b]); };
    size_t sortedAbove = 1;
    while (sortedAbove < keys.size() && !inOrder(sortedAbove, sortedAbove - 1))
        ++sortedAbove;
    if (sortedAbove == keys.size()) {
        touch();
        return;
    }
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const auto below = order.begin() + std::ptrdiff_t(sortedAbove);
    stableSort(below, order.end(), inOrder);
    std::inplace_merge(order.begin(), below, order.end(), inOrder);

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
