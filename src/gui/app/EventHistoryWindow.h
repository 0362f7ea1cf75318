#pragma once

#include <QWidget>

namespace command {
class History;
}
namespace core {
struct Event;
class Prompter;
} // namespace core
class HistoryModel;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

// The event history window: one line for every command, Undo and Redo, oldest first, the
// commands taken back marked "undone"; a find box keeps the lines of a surname; "Save" writes the
// history to the result folder.
class EventHistoryWindow : public QWidget
{
    Q_OBJECT

public:
    EventHistoryWindow(const command::History &history, const core::Event &event, core::Prompter &prompter,
                       QWidget *parent);

    // Shows the history as it stands now.
    void refresh();

private:
    const command::History &m_history;
    const core::Event &m_event;
    core::Prompter &m_prompter;
    HistoryModel *m_model = nullptr;
    QSortFilterProxyModel *m_found = nullptr;
    QTableView *m_table = nullptr;
    QLineEdit *m_find = nullptr;
};
