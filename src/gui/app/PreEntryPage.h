#pragma once

#include <QWidget>

class GridView;
class TDezi5Frm;
namespace event {
class Session;
}

// The Pre-Entry List page: a pre-entry file as read, before its names go to the Entered table. Its
// controls call the main window's handlers; it shows what the session tells it changed.
class PreEntryPage : public QWidget
{
    Q_OBJECT

public:
    PreEntryPage(event::Session &session, TDezi5Frm *window);
    GridView *table() const { return m_table; }

private:
    GridView *m_table = nullptr;
};
