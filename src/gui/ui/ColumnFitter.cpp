#include "ColumnFitter.h"

#include "GridModel.h"
#include "GridView.h"
#include "engine/core/Grid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

namespace {

// The rows on screen tell a column's width other than a name's: its times, controls and short
// codes look alike all the way down. A view not laid out yet looks at this many.
constexpr int ShownRows = 60;
// How many of a name column's longest texts, by their letters, are measured on screen.
constexpr int MeasuredNames = 12;
// What a cell adds to its text: the margins and the grid line.
constexpr int CellPadding = 14;
// What a cell's button adds to its caption: the button's own frame and margins besides.
constexpr int ButtonPadding = 36;
// No name column is squeezed below this, whatever the room.
constexpr int NarrowestName = 80;

} // namespace

ColumnFitter::ColumnFitter(GridView *view, const QList<int> &nameColumns)
    : QObject(view), m_view(view), m_nameColumns(nameColumns)
{
    m_fitSoon.setSingleShot(true);
    m_fitSoon.setInterval(0);
    connect(&m_fitSoon, &QTimer::timeout, this, &ColumnFitter::fit);
    const auto soon = [this] { m_fitSoon.start(); };
    QAbstractItemModel *model = view->model();
    connect(model, &QAbstractItemModel::dataChanged, this, soon);
    connect(model, &QAbstractItemModel::rowsInserted, this, soon);
    connect(model, &QAbstractItemModel::rowsRemoved, this, soon);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_otherWidths.clear();
        m_fitSoon.start();
    });
    view->viewport()->installEventFilter(this);
    m_fitSoon.start();
}

bool ColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        m_fitSoon.start();
    return QObject::eventFilter(watched, event);
}

void ColumnFitter::measureOtherColumns()
{
    QHeaderView *header = m_view->horizontalHeader();
    const QAbstractItemModel *model = m_view->model();
    const QFontMetrics metrics = m_view->fontMetrics();
    m_otherWidths.resize(size_t(model->columnCount()), 0);
    // The rows on screen tell what the columns hold; a column never narrows, so that it does not
    // jump as rows come and go.
    const int first = std::max(0, m_view->rowAt(0));
    const int lastShown = m_view->rowAt(m_view->viewport()->height() - 1);
    const int last = std::min(model->rowCount(), lastShown < 0 ? first + ShownRows : lastShown + 1);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (m_nameColumns.contains(column))
            continue;
        int &width = m_otherWidths[size_t(column)];
        width = std::max(width, header->sectionSizeHint(column));
        for (int row = first; row < last; ++row) {
            const QModelIndex index = model->index(row, column);
            const QString caption = index.data(GridModel::ButtonCaptionRole).toString();
            if (!caption.isEmpty())
                width = std::max(width, metrics.horizontalAdvance(caption) + ButtonPadding);
            width = std::max(width, metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + CellPadding);
        }
    }
}

int ColumnFitter::longestEntryWidth(int column) const
{
    const core::Grid &grid = m_view->gridModel()->grid();
    std::vector<QString> longest; // the longest by their letters, longest first
    longest.reserve(MeasuredNames + 1);
    const auto longer = [](const QString &a, const QString &b) { return a.size() > b.size(); };
    for (int row = grid.firstDataRow(); row < grid.rowCount(); ++row) {
        QString text = grid.cell(column, row);
        if (longest.size() == MeasuredNames && text.size() <= longest.back().size())
            continue;
        longest.insert(std::upper_bound(longest.begin(), longest.end(), text, longer), std::move(text));
        if (longest.size() > MeasuredNames)
            longest.pop_back();
    }
    const QFontMetrics metrics = m_view->fontMetrics();
    int width = m_view->horizontalHeader()->sectionSizeHint(column);
    for (const QString &text : longest)
        width = std::max(width, metrics.horizontalAdvance(text) + CellPadding);
    return width;
}

void ColumnFitter::fit()
{
    const QAbstractItemModel *model = m_view->model();
    measureOtherColumns();
    QHeaderView *header = m_view->horizontalHeader();
    int others = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (m_nameColumns.contains(column) || m_view->isColumnHidden(column))
            continue;
        header->resizeSection(column, m_otherWidths[size_t(column)]);
        others += m_otherWidths[size_t(column)];
    }
    std::vector<int> wanted;
    int allWanted = 0;
    for (int column : m_nameColumns) {
        wanted.push_back(longestEntryWidth(column));
        allWanted += wanted.back();
    }
    const int room = m_view->viewport()->width() - others;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const int width = allWanted <= room ? wanted[i] : std::max(NarrowestName, room * wanted[i] / allWanted);
        header->resizeSection(m_nameColumns[int(i)], width);
    }
}
