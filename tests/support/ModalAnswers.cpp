#include "ModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The dialog answered last: it may still be the modal widget until its event loop ends. A dialog
// that lives on (shown again later) counts as new once it has been hidden.
QPointer<QWidget> answered;

void poll(const std::shared_ptr<std::function<void(QWidget *)>> &act, int triesLeft)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal != answered) {
        answered = modal;
        (*act)(modal);
    } else if (triesLeft > 0) {
        QTimer::singleShot(10, [act, triesLeft] { poll(act, triesLeft - 1); });
    } else {
        QTest::qFail("no modal dialog was shown", __FILE__, __LINE__);
    }
}

} // namespace

namespace ModalAnswers {

void whenShown(std::function<void(QWidget *)> act)
{
    if (answered && !answered->isVisible())
        answered = nullptr;
    auto shared = std::make_shared<std::function<void(QWidget *)>>(std::move(act));
    QTimer::singleShot(0, [shared] { poll(shared, 300); });
}

void pressButtons(const QStringList &buttonTexts, QStringList *captions)
{
    if (buttonTexts.isEmpty())
        return;
    whenShown([buttonTexts, captions](QWidget *dialog) {
        if (captions)
            captions->append(dialog->windowTitle());
        const QStringList rest = buttonTexts.mid(1);
        pressButtons(rest, captions);
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->text() == buttonTexts.front()) {
                button->click();
                return;
            }
        }
        QTest::qFail(qPrintable(QStringLiteral("no button %1 in %2").arg(buttonTexts.front(), dialog->windowTitle())),
                     __FILE__, __LINE__);
    });
}

void clickButton(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace ModalAnswers
