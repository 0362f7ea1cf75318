#include "LiveSite.h"

#include "LivePages.h"

#include <QRandomGenerator>

#include <cmath>

namespace live {

namespace {

const QByteArray XmlType = QByteArrayLiteral("application/xml; charset=ISO-8859-1");

// Phones that have sent nothing for this long and recorded no time are forgotten once many are
// known, so that a stream of made-up addresses cannot fill the memory.
constexpr qint64 ForgetAfterMs = 60'000;
constexpr qsizetype PhonesKept = 4096;

Reply page(int status, const QString &html)
{
    return {status, HtmlType, html.toUtf8(), {}, {}};
}

// The value of the first item of a query with the name, as sent.
QByteArray queryItem(const QByteArray &query, const QByteArray &name)
{
    const QByteArray start = name + '=';
    for (const QByteArray &item : query.split('&'))
        if (item.startsWith(start))
            return item.mid(start.size());
    return {};
}

bool isReading(const QByteArray &method)
{
    return method == "GET" || method == "HEAD";
}

// The whole seconds until a phone's allowance has a request in it again.
int secondsToAllowance(double allowance)
{
    return qMax(1, int(std::ceil((1 - allowance) / RequestsPerSecond)));
}

} // namespace

QByteArray makePadKey()
{
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    return QByteArray(reinterpret_cast<const char *>(bits), sizeof bits).toHex();
}

bool isPadKey(const QByteArray &given, const QByteArray &key)
{
    if (given.size() != key.size() || key.isEmpty())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < key.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ key[i]);
    return difference == 0;
}

LiveSite::LiveSite(LivePages &pages, QByteArray padKey, PressFinish pressFinish)
    : m_pages(pages), m_padKey(std::move(padKey)), m_pressFinish(std::move(pressFinish))
{}

Reply LiveSite::refusal(int status, const QString &title, const QString &text)
{
    return {status, HtmlType, m_pages.refusal(title, text), {}, {}};
}

Reply LiveSite::notAllowed(const QString &text, const QByteArray &allowed)
{
    Reply reply = refusal(405, QStringLiteral("Not allowed"), text);
    reply.allow = allowed;
    return reply;
}

LiveSite::Phone &LiveSite::phoneAt(const QString &address, qint64 steadyMs)
{
    if (m_phones.size() >= PhonesKept && !m_phones.contains(address))
        m_phones.removeIf([steadyMs](const QHash<QString, Phone>::iterator &it) {
            return it->recorded.isEmpty() && steadyMs - it->lastRequestMs > ForgetAfterMs;
        });
    auto it = m_phones.find(address);
    if (it == m_phones.end()) {
        it = m_phones.insert(address, Phone{});
        it->lastRequestMs = steadyMs;
    }
    return *it;
}

bool LiveSite::withinRate(Phone &phone, qint64 steadyMs) const
{
    const qint64 since = qMax<qint64>(0, steadyMs - phone.lastRequestMs);
    phone.allowance = qMin<double>(RequestBurst, phone.allowance + since * RequestsPerSecond / 1000.0);
    phone.lastRequestMs = qMax(phone.lastRequestMs, steadyMs);
    if (phone.allowance < 1)
        return false;
    phone.allowance -= 1;
    return true;
}

Reply LiveSite::handle(const Request &request)
{
    Phone &phone = phoneAt(request.phone, request.steadyMs);
    // The page of a press's outcome was paid for by the press: it is never refused, so that an
    // official always learns what a press came to.
    if (showsLastPress(request, phone))
        return padPage(phone, true);
    if (!withinRate(phone, request.steadyMs)) {
        const int retryAfter = secondsToAllowance(phone.allowance);
        // A press past the rate is a press not recorded, told as the pad tells any other.
        if (request.path == "/pad" && request.method == "POST" && isPadKey(queryItem(request.query, "key"), m_padKey))
            return sendOn(phone, {PadOutcome::Kind::NotRecorded, QStringLiteral("this phone sent too many requests")},
                          retryAfter);
        Reply tooMany = refusal(429, QStringLiteral("Too many requests"),
                                QStringLiteral("Wait a moment, then load the page again."));
        tooMany.retryAfterSeconds = retryAfter;
        return tooMany;
    }
    if (request.body.size() > MaxBodyBytes)
        return refusal(413, QStringLiteral("Request too large"), QStringLiteral("Nothing was recorded."));

    if (request.path == "/pad")
        return pad(request, phone);

    const bool known = request.path == "/" || request.path == "/out" || request.path == "/results.xml";
    if (!known)
        return refusal(404, QStringLiteral("Not found"), QStringLiteral("There is no such page."));
    if (!isReading(request.method))
        return notAllowed(QStringLiteral("This page can only be read."), "GET, HEAD");
    if (request.path == "/out")
        return {200, HtmlType, m_pages.stillOut(request.steadyMs), {}, {}};
    if (request.path == "/results.xml")
        return {200, XmlType, m_pages.resultList(request.steadyMs), {}, {}};
    return {200, HtmlType, m_pages.results(request.steadyMs), {}, {}};
}

Reply LiveSite::pad(const Request &request, Phone &phone)
{
    if (!isReading(request.method) && request.method != "POST")
        return notAllowed(QStringLiteral("Use the FINISH button."), "GET, HEAD, POST");
    if (!isPadKey(queryItem(request.query, "key"), m_padKey))
        return refusal(403, QStringLiteral("Forbidden"),
                       QStringLiteral("This address needs the key the timing laptop shows."));
    if (isReading(request.method))
        return padPage(phone, false);
    return sendOn(phone, press(request, phone), 0);
}

// The page a press sends the phone to tells what that press came to, as often as it is loaded
// again; any other shows the button alone.
bool LiveSite::showsLastPress(const Request &request, const Phone &phone) const
{
    return request.path == "/pad" && isReading(request.method) && phone.presses > 0 &&
           isPadKey(queryItem(request.query, "key"), m_padKey) &&
           queryItem(request.query, "press") == QByteArray::number(phone.presses);
}

Reply LiveSite::padPage(const Phone &phone, bool afterPress) const
{
    Reply reply = page(200, finishPadPage(QString::fromLatin1(m_padKey), afterPress ? phone.lastOutcome : std::nullopt,
                                          phone.recorded));
    if (afterPress && phone.lastRetryAfterSeconds > 0) {
        // A press past the rate: the pad says it was not recorded, and the phone's browser when to ask again.
        reply.status = 429;
        reply.retryAfterSeconds = phone.lastRetryAfterSeconds;
    }
    return reply;
}

// A press is answered with a redirect to the page of its outcome, so that loading that page again
// never presses again.
Reply LiveSite::sendOn(Phone &phone, const PadOutcome &outcome, int retryAfterSeconds)
{
    phone.lastOutcome = outcome;
    phone.lastRetryAfterSeconds = retryAfterSeconds;
    ++phone.presses;
    Reply seeOther = refusal(303, QStringLiteral("Press received"), QStringLiteral("Its outcome is on the next page."));
    seeOther.location = "/pad?key=" + m_padKey + "&press=" + QByteArray::number(phone.presses);
    seeOther.retryAfterSeconds = retryAfterSeconds;
    return seeOther;
}

PadOutcome LiveSite::press(const Request &request, Phone &phone)
{
    if (phone.lastPressMs >= 0 && request.steadyMs - phone.lastPressMs < DoubleTapMs)
        return {PadOutcome::Kind::RecordedOnce, phone.lastTime};
    const PadPress press = m_pressFinish(request.phone);
    if (!press.time)
        return {PadOutcome::Kind::NotRecorded, press.refusal};
    phone.lastPressMs = request.steadyMs;
    phone.lastTime = *press.time;
    phone.recorded.prepend(*press.time);
    if (phone.recorded.size() > RecordedTimesShown)
        phone.recorded.removeLast();
    return {PadOutcome::Kind::Recorded, *press.time};
}

} // namespace live
