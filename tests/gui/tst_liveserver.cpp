#include "EventThroughWindow.h"
#include "FindControl.h"
#include "ModalAnswers.h"
#include "ProgramDir.h"
#include "app/CreateProgram.h"
#include "app/TDezi5Frm.h"
#include "command/History.h"
#include "live/LivePanel.h"
#include "live/LiveServer.h"
#include "timing/StartSignal.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// What came back for a request sent whole over a fresh connection: the status (0 when the
// connection closed without an answer) and the body.
struct Answer
{
    int status = 0;
    QByteArray body;
};

// The length of a whole answer in the bytes so far, or -1 while it is still coming.
qsizetype wholeAnswerLength(const QByteArray &bytes)
{
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return -1;
    static const QRegularExpression lengthLine(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = lengthLine.match(QString::fromLatin1(bytes.left(headEnd)));
    const qsizetype whole = headEnd + 4 + (match.hasMatch() ? match.captured(1).toLongLong() : 0);
    return bytes.size() >= whole ? whole : -1;
}

// Sends raw bytes, as a phone's browser would, and waits for the answer while the program's
// event loop runs.
Answer exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
        return {};
    socket.write(request);
    QByteArray received;
    QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            return wholeAnswerLength(received) >= 0 || socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    const qsizetype length = wholeAnswerLength(received);
    if (length < 0 || !received.startsWith("HTTP/1.1 "))
        return {};
    return {received.mid(9, 3).toInt(), received.mid(received.indexOf("\r\n\r\n") + 4, length)};
}

QByteArray get(const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

QByteArray post(const QByteArray &target, const QByteArray &body = "press=1")
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The program on a started event with two runners out on Long, whose names carry characters
// markup cares about and letters beyond Latin, and Live Results switched on.
struct LiveProgram
{
    ProgramDir dir;
    std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    QByteArray key;
    quint16 port = 0;

    LiveProgram()
    {
        window->event().details = {};
        window->setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                               std::make_unique<timing::InstantToneOutput>());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            QTest::qFail("the window was not shown", __FILE__, __LINE__);
        ModalAnswers::pressButtons({QStringLiteral("OK")});
        setUpAndEnter(*window, {QStringLiteral("O'Hara & <Sons>"), QStringLiteral("Ødegård \"Flash\"")});
        QTest::mouseClick(control<QPushButton>(window.get(), "TimerON"), Qt::LeftButton);
        window->EntListButtonClick(core::EntrantColumn::StFin, 1);
        window->EntListButtonClick(core::EntrantColumn::StFin, 1);
        switchLive();
    }

    void switchLive() { QTest::mouseClick(control<QPushButton>(window.get(), "LiveBtn"), Qt::LeftButton); }

    void readAddresses()
    {
        const QRegularExpressionMatch site = QRegularExpression(QStringLiteral("^http://[0-9.]+:(\\d+)/$"))
                                                 .match(control<QLabel>(window.get(), "LiveAddress")->text());
        QVERIFY2(site.hasMatch(), qPrintable(control<QLabel>(window.get(), "LiveAddress")->text()));
        port = quint16(site.captured(1).toUInt());
        const QRegularExpressionMatch pad =
            QRegularExpression(QStringLiteral("^http://[0-9.]+:%1/pad\\?key=([0-9a-f]{32})$").arg(port))
                .match(control<QLabel>(window.get(), "PadAddress")->text());
        QVERIFY2(pad.hasMatch(), qPrintable(control<QLabel>(window.get(), "PadAddress")->text()));
        key = pad.captured(1).toLatin1();
    }

    QByteArray padTarget() const { return "/pad?key=" + key; }
    const core::Grid &pad() const { return window->event().FinTble; }
};

} // namespace

class TestLiveServer : public QObject
{
    Q_OBJECT

private slots:
    void theSwitchShowsTheAddresses();
    void pagesOverHttp();
    void refusedRequests_data();
    void refusedRequests();
    void theFinishButtonOverHttp();
    void aPressWhileTheOperatorIsAskedWaits();
    void switchedOffNothingAnswers();
    void aTakenPortIsPassedOver();
};

void TestLiveServer::theSwitchShowsTheAddresses()
{
    LiveProgram live;
    live.readAddresses();
    for (const char *code : {"LiveCode", "PadCode"}) {
        auto *label = control<QLabel>(live.window.get(), code);
        QVERIFY(!label->isHidden());
        QVERIFY(!label->pixmap().isNull());
    }
    QVERIFY(control<QPushButton>(live.window.get(), "LiveBtn")->isChecked());
    // Each switching on makes a new key.
    const QByteArray first = live.key;
    live.switchLive();
    QCOMPARE(control<QLabel>(live.window.get(), "LiveAddress")->text(), QStringLiteral("Off"));
    QVERIFY(control<QLabel>(live.window.get(), "PadCode")->isHidden());
    live.switchLive();
    live.readAddresses();
    QVERIFY(live.key != first);
}

void TestLiveServer::pagesOverHttp()
{
    LiveProgram live;
    live.readAddresses();
    const Answer results = exchange(live.port, get("/"));
    QCOMPARE(results.status, 200);
    QVERIFY(results.body.contains("Provisional results"));
    QVERIFY(results.body.contains("<meta http-equiv=\"refresh\" content=\"30\">"));

    const Answer out = exchange(live.port, get("/out"));
    QCOMPARE(out.status, 200);
    // Entry gives the names their capitals, as it does for every entrant.
    QVERIFY(out.body.contains("Tom O&apos;hara &amp; &lt;sons&gt;"));
    QVERIFY(out.body.contains(QStringLiteral("Tom Ødegård &quot;Flash&quot;").toUtf8()));
    QVERIFY(out.body.contains("2 out at"));

    const Answer xml = exchange(live.port, get("/results.xml"));
    QCOMPARE(xml.status, 200);
    QVERIFY(xml.body.contains("status=\"Snapshot\""));
}

void TestLiveServer::refusedRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status"); // 0: the connection closes unanswered

    QTest::newRow("up a folder") << get("/../") << 404;
    QTest::newRow("up a folder to the configuration") << get("/../Quillfen.ini") << 404;
    QTest::newRow("encoded dots") << get("/%2e%2e/Quillfen.ini") << 404;
    QTest::newRow("encoded dots and slash") << get("/%2E%2E%2FQuillfen.ini") << 404;
    QTest::newRow("the configuration") << get("/Quillfen.ini") << 404;
    QTest::newRow("the backups") << get("/Backup%20Files/") << 404;
    QTest::newRow("a backup file") << get("/Backup%20Files/Rivers1.txt") << 404;
    QTest::newRow("the pad without its key") << post("/pad") << 403;
    QTest::newRow("the pad with a wrong key") << post("/pad?key=00000000000000000000000000000000") << 403;
    QTest::newRow("the results posted to") << post("/") << 405;
    QTest::newRow("a request too large") << post("/pad", QByteArray(20000, 'x')) << 0;
}

void TestLiveServer::refusedRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);

    LiveProgram live;
    live.readAddresses();
    const int historyBefore = int(live.window->history()->records().size());
    QCOMPARE(exchange(live.port, request).status, status);
    QVERIFY(live.pad().cell(0, 0).isEmpty());
    QCOMPARE(int(live.window->history()->records().size()), historyBefore);
    // The server still answers the next phone.
    QCOMPARE(exchange(live.port, get("/out")).status, 200);
}

void TestLiveServer::theFinishButtonOverHttp()
{
    LiveProgram live;
    live.readAddresses();
    const Answer page = exchange(live.port, get(live.padTarget()));
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains(">FINISH</button>"));

    const Answer press = exchange(live.port, post(live.padTarget()));
    QCOMPARE(press.status, 200);
    const QString time = live.pad().cell(0, 0);
    QVERIFY(!time.isEmpty());
    QVERIFY(press.body.contains("Recorded " + time.toLatin1()));
    // The press is a command of its own in the event's history.
    const command::Record *last = live.window->history()->last();
    QVERIFY(last);
    QCOMPARE(last->name, QStringLiteral("Finish Time to ScratchPad"));
    QCOMPARE(last->description, time + QStringLiteral(" from a phone at 127.0.0.1"));
}

void TestLiveServer::aPressWhileTheOperatorIsAskedWaits()
{
    LiveProgram live;
    live.readAddresses();
    QMessageBox question(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"), QMessageBox::Ok,
                         live.window.get());
    question.setModal(true);
    question.show();
    QVERIFY(QTest::qWaitForWindowExposed(&question));

    const Answer press = exchange(live.port, post(live.padTarget()));
    QCOMPARE(press.status, 200);
    QVERIFY(live.pad().cell(0, 0).isEmpty());
    question.accept();
    QTRY_VERIFY(!live.pad().cell(0, 0).isEmpty());
    QVERIFY(press.body.contains("Recorded " + live.pad().cell(0, 0).toLatin1()));
}

void TestLiveServer::switchedOffNothingAnswers()
{
    LiveProgram live;
    live.readAddresses();
    QTcpSocket open;
    open.connectToHost(QHostAddress::LocalHost, live.port);
    QTRY_COMPARE(open.state(), QAbstractSocket::ConnectedState);

    live.switchLive();
    QVERIFY(!live.window->livePanel()->server());
    QTRY_COMPARE(open.state(), QAbstractSocket::UnconnectedState);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, live.port);
    QTRY_COMPARE(late.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(late.error(), QAbstractSocket::ConnectionRefusedError);
}

void TestLiveServer::aTakenPortIsPassedOver()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::Any));
    core::Event event;
    LiveServer server(event, [](const QString &) { return live::PadPress{}; });
    QVERIFY(server.start(taken.serverPort()));
    QVERIFY(server.port() > taken.serverPort());
    QVERIFY(server.port() < taken.serverPort() + LiveServer::PortsTried);
    QCOMPARE(exchange(server.port(), get("/out")).status, 200);
}

QTEST_MAIN(TestLiveServer)
#include "tst_liveserver.moc"
