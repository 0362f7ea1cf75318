#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace core {
struct Event;
}

namespace live {

// The pages the program serves to phones on the event's network while it runs: the results so
// far, who is still out, the IOF result list, and the officials' finish button. They share the
// look of the saved results page, need no script, and reload themselves every 30 seconds.

inline constexpr int PageRefreshSeconds = 30;

// "/": the results so far per course, ranked as Produce Results ranks them, from the Finished
// table as it stands, with the time of day of the event's last change.
QString provisionalResultsPage(const core::Event &event, const QDateTime &lastChange);

// "/out": everyone started and not yet finished, on any course, with the time each has been out,
// longest first, at the race clock's time of day now.
QString stillOutPage(const core::Event &event);

// "/results.xml": the IOF XML 3.0 result list, built as the Eventor file is but marked as a
// snapshot, in the bytes the document declares.
QByteArray resultListSnapshot(const core::Event &event, const QDateTime &now, const QTimeZone &zone);

// What a press of the finish button came to, as the pad page tells the official after it.
struct PadOutcome
{
    enum class Kind { Recorded, RecordedOnce, NotRecorded };
    Kind kind = Kind::Recorded;
    QString text; // the time recorded, or why none was
};

// The officials' finish button: one big "FINISH" that posts to "/pad" with the key, the outcome
// of this phone's press when the page is shown after one, and the times recorded from this
// phone, latest first.
QString finishPadPage(const QString &key, const std::optional<PadOutcome> &outcome, const QStringList &recorded);

// A short page of a title and a line, without the pages' style sheet: a refused request, or a
// press sent on to its outcome.
QString refusalPage(const QString &title, const QString &text);

// The still-out page's times move on with the clock: it is built again each second while phones
// read it, and one two seconds old is never handed out.
inline constexpr qint64 StillOutAgeMs = 1000;

// The pages as the server hands them out: each built from the event again only when a table or
// detail it shows has changed since (the tables' stamps tell), and the still-out page also as its
// times move on, so that hundreds of phones polling cost the window almost nothing. A time put on
// the scratch pad builds no page.
//
// Built in the background, a page that phones read in the last minute is built again as soon as
// the event changes (keepFresh), from a copy of the tables it shows, on a thread of its own. No
// request gets a page older than the event: one that comes while its page is being built waits
// for it, and one that finds its page out of date, and none being built, has it built at once.
class LivePages
{
public:
    enum class Building { AtOnce, InTheBackground };

    explicit LivePages(const core::Event &event, Building building = Building::AtOnce,
                       QTimeZone zone = QTimeZone::systemTimeZone());

    // The event changed at this moment: the time the results page gives for its last change.
    void eventChanged(const QDateTime &when);

    QByteArray results(qint64 steadyMs);
    QByteArray stillOut(qint64 steadyMs);
    QByteArray resultList(qint64 steadyMs);

    // Starts building, in the background, each page read in the last minute that is out of date.
    void keepFresh(qint64 steadyMs);

    // The short page of a refusal (refusalPage), built once: a phone sending request after request
    // past its rate costs no page each.
    QByteArray refusal(const QString &title, const QString &text);

private:
    enum Kind { Results, StillOut, ResultList, Kinds };
    using Build = std::function<QByteArray(const core::Event &snapshot)>;
    struct Page
    {
        QByteArray bytes;
        QStringList key; // what the page was built from: the stamps and details it shows
        qint64 builtMs = -1;
        qint64 askedMs = -1;
        QFuture<QByteArray> next; // the page being built in the background
        QStringList nextKey;
        qint64 nextMs = 0;
    };

    QStringList keyOf(Kind kind) const;
    Build buildOf(Kind kind) const;
    bool isFresh(Kind kind, const QStringList &key, qint64 steadyMs, qint64 maxAgeMs) const;
    QByteArray serve(Kind kind, qint64 steadyMs);

    const core::Event &m_event;
    Building m_building;
    QTimeZone m_zone;
    QDateTime m_lastChange;
    Page m_pages[Kinds];
    QHash<QString, QByteArray> m_refusals; // by title and text
};

} // namespace live
