#pragma once

#include <QWidget>

class GridView;
class TDezi5Frm;
namespace event {
class Session;
}

// The Finished page: the confirmed finishers, from which the results are made. Its controls call
// the main window's handlers; it shows what the session tells it changed.
class FinishedPage : public QWidget
{
    Q_OBJECT

public:
    FinishedPage(event::Session &session, TDezi5Frm *window);
    GridView *table() const { return m_table; }

private:
    GridView *m_table = nullptr;
};
