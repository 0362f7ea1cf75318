#pragma once

#include "engine/command/History.h"

#include <QObject>

class EventHistoryWindow;
class QAction;
class QLabel;
class QMainWindow;
namespace event {
class Session;
}

// The main window's status bar for the event's history: the last command, Undo (Ctrl+Z), Redo
// (Ctrl+Shift+Z, Ctrl+Y) and History (Ctrl+H), which opens the event history window.
class CommandBar : public QObject
{
    Q_OBJECT

public:
    CommandBar(event::Session &session, QMainWindow *window);

private:
    // Undo or Redo, once what is being typed into a table is a command of its own.
    void step(command::Record::Kind kind);
    void showLastCommand();
    void showHistory();

    event::Session &m_session;
    QMainWindow *m_window;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QLabel *m_lastCommand = nullptr;
    EventHistoryWindow *m_historyWindow = nullptr;
};
