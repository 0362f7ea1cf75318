// One station of a shared event, for the test of two stations in two processes: the program
// started on a folder, driven through its main window by a command a line on standard input.
// It prints each message it shows, "running" once its start-up went through (or "ended"), and
// "done <command>" once a command has been made:
//
//   setup                             the event set up and started, its timer switched on
//   share publish|join STATION DB     Share Event, as the operator fills its dialog in; to join,
//                                     the one event the database lists
//   add SURNAME FIRST COURSE          Add Entrant, a new name
//   start SURNAME | finish SURNAME    START on the Entered page, FINISH on the Started page
//   dump                              the participant tables, "table|identity|cells" a row a line,
//                                     then "status " and the status bar's word on the link, and
//                                     "pages " and the pages shown, "|" between them
//   quit

#include "EventThroughWindow.h"
#include "TellingPrompter.h"
#include "engine/core/ParticipantTables.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/SecondaryWindows.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/registration/TEntryv5Frm.h"
#include "gui/share/ShareStatusLabel.h"
#include "gui/share/TShareDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

namespace {

// How long a dialog the window opens may take to show.
constexpr int DialogTriesLeft = 500;
constexpr int DialogPollMs = 10;

template<typename T> T *controlOf(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        sayLine(QStringLiteral("problem no control ") + QLatin1String(name));
    return found;
}

// Works the next modal dialog of type T once it is shown, from inside its own event loop.
template<typename T> void workNextDialog(std::function<void(T *)> work, int triesLeft = DialogTriesLeft)
{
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

int rowOf(const core::Grid &table, const QString &surname)
{
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::Surname, row) == surname)
            return row;
    return -1;
}

class Station
{
public:
    explicit Station(TDezi5Frm &window) : m_window(window) {}

    // Makes one command; false for a line it does not know.
    bool make(const QStringList &words)
    {
        const QString command = words.value(0);
        if (command == QLatin1String("setup") && words.size() == 1)
            setUp();
        else if (command == QLatin1String("share") && words.size() >= 4)
            share(words.at(1) == QLatin1String("join"), words.at(2), words.mid(3).join(u' '));
        else if (command == QLatin1String("add") && words.size() == 4)
            add(words.at(1), words.at(2), words.at(3));
        else if (command == QLatin1String("start") && words.size() == 2)
            m_window.EntListButtonClick(core::EntrantColumn::StFin, rowOf(event().EntList, words.at(1)));
        else if (command == QLatin1String("finish") && words.size() == 2)
            m_window.StartListButtonClick(core::EntrantColumn::StFin, rowOf(event().StartList, words.at(1)));
        else if (command == QLatin1String("dump") && words.size() == 1)
            dump();
        else if (command == QLatin1String("quit") && words.size() == 1)
            QCoreApplication::quit();
        else
            return false;
        return true;
    }

private:
    const core::Event &event() { return m_window.session().event(); }

    void setUp()
    {
        setUpAndEnter(m_window, {});
        m_window.TimerONClick();
    }

    void share(bool join, const QString &station, const QString &database)
    {
        workNextDialog<TShareDlg>([join, station, database](TShareDlg *dialog) {
            controlOf<QLineEdit>(dialog, "ShareDatabase")->setText(database);
            controlOf<QLineEdit>(dialog, "ShareStation")->setText(station);
            if (join) {
                controlOf<QRadioButton>(dialog, "ShareJoin")->click();
                controlOf<QPushButton>(dialog, "ShareList")->click();
                auto *events = controlOf<QTreeWidget>(dialog, "ShareEvents");
                if (events->topLevelItemCount() != 1)
                    sayLine(QStringLiteral("problem %1 events listed").arg(events->topLevelItemCount()));
                events->setCurrentItem(events->topLevelItem(0));
            } else {
                controlOf<QRadioButton>(dialog, "SharePublish")->click();
            }
            controlOf<QPushButton>(dialog, "ShareOK")->click();
            if (dialog->isVisible()) {
                sayLine(QStringLiteral("problem the Share Event dialog stayed open"));
                dialog->reject();
            }
        });
        m_window.ShareBtnClick();
    }

    void add(const QString &surname, const QString &firstName, const QString &course)
    {
        workNextDialog<TEntryv5Frm>([surname, firstName, course](TEntryv5Frm *dialog) {
            controlOf<QComboBox>(dialog, "MemName")->lineEdit()->setText(surname);
            controlOf<QPushButton>(dialog, "NoBtn")->click();
            controlOf<QLineEdit>(dialog, "FName")->setText(firstName);
            auto *courses = controlOf<QComboBox>(dialog, "GCourse");
            courses->setCurrentIndex(courses->findText(course));
            controlOf<QPushButton>(dialog, "OKBtn")->click();
            if (dialog->isVisible()) {
                sayLine(QStringLiteral("problem the Add Entrant dialog stayed open"));
                dialog->reject();
            }
        });
        m_window.AddBtnClick();
    }

    void dump()
    {
        const std::pair<const char *, const core::Grid *> tables[] = {
            {"Entered", &event().EntList}, {"Started", &event().StartList}, {"Finished", &event().FinList}};
        for (const auto &[name, table] : tables)
            for (int row = table->firstDataRow(); row < table->rowCount(); ++row)
                if (!table->isBlankRow(row))
                    sayLine(QLatin1String(name) + u'|' + QString::number(table->identity(row)) + u'|' +
                            table->rowCells(row).join(u'|'));
        sayLine(QStringLiteral("status ") + m_window.shareStatus()->text());
        QStringList pages;
        for (int page = 0; page < m_window.pages()->count(); ++page)
            if (m_window.pages()->isTabVisible(page))
                pages << m_window.pages()->tabText(page);
        sayLine(QStringLiteral("pages ") + pages.join(u'|'));
    }

    TDezi5Frm &m_window;
};

// Reads standard input a line at a time, each line a command made in turn; the end of the input
// ends the program.
class CommandReader
{
public:
    explicit CommandReader(Station &station) : m_station(station), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { readSome(); });
    }

private:
    void readSome()
    {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            m_notifier.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_pending.append(buffer, count);
        // A dialog a command opens runs its own event loop: the next line waits for it to close.
        m_notifier.setEnabled(false);
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            sayLine((m_station.make(words) ? QStringLiteral("done ") : QStringLiteral("unknown ")) + line);
        }
        m_notifier.setEnabled(true);
    }

    Station &m_station;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: station_child PROGRAM-FOLDER\n");
        return 2;
    }
    TellingPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(QString::fromLocal8Bit(argv[1]), &prompter);
    if (!window->startedUp()) {
        sayLine(QStringLiteral("ended"));
        return 1;
    }
    window->show();
    Station station(*window);
    CommandReader reader(station);
    sayLine(QStringLiteral("running"));
    return QApplication::exec();
}
