// The main window's side of the operator's commands: each one recorded in the history and the
// journal when it ends whole, the last one shown, Undo and Redo, and the event history window.

#include "EventHistoryWindow.h"
#include "TDezi5Frm.h"
#include "engine/command/History.h"
#include "engine/command/RecordBytes.h"
#include "engine/core/Prompter.h"
#include "engine/journal/Recovery.h"
#include "engine/registration/Groups.h"
#include "engine/timing/Starting.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

namespace {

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

void TDezi5Frm::createCommandBar()
{
    m_undoAction = windowAction(this, QStringLiteral("UndoAction"), QStringLiteral("Undo"), {QKeySequence::Undo});
    m_redoAction = windowAction(this, QStringLiteral("RedoAction"), QStringLiteral("Redo"),
                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_historyAction = windowAction(this, QStringLiteral("HistoryAction"), QStringLiteral("History"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_H)});
    connect(m_undoAction, &QAction::triggered, this, &TDezi5Frm::UndoActionTriggered);
    connect(m_redoAction, &QAction::triggered, this, &TDezi5Frm::RedoActionTriggered);
    connect(m_historyAction, &QAction::triggered, this, &TDezi5Frm::HistoryActionTriggered);

    m_lastCommand = new QLabel(this);
    m_lastCommand->setObjectName(QStringLiteral("LastCommand"));
    statusBar()->addWidget(m_lastCommand, 1);
    for (QAction *action : {m_undoAction, m_redoAction, m_historyAction}) {
        auto *button = new QToolButton(this);
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        button->setDefaultAction(action);
        statusBar()->addPermanentWidget(button);
    }
    showLastCommand();
}

// A recovered history is kept as far as it reads whole. Where part of it was lost, the tables
// hold changes its records do not tell, so Undo reaches only what is done from now.
void TDezi5Frm::startHistory(const journal::KeptBeside &recovered)
{
    m_history = std::make_unique<command::History>(m_run);
    std::vector<command::Record> records;
    for (const QByteArray &line : recovered.historyLines) {
        std::optional<command::Record> record = command::recordFromBytes(line);
        if (!record)
            break;
        records.push_back(std::move(*record));
    }
    QString problem = recovered.historyProblem;
    if (problem.isEmpty() && records.size() != recovered.historyLines.size())
        problem = QStringLiteral("The event history cannot be read to its end");
    if (!m_history->takeRecords(std::move(records), problem.isEmpty() ? command::History::Reach::AsBefore
                                                                      : command::History::Reach::FromNow))
        problem = QStringLiteral("The event history cannot be read");
    if (!problem.isEmpty())
        m_prompter->msgDialog(QStringLiteral("Recover Event"), QStringLiteral("!"),
                              problem + QStringLiteral(";The event is recovered whole; ") +
                                  (m_history->records().empty()
                                       ? QStringLiteral("its history starts afresh")
                                       : QStringLiteral("its history keeps what was read before that")) +
                                  QStringLiteral(", and Undo reaches only what is done from now"),
                              QStringLiteral("OK"));
    showLastCommand();
}

void TDezi5Frm::keepApartFromCommand()
{
    // What changed since the last command and is no part of this one stays apart from it, and is
    // in the journal before the command begins, so that a kill inside the command recovers the
    // event as it stood just before it. The row a START marks while its signal sounds is that
    // START's, recorded when it ends.
    if (m_commandDepth == 0 && m_history && !timing::startSignalSounding(m_run.screen) &&
        m_history->keepUnnamedChanges(QDateTime::currentDateTime()))
        recordInJournal();
}

void TDezi5Frm::recordCommand(const QString &name, const QString &participants, const QString &description,
                              command::History::Undoable undoable)
{
    if (!m_history || m_commandDepth > 0)
        return;
    if (m_history->record(name, participants, description, QDateTime::currentDateTime(), undoable))
        showLastCommand();
    tellPhonesOfChange();
    recordInJournal();
}

void TDezi5Frm::detailTyped(const QString &field, const QString &value)
{
    if (!m_history || m_commandDepth > 0)
        return;
    if (m_history->recordTyping(QStringLiteral("Event Details"), field, value, QDateTime::currentDateTime()))
        showLastCommand();
    tellPhonesOfChange();
}

void TDezi5Frm::runCommand(const QString &name, const std::function<CommandText()> &work,
                           command::History::Undoable undoable, CommandStart start)
{
    buildParticipantPages(); // a command may show what it did on any of them
    if (start == CommandStart::BeforeWork)
        keepApartFromCommand();
    ++m_commandDepth;
    const CommandText text = work();
    --m_commandDepth;
    recordCommand(name, text.participants, text.description, undoable);
}

void TDezi5Frm::showLastCommand()
{
    const command::Record *last = m_history ? m_history->last() : nullptr;
    if (last) {
        // "Last: FINISH Smith, John 10:34:12", or the command an Undo or Redo concerned.
        QStringList parts{QStringLiteral("Last:"), last->name,
                          last->kind == command::Record::Kind::Command ? last->participants : last->description,
                          last->timeOfDay.toString(QStringLiteral("HH:mm:ss"))};
        parts.removeAll(QString());
        m_lastCommand->setText(parts.join(u' '));
    } else {
        m_lastCommand->clear();
    }
    m_undoAction->setEnabled(m_history && m_history->toUndo());
    m_redoAction->setEnabled(m_history && m_history->toRedo());
    if (m_historyWindow && m_historyWindow->isVisible())
        m_historyWindow->refresh();
}

void TDezi5Frm::UndoActionTriggered()
{
    stepThroughHistory(command::Record::Kind::Undo);
}

void TDezi5Frm::RedoActionTriggered()
{
    stepThroughHistory(command::Record::Kind::Redo);
}

// Undo and Redo name the command and its time, and go ahead only when the operator says so.
void TDezi5Frm::stepThroughHistory(command::Record::Kind kind)
{
    const bool undo = kind == command::Record::Kind::Undo;
    if (!m_history || m_commandDepth > 0)
        return;
    if (timing::startSignalSounding(m_run.screen)) {
        m_prompter->notice(QStringLiteral("Wait until the start signal has ended"));
        return;
    }
    m_history->keepUnnamedChanges(QDateTime::currentDateTime());
    const command::Record *target = undo ? m_history->toUndo() : m_history->toRedo();
    if (!target) {
        showLastCommand();
        return;
    }
    const QString step = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
    const QString what = target->participants.isEmpty() ? target->name : target->name + u' ' + target->participants;
    if (m_prompter->msgDialog(step, QStringLiteral("?"),
                              step + u' ' + what + QStringLiteral(" at ") +
                                  target->timeOfDay.toString(QStringLiteral("HH:mm:ss")) + u'?',
                              step + QStringLiteral(" Cancel")) != step.front())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (undo ? !m_history->undo(now) : !m_history->redo(now)) {
        m_prompter->msgDialog(
            step, QStringLiteral("!"),
            what + (undo ? QStringLiteral(" cannot be taken back") : QStringLiteral(" cannot be made again")) +
                QStringLiteral(": its record no longer fits the event;The event is kept as it is, "
                               "and %1 reaches no further")
                    .arg(step),
            QStringLiteral("OK"));
        showLastCommand();
        return;
    }
    // The group panel's lines are tied to their rows again, as after a recovery.
    registration::tieGroupSelectionToRows(m_run.event, m_run.screen);
    showWholeEvent();
    showLastCommand();
    tellPhonesOfChange();
    recordInJournal();
}

void TDezi5Frm::HistoryActionTriggered()
{
    if (!m_history)
        return;
    if (!m_historyWindow)
        m_historyWindow = new EventHistoryWindow(*m_history, m_run.event, *m_prompter, this);
    m_historyWindow->refresh();
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}
