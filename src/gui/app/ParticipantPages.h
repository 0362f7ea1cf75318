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

// The participant pages of the main window: Entered, Pre-Entry List, Started and Finished, each a
// table over the event's data with its bottom panel of buttons. Their controls call the main
// window's handlers; each page shows what the session tells it changed.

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

class PreEntryPage : public QWidget
{
    Q_OBJECT

public:
    PreEntryPage(event::Session &session, TDezi5Frm *window);
    GridView *table() const { return m_table; }

private:
    GridView *m_table = nullptr;
};

class StartedPage : public QWidget
{
    Q_OBJECT

public:
    StartedPage(event::Session &session, TDezi5Frm *window);
    GridView *table() const { return m_table; }
    GridView *scratchPad() const { return m_scratchPad; }

private:
    GridView *m_table = nullptr;
    GridView *m_scratchPad = nullptr;
};

class FinishedPage : public QWidget
{
    Q_OBJECT

public:
    FinishedPage(event::Session &session, TDezi5Frm *window);
    GridView *table() const { return m_table; }

private:
    GridView *m_table = nullptr;
};
