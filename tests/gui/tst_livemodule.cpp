// Live Results' web server comes in a module of its own: a program that has not switched Live
// Results on has loaded none of the libraries the server needs, and the first switching on loads
// them and serves. This suite links only what the program links.

#include "FindControl.h"
#include "ProgramDir.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/live/LivePanel.h"
#include "gui/live/LiveService.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const char *const serverLibraries[] = {"libQt6Network.so", "libQt6HttpServer.so", "libQt6WebSockets.so",
                                       "libqrencode.so"};

bool isLoaded(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

class TestLiveModule : public QObject
{
    Q_OBJECT

private slots:
    void theServersLibrariesComeWithTheFirstSwitchingOn();
};

void TestLiveModule::theServersLibrariesComeWithTheFirstSwitchingOn()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (const char *library : serverLibraries)
        QVERIFY2(!isLoaded(library), library);

    auto *liveButton = control<QPushButton>(window.get(), "LiveBtn");
    liveButton->click();
    QVERIFY(liveButton->isChecked());
    const LiveService *server = window->findChild<LivePanel *>()->server();
    QVERIFY(server);
    QVERIFY(server->port() >= LiveService::FirstPort);
    QVERIFY(control<QLabel>(window.get(), "LiveAddress")->text().startsWith(QStringLiteral("http://")));
    for (const char *library : serverLibraries)
        QVERIFY2(isLoaded(library), library);

    liveButton->click();
    QVERIFY(!window->findChild<LivePanel *>()->server());
    QCOMPARE(control<QLabel>(window.get(), "LiveAddress")->text(), QStringLiteral("Off"));
}

QTEST_MAIN(TestLiveModule)
#include "tst_livemodule.moc"
