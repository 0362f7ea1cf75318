/*
 * Implements the table behind every participant, course and file page: rows of text cells, each
 * row with an optional colour and a short list of per-cell decorations (a button or check box, and
 * a colour), plus per-column editor settings. Every change calls touch or touchRow, which draw
 * from one process-wide counter, so the table's stamp, and the stamp of each row written, moves
 * whenever contents move. A row's id is the stamp it was made with and does not change when the
 * row is edited later. minimumRows, addRow, addRowOfCells and removeRow together keep the header
 * row and, where asked, the one blank data row.
 */
#include "Grid.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace core {

// Shared by every Grid and thread-safe. Pre-increment makes the first stamp 1, so 0 is never a
// stamp or an id, and rowStamp and rowId can return 0 for a row outside the table.
quint64 Grid::nextStamp()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

// Negative columns or rows are taken as 0. Each column starts with the default Column settings, a
// Text editor and no items.
Grid::Grid(int columns, int rows, bool hasHeader)
    : m_columns(qMax(0, columns)), m_hasHeader(hasHeader), m_columnSettings(size_t(m_columns))
{
    m_rows.resize(size_t(qMax(0, rows)), blankRow());
    touch();
}

// The moved-from table is left with no columns or rows and a fresh stamp, so it can never share a
// stamp with the table that took its contents.
Grid::Grid(Grid &&other) noexcept
    : m_columns(other.m_columns), m_hasHeader(other.m_hasHeader), m_keepsBlankRow(other.m_keepsBlankRow),
      m_rows(std::move(other.m_rows)), m_columnSettings(std::move(other.m_columnSettings)), m_stamp(other.m_stamp)
{
    other.m_rows.clear();
    other.m_columnSettings.clear();
    other.m_columns = 0;
    other.touch();
}

// A self-move is a no-op. Otherwise this works as the move constructor does, and the target takes
// the source's stamp, since it now holds those contents.
Grid &Grid::operator=(Grid &&other) noexcept
{
    if (this != &other) {
        m_columns = std::exchange(other.m_columns, 0);
        m_hasHeader = other.m_hasHeader;
        m_keepsBlankRow = other.m_keepsBlankRow;
        m_rows = std::move(other.m_rows);
        m_columnSettings = std::move(other.m_columnSettings);
        m_stamp = other.m_stamp;
        other.m_rows.clear();
        other.m_columnSettings.clear();
        other.touch();
    }
    return *this;
}

void Grid::touch()
{
    m_stamp = nextStamp();
}

// The table takes a new stamp and gives that same value to the row. A row's stamp is therefore the
// table stamp at the row's last change. There is no range check, so callers must pass a valid row.
void Grid::touchRow(int row)
{
    touch();
    m_rows[size_t(row)].stamp = m_stamp;
}

quint64 Grid::rowStamp(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].stamp : 0;
}

quint64 Grid::rowId(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].id : 0;
}

// Linear search that includes the header row.
std::optional<int> Grid::rowOfId(quint64 id) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (m_rows[size_t(row)].id == id)
            return row;
    return std::nullopt;
}

Identity Grid::identity(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].identity : 0;
}

void Grid::setIdentity(int row, Identity identity)
{
    if (row < 0 || row >= rowCount() || m_rows[size_t(row)].identity == identity)
        return;
    m_rows[size_t(row)].identity = identity;
    touchRow(row);
}

// Identity 0 means no participant, and many rows carry it, so a query for 0 returns nothing
// instead of the first such row. The header row is skipped.
std::optional<int> Grid::rowOfIdentity(Identity identity) const
{
    if (identity == 0)
        return std::nullopt;
    for (int row = firstDataRow(); row < rowCount(); ++row)
        if (m_rows[size_t(row)].identity == identity)
            return row;
    return std::nullopt;
}

// m_keepsBlankRow must be set before setRowCount, because minimumRows reads it. With
// BlankRow::None the table ends with only its header row. Setting the flag after would leave the
// default Kept value in force and add a blank row.
Grid::Grid(const QStringList &headers, BlankRow blankRow) : Grid(int(headers.size()), 1, true)
{
    m_keepsBlankRow = blankRow == BlankRow::Kept;
    m_rows[0].cells = headers;
    touchRow(0);
    setRowCount(minimumRows());
}

Grid Grid::withoutHeader(int columns, int rows)
{
    Grid grid(columns, rows, false);
    grid.m_keepsBlankRow = false;
    return grid;
}

// Gives 2 for a header table that keeps the blank row (header plus blank), 1 for a header table
// that does not, and 0 for a table without a header.
int Grid::minimumRows() const
{
    return m_hasHeader ? (m_keepsBlankRow ? 2 : 1) : 0;
}

Grid::Row Grid::newRow()
{
    // A row is known by the stamp it was made with: the one counter keeps every row apart.
    Row row;
    row.stamp = nextStamp();
    row.id = row.stamp;
    return row;
}

Grid::Row Grid::blankRow() const
{
    Row row = newRow();
    // Adds one empty string per column, so every row holds exactly m_columns cells.
    row.cells = QStringList(m_columns); // sized at once: growing an empty list costs several times more
    return row;
}

bool Grid::validCell(int column, int row) const
{
    return column >= 0 && column < m_columns && row >= 0 && row < rowCount();
}

// Never goes below minimumRows. Growing appends blank rows and shrinking drops rows from the end.
void Grid::setRowCount(int rows)
{
    m_rows.resize(size_t(qMax(minimumRows(), rows)), blankRow());
    touch();
}

// Every row is new, so it gets new stamps and ids and no identity. Input with fewer rows than
// minimumRows is padded with blank rows.
void Grid::setRows(QList<QStringList> rows)
{
    // The rows are taken, not copied cell by cell: a restore of thousands of rows costs what
    // reading them did, and a row given up by its reader is not copied again when first written.
    m_rows.clear();
    m_rows.reserve(size_t(qMax(qsizetype(minimumRows()), rows.size())));
    for (QStringList &cells : rows) {
        Row row = newRow();
        row.cells = std::move(cells);
        if (row.cells.size() != m_columns)
            row.cells.resize(m_columns);
        m_rows.push_back(std::move(row));
    }
    if (rowCount() < minimumRows())
        m_rows.resize(size_t(minimumRows()), blankRow());
    touch();
}

QString Grid::cell(int column, int row) const
{
    return validCell(column, row) ? m_rows[size_t(row)].cells[column] : QString();
}

void Grid::setCell(int column, int row, const QString &text)
{
    // Writing the text a cell already holds changes no stamp, so the journal sees no change.
    if (!validCell(column, row) || m_rows[size_t(row)].cells[column] == text)
        return;
    m_rows[size_t(row)].cells[column] = text;
    touchRow(row);
}

const QStringList &Grid::rowCells(int row) const
{
    static const QStringList none;
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].cells : none;
}

bool Grid::isEmpty() const
{
    // With a header, a table of header plus one blank row is empty (rowCount 2 ≤ 2). A table with
    // no rows at all is empty too, because isBlankRow treats an out-of-range row as blank.
    return rowCount() <= firstDataRow() + 1 && isBlankRow(firstDataRow());
}

bool Grid::isBlankRow(int row) const
{
    if (row < firstDataRow() || row >= rowCount())
        return true;
    const Row &r = m_rows[size_t(row)];
    // A decoration that holds only a colour does not stop a row being blank. Only text, a button
    // or a check box does.
    const auto holdsControl = [](const Decoration &d) { return d.button || d.checked; };
    return std::all_of(r.cells.cbegin(), r.cells.cend(), [](const QString &c) { return c.isEmpty(); }) &&
           std::none_of(r.decorations.cbegin(), r.decorations.cend(), holdsControl);
}

int Grid::addRow()
{
    // Row 1 is replaced by a new blank row even though it is already blank. This removes any
    // colour on it and gives it a new id.
    if (m_keepsBlankRow && isEmpty()) {
        clearRow(1);
        return 1;
    }
    m_rows.push_back(blankRow());
    touch();
    return rowCount() - 1;
}

int Grid::addRowOfCells(QStringList cells, Identity identity)
{
    Row row = newRow();
    cells.resize(m_columns);
    row.cells = std::move(cells);
    row.identity = identity;
    // Tested once the row is built and before it goes in. A blank row kept under the rule is
    // overwritten whole, identity included.
    const bool fillsBlankRow = m_keepsBlankRow && isEmpty();
    if (fillsBlankRow)
        m_rows[1] = std::move(row);
    else
        m_rows.push_back(std::move(row));
    touch();
    return fillsBlankRow ? 1 : rowCount() - 1;
}

void Grid::removeRow(int row)
{
    if (row < firstDataRow() || row >= rowCount())
        return;
    // Under the blank-row rule the last data row is cleared, not erased. Call deleteRow to erase
    // regardless of the rule.
    if (m_keepsBlankRow && rowCount() == 2)
        clearRow(row);
    else
        deleteRow(row);
}

void Grid::deleteRow(int row)
{
    if (row >= firstDataRow() && row < rowCount()) {
        m_rows.erase(m_rows.begin() + row);
        touch();
    }
}

// Also accepts the header row. The replacement has a new id and drops identity, colours and
// controls.
void Grid::clearRow(int row)
{
    if (row >= 0 && row < rowCount()) {
        m_rows[size_t(row)] = blankRow();
        touch();
    }
}

const Grid::Decoration *Grid::decoration(int column, int row) const
{
    if (!validCell(column, row))
        return nullptr;
    const auto &decorations = m_rows[size_t(row)].decorations;
    const auto found = std::find_if(decorations.begin(), decorations.end(),
                                    [column](const Decoration &d) { return d.column == column; });
    return found == decorations.end() ? nullptr : &*found;
}

Grid::Decoration *Grid::decoration(int column, int row)
{
    // Reuses the const lookup. The const_cast only restores the constness this non-const call
    // already had.
    return const_cast<Decoration *>(static_cast<const Grid *>(this)->decoration(column, row));
}

// The caller must have checked validCell. The reference returned stays valid only until another
// decoration is added to the same row.
Grid::Decoration &Grid::decorationFor(int column, int row)
{
    if (Decoration *existing = decoration(column, row))
        return *existing;
    auto &decorations = m_rows[size_t(row)].decorations;
    if (decorations.empty())
        decorations.reserve(4); // a participant row carries a button and two boxes: one allocation
    decorations.push_back(Decoration{column, {}, {}, {}});
    return decorations.back();
}

void Grid::dropEmptyDecoration(int column, int row)
{
    const Decoration *d = decoration(column, row);
    // An entry holding any of button, box or colour is kept. The pointer difference gives the
    // entry's index for erase.
    if (d && !d->button && !d->checked && !d->colour) {
        auto &decorations = m_rows[size_t(row)].decorations;
        decorations.erase(decorations.begin() + (d - decorations.data()));
        touchRow(row);
    }
}

void Grid::setButton(int column, int row, const CellButton &button)
{
    if (!validCell(column, row))
        return;
    Decoration &d = decorationFor(column, row);
    // A cell carries at most one control, so setting a button removes any check box in that cell.
    d.checked.reset();
    d.button = button;
    touchRow(row);
}

void Grid::setButtonCaption(int column, int row, const QString &caption)
{
    // Changes only an existing button; it never creates one.
    if (Decoration *d = decoration(column, row); d && d->button) {
        d->button->caption = caption;
        touchRow(row);
    }
}

const CellButton *Grid::button(int column, int row) const
{
    const Decoration *d = decoration(column, row);
    return d && d->button ? &*d->button : nullptr;
}

void Grid::setCheckBox(int column, int row, bool checked)
{
    if (!validCell(column, row))
        return;
    Decoration &d = decorationFor(column, row);
    d.button.reset();
    d.checked = checked;
    touchRow(row);
}

std::optional<bool> Grid::checkBox(int column, int row) const
{
    const Decoration *d = decoration(column, row);
    // Returns nothing both when the cell has no decoration and when its decoration has no box.
    return d ? d->checked : std::nullopt;
}

void Grid::setChecked(int column, int row, bool checked)
{
    // Tests whether a box is present, not whether it is ticked, so an unticked box can be ticked
    // here. A cell without a box is left alone.
    if (Decoration *d = decoration(column, row); d && d->checked) {
        d->checked = checked;
        touchRow(row);
    }
}

void Grid::removeControl(int column, int row)
{
    if (Decoration *d = decoration(column, row)) {
        d->button.reset();
        d->checked.reset();
        touchRow(row);
        // Once the controls are gone, an entry holding only a colour stays and an entry holding
        // nothing is removed.
        dropEmptyDecoration(column, row);
    }
}

void Grid::setCellColour(int column, int row, const Colour &colour)
{
    if (validCell(column, row)) {
        decorationFor(column, row).colour = colour;
        touchRow(row);
    }
}

void Grid::clearCellColour(int column, int row)
{
    if (Decoration *d = decoration(column, row)) {
        d->colour.reset();
        touchRow(row);
        dropEmptyDecoration(column, row);
    }
}

std::optional<Colour> Grid::cellColour(int column, int row) const
{
    const Decoration *d = decoration(column, row);
    return d ? d->colour : std::nullopt;
}

// The row colour is held apart from the cell colours, and setting one leaves the other alone.
void Grid::setRowColour(int row, const Colour &colour)
{
    if (row >= 0 && row < rowCount()) {
        m_rows[size_t(row)].colour = colour;
        touchRow(row);
    }
}

void Grid::clearRowColour(int row)
{
    if (row >= 0 && row < rowCount()) {
        m_rows[size_t(row)].colour.reset();
        touchRow(row);
    }
}

std::optional<Colour> Grid::rowColour(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].colour : std::nullopt;
}

void Grid::setColumnEditor(int column, CellEditor editor)
{
    if (column >= 0 && column < m_columns) {
        // A column setting change moves the table's stamp only, since no row changes.
        m_columnSettings[size_t(column)].editor = editor;
        touch();
    }
}

CellEditor Grid::columnEditor(int column) const
{
    return column >= 0 && column < m_columns ? m_columnSettings[size_t(column)].editor : CellEditor::None;
}

const QStringList &Grid::columnItems(int column) const
{
    static const QStringList none;
    return column >= 0 && column < m_columns ? m_columnSettings[size_t(column)].items : none;
}

void Grid::setColumnItems(int column, const QStringList &items)
{
    if (column >= 0 && column < m_columns) {
        m_columnSettings[size_t(column)].items = items;
        touch();
    }
}

void Grid::addColumnItem(int column, const QString &item)
{
    if (column >= 0 && column < m_columns) {
        m_columnSettings[size_t(column)].items.append(item);
        touch();
    }
}

void Grid::removeColumnItem(int column, const QString &item)
{
    // Removes the first matching item only. The stamp moves only when an item was actually
    // removed.
    if (column >= 0 && column < m_columns && m_columnSettings[size_t(column)].items.removeOne(item))
        touch();
}

} // namespace core
