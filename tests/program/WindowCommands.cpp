/*
 * Drives the main window from standard input, for the program run in a child process. readSome
 * collects bytes into m_pending and cuts them into whole lines, and make sends each line to a
 * handler. Each handler clicks the window's own handlers as an operator would, then prints "done"
 * or "unknown" with the line. A command that opens a modal dialog first queues workNextDialog,
 * which fills the dialog in from inside the dialog's event loop. Every reply goes out through
 * sayLine.
 */
#include "WindowCommands.h"
#include "RowOfSurname.h"

#include "EventThroughWindow.h"
#include "engine/core/ParticipantTables.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/registration/TEntryv5Frm.h"
#include "gui/share/ShareStatusLabel.h"
#include "gui/share/TShareDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

#include <unistd.h>

namespace {

// How long a dialog the window opens may take to show.
constexpr int DialogTriesLeft = 500;
// At 500 tries 10 ms apart, a dialog gets about five seconds to show before "problem no dialog" is
// said.
constexpr int DialogPollMs = 10;

template<typename T> T *controlOf(QWidget *window, const char *name)
{
    // findChild searches all descendants by object name. A missing control is said as a problem
    // line, and null is returned.
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        sayLine(QStringLiteral("problem no control ") + QLatin1String(name));
    return found;
}

// Works the next modal dialog of type T once it is shown, from inside its own event loop.
template<typename T> void workNextDialog(std::function<void(T *)> work, int triesLeft = DialogTriesLeft)
{
    // Each try that finds no visible modal T queues the next with one try fewer. The timer fires
    // in whichever event loop is spinning, which is the dialog's own once it is open.
    QTimer::singleShot(DialogPollMs, [work = std::move(work), triesLeft] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            work(dialog);
        else if (triesLeft > 0)
            workNextDialog<T>(work, triesLeft - 1);
        else
            sayLine(QStringLiteral("problem no dialog"));
    });
}

// OK pressed; a dialog that stays open (the operator asked to put something right) is said and
// cancelled.
void pressOK(QDialog *dialog, const char *ok)
{
    // An accepted dialog hides. If it stays visible, reject ends its event loop so the handler
    // that opened it can return.
    controlOf<QPushButton>(dialog, ok)->click();
    if (!dialog->isVisible())
        return;
    sayLine(QStringLiteral("problem the dialog %1 stayed open").arg(dialog->windowTitle()));
    dialog->reject();
}

} // namespace

void sayLine(const QString &line)
{
    // Output to a pipe is block-buffered, so each line is flushed at once for the parent to read
    // as it comes.
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

WindowCommands::WindowCommands(TDezi5Frm &window) : m_window(window), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
{
    // activated fires when standard input has bytes or has reached its end.
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readSome(); });
}

void WindowCommands::readSome()
{
    char buffer[4096];
    // One read may bring part of a line or several lines. An unfinished tail waits in m_pending
    // until its newline arrives.
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A dialog a command opens runs its own event loop: the next line waits for it to close.
    m_notifier.setEnabled(false);
    // Zero means end of input and a negative count means a read error. Either one ends the
    // program, and the notifier stays disabled.
    if (count <= 0) {
        QCoreApplication::quit();
        return;
    }
    m_pending.append(buffer, count);
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        // For example, a pending "add A B C\ndu" leaves "du" after the first line is taken.
        m_pending.remove(0, end + 1);
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        // Empty parts are skipped, so "add  A  B C" still gives four words.
        sayLine((make(words) ? QStringLiteral("done ") : QStringLiteral("unknown ")) + line);
    }
    m_notifier.setEnabled(true);
}

bool WindowCommands::make(const QStringList &words)
{
    const QString command = words.value(0);
    const core::Event &event = m_window.session().event();
    if (command == QLatin1String("setup") && words.size() == 1)
        setUp();
    else if (command == QLatin1String("share") && words.size() >= 4)
        share(words.at(1) == QLatin1String("join"), words.at(2), words.mid(3).join(u' '));
    else if (command == QLatin1String("add") && words.size() == 4)
        add(words.at(1), words.at(2), words.at(3));
    else if (command == QLatin1String("start") && words.size() == 2)
        m_window.EntListButtonClick(core::EntrantColumn::StFin, rowOfSurname(event.EntList, words.at(1)));
    else if (command == QLatin1String("finish") && words.size() == 2)
        m_window.StartListButtonClick(core::EntrantColumn::StFin, rowOfSurname(event.StartList, words.at(1)));
    else if (command == QLatin1String("dump") && words.size() == 1)
        dump();
    else if (command == QLatin1String("quit") && words.size() == 1)
        QCoreApplication::quit();
    else
        return false;
    return true;
}

void WindowCommands::setUp()
{
    // The event is set up and entered with an empty second argument, then the window's timer is
    // switched on.
    setUpAndEnter(m_window, {});
    m_window.TimerONClick();
}

void WindowCommands::share(bool join, const QString &station, const QString &database)
{
    // The worker is queued before ShareBtnClick because that call shows the dialog and returns
    // only after it closes.
    workNextDialog<TShareDlg>([join, station, database](TShareDlg *dialog) {
        controlOf<QLineEdit>(dialog, "ShareDatabase")->setText(database);
        controlOf<QLineEdit>(dialog, "ShareStation")->setText(station);
        if (join) {
            controlOf<QRadioButton>(dialog, "ShareJoin")->click();
            // Listing fills ShareEvents. A count other than one is said as a problem, but the
            // first item is still chosen.
            controlOf<QPushButton>(dialog, "ShareList")->click();
            auto *events = controlOf<QTreeWidget>(dialog, "ShareEvents");
            if (events->topLevelItemCount() != 1)
                sayLine(QStringLiteral("problem %1 events listed").arg(events->topLevelItemCount()));
            events->setCurrentItem(events->topLevelItem(0));
        } else {
            controlOf<QRadioButton>(dialog, "SharePublish")->click();
        }
        pressOK(dialog, "ShareOK");
    });
    m_window.ShareBtnClick();
}

void WindowCommands::add(const QString &surname, const QString &firstName, const QString &course)
{
    workNextDialog<TEntryv5Frm>([surname, firstName, course](TEntryv5Frm *dialog) {
        controlOf<QComboBox>(dialog, "MemName")->lineEdit()->setText(surname);
        controlOf<QPushButton>(dialog, "NoBtn")->click();
        controlOf<QLineEdit>(dialog, "FName")->setText(firstName);
        auto *courses = controlOf<QComboBox>(dialog, "GCourse");
        // findText gives -1 for a course it does not list, which leaves no course chosen.
        courses->setCurrentIndex(courses->findText(course));
        pressOK(dialog, "OKBtn");
    });
    m_window.AddBtnClick();
}

void WindowCommands::dump()
{
    const core::Event &event = m_window.session().event();
    const std::pair<const char *, const core::Grid *> tables[] = {
        {"Entered", &event.EntList}, {"Started", &event.StartList}, {"Finished", &event.FinList}};
    // The three tables are printed in a fixed order. Rows run from firstDataRow, and blank rows
    // are left out.
    for (const auto &[name, table] : tables)
        for (int row = table->firstDataRow(); row < table->rowCount(); ++row)
            if (!table->isBlankRow(row))
                sayLine(QLatin1String(name) + u'|' + QString::number(table->identity(row)) + u'|' +
                        table->rowCells(row).join(u'|'));
    sayLine(QStringLiteral("status ") + m_window.shareStatus()->text());
    QStringList pages;
    // Hidden tabs are skipped, so only the pages the operator can see are listed.
    for (int page = 0; page < m_window.pages()->count(); ++page)
        if (m_window.pages()->isTabVisible(page))
            pages << m_window.pages()->tabText(page);
    sayLine(QStringLiteral("pages ") + pages.join(u'|'));
}
