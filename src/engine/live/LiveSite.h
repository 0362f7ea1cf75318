#pragma once

#include "engine/live/LivePages.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace live {

// What the program's web server answers, apart from the network: a request as it arrived, and
// the reply. Only four addresses exist: "/", "/out" and "/results.xml" to be read, and "/pad"
// with the officials' key. Nothing is ever read from the disk. HEAD is answered as GET: the
// server leaves out the body.

struct Request
{
    QByteArray method;
    QByteArray path;  // as sent, percent-encoding and all
    QByteArray query; // what follows the "?", as sent
    QByteArray body;
    QString phone;       // the address the request came from
    qint64 steadyMs = 0; // when it arrived, on a clock that never goes back
};

struct Reply
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QByteArray location;       // where a 303 sends the phone
    QByteArray allow;          // the methods a 405's address answers
    int retryAfterSeconds = 0; // when a phone held to its rate may ask again; 0 says nothing
};

inline constexpr char HtmlType[] = "text/html; charset=utf-8";

// What a press of the finish button came to: the race-clock time put on the scratch pad, or why
// none was.
struct PadPress
{
    std::optional<QString> time;
    QString refusal;
};

// The officials' key: 128 random bits from the system's generator, as 32 hexadecimal digits.
QByteArray makePadKey();

// Whether a key given with a request is the officials' key, in a time that does not depend on
// where the two differ.
bool isPadKey(const QByteArray &given, const QByteArray &key);

// The limits a phone is held to.
inline constexpr qsizetype MaxBodyBytes = 1024;
inline constexpr int RequestBurst = 20;       // requests a phone may send at once
inline constexpr int RequestsPerSecond = 4;   // and then, kept up
inline constexpr qint64 DoubleTapMs = 300;    // a second press from one phone within this is the same press
inline constexpr int RecordedTimesShown = 30; // the pad page lists this phone's latest times

class LiveSite
{
public:
    using PressFinish = std::function<PadPress(const QString &phone)>;

    LiveSite(LivePages &pages, QByteArray padKey, PressFinish pressFinish);

    Reply handle(const Request &request);

    const QByteArray &padKey() const { return m_padKey; }

private:
    struct Phone
    {
        double allowance = RequestBurst;
        qint64 lastRequestMs = 0;
        qint64 lastPressMs = -1;
        QString lastTime;
        QStringList recorded; // latest first
        int presses = 0;      // numbers the presses, so that the page after one shows its outcome
        std::optional<PadOutcome> lastOutcome;
        int lastRetryAfterSeconds = 0; // the last press came past the rate: when to press again
    };

    bool withinRate(Phone &phone, qint64 steadyMs) const;
    Phone &phoneAt(const QString &address, qint64 steadyMs);
    Reply pad(const Request &request, Phone &phone);
    bool showsLastPress(const Request &request, const Phone &phone) const;
    Reply padPage(const Phone &phone, bool afterPress) const;
    Reply sendOn(Phone &phone, const PadOutcome &outcome, int retryAfterSeconds);
    PadOutcome press(const Request &request, Phone &phone);
    Reply refusal(int status, const QString &title, const QString &text);
    Reply notAllowed(const QString &text, const QByteArray &allowed);

    LivePages &m_pages;
    QByteArray m_padKey;
    PressFinish m_pressFinish;
    QHash<QString, Phone> m_phones;
};

} // namespace live
