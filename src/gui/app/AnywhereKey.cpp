#include "AnywhereKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

AnywhereKey::AnywhereKey(Qt::Key key, std::function<void(QWidget *where)> act, QObject *parent)
    : QObject(parent), m_key(key), m_act(std::move(act))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool AnywhereKey::eventFilter(QObject *watched, QEvent *event)
{
    // The window system brings a key to the window first, which hands it on to the widget with
    // the focus: the key is taken there, where it is known what it was pressed on.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == m_key && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                m_act(static_cast<QWidget *>(watched));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
