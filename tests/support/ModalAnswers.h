#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Answers the real modal dialogs a window opens, from inside their own event loops.
namespace ModalAnswers {

// Acts on the next modal dialog once it is shown; fails the test when none comes.
void whenShown(std::function<void(QWidget *)> act);

// Presses, in each of the next modal dialogs in turn, the button with the given text, and
// records each dialog's caption.
void pressButtons(const QStringList &buttonTexts, QStringList *captions = nullptr);

} // namespace ModalAnswers
