/*
 * Builds the spectator pages (provisional results and who is still out), a page with a FINISH
 * button posting to the pad, refusal pages and an XML result-list snapshot from an event.
 * LivePages keeps one Page per kind, keyed by a list of event values from keyOf(): serve() returns
 * the cached bytes while the key matches, takes a background build when it is finished or matches,
 * and otherwise builds on the calling thread. keepFresh() starts background builds on a copy of
 * the event for pages asked for recently, unless building is AtOnce.
 */
#include "LivePages.h"

#include "engine/core/Event.h"
#include "engine/results/Compilation.h"
#include "engine/results/EventorXml.h"
#include "engine/results/HtmlResults.h"
#include "engine/results/ResultTexts.h"
#include "engine/results/ResultsState.h"
#include "engine/tools/StillOut.h"

#include <QtConcurrent>

#include <algorithm>

namespace live {

namespace {

// A page read in this time is kept fresh in the background: twice the time a page reloads itself.
constexpr qint64 WatchedMs = 2 * PageRefreshSeconds * 1000;

QString eventTitle(const core::Event &event)
{
    const QString name = event.details.eventName.trimmed();
    return name.isEmpty() ? QString() : QStringLiteral(": ") + name;
}

// A time out as hours, minutes and seconds: "1:05:09".
QString timeOut(qint64 tenths)
{
    // Negative times show as 0:00:00 and tenths are dropped: 39090 tenths is 3909 seconds, shown
    // as 1:05:09. Hours do not wrap at 24.
    const qint64 seconds = qMax<qint64>(0, tenths / 10);
    return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// What the pages show of the event, copied for a page built on another thread.
core::Event pageSnapshot(const core::Event &event)
{
    // Only these members are copied and the rest stay default, so a build run on the copy may rely
    // only on these; the copy lets a background build read its own event while the live one
    // changes.
    core::Event snapshot;
    snapshot.details = event.details;
    snapshot.counters = event.counters;
    snapshot.openedAt = event.openedAt;
    snapshot.clock = event.clock;
    snapshot.courseTable = event.courseTable;
    snapshot.StartList = event.StartList;
    snapshot.FinList = event.FinList;
    return snapshot;
}

// What a press came to, in words and a look an official at the finish cannot take for one
// another: a tick on green for a time recorded, and for a press that was not, a cross on black
// and yellow with what to do instead.
QString outcomeMessage(const PadOutcome &outcome)
{
    const QString text = results::xmlEscaped(outcome.text);
    switch (outcome.kind) {
    case PadOutcome::Kind::Recorded:
        return results::htmlElement("p", QStringLiteral("\u2713 Recorded ") + text, "outcome recorded");
    case PadOutcome::Kind::RecordedOnce:
        return results::htmlElement("p", QStringLiteral("\u2713 Recorded once: ") + text, "outcome recorded");
    case PadOutcome::Kind::NotRecorded:
        // NotRecorded, like any kind value not listed, falls through to the cross below.
        break;
    }
    return results::htmlElement(
        "p",
        QStringLiteral("\u2717 Not recorded: ") + text +
            QStringLiteral("<small>Note this finish by hand and tell the timing laptop.</small>"),
        "outcome refused");
}

// The links between the two pages for spectators.
QString pageLinks()
{
    return QStringLiteral("<nav class=\"pages\"><a href=\"/\">Results</a> · <a href=\"/out\">Still out</a></nav>");
}

} // namespace

QString provisionalResultsPage(const core::Event &event, const QDateTime &lastChange)
{
    results::ResultsHandOver handOver = results::takeHandOver(event);
    const results::RankedResults ranked = results::rankResults(handOver);
    const QString notice =
        QStringLiteral("Provisional results, last change ") + lastChange.toString(QStringLiteral("HH:mm:ss"));
    return results::htmlPage(results::resultsPageTitle(ranked),
                             QStringList{pageLinks()} + results::htmlResultsBody(ranked, notice), PageRefreshSeconds);
}

QString stillOutPage(const core::Event &event)
{
    std::vector<tools::RunnerOut> out = tools::runnersOut(event);
    // Longest out first; stable_sort keeps runnersOut's order among equal times.
    std::stable_sort(out.begin(), out.end(),
                     [](const tools::RunnerOut &a, const tools::RunnerOut &b) { return a.tenthsOut > b.tenthsOut; });

    const QString title = QStringLiteral("Still out") + eventTitle(event);
    const QString count =
        QStringLiteral("%1 out at %2").arg(out.size()).arg(event.clock.ReadClockTime().value_or(QStringLiteral("-")));
    QStringList lines{
        pageLinks(),
        results::htmlElement("h1", results::xmlEscaped(title)),
        results::htmlElement("p", results::xmlEscaped(count), "notice"),
        QStringLiteral("<table class=\"out\">"),
        QStringLiteral(
            "<thead><tr><th class=\"name\" scope=\"col\">Name</th><th class=\"course\" scope=\"col\">Course</th>"
            "<th class=\"time\" scope=\"col\">Start</th><th class=\"time\" scope=\"col\">Out</th>"
            "</tr></thead>"),
        QStringLiteral("<tbody>")};
    for (const tools::RunnerOut &runner : out) {
        // Trimmed again so a missing first name or surname leaves no stray space.
        const QString name = (runner.firstName.trimmed() + u' ' + runner.surname.trimmed()).trimmed();
        lines << QStringLiteral("<tr>") + results::htmlElement("td", results::xmlEscaped(name), "name") +
                     results::htmlElement("td", results::xmlEscaped(runner.course.trimmed()), "course") +
                     results::htmlElement("td", results::xmlEscaped(runner.start), "time") +
                     results::htmlElement("td", timeOut(runner.tenthsOut), "time") + QStringLiteral("</tr>");
    }
    if (out.empty())
        lines << QStringLiteral("<tr><td class=\"none\" colspan=\"4\">Nobody is out</td></tr>");
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>");
    return results::htmlPage(title, lines, PageRefreshSeconds);
}

QByteArray resultListSnapshot(const core::Event &event, const QDateTime &now, const QTimeZone &zone)
{
    results::ResultsHandOver handOver = results::takeHandOver(event);
    results::EventorXmlContext context = results::xmlContext(handOver, now, zone);
    // The status is set after xmlContext() so the document is always marked a snapshot.
    context.status = QStringLiteral("Snapshot");
    return results::eventorXmlBytes(results::BuildEventorXml(results::rankResults(handOver), context));
}

QString finishPadPage(const QString &key, const std::optional<PadOutcome> &outcome, const QStringList &recorded)
{
    const QString action = QStringLiteral("/pad?key=") + results::xmlEscaped(key);
    QStringList lines{QStringLiteral("<form method=\"post\" action=\"%1\">").arg(action),
                      QStringLiteral("<button type=\"submit\" class=\"finish\">FINISH</button>"),
                      QStringLiteral("</form>")};
    if (outcome)
        lines << outcomeMessage(*outcome);
    if (!recorded.isEmpty()) {
        lines << QStringLiteral("<h2>Recorded from this phone</h2>") << QStringLiteral("<ol class=\"times\">");
        for (const QString &time : recorded)
            lines << results::htmlElement("li", results::xmlEscaped(time));
        lines << QStringLiteral("</ol>");
    }
    return results::htmlPage(QStringLiteral("FINISH"), lines);
}

QString refusalPage(const QString &title, const QString &text)
{
    // A few hundred bytes: a phone past its rate is answered with one for each request it sends.
    return results::shortHtmlPage(title, {results::htmlElement("h1", results::xmlEscaped(title)),
                                          results::htmlElement("p", results::xmlEscaped(text))});
}

LivePages::LivePages(const core::Event &event, Building building, QTimeZone zone)
    : m_event(event), m_building(building), m_zone(std::move(zone)), m_lastChange(QDateTime::currentDateTime())
{}

void LivePages::eventChanged(const QDateTime &when)
{
    // Read by buildOf() when a results build is made; a cached results page whose key has not
    // changed keeps the time it was built with.
    m_lastChange = when;
}

QStringList LivePages::keyOf(Kind kind) const
{
    const core::Event &e = m_event;
    // Still out depends only on the start list stamp and the event's name, plus the time, which
    // isFresh() handles by age; the other pages depend on the finish list, course table, course
    // count, score flag, opening time and header fields.
    if (kind == StillOut)
        return {QString::number(e.StartList.stamp()), e.details.eventName};
    QStringList key{QString::number(e.FinList.stamp()), QString::number(e.courseTable.stamp()),
                    QString::number(e.counters.courses), QString::number(e.details.scoreEvent),
                    e.openedAt.toString(Qt::ISODateWithMs)};
    for (const results::HeaderField &field : results::eventHeaderFields(e.details))
        key << field.label << field.lines;
    return key;
}

LivePages::Build LivePages::buildOf(Kind kind) const
{
    switch (kind) {
    case Results:
        // The change time is captured when the build is made, so a background build shows the time
        // at which it was started.
        return [lastChange = m_lastChange](const core::Event &event) {
            return provisionalResultsPage(event, lastChange).toUtf8();
        };
    case StillOut:
        return [](const core::Event &event) { return stillOutPage(event).toUtf8(); };
    // ResultList: the moment written into the XML is read when the build runs.
    default:
        return [zone = m_zone](const core::Event &event) {
            return resultListSnapshot(event, QDateTime::currentDateTime(), zone);
        };
    }
}

bool LivePages::isFresh(Kind kind, const QStringList &key, qint64 steadyMs, qint64 maxAgeMs) const
{
    const Page &page = m_pages[kind];
    // A negative builtMs counts as never built; only Still out also ages, as its times out grow
    // with the clock.
    return page.builtMs >= 0 && page.key == key && (kind != StillOut || steadyMs - page.builtMs < maxAgeMs);
}

QByteArray LivePages::serve(Kind kind, qint64 steadyMs)
{
    Page &page = m_pages[kind];
    // The ask time tells keepFresh() that this page is being watched.
    page.askedMs = steadyMs;
    const QStringList key = keyOf(kind);
    // A page being built from the event as it stands is at most one build away: it is waited for.
    if (page.next.isValid() && (page.next.isFinished() || page.nextKey == key)) {
        page.bytes = page.next.result();
        page.key = page.nextKey;
        page.builtMs = page.nextMs;
        page.next = {};
    }
    // Serving accepts a Still out page up to twice the age at which keepFresh() starts a rebuild.
    if (isFresh(kind, key, steadyMs, 2 * StillOutAgeMs))
        return page.bytes;
    // Any pending build is let go, its result never taken, and the page is built on this thread
    // from the live event.
    page.next = {};
    page.bytes = buildOf(kind)(m_event);
    page.key = key;
    page.builtMs = steadyMs;
    return page.bytes;
}

void LivePages::keepFresh(qint64 steadyMs)
{
    if (m_building == Building::AtOnce)
        return;
    for (Kind kind : {Results, StillOut, ResultList}) {
        Page &page = m_pages[kind];
        // Pages never asked for, or not asked within WatchedMs, are not built in the background.
        if (page.askedMs < 0 || steadyMs - page.askedMs > WatchedMs)
            continue;
        const QStringList key = keyOf(kind);
        // A pending build for another key is replaced; one for this key is left to finish.
        if (isFresh(kind, key, steadyMs, StillOutAgeMs) || (page.next.isValid() && page.nextKey == key))
            continue;
        page.next =
            QtConcurrent::run([build = buildOf(kind), snapshot = pageSnapshot(m_event)] { return build(snapshot); });
        page.nextKey = key;
        page.nextMs = steadyMs;
    }
}

QByteArray LivePages::refusal(const QString &title, const QString &text)
{
    // Cached by title and text joined with a newline; each distinct pair is built once and kept
    // for the object's life.
    const QString key = title + u'\n' + text;
    auto it = m_refusals.find(key);
    if (it == m_refusals.end())
        it = m_refusals.insert(key, refusalPage(title, text).toUtf8());
    return *it;
}

QByteArray LivePages::results(qint64 steadyMs)
{
    // Each of these accessors goes through serve(), so asking for a page also marks it watched for
    // keepFresh().
    return serve(Results, steadyMs);
}

QByteArray LivePages::stillOut(qint64 steadyMs)
{
    return serve(StillOut, steadyMs);
}

QByteArray LivePages::resultList(qint64 steadyMs)
{
    return serve(ResultList, steadyMs);
}

} // namespace live
