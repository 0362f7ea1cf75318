/*
 * Shows the command history in a table. HistoryModel holds the indices of the records that
 * command::isHistoryLine accepts and builds a row's text from historyRow only when the view asks
 * for it. A QSortFilterProxyModel between the model and the view filters one column by the find
 * box's text, ignoring case. refresh rebuilds the index list from the history and scrolls to the
 * last line, and Save passes the history, event and prompter to command::saveHistory. The window
 * holds references to all three, which must outlive it.
 */
#include "EventHistoryWindow.h"

#include "engine/command/History.h"
#include "engine/command/HistoryTable.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

// The lines of the history, each made when it is shown: a history of many thousand commands
// opens at once.
class HistoryModel : public QAbstractTableModel
{
public:
    explicit HistoryModel(const command::History &history, QObject *parent)
        : QAbstractTableModel(parent), m_history(history)
    {}

    void refresh()
    {
        // A full reset: the indices are collected again and m_stations is recomputed. For example,
        // records 0 to 4 with lines at 1 and 3 give m_lines {1, 3}, and any such line with a
        // station adds the Station column.
        beginResetModel();
        m_lines.clear();
        m_stations = false;
        const std::vector<command::Record> &records = m_history.records();
        for (size_t i = 0; i < records.size(); ++i)
            if (command::isHistoryLine(records[i])) {
                m_lines.push_back(i);
                m_stations = m_stations || !records[i].station.isEmpty();
            }
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    // A shared event's history names the station of each line in a last column, "Station"; an
    // event of one station has none.
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(command::historyHeaders().size()) + (m_stations ? 1 : 0);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // The view's row maps through m_lines to the record's index; value gives an empty entry
        // for a column past the row's end.
        const command::Record &record = m_history.records()[m_lines[size_t(index.row())]];
        if (index.column() == stationColumn())
            return record.station;
        return command::historyRow(record).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        if (section == stationColumn())
            return QStringLiteral("Station");
        return command::historyHeaders().value(section);
    }

private:
    // -1 when no line has a station, so no column index matches it.
    int stationColumn() const { return m_stations ? int(command::historyHeaders().size()) : -1; }

    const command::History &m_history;
    std::vector<size_t> m_lines;
    bool m_stations = false; // some line was made at another station
};

namespace {

// The column the find box filters on.
constexpr int participantsColumn = 3;

} // namespace

EventHistoryWindow::EventHistoryWindow(const command::History &history, const core::Event &event,
                                       core::Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Window), m_history(history), m_event(event), m_prompter(prompter)
{
    setObjectName(QStringLiteral("EventHistory"));
    setWindowTitle(QStringLiteral("Event History"));
    m_model = new HistoryModel(history, this);
    m_found = new QSortFilterProxyModel(this);
    m_found->setSourceModel(m_model);
    m_found->setFilterKeyColumn(participantsColumn);
    m_found->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("HistoryTable"));
    m_table->setModel(m_found);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Widths for the first five columns; the last section stretches to the window's width.
    for (const auto &[column, width] : {std::pair{0, 70}, {1, 80}, {2, 160}, {3, 220}, {4, 260}})
        m_table->setColumnWidth(column, width);

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("HistoryFind"));
    m_find->setPlaceholderText(QStringLiteral("Find a surname"));
    m_find->setClearButtonEnabled(true);
    // Each keystroke sets the filter as a fixed string rather than a pattern, matched anywhere in
    // the column's text.
    connect(m_find, &QLineEdit::textChanged, m_found, &QSortFilterProxyModel::setFilterFixedString);

    auto *save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("HistorySave"));
    connect(save, &QPushButton::clicked, this, [this] { command::saveHistory(m_history, m_event, m_prompter); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_find, 1);
    bar->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_table);
    resize(900, 500);
}

void EventHistoryWindow::refresh()
{
    m_model->refresh();
    // The lines run oldest first, so scrolling to the bottom shows the newest.
    m_table->scrollToBottom();
}
