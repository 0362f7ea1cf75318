/*
 * Watches every key press in the application and turns an unmodified F1 into a call of the given
 * help opener, consuming the key.
 */
#include "HelpKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

HelpKey::HelpKey(std::function<void()> openHelp, QObject *parent) : QObject(parent), m_openHelp(std::move(openHelp))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool HelpKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+F1 or Ctrl+F1 pass on untouched, since the modifiers must be exactly none.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            m_openHelp();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
