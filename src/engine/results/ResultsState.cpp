#include "ResultsState.h"

#include "SiResults.h"
#include "TextReport.h"
#include "engine/core/Prompter.h"

#include <QDir>

namespace results {

ResultsState::ResultsState() : SIOut(makeSiGrid()) {}

void ResultsState::take(const ResultsHandOver &newHandOver)
{
    handOver = newHandOver;
    report = WriteReportHeader(handOver.eventHeader).report;
    SIOut = makeSiGrid();
    xml.clear();
}

void ResultsState::release()
{
    handOver = {};
    report.clear();
    SIOut = makeSiGrid();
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

void BuildOutputs(ResultsState &state, core::Prompter &prompter, const std::function<void()> &built)
{
    const RankedResults ranked = rankResults(state.handOver);
    state.report = WriteReportHeader(ranked.eventHeader).report + reportBody(ranked);
    state.SIOut = siResultRows(ranked);

    const QDir resultsDir(state.handOver.dataFolder);
    state.textFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("TEXTRESULTS.TXT"));
    state.siFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("SIFMT.CSV"));
    state.xmlFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("XMLFMT.XML"));
    state.htmlFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("RESULTS.HTML"));

    state.xml = BuildEventorXml(ranked, xmlContext(state.handOver, state.now(), state.zone));
    if (built)
        built();
    prompter.notice(XmlFinishedNotice);
}

} // namespace results
