/*
 * Keeps the results window's state between builds and derives the outputs from it. take stores a
 * hand-over and its digest. BuildOutputs ranks the hand-over's table and fills the text report,
 * the SI grid (now, or later through buildSiRows), the proposed file names and the XML; release
 * frees all of that again. keepSaved stamps a saved file with the digest taken by take, and
 * staleResultFiles compares those stamps with a fresh digest of the event to find files that no
 * longer match.
 */
#include "ResultsState.h"

#include "SiResults.h"
#include "TextReport.h"
#include "engine/core/Prompter.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>

#include <utility>

namespace results {

ResultsState::ResultsState() : SIOut(makeSiGrid()) {}

QByteArray resultsMark(const ResultsHandOver &handOver)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Each value goes through QDataStream, which writes strings with their lengths, so the same
    // texts split differently across fields give different bytes. Any value an output starts to
    // print must be added here, or edits to it will not make saved files stale.
    out << handOver.eventDate << handOver.XmlEventName << handOver.openedAt << handOver.scoreEvent;
    for (const CourseEntry &course : handOver.CourseList)
        out << course.name << course.length << course.controls << course.climb;
    for (const HeaderField &field : handOver.eventHeader)
        out << field.label << field.lines;
    const core::Grid &table = handOver.StList;
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            out << table.cell(column, row);
    // The mark is the SHA-256 of the streamed bytes. Only marks are kept and compared, never the
    // bytes themselves.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QStringList staleResultFiles(const SavedResultFiles &saved, const core::Event &event)
{
    QStringList stale;
    QByteArray now;
    for (const SavedResultFile &file : saved) {
        if (file.path.isEmpty())
            continue;
        // The event's mark is computed at most once, and only when at least one file has been
        // saved. With nothing saved, the event is not read at all.
        if (now.isEmpty())
            now = resultsMark(takeHandOver(event));
        if (file.madeFrom != now)
            stale.append(file.path);
    }
    return stale;
}

void ResultsState::take(const ResultsHandOver &newHandOver)
{
    handOver = newHandOver;
    // The mark is taken here, before the window can edit the table. It is what keepSaved stamps on
    // every file saved from this hand-over.
    takenMark = resultsMark(handOver);
    // Only the header is known before a build; makeOutputs replaces the report with the header
    // plus the body.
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

void ResultsState::keepSaved(ResultFile file, const QString &path)
{
    // Indexed by the output's enum value, so saving the same output again overwrites its earlier
    // path and mark.
    savedFiles[size_t(file)] = {path, takenMark};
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
    // With WhenShown the grid holds only the header, and the flag tells buildSiRows to fill it
    // later.
    state.SIOut = state.siRowsDue ? makeSiGrid() : siResultRows(ranked);

    const QDir resultsDir(state.handOver.dataFolder);
    // Each name is dataFolder plus fileRoot plus a fixed ending: fileRoot "Spring" gives
    // "SpringTEXTRESULTS.TXT" inside dataFolder. Every build resets the names, undoing any name a
    // save had set.
    state.textFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("TEXTRESULTS.TXT"));
    state.siFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("SIFMT.CSV"));
    state.xmlFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("XMLFMT.XML"));
    state.htmlFileName = resultsDir.filePath(state.handOver.fileRoot + QStringLiteral("RESULTS.HTML"));

    // now() is read once per build, so the XML's creation time is the time of this build.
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
    // std::exchange clears the flag and returns its old value, so only the first call after a
    // WhenShown build rebuilds the grid. Later calls return false and keep the grid with its
    // edits.
    if (!std::exchange(state.siRowsDue, false))
        return false;
    // The table is as the build left it (an edit of it sends the next turn of page through a new
    // build first), so ranking it again places the same positions and makes the same rows.
    state.SIOut = siResultRows(rankResults(state.handOver));
    return true;
}

} // namespace results
