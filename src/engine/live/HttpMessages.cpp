#include "HttpMessages.h"

#include "LivePages.h"

#include <QList>

namespace live {

namespace {

RequestFrame refused(int status)
{
    RequestFrame frame;
    frame.status = RequestFrame::Status::Refused;
    frame.refusal = status;
    return frame;
}

// Where the head ends (after its empty line), or -1 while it has not ended. Empty lines before
// the request line are passed over, as a server should.
qsizetype headEnd(QByteArrayView received, qsizetype from)
{
    for (qsizetype at = received.indexOf('\n', from); at >= 0; at = received.indexOf('\n', at + 1)) {
        const QByteArrayView rest = received.sliced(at + 1);
        if (rest.startsWith("\n"))
            return at + 2;
        if (rest.startsWith("\r\n"))
            return at + 3;
    }
    return -1;
}

bool hasToken(QByteArrayView list, QByteArrayView token)
{
    for (const QByteArray &item : list.toByteArray().split(','))
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The methods a browser sends; any other is refused before Qt's parser sees it, which would
// read CONNECT as a tunnel.
bool isKnownMethod(const QByteArray &method)
{
    static const QByteArrayList known{"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"};
    return known.contains(method);
}

// A request target of visible characters only, as sent on the wire (percent-encoded).
bool isTarget(const QByteArray &target)
{
    return std::all_of(target.begin(), target.end(), [](char c) { return c > ' ' && c < 127; });
}

// A field's name is a token, and its value holds no control character but a tab, as RFC 9110
// has them; Qt's parser refuses the others.
bool isToken(const QByteArray &name)
{
    static const QByteArray marks = "!#$%&'*+-.^_`|~";
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || marks.contains(c);
    });
}

bool isFieldValue(const QByteArray &value)
{
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return (c >= 0 && c < ' ' && c != '\t') || c == 127; });
}

bool isDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 417:
        return "Expectation Failed";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

} // namespace

RequestFrame frameRequest(QByteArrayView received, qsizetype maxBytes)
{
    qsizetype start = 0;
    while (start < received.size() && (received[start] == '\r' || received[start] == '\n'))
        ++start;
    const qsizetype end = headEnd(received, start);
    if (end < 0 || end > maxBytes)
        return received.size() > maxBytes ? refused(431) : RequestFrame{};

    QList<QByteArray> lines = received.sliced(start, end - start).toByteArray().split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    const QList<QByteArray> requestLine = lines.value(0).split(' ');
    if (requestLine.size() != 3 || requestLine[1].isEmpty() || !isTarget(requestLine[1]))
        return refused(400);
    if (!isKnownMethod(requestLine[0]))
        return refused(501);
    const QByteArray &version = requestLine[2];
    if (!version.startsWith("HTTP/") || version.size() != 8 || version[6] != '.' || !isDigits(version.mid(5, 1)) ||
        !isDigits(version.mid(7, 1)))
        return refused(400);
    if (version[5] != '1')
        return refused(505);

    RequestFrame frame;
    // An HTTP/1.0 phone expects the connection to close after the answer.
    frame.keepAlive = version[7] != '0';
    frame.headOnly = requestLine[0] == "HEAD";
    qsizetype bodyLength = -1;
    bool continueAsked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // A field folded onto the next line, or no name at all, is no request a browser sends.
        if (colon <= 0)
            return refused(400);
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isToken(name) || !isFieldValue(value))
            return refused(400);
        if (name == "content-length") {
            // Two lengths that differ would let the server and Qt's parser cut the stream apart
            // in different places.
            if (!isDigits(value) || value.size() > 12 || (bodyLength >= 0 && bodyLength != value.toLongLong()))
                return refused(400);
            bodyLength = value.toLongLong();
        } else if (name == "transfer-encoding") {
            return refused(411);
        } else if (name == "upgrade") {
            // Another protocol on this connection is nothing the server speaks.
            return refused(501);
        } else if (name == "connection") {
            if (hasToken(value, "close"))
                frame.keepAlive = false;
        } else if (name == "expect") {
            if (value.compare("100-continue", Qt::CaseInsensitive) != 0)
                return refused(417);
            continueAsked = true;
        }
    }
    bodyLength = qMax<qsizetype>(0, bodyLength);
    if (bodyLength > maxBytes - end)
        return refused(413);
    if (received.size() < end + bodyLength) {
        frame.expectsContinue = continueAsked;
        return frame;
    }
    frame.status = RequestFrame::Status::Whole;
    frame.length = end + bodyLength;
    return frame;
}

Reply framingRefusal(int status)
{
    const auto page = [](int status, const QString &title, const QString &text) {
        return Reply{status, HtmlType, refusalPage(title, text).toUtf8(), {}, {}};
    };
    switch (status) {
    case 411:
        return page(status, QStringLiteral("Length required"), QStringLiteral("Send the request with its length."));
    case 413:
    case 431:
        return page(status, QStringLiteral("Request too large"), QStringLiteral("Nothing was recorded."));
    case 417:
        return page(status, QStringLiteral("Expectation failed"),
                    QStringLiteral("Send the request without expectations."));
    case 501:
        return page(status, QStringLiteral("Not implemented"), QStringLiteral("Ask for a page with GET."));
    case 505:
        return page(status, QStringLiteral("HTTP version not supported"),
                    QStringLiteral("Send the request as HTTP/1.1."));
    default:
        return page(400, QStringLiteral("Bad request"), QStringLiteral("The request could not be read."));
    }
}

QByteArray answerHead(const Reply &reply, bool closing)
{
    // Written into one buffer: every answer has one, and hundreds of phones ask.
    QByteArray head;
    head.reserve(512 + reply.location.size());
    head.append("HTTP/1.1 ").append(QByteArray::number(reply.status)).append(' ').append(reasonPhrase(reply.status));
    head.append("\r\nContent-Type: ").append(reply.contentType);
    head.append("\r\nContent-Length: ").append(QByteArray::number(reply.body.size()));
    head.append("\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                // The pad's address carries its key: no page tells another site where it came from.
                "Referrer-Policy: no-referrer\r\n"
                "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; form-action 'self'\r\n");
    if (!reply.location.isEmpty())
        head.append("Location: ").append(reply.location).append("\r\n");
    if (!reply.allow.isEmpty())
        head.append("Allow: ").append(reply.allow).append("\r\n");
    if (reply.retryAfterSeconds > 0)
        head.append("Retry-After: ").append(QByteArray::number(reply.retryAfterSeconds)).append("\r\n");
    if (closing)
        head.append("Connection: close\r\n");
    return head.append("\r\n");
}

} // namespace live
