#pragma once

#include <QString>
#include <QStringList>

#include <QTest>
#include <QWidget>

#include <functional>

// Answers the real modal dialogs a window opens, from inside their own event loops.
namespace ModalAnswers {

// Acts on the next modal dialog once it is shown; fails the test when none comes.
void whenShown(std::function<void(QWidget *)> act);

// Clicks the button, and works the modal dialog of type T it opens while it is open; fails the
// test when the dialog is of another type or is still open afterwards.
template<typename T> void clickAndWork(QWidget *button, const std::function<void(T *)> &work);

// Presses, in each of the next modal dialogs in turn, the button with the given text, and
// records each dialog's caption.
void pressButtons(const QStringList &buttonTexts, QStringList *captions = nullptr);

void clickButton(QWidget *button);

template<typename T> void clickAndWork(QWidget *button, const std::function<void(T *)> &work)
{
    whenShown([work](QWidget *dialog) {
        auto *typed = qobject_cast<T *>(dialog);
        if (!typed) {
            QTest::qFail("another dialog opened", __FILE__, __LINE__);
            return;
        }
        work(typed);
        if (typed->isVisible())
            QTest::qFail("the dialog did not close", __FILE__, __LINE__);
    });
    clickButton(button);
}

} // namespace ModalAnswers
