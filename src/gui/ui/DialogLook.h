#pragma once

#include <QString>

class QLabel;
class QWidget;

// The look the program's message and input boxes share once the start-up has styled them:
// Calibri 13 in navy on light yellow, and the system sound of the box's kind when it opens.
namespace DialogLook {

// Turns the look and the sounds on for every box opened from now on.
void StyleMessageDialog();
bool isStyled();

// Applies the look to a box about to open and sounds it.
void apply(QWidget *dialog);

// The icon of a kind ("!", "?", "I", any case) in a label; none for any other kind.
QLabel *iconLabel(const QString &kind, QWidget *parent);

// A ";"-separated message as lines.
QString messageLines(const QString &message);

} // namespace DialogLook
