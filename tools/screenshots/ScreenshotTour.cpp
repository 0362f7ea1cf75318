// Walks through a small sample event in the real windows and saves a picture of each: the main
// window's pages, the Add Entrant dialog and the results window's pages. With a third folder, it
// also saves the results web page there, and switches Live Results on and saves the pages its
// server gives phones, the finish button after each outcome of a press among them, for a browser
// to picture. Run by tools/screenshots.sh under a virtual display.

#include "SessionFixture.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/registration/EntryForm.h"
#include "engine/results/Compilation.h"
#include "engine/results/HtmlResults.h"
#include "engine/timing/StartSignal.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/SecondaryWindows.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/live/LivePanel.h"
#include "gui/live/LiveService.h"
#include "gui/registration/TEntryv5Frm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <tuple>
#include <utility>

namespace {

void save(QWidget *widget, const QString &folder, const char *name)
{
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"));
    if (!widget->grab().save(path))
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
}

// Answers the next modal box with OK (the boxes of the tour only inform).
void acceptNextBox()
{
    QTimer::singleShot(50, [] {
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            box->accept();
    });
}

void enter(core::Event &event, core::ScreenState &screen, const char *surname, const char *first, const char *course,
           const char *club)
{
    registration::EntryForm form;
    form.surname = QLatin1String(surname);
    form.firstName = QLatin1String(first);
    form.course = QLatin1String(course);
    form.club = QLatin1String(club);
    registration::applyAddEntrant(event, screen, registration::addEntrant(form));
}

// What the program's own server answers to a phone, saved as a file of the folder.
void savePage(const QString &address, const QString &folder, const char *name, bool press = false)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = press ? network.post(request, QByteArray("press=1")) : network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) < 0)
        std::fprintf(stderr, "could not save %s\n", name);
    reply->deleteLater();
}

// The results web page as SAVE HTML writes it.
void saveResultsPage(const core::Event &event, const QString &folder)
{
    results::ResultsHandOver handOver = results::takeHandOver(event);
    QFile file(QDir(folder).filePath(QStringLiteral("saved.html")));
    if (!file.open(QIODevice::WriteOnly) ||
        !results::writeHtmlPage(results::htmlResultsPage(results::rankResults(handOver)), file))
        std::fprintf(stderr, "could not save saved.html\n");
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void saveLivePages(TDezi5Frm &window, const QString &pictures, const QString &pages)
{
    window.pages()->setCurrentIndex(TDezi5Frm::EventDetailsPage);
    window.findChild<QPushButton *>(QStringLiteral("LiveBtn"))->click();
    save(&window, pictures, "17-live-results-switched-on");
    const LiveService *server = window.findChild<LivePanel *>()->server();
    if (!server)
        return;
    const QString site = QStringLiteral("http://127.0.0.1:%1/").arg(server->port());
    const QString pad = site + QStringLiteral("pad?key=") + QString::fromLatin1(server->padKey());
    savePage(site, pages, "results.html");
    savePage(site + QStringLiteral("out"), pages, "out.html");
    // A press, the same press again at once (a double tap), and a press the laptop refuses
    // because its race clock is not running.
    savePage(pad, pages, "pad.html", true);
    savePage(pad, pages, "pad-once.html", true);
    waitMs(500);
    core::Event &event = fixtureEvent(window.session());
    const core::RaceClock running = event.clock;
    event.clock = core::RaceClock();
    savePage(pad, pages, "pad-refused.html", true);
    event.clock = running;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: quillfen_screenshots SAMPLE-FOLDER PICTURE-FOLDER [LIVE-PAGE-FOLDER]\n");
        return 2;
    }
    // The program makes its own folder the working one, so the paths are fixed first.
    const QString samples = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString pictures = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QTemporaryDir dir;
    for (const char *file : {"Quillfen.ini", "membernameList.txt"})
        QFile::copy(QDir(samples).filePath(QLatin1String(file)), dir.filePath(QLatin1String(file)));

    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    if (!window->startedUp())
        return 1;
    window->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                     std::make_unique<timing::InstantToneOutput>());
    window->resize(1280, 760);
    window->show();
    save(window.get(), pictures, "01-splash");

    window->DismissBtnClick();
    core::Event &event = fixtureEvent(window->session());
    core::ScreenState &screen = window->session().screen();
    // The details go in through their controls, as the operator types them.
    const std::pair<const char *, const char *> details[] = {{"ELoc", "Autumn MidWeek Series"},
                                                             {"MapName", "Riverside Park"},
                                                             {"OrgN", "Alison Thwaite"},
                                                             {"Setter", "Hugh Ferrier"},
                                                             {"ClubN", "Brackenholt Orienteers"}};
    for (const auto &[control, text] : details)
        window->findChild<QComboBox *>(QLatin1String(control))->setEditText(QLatin1String(text));
    window->findChild<QSpinBox *>(QStringLiteral("NumCs"))->setValue(2);
    const QStringList courses[] = {{"Long", "5.2", "14", "120"}, {"Short", "2.4", "7", ""}};
    for (int row = 1; row <= 2; ++row)
        for (int column = 0; column < courses[row - 1].size(); ++column)
            event.courseTable.setCell(core::CourseColumn::Name + column, row, courses[row - 1][column]);
    acceptNextBox();
    window->StartBtnClick();
    window->pages()->setCurrentIndex(TDezi5Frm::EventDetailsPage);
    save(window.get(), pictures, "02-event-details");
    // On a 1366x768 laptop screen, below a desktop panel and the window's title bar.
    window->resize(1366, 768 - 32 - 30);
    save(window.get(), pictures, "15-event-details-laptop");
    window->resize(1280, 760);

    enter(event, screen, "Ashworth", "Priya", "Long", "BRK");
    enter(event, screen, "Calder", "Hamish", "Long", "YOC");
    enter(event, screen, "Cholmondeley-Fotheringham", "Wilhelmina", "Short", "YOC");
    enter(event, screen, "Dunmore", "Rosa", "Short", "BRK");
    enter(event, screen, "Featherstonehaugh-Worthington", "Maximiliana", "Long", "BRK");
    enter(event, screen, "Fenwick", "Oliver", "Short", "YOC");
    enter(event, screen, "Gallagher", "Siobhan", "Long", "BRK");
    // A race clock whose time the tour moves on, so that the pictures show real times taken.
    qint64 raceMs = 0;
    event.clock =
        core::RaceClock([&raceMs] { return raceMs; }, [] { return QDateTime(QDate(2026, 11, 14), QTime(18, 0)); });
    event.clock.switchOn();
    // The race goes through the window's own commands, so that the history shows it.
    for (int i = 0; i < 6; ++i) {
        raceMs += 60000;
        window->EntListButtonClick(core::EntrantColumn::StFin, 1);
    }
    // Finishers of the Started table's rows at these race-clock times: Dunmore slowly round Short,
    // Ashworth and Calder on Long, and Featherstonehaugh-Worthington walking it, at 12 min/km.
    for (const auto &[row, minutes, seconds] :
         {std::tuple{4, 35, 30}, std::tuple{1, 41, 20}, std::tuple{2, 42, 55}, std::tuple{5, 67, 30}}) {
        raceMs = (minutes * 60 + seconds) * 1000;
        QMetaObject::invokeMethod(window.get(), "StartListButtonClick", Q_ARG(int, core::EntrantColumn::StFin),
                                  Q_ARG(int, row));
    }
    raceMs += 40000;
    QMetaObject::invokeMethod(window.get(), "FnshrBtnClick");
    window->UpFinBtnClick();
    window->pages()->setCurrentIndex(TDezi5Frm::EnteredPage);
    save(window.get(), pictures, "03-entered");
    window->pages()->setCurrentIndex(TDezi5Frm::StartedPage);
    save(window.get(), pictures, "04-started");
    window->pages()->setCurrentIndex(TDezi5Frm::FinishedPage);
    save(window.get(), pictures, "05-finished");
    for (const auto &[menuName, picture] :
         {std::pair{"EntListMenu", "11-entered-menu"}, std::pair{"FinListMenu", "12-finished-menu"}}) {
        auto *menu = window->findChild<QMenu *>(QLatin1String(menuName));
        menu->popup(window->mapToGlobal(QPoint(200, 200)));
        save(menu, pictures, picture);
        menu->hide();
    }

    if (argc > 3) {
        const QString pages = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
        QDir().mkpath(pages);
        saveResultsPage(event, pages);
        saveLivePages(*window, pictures, pages);
    }

    window->findChild<QAction *>(QStringLiteral("HistoryAction"))->trigger();
    auto *history = window->findChild<QWidget *>(QStringLiteral("EventHistory"));
    history->resize(980, 360);
    save(history, pictures, "16-event-history");
    history->hide();

    TEntryv5Frm *entry = window->secondaryWindows().entry();
    entry->setChoices(screen.entrantCourses, screen.entrantClubs);
    entry->show();
    entry->findChild<QCheckBox *>(QStringLiteral("GrpChk"))->click();
    save(entry, pictures, "06-add-entrant");
    entry->hide();

    // The results window opens with a notice of its own in front: the notice is answered, then
    // the window's pages are taken one by one.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&pictures, &poll] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *resultPages = modal->findChild<QTabWidget *>(QStringLiteral("ResultPages"));
        if (!resultPages) {
            if (auto *box = qobject_cast<QDialog *>(modal))
                box->accept();
            return;
        }
        poll.stop();
        const char *names[] = {"07-results-table", "08-text-results", "09-si-results", "10-eventor-xml"};
        for (int page = 0; page < resultPages->count() && page < 4; ++page) {
            resultPages->setCurrentIndex(page);
            save(modal, pictures, names[page]);
        }
        static_cast<QDialog *>(modal)->reject();
    });
    poll.start(100);
    window->ResBtnClick();
    return 0;
}
