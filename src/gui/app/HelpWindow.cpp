#include "HelpWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quillfen Event Control - Help"));
    m_browser->setObjectName(QStringLiteral("HelpText"));
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/quillfen-help.html")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 640);
}

void HelpWindow::showIntroduction()
{
    const QWidget *dialog = QApplication::activeModalWidget();
    const Qt::WindowModality modality = dialog && dialog != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        hide();
        setWindowModality(modality);
    }
    // The introduction opens the document.
    m_browser->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}
