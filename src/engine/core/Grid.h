#pragma once

#include "Colour.h"
#include "Identity.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QDataStream;

#include <optional>
#include <vector>

namespace core {

// A control a cell may carry. Controls are data: the operations set and test them, and the
// views only show them.
struct CellButton
{
    QString caption;
    int width = 60;
    int height = 24;
};

// How the cells of a column are edited on screen.
enum class CellEditor {
    None,         // not editable
    Text,         // plain text
    FixedList,    // a drop-down of the column's items only
    EditableList, // a drop-down of the column's items that also takes typed text
};

// How a column compares when the rows are sorted by it.
enum class SortKind {
    Automatic, // numbers as numbers, other text as text; numbers before text
    Text,      // every cell as plain text
};

// A table of text cells addressed (column, row) from 0. A table with a header keeps its
// headers in row 0 and its data in rows 1 and on. The participant and course tables are never
// shorter than one blank data row (an empty table has two rows); a table that shows a file as
// read may hold its header alone.
class Grid
{
public:
    enum class BlankRow { Kept, None };

    explicit Grid(const QStringList &headers, BlankRow blankRow = BlankRow::Kept);
    // A table without a header row: every row is a data row and the row count is fixed by the
    // caller.
    static Grid withoutHeader(int columns, int rows);

    // A moved-from table is empty and takes a new stamp, as any other changed table does.
    Grid(const Grid &) = default;
    Grid &operator=(const Grid &) = default;
    Grid(Grid &&other) noexcept;
    Grid &operator=(Grid &&other) noexcept;

    // Every change gives the table, and each row it touched, a new stamp from one counter for
    // the whole program. Equal stamps mean equal contents (a copy keeps its original's stamps),
    // so the journal looks only at the tables and rows whose stamps moved.
    quint64 stamp() const { return m_stamp; }
    quint64 rowStamp(int row) const;
    // Which row a row is, where its stamp tells what it holds: given when the row is made, and
    // kept through edits of its cells, sorts, the removal of other rows and copies of the table.
    // A row cleared under the one-blank-row rule is a new row. Never 0 for a row of the table.
    quint64 rowId(int row) const;
    // Where the row of that identity stands now; nothing once it has left the table.
    std::optional<int> rowOfId(quint64 id) const;
    // The lasting identity of the participant a row stands for (0 for none). Unlike rowId it is
    // the event's, not the run's: the journal keeps it with the row, and a participant moved to
    // another table takes it along.
    Identity identity(int row) const;
    void setIdentity(int row, Identity identity);
    std::optional<int> rowOfIdentity(Identity identity) const;

    // A row (texts, row colour, cell controls and colours) and the rest of the table (its shape
    // and column settings) as bytes, and a table built back from them; nothing when the bytes
    // are not such a table.
    QByteArray rowBytes(int row) const;
    QByteArray settingsBytes() const;
    static std::optional<Grid> fromBytes(const QByteArray &settings, const QList<QByteArray> &rows);

    bool hasHeader() const { return m_hasHeader; }
    int columnCount() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    int firstDataRow() const { return m_hasHeader ? 1 : 0; }
    void setRowCount(int rows);

    // The table takes these rows whole, from row 0: their texts, and no controls or colours.
    // A row of other width is cut or widened to the table's; the column settings stay. Rows
    // handed over with std::move are taken without a copy.
    void setRows(QList<QStringList> rows);

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    const QStringList &rowCells(int row) const;

    // The one-blank-row rule of the participant tables: adding fills row 1 of an empty table,
    // else appends; removing the only data row clears it (text, controls, colours) instead.
    // Only a blank row makes a table empty, so a row that holds anything is never written over.
    int addRow();
    // Adds a row as addRow does, holding these texts (cut or widened to the table's width) and
    // that participant's identity, without controls or colours: a row copied from another table
    // is made whole rather than cell by cell.
    int addRowOfCells(QStringList cells, Identity identity);
    void removeRow(int row);
    bool isEmpty() const;
    // A row that holds nothing: no text in any cell, no button, no check box. Rows outside the
    // data rows count as blank.
    bool isBlankRow(int row) const;

    void deleteRow(int row);
    void clearRow(int row);
    // Removes every data row for which remove(row) is true, in one pass over the table; the
    // predicate sees each row before any later row has moved.
    template<typename Predicate> void removeRowsWhere(Predicate remove);

    void setButton(int column, int row, const CellButton &button);
    void setButtonCaption(int column, int row, const QString &caption);
    const CellButton *button(int column, int row) const;
    void setCheckBox(int column, int row, bool checked = false);
    std::optional<bool> checkBox(int column, int row) const;
    void setChecked(int column, int row, bool checked);
    void removeControl(int column, int row);

    void setCellColour(int column, int row, const Colour &colour);
    void clearCellColour(int column, int row);
    std::optional<Colour> cellColour(int column, int row) const;
    void setRowColour(int row, const Colour &colour);
    void clearRowColour(int row);
    std::optional<Colour> rowColour(int row) const;

    // Sorts the data rows ascending by one column; rows that compare equal keep their order.
    void sortByColumn(int column, SortKind kind = SortKind::Automatic);

    // A row and a column's settings as the table keeps them. Outside the table they are only held
    // and handed back whole (RowRun, ColumnSettings).
    struct Decoration
    {
        int column = 0;
        std::optional<CellButton> button;
        std::optional<bool> checked;
        std::optional<Colour> colour;
    };
    struct Row
    {
        QStringList cells;
        std::optional<Colour> colour;
        std::vector<Decoration> decorations; // a few cells per row at most
        quint64 stamp = 0;
        quint64 id = 0;
        Identity identity = 0;
    };
    struct Column
    {
        CellEditor editor = CellEditor::Text;
        QStringList items;
        friend bool operator==(const Column &a, const Column &b) { return a.editor == b.editor && a.items == b.items; }
    };
    using RowRun = std::vector<Row>;
    using ColumnSettings = std::vector<Column>;

    // Rows taken as they are (cells, controls, colours, stamps and identities), and runs of rows
    // replaced by others: what taking a change back, or making it again, puts in place. The runs
    // are replaced top down in one pass over the table, each taking out count rows and putting
    // its rows where they stand once the runs above it are replaced. Replacing gives the table a
    // new stamp; each row keeps its own, since its contents are those of its stamp.
    RowRun rowRun(int first, int count) const;
    struct RunChange
    {
        int first = 0;
        int count = 0;
        const RowRun *rows = nullptr;
    };
    void replaceRowRuns(const std::vector<RunChange> &changes);
    // Whether the runs fit this table, to leave it of the given width: each run stands within the
    // table and below the one before, its rows have that width, the table keeps the rows it must
    // have, and a new width replaces every row. A change that does not fit is never made.
    bool fitsRowRuns(const std::vector<RunChange> &changes, int width) const;
    const ColumnSettings &columnSettings() const { return m_columnSettings; }
    // Settings of another width take the table to that width, when its rows have it already (as
    // rows of that width put back by replaceRowRuns do); otherwise nothing changes.
    void setColumnSettings(ColumnSettings settings);
    // The same as bytes, for the history the journal keeps: appended to out as a data stream
    // writes the list of the rows' bytes, each row as rowBytes writes it. Rows read back are new
    // rows, with stamps and identities of this run.
    static void appendRowRunBytes(QByteArray &out, const RowRun &rows);
    static std::optional<RowRun> rowRunFromBytes(const QList<QByteArray> &rows, int columns);
    static QByteArray columnSettingsBytes(const ColumnSettings &columns);
    static std::optional<ColumnSettings> columnSettingsFromBytes(const QByteArray &bytes);

    void setColumnEditor(int column, CellEditor editor);
    CellEditor columnEditor(int column) const;
    const QStringList &columnItems(int column) const;
    void setColumnItems(int column, const QStringList &items);
    void addColumnItem(int column, const QString &item);
    void removeColumnItem(int column, const QString &item);

private:
    static constexpr int maxColumns = 1000; // more than any table the program reads or makes
    static constexpr int anyWidth = -1;     // a row read as bytes at the width it has
    static QByteArray bytesOfRow(const Row &row);
    static std::optional<Row> rowFromBytes(const QByteArray &bytes, int columns);
    static std::optional<Row> rowFromEarlierBytes(const QByteArray &bytes, int columns);
    static void writeColumns(QDataStream &out, const ColumnSettings &columns);
    static bool readColumns(QDataStream &in, ColumnSettings &columns);
    Grid(int columns, int rows, bool hasHeader);
    static Row newRow();
    Row blankRow() const;
    int minimumRows() const;
    bool validCell(int column, int row) const;
    const Decoration *decoration(int column, int row) const;
    Decoration *decoration(int column, int row);
    Decoration &decorationFor(int column, int row);
    void dropEmptyDecoration(int column, int row);
    static quint64 nextStamp();
    void touch();
    void touchRow(int row);

    int m_columns = 0;
    bool m_hasHeader = true;
    bool m_keepsBlankRow = true;
    std::vector<Row> m_rows;
    std::vector<Column> m_columnSettings;
    quint64 m_stamp = 0;
};

template<typename Predicate> void Grid::removeRowsWhere(Predicate remove)
{
    int kept = firstDataRow();
    for (int row = firstDataRow(); row < rowCount(); ++row) {
        if (!remove(row)) {
            if (kept != row)
                m_rows[kept] = std::move(m_rows[row]);
            ++kept;
        }
    }
    m_rows.resize(size_t(kept));
    m_rows.resize(size_t(qMax(kept, minimumRows())), blankRow());
    touch();
}

} // namespace core
