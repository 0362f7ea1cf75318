#pragma once

#include <QWidget>

class GridView;
class GroupPanel;
class QPushButton;
class TDezi5Frm;
namespace event {
class Session;
struct Changes;
} // namespace event

// The Entered page: the entrants not yet started, with START, the group panel and the timer switch.
// Its controls call the main window's handlers; it shows what the session tells it changed.
class EnteredPage : public QWidget
{
    Q_OBJECT

public:
    EnteredPage(event::Session &session, TDezi5Frm *window);
    GridView *table() const { return m_table; }
    // "Set as Group": the panel lists the entrants that may be grouped, to be ticked.
    void openGroupPanel();
    // The panel's ticks, taken into the window's state before its group is formed.
    void readGroupTicks();

private:
    void show(const event::Changes &changes);
    void showStartBeingMade();
    void showTimerSwitch();
    // The open group panel follows every change of the Entered table, each tick kept on its row.
    void refreshGroupPanel();

    event::Session &m_session;
    GridView *m_table = nullptr;
    GroupPanel *m_groupPanel = nullptr;
    quint64 m_groupPanelStamp = 0; // the Entered table's stamp when the panel's list was last made
    QPushButton *m_timerSwitch = nullptr;
};
