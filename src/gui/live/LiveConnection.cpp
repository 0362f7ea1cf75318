#include "LiveConnection.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// The socket handed a piece of the answers at a time: a phone that does not read holds this much
// of the program's memory, and the rest waits as bytes shared with the pages.
constexpr qsizetype PieceBytes = 16 * 1024;

QString phoneAddress(const QHostAddress &address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

} // namespace

// What Qt's HTTP server sees of a connection: a socket that is never on the network, holding the
// whole requests it is given until the server reads them. Its answers go out on the network
// socket, so nothing is written here.
class ParserSocket : public QTcpSocket
{
public:
    ParserSocket(const QHostAddress &peer, QObject *parent) : QTcpSocket(parent)
    {
        setPeerAddress(peer);
        setSocketState(ConnectedState);
        open(QIODevice::ReadWrite);
    }
    ~ParserSocket() override
    {
        // It was never connected: there is nothing to abort.
        setSocketState(UnconnectedState);
    }

    void offer(const QByteArray &request) { m_waiting += request; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + m_waiting.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 size = qMin<qint64>(maxSize, m_waiting.size());
        std::copy_n(m_waiting.constData(), size, data);
        m_waiting.remove(0, size);
        return size;
    }
    qint64 writeData(const char *, qint64 size) override { return size; }

private:
    QByteArray m_waiting;
};

LiveConnection::LiveConnection(QTcpSocket *network, const ConnectionLimits &limits, QObject *parent)
    : QObject(parent), m_network(network), m_parser(new ParserSocket(network->peerAddress(), this)), m_limits(limits),
      m_phone(phoneAddress(network->peerAddress()))
{
    network->setParent(this);
    // Past a request's worth, what a phone sends waits in the network, not in the program.
    network->setReadBufferSize(limits.requestBytes);
    // An answer goes out in more than one write: none waits for the phone's acknowledgement.
    network->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_sinceProgress.start();
    connect(network, &QTcpSocket::readyRead, this, &LiveConnection::readRequests);
    connect(network, &QTcpSocket::bytesWritten, this, &LiveConnection::sentSome);
    connect(network, &QTcpSocket::disconnected, this, &LiveConnection::gone);
}

LiveConnection::~LiveConnection() = default;

QTcpSocket *LiveConnection::parserSide() const
{
    return m_parser;
}

qint64 LiveConnection::unsentBytes() const
{
    return m_unsentQueued + m_network->bytesToWrite();
}

// Past the limits of unsent answers nothing more is read: the phone's requests wait in the
// network until it reads its answers. Small answers, such as refusals, are held to their number;
// the pages, whose bodies are shared, to their bytes.
bool LiveConnection::mayReadMore() const
{
    // An answer waits as its head and, but for HEAD, its body.
    return !m_closing && unsentBytes() <= m_limits.unsentBytes &&
           qsizetype(m_unsent.size()) < 2 * qsizetype(m_limits.unsentAnswers);
}

void LiveConnection::readRequests()
{
    while (mayReadMore()) {
        const live::RequestFrame frame = live::frameRequest(m_received, m_limits.requestBytes);
        switch (frame.status) {
        case live::RequestFrame::Status::Incomplete: {
            if (frame.expectsContinue && !m_continued) {
                m_continued = true;
                send(live::ContinueAnswer);
            }
            const QByteArray more = m_network->read(m_limits.requestBytes + 1 - m_received.size());
            if (more.isEmpty())
                return;
            m_received += more;
            break;
        }
        case live::RequestFrame::Status::Refused:
            m_current = frame;
            m_current.keepAlive = false;
            answer(live::framingRefusal(frame.refusal));
            return;
        case live::RequestFrame::Status::Whole:
            handle(frame);
            break;
        }
    }
}

void LiveConnection::handle(const live::RequestFrame &frame)
{
    m_sinceProgress.restart();
    m_continued = false;
    m_current = frame;
    m_answered = false;
    const QByteArray request = m_received.left(frame.length);
    m_received.remove(0, frame.length);
    if (m_parser) {
        m_parser->offer(request);
        // Qt's server parses the request now and hands it to LiveServer::handleRequest, which answers.
        emit m_parser->readyRead();
    }
    if (!m_answered) {
        // Its parser refused what the framing let through: it reads nothing more of this connection.
        m_current.keepAlive = false;
        m_current.headOnly = false;
        answer(live::framingRefusal(400));
    }
}

void LiveConnection::answer(const live::Reply &reply)
{
    m_answered = true;
    const bool closing = !m_current.keepAlive;
    send(live::answerHead(reply, closing));
    if (!m_current.headOnly && !reply.body.isEmpty())
        send(reply.body);
    if (closing)
        closeAfterAnswers();
}

void LiveConnection::send(const QByteArray &bytes)
{
    m_unsent.push_back(bytes);
    m_unsentQueued += bytes.size();
    passOn();
    m_mostUnsent = qMax(m_mostUnsent, unsentBytes());
}

void LiveConnection::passOn()
{
    while (!m_unsent.empty() && m_network->bytesToWrite() < PieceBytes) {
        const QByteArray &first = m_unsent.front();
        const qsizetype piece = qMin<qsizetype>(PieceBytes, first.size() - m_firstSent);
        m_network->write(first.constData() + m_firstSent, piece);
        m_firstSent += piece;
        m_unsentQueued -= piece;
        if (m_firstSent == first.size()) {
            m_unsent.pop_front();
            m_firstSent = 0;
        }
    }
    if (m_closing && m_unsent.empty())
        m_network->disconnectFromHost();
}

void LiveConnection::sentSome(qint64)
{
    m_sinceProgress.restart();
    passOn();
    readRequests();
}

void LiveConnection::closeAfterAnswers()
{
    if (m_closing)
        return;
    m_closing = true;
    emit closing(this);
    passOn();
    // A phone that does not read its last answer does not keep the connection.
    QTimer::singleShot(m_limits.idleMs, this, &LiveConnection::abort);
}

void LiveConnection::abort()
{
    if (!m_closing) {
        m_closing = true;
        emit closing(this);
    }
    m_network->abort();
    deleteLater();
}

void LiveConnection::gone()
{
    if (!m_closing) {
        m_closing = true;
        emit closing(this);
    }
    deleteLater();
}
