#include "LivePages.h"

#include "core/Event.h"
#include "results/Compilation.h"
#include "results/EventorXml.h"
#include "results/HtmlResults.h"
#include "results/ResultTexts.h"
#include "results/ResultsState.h"
#include "tools/StillOut.h"

#include <QtConcurrent>

#include <algorithm>

namespace live {

namespace {

// The still-out page's times move on with the clock: it is built again at most once a second.
constexpr qint64 StillOutAgeMs = 1000;

QString eventTitle(const core::Event &event)
{
    const QString name = event.details.eventName.trimmed();
    return name.isEmpty() ? QString() : QStringLiteral(": ") + name;
}

// A time out as hours, minutes and seconds: "1:05:09".
QString timeOut(qint64 tenths)
{
    const qint64 seconds = qMax<qint64>(0, tenths / 10);
    return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// What the pages show of the event, copied for a page built on another thread.
core::Event pageSnapshot(const core::Event &event)
{
    core::Event snapshot;
    snapshot.details = event.details;
    snapshot.counters = event.counters;
    snapshot.COpen = event.COpen;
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
    return QStringLiteral("<p class=\"notice\"><a href=\"/\">Results</a> · <a href=\"/out\">Still out</a></p>");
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
        QStringLiteral("<thead><tr><th class=\"name\" scope=\"col\">Name</th><th scope=\"col\">Course</th>"
                       "<th class=\"time\" scope=\"col\">Start</th><th class=\"time\" scope=\"col\">Out</th>"
                       "</tr></thead>"),
        QStringLiteral("<tbody>")};
    for (const tools::RunnerOut &runner : out) {
        const QString name = (runner.firstName.trimmed() + u' ' + runner.surname.trimmed()).trimmed();
        lines << QStringLiteral("<tr>") + results::htmlElement("td", results::xmlEscaped(name), "name") +
                     results::htmlElement("td", results::xmlEscaped(runner.course.trimmed())) +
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
    return results::htmlPage(title, {results::htmlElement("h1", results::xmlEscaped(title)),
                                     results::htmlElement("p", results::xmlEscaped(text))});
}

LivePages::LivePages(const core::Event &event, Building building, QTimeZone zone)
    : m_event(event), m_building(building), m_zone(std::move(zone)), m_lastChange(QDateTime::currentDateTime())
{}

void LivePages::eventChanged(const QDateTime &when)
{
    m_lastChange = when;
}

QStringList LivePages::resultsKey() const
{
    const core::Event &e = m_event;
    QStringList key{QString::number(e.FinList.stamp()), QString::number(e.courseTable.stamp()),
                    QString::number(e.counters.ncs), QString::number(e.details.scoreEvent),
                    e.COpen.toString(Qt::ISODateWithMs)};
    for (const results::HeaderField &field : results::eventHeaderFields(e.details))
        key << field.label << field.lines;
    return key;
}

QByteArray LivePages::serve(Page &page, const QStringList &key, qint64 steadyMs, qint64 maxAgeMs, const Build &build)
{
    if (page.next.isValid() && page.next.isFinished()) {
        page.bytes = page.next.result();
        page.key = page.nextKey;
        page.builtMs = page.nextMs;
        page.next = {};
    }
    const bool outOfDate = page.key != key || (maxAgeMs > 0 && steadyMs - page.builtMs >= maxAgeMs);
    if (!outOfDate)
        return page.bytes;
    if (m_building == Building::AtOnce || page.bytes.isEmpty()) {
        page.bytes = build(m_event);
        page.key = key;
        page.builtMs = steadyMs;
    } else if (!page.next.isValid()) {
        page.next = QtConcurrent::run([build, snapshot = pageSnapshot(m_event)] { return build(snapshot); });
        page.nextKey = key;
        page.nextMs = steadyMs;
    }
    return page.bytes;
}

QByteArray LivePages::results(qint64 steadyMs)
{
    const QDateTime lastChange = m_lastChange;
    return serve(m_results, resultsKey(), steadyMs, 0,
                 [lastChange](const core::Event &event) { return provisionalResultsPage(event, lastChange).toUtf8(); });
}

QByteArray LivePages::stillOut(qint64 steadyMs)
{
    const QStringList key{QString::number(m_event.StartList.stamp()), m_event.details.eventName};
    return serve(m_stillOut, key, steadyMs, StillOutAgeMs,
                 [](const core::Event &event) { return stillOutPage(event).toUtf8(); });
}

QByteArray LivePages::resultList(qint64 steadyMs)
{
    const QTimeZone zone = m_zone;
    return serve(m_resultList, resultsKey(), steadyMs, 0, [zone](const core::Event &event) {
        return resultListSnapshot(event, QDateTime::currentDateTime(), zone);
    });
}

} // namespace live
