/*
 * Puts Undo, Redo and History on a main window as window-wide shortcuts with matching status-bar
 * buttons, beside a label for the last command. The Session's changed signal drives
 * showLastCommand, which refreshes the label, the enabled state of Undo and Redo and, when it is
 * open, the history window. step and showHistory pass the operator's requests back to the Session.
 */
#include "CommandBar.h"

#include "EventHistoryWindow.h"
#include "engine/event/Session.h"
#include "gui/ui/GridView.h"

#include <QApplication>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

namespace {

// The action is owned by the window and added to it, so its shortcuts work while that window is
// active, whichever widget inside it has the focus.
QAction *windowAction(QWidget *window, const QString &objectName, const QString &text, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, window);
    action->setObjectName(objectName);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

} // namespace

// With the window as its QObject parent, the bar lives as long as the window does.
CommandBar::CommandBar(event::Session &session, QMainWindow *window)
    : QObject(window), m_session(session), m_window(window)
{
    m_undo = windowAction(window, QStringLiteral("UndoAction"), QStringLiteral("Undo"), {QKeySequence::Undo});
    m_redo = windowAction(window, QStringLiteral("RedoAction"), QStringLiteral("Redo"),
                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    QAction *history = windowAction(window, QStringLiteral("HistoryAction"), QStringLiteral("History"),
                                    {QKeySequence(Qt::CTRL | Qt::Key_H)});
    connect(m_undo, &QAction::triggered, this, [this] { step(command::Record::Kind::Undo); });
    connect(m_redo, &QAction::triggered, this, [this] { step(command::Record::Kind::Redo); });
    connect(history, &QAction::triggered, this, &CommandBar::showHistory);

    m_lastCommand = new QLabel(window);
    m_lastCommand->setObjectName(QStringLiteral("LastCommand"));
    window->statusBar()->addWidget(m_lastCommand, 1);
    // Each button takes its action as the default, so its text, shortcut and enabled state follow
    // the action's.
    for (QAction *action : {m_undo, m_redo, history}) {
        auto *button = new QToolButton(window);
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        button->setDefaultAction(action);
        window->statusBar()->addPermanentWidget(button);
    }
    // Every change in the session redraws the bar; the call after it sets the bar for the state
    // the session already has.
    connect(&session, &event::Session::changed, this, &CommandBar::showLastCommand);
    showLastCommand();
}

void CommandBar::step(command::Record::Kind kind)
{
    // A cell half typed into is its own command first: Undo then names it, and the question that
    // takes the focus cannot leave the typed text hanging with no command.
    for (QWidget *at = QApplication::focusWidget(); at; at = at->parentWidget())
        if (auto *view = qobject_cast<GridView *>(at)) {
            // Only the nearest GridView around the focus commits; the search stops there.
            view->commitOpenEditor();
            break;
        }
    m_session.stepThroughHistory(kind);
}

void CommandBar::showLastCommand()
{
    // With no history the label is cleared and both actions are disabled.
    const command::History *history = m_session.history();
    const command::Record *last = history ? history->last() : nullptr;
    if (last) {
        // "Last: FINISH Smith, John 10:34:12", or the command an Undo or Redo concerned.
        QStringList parts{QStringLiteral("Last:"), last->name,
                          last->kind == command::Record::Kind::Command ? last->participants : last->description,
                          last->timeOfDay.toString(QStringLiteral("HH:mm:ss"))};
        // Empty parts, such as a command with no participants, are dropped so the join leaves no
        // double spaces.
        parts.removeAll(QString());
        m_lastCommand->setText(parts.join(u' '));
    } else {
        m_lastCommand->clear();
    }
    m_undo->setEnabled(history && history->toUndo());
    m_redo->setEnabled(history && history->toRedo());
    // A hidden history window is left alone; showHistory refreshes it when it is shown again.
    if (m_historyWindow && m_historyWindow->isVisible())
        m_historyWindow->refresh();
}

void CommandBar::showHistory()
{
    // With no history there is nothing to show.
    if (!m_session.history())
        return;
    // The window is made once, on first use, as a child of the main window; later calls only
    // refresh it and bring it forward.
    if (!m_historyWindow)
        m_historyWindow =
            new EventHistoryWindow(*m_session.history(), m_session.event(), m_session.prompter(), m_window);
    m_historyWindow->refresh();
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}
