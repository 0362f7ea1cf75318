/*
 * A separate top-level window around a QTextBrowser that loads the built-in help document from Qt
 * resources once and then scrolls to a section each time it is asked. showSection picks the
 * window's modality from whether some other modal dialog is open, so help called from a dialog can
 * be used before that dialog is answered. sectionOfWindow maps any widget to a help section by
 * walking up its parents' object names. Esc closes the window.
 */
#include "HelpWindow.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Qt::Window keeps it a top-level window of its own even though it has a parent.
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
    showSection({});
}

void HelpWindow::showSection(const QString &section)
{
    const QWidget *dialog = QApplication::activeModalWidget();
    // From an open dialog such as TTimeDlg, activeModalWidget is that dialog and the help becomes
    // ApplicationModal; the help itself being the active modal widget does not count.
    const Qt::WindowModality modality = dialog && dialog != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        // Qt applies a changed modality only when the window is shown again, so it is hidden first
        // and shown again below.
        hide();
        setWindowModality(modality);
    }
    // The introduction opens the document; a section is scrolled to once the window is laid out.
    if (section.isEmpty())
        m_browser->verticalScrollBar()->setValue(0);
    else
        m_browser->scrollToAnchor(section);
    // Raising and activating bring an already open help window to the front rather than leaving it
    // behind the caller.
    show();
    raise();
    activateWindow();
}

std::optional<QString> HelpWindow::sectionOfWindow(const QWidget *where)
{
    // By the windows' names, which stay as they are.
    static const QHash<QString, QString> sections{{QStringLiteral("TEntryv5Frm"), QStringLiteral("entering")},
                                                  {QStringLiteral("TGMgrFrm"), QStringLiteral("groups")},
                                                  {QStringLiteral("TResv5Frm"), QStringLiteral("results")},
                                                  {QStringLiteral("TStillOutFrm"), QStringLiteral("who-is-out")},
                                                  {QStringLiteral("TPerForm"), QStringLiteral("speeds")},
                                                  {QStringLiteral("TTimeDlg"), QStringLiteral("o-time")},
                                                  {QStringLiteral("EventHistory"), QStringLiteral("undo")},
                                                  {QStringLiteral("TShareDlg"), QStringLiteral("sharing")},
                                                  {QStringLiteral("TRefusedFrm"), QStringLiteral("sharing")}};
    // The widget itself is checked first, then each parent, and the first name found wins: a field
    // inside TResv5Frm gives "results". Reaching the top without a match gives nothing.
    for (const QWidget *widget = where; widget; widget = widget->parentWidget()) {
        const auto found = sections.constFind(widget->objectName());
        if (found != sections.constEnd())
            return *found;
    }
    return std::nullopt;
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc with any modifier held goes on to the base class like every other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
