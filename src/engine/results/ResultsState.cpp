#include "ResultsState.h"

#include "SiResults.h"
#include "TextReport.h"
#include "engine/core/Prompter.h"

#include <QDir>

#include <utility>

namespace results {

ResultsState::ResultsState() : SIOut(makeSiGrid()) {}

void ResultsState::take(const ResultsHandOver &newHandOver)
{
    handOver = newHandOver;
    report = WriteReportHeader(handOver.eventHeader).report;
    SIOut = makeSiGrid();
    siRowsDue = false;
    xml.clear();
}

void ResultsState::release()
{
    handOver = {};
    report.clear();
    SIOut = makeSiGrid();
    siRowsDue = false;
    xml.clear();
}

EventorXmlContext xmlContext(const ResultsHandOver &handOver, const QDateTime &createTime, const QTimeZone &zone)
{
    EventorXmlContext context;
    context.eventName = handOver.XmlEventName;
    context.eventDate = handOver.eventDate;
    context.openedAt = handOver.openedAt;
    context.createTime = createTime;
    context.zone = zone;
    return context;
}

namespace {

void makeOutputs(ResultsState &state, const RankedResults &ranked, SiRows siRows)
{
    state.report = WriteReportHeader(ranked.eventHeader).report + reportBody(ranked);
    state.siRowsDue = siRows == SiRows::WhenShown;
    state.SIOut = state.siRowsDue ? makeSiGrid() : siResultRows(ranked);

    const QDir resultsDir(state.handOver.dataFolder);
    state.textFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("TEXTRESULTS.TXT"));
    state.siFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("SIFMT.CSV"));
    state.xmlFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("XMLFMT.XML"));
    state.htmlFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("RESULTS.HTML"));

    state.xml = BuildEventorXml(ranked, xmlContext(state.handOver, state.now(), state.zone));
}

} // namespace

void BuildOutputs(ResultsState &state, core::Prompter &prompter, const std::function<void()> &built, SiRows siRows,
                  Announcement announcement)
{
    // The ranking goes before the announcement, which waits for the operator.
    makeOutputs(state, rankResults(state.handOver), siRows);
    if (built)
        built();
    if (announcement == Announcement::Made)
        prompter.notice(XmlFinishedNotice);
}

bool buildSiRows(ResultsState &state)
{
    if (!std::exchange(state.siRowsDue, false))
        return false;
    // The table is as the build left it (an edit of it sends the next turn of page through a new
    // build first), so ranking it again places the same positions and makes the same rows.
    state.SIOut = siResultRows(rankResults(state.handOver));
    return true;
}

} // namespace results
