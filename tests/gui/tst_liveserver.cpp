#include "EventThroughWindow.h"
#include "FindControl.h"
#include "ModalAnswers.h"
#include "ProcessMemory.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "engine/command/History.h"
#include "engine/event/Session.h"
#include "engine/journal/JournalReader.h"
#include "engine/timing/StartSignal.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/live/LivePanel.h"
#include "gui/live/LiveServer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>

namespace {

// What came back for a request: the status (0 when the connection closed without an answer),
// the head and the body.
struct Answer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
};

// The length of a whole answer at the start of the bytes so far, or -1 while it is still coming.
// The answer to a HEAD request has no body, whatever length its head gives.
qsizetype wholeAnswerLength(const QByteArray &bytes, bool headOnly = false)
{
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return -1;
    static const QRegularExpression lengthLine(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = lengthLine.match(QString::fromLatin1(bytes.left(headEnd)));
    const qsizetype whole = headEnd + 4 + (match.hasMatch() && !headOnly ? match.captured(1).toLongLong() : 0);
    return bytes.size() >= whole ? whole : -1;
}

// Takes the first whole answer off the bytes received.
Answer takeAnswer(QByteArray &received, bool headOnly = false)
{
    const qsizetype length = wholeAnswerLength(received, headOnly);
    if (length < 0 || !received.startsWith("HTTP/1.1 "))
        return {};
    const qsizetype headEnd = received.indexOf("\r\n\r\n") + 4;
    Answer answer{received.mid(9, 3).toInt(), received.left(headEnd), received.mid(headEnd, length - headEnd)};
    received.remove(0, length);
    return answer;
}

// A phone's connection from an address of its own on the loopback network.
std::unique_ptr<QTcpSocket> connectFrom(quint16 port, const QString &address = QStringLiteral("127.0.0.1"))
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(QHostAddress(address));
    socket->connectToHost(QHostAddress::LocalHost, port);
    return socket;
}

bool waitConnected(QTcpSocket &socket)
{
    return QTest::qWaitFor([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
}

// Reads the answers to the requests sent on a connection, in their order, while the program's
// event loop runs; fewer when the connection closes first.
QList<Answer> readAnswers(QTcpSocket &socket, const QList<bool> &headOnly, QByteArray *left = nullptr)
{
    QList<Answer> answers;
    QByteArray received;
    // Whether all came or not, those that did are told.
    Q_UNUSED(QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            while (answers.size() < headOnly.size()) {
                Answer answer = takeAnswer(received, headOnly[answers.size()]);
                if (answer.status == 0)
                    break;
                answers << answer;
            }
            return answers.size() == headOnly.size() || socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000));
    if (left)
        *left = received + socket.readAll();
    return answers;
}

// Sends raw bytes from the address, as a phone's browser would, and waits for the answer.
Answer exchange(quint16 port, const QByteArray &request, const QString &address = QStringLiteral("127.0.0.1"))
{
    const std::unique_ptr<QTcpSocket> socket = connectFrom(port, address);
    if (!waitConnected(*socket))
        return {};
    socket->write(request);
    return readAnswers(*socket, {request.startsWith("HEAD ")}).value(0);
}

QByteArray get(const QByteArray &target, const QByteArray &method = "GET", const QByteArray &fields = {})
{
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

QByteArray post(const QByteArray &target, const QByteArray &body = "press=1")
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The value of a field of an answer's head.
QByteArray fieldOf(const Answer &answer, const QByteArray &name)
{
    for (const QByteArray &line : answer.head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

// Lets the test open more connections than a process may by default.
void allowManyConnections()
{
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

// The most a refused request's answer may be.
constexpr qsizetype RefusalBytes = 512;

// A server of its own over a small event, with limits a test sets.
struct BareServer
{
    core::Event event;
    LiveServer server{event, [](const QString &) { return live::PadPress{QStringLiteral("10:31:05"), {}}; }};

    explicit BareServer(const std::function<void(LiveServer::Limits &)> &limit = {})
    {
        LiveServer::Limits limits;
        if (limit)
            limit(limits);
        server.setLimits(limits);
        if (!server.start())
            QTest::qFail("the server did not start", __FILE__, __LINE__);
    }
};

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
        fixtureEvent(window->session()).details = {};
        window->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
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
        // The officials' address shows only when asked for.
        if (control<QLabel>(window.get(), "PadAddress")->text().isEmpty())
            QTest::mouseClick(control<QPushButton>(window.get(), "PadShowBtn"), Qt::LeftButton);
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
    const core::Grid &pad() const { return window->session().event().FinTble; }
};

// The window's event loop runs until it waits for the operator, as after every click.
void waitForTheOperator()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestLiveServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theSwitchShowsTheAddresses();
    void theOfficialsAddressShowsWhenAsked();
    void pagesOverHttp();
    void refusedRequests_data();
    void refusedRequests();
    void theFinishButtonOverHttp();
    void aPressWhileTheOperatorIsAskedWaits();
    void aPressAnsweredWhileTheOperatorIsAskedOutlivesAKill();
    void switchedOffNothingAnswers();
    void aTakenPortIsPassedOver();
    void idleConnectionsShutOutNoOtherPhone_data();
    void idleConnectionsShutOutNoOtherPhone();
    void anAddressKeepsItsNewestConnections();
    void idleConnectionsAreClosed_data();
    void idleConnectionsAreClosed();
    void requestsSentTogetherAreAllAnswered();
    void connectionsEndAsHttpSays_data();
    void connectionsEndAsHttpSays();
    void aPhoneWaitingToSendItsBodyIsToldToGoOn();
    void aPhoneThatNeverReadsIsHeldBackAndClosed();
    void memoryGoesBackOnceConnectionsClose();
    void aPageChangedIsTheNextOneServed();
    void liveResultsComeBackAfterRecovery();
    void theQuitQuestionsRefusePressesAndLoseNoInput_data();
    void theQuitQuestionsRefusePressesAndLoseNoInput();
};

void TestLiveServer::initTestCase()
{
    allowManyConnections();
}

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
    QVERIFY(control<QPushButton>(live.window.get(), "PadShowBtn")->isHidden());
    live.switchLive();
    live.readAddresses();
    QVERIFY(live.key != first);
}

void TestLiveServer::theOfficialsAddressShowsWhenAsked()
{
    LiveProgram live;
    auto *show = control<QPushButton>(live.window.get(), "PadShowBtn");
    auto *address = control<QLabel>(live.window.get(), "PadAddress");
    auto *code = control<QLabel>(live.window.get(), "PadCode");
    const auto keyShown = [&] { return address->text().contains(QStringLiteral("key=")) || !code->isHidden(); };
    // Switched on, the spectators' address shows and the officials' key does not.
    QVERIFY(!control<QLabel>(live.window.get(), "LiveCode")->isHidden());
    QVERIFY(!show->isHidden());
    QCOMPARE(show->text(), QStringLiteral("Show"));
    QVERIFY(!keyShown());

    control<LivePanel>(live.window.get(), "LivePanel")->setPadShownMs(100);
    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(address->text().contains(QStringLiteral("key=")));
    QVERIFY(!code->isHidden());
    // Hidden again after its time, and at once when the operator presses again.
    QTRY_VERIFY(!keyShown());
    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(keyShown());
    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(!keyShown());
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

    // HEAD: the head GET would have, and no body.
    const Answer head = exchange(live.port, get("/results.xml", "HEAD"));
    QCOMPARE(head.status, 200);
    QVERIFY(head.body.isEmpty());
    QCOMPARE(fieldOf(head, "Content-Length").toLongLong(), xml.body.size());
}

void TestLiveServer::refusedRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");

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
    QTest::newRow("a request too large") << post("/pad", QByteArray(20000, 'x')) << 413;
    QTest::newRow("a head too large") << get("/", "GET", "X-Filler: " + QByteArray(20000, 'x') + "\r\n") << 431;
    QTest::newRow("a tunnel") << QByteArray("CONNECT 127.0.0.1:22 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << 501;
    QTest::newRow("a web socket") << get("/", "GET", "Connection: Upgrade\r\nUpgrade: websocket\r\n") << 501;
    QTest::newRow("no request at all") << QByteArray("\x16\x03\x01 hello\r\n\r\n") << 400;
    QTest::newRow("a body in chunks") << QByteArray("POST /pad HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                      << 411;
}

void TestLiveServer::refusedRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);

    LiveProgram live;
    live.readAddresses();
    const int historyBefore = int(live.window->session().history()->records().size());
    const Answer refused = exchange(live.port, request);
    QCOMPARE(refused.status, status);
    // A few hundred bytes: a phone sending what is refused again and again costs little.
    QVERIFY2(refused.body.size() <= RefusalBytes, QByteArray::number(refused.body.size()).constData());
    QVERIFY(live.pad().cell(0, 0).isEmpty());
    QCOMPARE(int(live.window->session().history()->records().size()), historyBefore);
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

    // A press is sent on to the page of its outcome, which a reload shows without pressing again.
    const Answer press = exchange(live.port, post(live.padTarget()));
    QCOMPARE(press.status, 303);
    const QByteArray outcomePage = fieldOf(press, "Location");
    QVERIFY2(outcomePage.startsWith(live.padTarget() + '&'), outcomePage.constData());
    const QString time = live.pad().cell(0, 0);
    QVERIFY(!time.isEmpty());
    for (int load = 0; load < 2; ++load) {
        const Answer outcome = exchange(live.port, get(outcomePage));
        QCOMPARE(outcome.status, 200);
        QVERIFY(outcome.body.contains("Recorded " + time.toLatin1()));
    }
    QVERIFY(live.pad().cell(0, 1).isEmpty());
    // The press is a command of its own in the event's history.
    const command::Record *last = live.window->session().history()->last();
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
    QCOMPARE(press.status, 303);
    const Answer outcome = exchange(live.port, get(fieldOf(press, "Location")));
    QVERIFY(live.pad().cell(0, 0).isEmpty());
    question.accept();
    QTRY_VERIFY(!live.pad().cell(0, 0).isEmpty());
    QVERIFY(outcome.body.contains("Recorded " + live.pad().cell(0, 0).toLatin1()));
}

// A press answered "Recorded" while a question keeps it off the pad is in the journal already: a
// kill at that moment recovers it, and it goes on the pad at the time the phone was told.
void TestLiveServer::aPressAnsweredWhileTheOperatorIsAskedOutlivesAKill()
{
    ProgramDir next;
    QByteArray outcome;
    {
        LiveProgram live;
        live.readAddresses();
        QMessageBox question(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                             QMessageBox::Ok, live.window.get());
        question.setModal(true);
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        const Answer press = exchange(live.port, post(live.padTarget()));
        QCOMPARE(press.status, 303);
        outcome = exchange(live.port, get(fieldOf(press, "Location"))).body;
        QVERIFY(outcome.contains("Recorded "));
        QVERIFY(live.pad().cell(0, 0).isEmpty());
        leaveJournalOfCrashIn(*live.window, next.path());
        question.accept();
    }
    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QVERIFY(prompter.allAnswered());
    const QString padTime = window->session().event().FinTble.cell(0, 0);
    QVERIFY(!padTime.isEmpty());
    QVERIFY2(outcome.contains("Recorded " + padTime.toLatin1()), outcome.constData());
    QCOMPARE(window->session().history()->last()->name, QStringLiteral("Finish Time to ScratchPad"));
}

void TestLiveServer::switchedOffNothingAnswers()
{
    LiveProgram live;
    live.readAddresses();
    QTcpSocket open;
    open.connectToHost(QHostAddress::LocalHost, live.port);
    QTRY_COMPARE(open.state(), QAbstractSocket::ConnectedState);

    live.switchLive();
    QVERIFY(!live.window->findChild<LivePanel *>()->server());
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

void TestLiveServer::idleConnectionsShutOutNoOtherPhone_data()
{
    QTest::addColumn<int>("addresses");
    QTest::addColumn<bool>("oneRequestEach");

    QTest::newRow("one address, sending nothing") << 1 << false;
    QTest::newRow("one address, a request each and then nothing") << 1 << true;
    QTest::newRow("as many addresses as connections") << 512 << false;
}

void TestLiveServer::idleConnectionsShutOutNoOtherPhone()
{
    QFETCH(int, addresses);
    QFETCH(bool, oneRequestEach);

    BareServer bare;
    const LiveServer::Limits &limits = bare.server.limits();
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < limits.connections; ++i) {
        const int address = i % addresses;
        idle.push_back(connectFrom(bare.server.port(),
                                   QStringLiteral("127.0.%1.%2").arg(1 + address / 250).arg(2 + address % 250)));
        if (oneRequestEach)
            idle.back()->write(get("/out"));
    }
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::all_of(idle.begin(), idle.end(), [](const std::unique_ptr<QTcpSocket> &socket) {
                return socket->state() == QAbstractSocket::ConnectedState ||
                       socket->state() == QAbstractSocket::UnconnectedState;
            });
        },
        10000));
    QTRY_VERIFY(bare.server.openConnections() <=
                std::min(limits.connections, addresses * limits.connectionsPerAddress));

    // Another phone is served all the same, more than once.
    for (const char *another : {"127.0.9.1", "127.0.9.2"})
        QCOMPARE(exchange(bare.server.port(), get("/out"), QLatin1String(another)).status, 200);
}

void TestLiveServer::anAddressKeepsItsNewestConnections()
{
    BareServer bare([](LiveServer::Limits &limits) { limits.connectionsPerAddress = 3; });
    std::vector<std::unique_ptr<QTcpSocket>> connections;
    for (int i = 0; i < 5; ++i) {
        connections.push_back(connectFrom(bare.server.port(), QStringLiteral("127.0.0.5")));
        QVERIFY(waitConnected(*connections.back()));
        QTRY_COMPARE(bare.server.openConnections(), std::min(i + 1, 3));
    }
    // The two opened first were the longest idle: they are the ones closed.
    QTRY_COMPARE(connections[0]->state(), QAbstractSocket::UnconnectedState);
    QTRY_COMPARE(connections[1]->state(), QAbstractSocket::UnconnectedState);
    for (int i = 2; i < 5; ++i) {
        connections[size_t(i)]->write(get("/out"));
        QCOMPARE(readAnswers(*connections[size_t(i)], {false}).value(0).status, 200);
    }
}

void TestLiveServer::idleConnectionsAreClosed_data()
{
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("nothing sent") << QByteArray();
    QTest::newRow("a request answered") << get("/out");
    QTest::newRow("half a request") << get("/out").left(10);
}

void TestLiveServer::idleConnectionsAreClosed()
{
    QFETCH(QByteArray, sent);

    BareServer bare([](LiveServer::Limits &limits) { limits.connection.idleMs = 200; });
    const std::unique_ptr<QTcpSocket> phone = connectFrom(bare.server.port());
    QVERIFY(waitConnected(*phone));
    phone->write(sent);
    QTRY_COMPARE(phone->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(bare.server.openConnections(), 0);
}

void TestLiveServer::requestsSentTogetherAreAllAnswered()
{
    BareServer bare;
    // Forty requests of 750 bytes in one write, a HEAD among them, as a phone's browser may send
    // them over one connection.
    QByteArray together;
    QList<bool> headOnly;
    for (int i = 0; i < 40; ++i) {
        const QByteArray method = i == 7 ? "HEAD" : "GET";
        QByteArray request = get("/out", method, "X-Filler: \r\n");
        request.insert(request.indexOf("X-Filler: ") + 10, QByteArray(750 - request.size(), 'x'));
        QCOMPARE(request.size(), 750);
        together += request;
        headOnly << (i == 7);
    }
    const std::unique_ptr<QTcpSocket> phone = connectFrom(bare.server.port());
    QVERIFY(waitConnected(*phone));
    phone->write(together);
    QByteArray left;
    const QList<Answer> answers = readAnswers(*phone, headOnly, &left);
    QCOMPARE(answers.size(), 40);
    QVERIFY(left.isEmpty());
    // Each is answered on its own: the first as many as a phone may send at once, the rest held
    // to its rate.
    for (int i = 0; i < 40; ++i) {
        QCOMPARE(answers[i].status, i < live::RequestBurst ? 200 : 429);
        QCOMPARE(answers[i].body.isEmpty(), headOnly[i]);
        // Those held to the rate say when to ask again, in a few hundred bytes.
        QCOMPARE(fieldOf(answers[i], "Retry-After"), i < live::RequestBurst ? QByteArray() : QByteArray("1"));
        if (i >= live::RequestBurst)
            QVERIFY(answers[i].body.size() <= RefusalBytes);
    }
    QCOMPARE(phone->state(), QAbstractSocket::ConnectedState);
}

void TestLiveServer::connectionsEndAsHttpSays_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("closed");

    QTest::newRow("HTTP/1.1") << get("/out") << false;
    QTest::newRow("HTTP/1.1, Connection: close") << get("/out", "GET", "Connection: close\r\n") << true;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /out HTTP/1.0\r\n\r\n") << true;
    QTest::newRow("HEAD, Connection: close") << get("/out", "HEAD", "Connection: close\r\n") << true;
}

void TestLiveServer::connectionsEndAsHttpSays()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, closed);

    BareServer bare;
    const std::unique_ptr<QTcpSocket> phone = connectFrom(bare.server.port());
    QVERIFY(waitConnected(*phone));
    phone->write(request);
    QByteArray left;
    const Answer answer = readAnswers(*phone, {request.startsWith("HEAD")}, &left).value(0);
    QCOMPARE(answer.status, 200);
    QCOMPARE(fieldOf(answer, "Connection") == "close", closed);
    if (closed) {
        QTRY_COMPARE(phone->state(), QAbstractSocket::UnconnectedState);
    } else {
        QTest::qWait(50);
        QCOMPARE(phone->state(), QAbstractSocket::ConnectedState);
    }
    QVERIFY(left.isEmpty());
}

void TestLiveServer::aPhoneWaitingToSendItsBodyIsToldToGoOn()
{
    BareServer bare;
    const std::unique_ptr<QTcpSocket> phone = connectFrom(bare.server.port());
    QVERIFY(waitConnected(*phone));
    const QByteArray target = "/pad?key=" + bare.server.padKey();
    phone->write("POST " + target +
                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: 7\r\n\r\n");
    QByteArray received;
    QVERIFY(QTest::qWaitFor([&] { return (received += phone->readAll()).contains("\r\n\r\n"); }, 5000));
    QCOMPARE(received, QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    phone->write("press=1");
    const Answer press = readAnswers(*phone, {false}).value(0);
    QCOMPARE(press.status, 303);
    QVERIFY(fieldOf(press, "Location").startsWith(target));
}

void TestLiveServer::aPhoneThatNeverReadsIsHeldBackAndClosed()
{
    BareServer bare([](LiveServer::Limits &limits) {
        limits.connection.unsentBytes = 8 * 1024;
        limits.connection.idleMs = 300;
    });
    const qsizetype largestAnswer =
        exchange(bare.server.port(), get("/"), QStringLiteral("127.0.0.3")).body.size() + 1024;

    // A phone that sends request after request and reads none of its answers, so that they fill
    // what the network holds.
    QTcpSocket phone;
    phone.bind(QHostAddress(QStringLiteral("127.0.0.4")));
    phone.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    phone.setReadBufferSize(1);
    phone.connectToHost(QHostAddress::LocalHost, bare.server.port());
    QVERIFY(waitConnected(phone));
    QByteArray requests;
    for (int i = 0; i < 4000; ++i)
        requests += get("/");
    phone.write(requests);
    // The answers that wait reach the limit, and no more are made past it.
    QTRY_VERIFY(bare.server.mostUnsentBytes() > bare.server.limits().connection.unsentBytes);
    QVERIFY(bare.server.mostUnsentBytes() <= bare.server.limits().connection.unsentBytes + largestAnswer);
    // Full for its idle time, it is closed.
    QTRY_COMPARE(bare.server.openConnections(), 0);
    QVERIFY(bare.server.mostUnsentBytes() <= bare.server.limits().connection.unsentBytes + largestAnswer);
    QCOMPARE(exchange(bare.server.port(), get("/out"), QStringLiteral("127.0.0.3")).status, 200);
}

// Phones that send a burst of requests each and read none of the answers make the program hold
// their answers; once their connections have closed, it gives back most of what it held.
void TestLiveServer::memoryGoesBackOnceConnectionsClose()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator keeps what is freed in quarantine");
#endif
    allowManyConnections();
    BareServer bare;
    QByteArray burst;
    while (burst.size() < 64 * 1024)
        burst += get("/nothing") + get("/out");
    // What the tests before left freed is given back first, so that what the phones make the
    // program hold shows.
    malloc_trim(0);
    const double before = residentMb();
    std::vector<std::unique_ptr<QTcpSocket>> phones;
    for (int i = 0; i < 400; ++i) {
        auto phone = std::make_unique<QTcpSocket>();
        phone->bind(QHostAddress(QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250)));
        phone->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        phone->setReadBufferSize(1);
        QTcpSocket *raw = phone.get();
        connect(raw, &QTcpSocket::connected, raw, [raw, &burst] { raw->write(burst); });
        phone->connectToHost(QHostAddress::LocalHost, bare.server.port());
        phones.push_back(std::move(phone));
        // A few dozen at a time, as many phones come: four hundred connecting at once overflow the
        // server's queue of connections waiting to be taken, and those past it try again only
        // seconds later.
        if (phones.size() % 40 == 0)
            QTRY_VERIFY_WITH_TIMEOUT(std::all_of(phones.begin(), phones.end(),
                                                 [](const std::unique_ptr<QTcpSocket> &connecting) {
                                                     return connecting->state() == QAbstractSocket::ConnectedState;
                                                 }),
                                     20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(residentMb() > before + 15, 20000);
    const double held = residentMb() - before;

    for (const std::unique_ptr<QTcpSocket> &phone : phones)
        phone->abort();
    phones.clear();
    QTRY_COMPARE(bare.server.openConnections(), 0);
    QTRY_VERIFY2(bare.server.findChildren<LiveConnection *>().isEmpty(), "a closed connection is still there");
    QTRY_VERIFY2(residentMb() - before < held / 2,
                 qPrintable(QStringLiteral("%1 MB held, %2 MB still").arg(held).arg(residentMb() - before)));
}

void TestLiveServer::aPageChangedIsTheNextOneServed()
{
    LiveProgram live;
    live.readAddresses();
    QVERIFY(!exchange(live.port, get("/")).body.contains("O&apos;hara"));
    QVERIFY(exchange(live.port, get("/out")).body.contains("O&apos;hara"));

    // The runner finishes and is confirmed: the very next request of each page shows it.
    QMetaObject::invokeMethod(live.window.get(), "StartListButtonClick", Q_ARG(int, core::EntrantColumn::StFin),
                              Q_ARG(int, 1));
    live.window->UpFinBtnClick();
    QVERIFY(exchange(live.port, get("/")).body.contains("O&apos;hara"));
    QVERIFY(!exchange(live.port, get("/out")).body.contains("O&apos;hara"));
}

void TestLiveServer::liveResultsComeBackAfterRecovery()
{
    ProgramDir next;
    quint16 port = 0;
    QByteArray key;
    {
        LiveProgram live;
        live.readAddresses();
        port = live.port;
        key = live.key;
        QCOMPARE(exchange(port, get(live.padTarget())).status, 200);
        waitForTheOperator(); // and the journal is brought up to date
        leaveJournalOfCrashIn(*live.window, next.path());
    }

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QVERIFY(prompter.allAnswered());
    const LiveService *server = window->findChild<LivePanel *>()->server();
    QVERIFY(server);
    QCOMPARE(server->port(), port);
    QCOMPARE(server->padKey(), key);
    QVERIFY(control<QPushButton>(window.get(), "LiveBtn")->isChecked());
    QVERIFY2(prompter.messageTexts().join(u'\n').contains(QStringLiteral("Live Results|I|Live Results are on again")),
             qPrintable(prompter.messageTexts().join(u'\n')));
    // The officials' phones go on with the address they have.
    QCOMPARE(exchange(port, get("/pad?key=" + key)).status, 200);
    QCOMPARE(exchange(port, post("/pad?key=" + key)).status, 303);
}

void TestLiveServer::theQuitQuestionsRefusePressesAndLoseNoInput_data()
{
    QTest::addColumn<QString>("lastAnswer"); // at "Shut Down Quillfen program"
    QTest::newRow("Quit Program") << "Quit Program";
    QTest::newRow("Cancel") << "Cancel";
}

// Once Quit is pressed, a phone's press is refused with what to do instead, never told
// "Recorded" and then lost with the program. The operator's own F9 during the questions is
// applied and in the journal before it is marked ended; a Quit cancelled takes presses again.
void TestLiveServer::theQuitQuestionsRefusePressesAndLoseNoInput()
{
    QFETCH(QString, lastAnswer);
    LiveProgram live;
    live.readAddresses();
    const QString journal = live.window->session().journal()->path();
    const auto press = [&live] {
        const Answer pressed = exchange(live.port, post(live.padTarget()));
        return exchange(live.port, get(fieldOf(pressed, "Location"))).body;
    };
    const auto click = [](QWidget *dialog, const QString &text) {
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text() == text)
                return button->click();
        QTest::qFail(qPrintable(QStringLiteral("no button %1").arg(text)), __FILE__, __LINE__);
    };
    QStringList captions;
    QByteArray outcome;
    ModalAnswers::whenShown([&](QWidget *warning) {
        captions << warning->windowTitle();
        ModalAnswers::whenShown([&](QWidget *shutDown) {
            captions << shutDown->windowTitle();
            outcome = press();
            QTest::keyClick(shutDown, Qt::Key_F9);
            click(shutDown, lastAnswer);
        });
        click(warning, QStringLiteral("Quit Program"));
    });
    const bool closed = live.window->close();
    QCOMPARE(captions, (QStringList{"RESULTS WARNING!!", "Shut Down Quillfen program"}));
    QVERIFY2(outcome.contains("Not recorded: the timing laptop is closing"), outcome.constData());
    QCOMPARE(closed, lastAnswer == QLatin1String("Quit Program"));
    if (closed) {
        QVERIFY(!live.pad().cell(0, 0).isEmpty());
        QCOMPARE(live.window->session().history()->last()->name, QStringLiteral("Finish Time to ScratchPad"));
        QCOMPARE(journal::readJournal(journal).status, journal::JournalImage::Status::Ended);
        return;
    }
    QTRY_VERIFY(!live.pad().cell(0, 0).isEmpty());
    const QByteArray again = press();
    QVERIFY2(again.contains("Recorded " + live.pad().cell(0, 1).toLatin1()), again.constData());
}

QTEST_MAIN(TestLiveServer)
#include "tst_liveserver.moc"
