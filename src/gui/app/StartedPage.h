#pragma once

#include <QWidget>

class GridView;
class TDezi5Frm;
namespace event {
class Session;
}

// The Started page: the runners out with FINISH, and the scratch pad beside them. Its controls call
// the main window's handlers; it shows what the session tells it changed.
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
