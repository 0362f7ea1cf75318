#include "WideListComboBox.h"

#include <QAbstractItemView>
#include <QScreen>

void WideListComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget *list = view()->window();
    // Whatever the list has beside its items (frame, margins, a scroll bar) stays as Qt laid it out.
    const int besideItems = list->width() - view()->viewport()->width();
    const QRect room = (list->screen() ? list->screen() : screen())->availableGeometry();
    const int wanted = std::min(view()->sizeHintForColumn(0) + besideItems, room.width());
    if (wanted <= list->width())
        return;
    QRect geometry = list->geometry();
    geometry.setWidth(wanted);
    if (geometry.right() > room.right())
        geometry.moveRight(room.right());
    if (geometry.left() < room.left())
        geometry.moveLeft(room.left());
    list->setGeometry(geometry);
}
