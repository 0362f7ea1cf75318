/*
 * Carries out the operator's commands on the results. produceResults writes the report header,
 * shows the results, and returns a ResultsSaved command built from the SavedFlags that showResults
 * hands back; applyResultsSaved later turns that command into the event's two saved flags. Each
 * save function asks askResultFile for a path and takes an empty path as a cancel. It then writes
 * through saveResultFile with a writer lambda for its format, records the path in ResultsState
 * with keepSaved, and reports through tellSaved. Only the text and SI saves set flags in
 * state.saved.
 */
#include "ResultCommands.h"

#include "HtmlResults.h"
#include "ResultFiles.h"
#include "ResultTexts.h"
#include "SiResults.h"
#include "TextReport.h"
#include "engine/core/Event.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunPaths.h"
#include "engine/core/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace results {

namespace {

// What the operator may open from the message that a results file was saved.
enum class Openable { Folder, FolderAndPage };

// Offers "View_Page" only for FolderAndPage; otherwise a 'V' answer does nothing, so a CSV or text
// file is never opened as a page.
void tellSaved(const QString &what, const QString &path, core::Prompter &prompter, Openable openable = Openable::Folder)
{
    const bool page = openable == Openable::FolderAndPage;
    const QChar answer =
        prompter.msgDialog(QStringLiteral("File Operation"), QStringLiteral("I"),
                           what + QStringLiteral(" has been saved as;") + QDir::toNativeSeparators(path),
                           page ? QStringLiteral("OK Show_Folder View_Page") : QStringLiteral("OK Show_Folder"));
    // 'S' opens the folder that holds the file, not the file itself.
    if (answer == u'S')
        prompter.openLocation(QFileInfo(path).absolutePath());
    else if (page && answer == u'V')
        prompter.openLocation(path);
}

} // namespace

std::optional<core::Command> produceResults(const core::Event &event, const core::RunPaths &paths,
                                            core::Prompter &prompter,
                                            const std::function<SavedFlags(const ResultsHandOver &)> &showResults)
{
    const ResultsHandOver handOver = takeHandOver(event);
    const QStringList headerFile = WriteReportHeader(handOver.eventHeader).file;
    const QString headerPath = QDir(paths.programFolder).filePath(QStringLiteral("x.txt"));
    // A failed header write returns before showResults runs, so no results window appears and no
    // command is made.
    if (!saveResultFile(
            headerPath, [&headerFile](QIODevice &device) { return writeTextLines(headerFile, device); }, prompter))
        return std::nullopt;
    const SavedFlags saved = showResults(handOver);
    // The strings "text" and "CSV" must match what applyResultsSaved looks for, or the flags would
    // be cleared.
    core::Command marked;
    marked.kind = core::CommandKind::ResultsSaved;
    if (saved.text)
        marked.texts.append(QStringLiteral("text"));
    if (saved.si)
        marked.texts.append(QStringLiteral("CSV"));
    return marked;
}

core::Applied applyResultsSaved(core::Event &event, const core::Command &command)
{
    // Each flag is set from the command alone, so a command naming neither clears both.
    event.textResultsSaved = command.texts.contains(u"text");
    event.csvResultsSaved = command.texts.contains(u"CSV");
    // The last member is the saved names joined, e.g. "text, CSV", or empty when nothing was
    // saved.
    return {{}, {}, {}, command.texts.join(QStringLiteral(", "))};
}

bool saveTextReport(ResultsState &state, const QString &reportText, core::Prompter &prompter)
{
    const QString path =
        askResultFile(state.handOver.dataFolder, state.textFileName, 0, QStringLiteral("TXT"), prompter);
    if (path.isEmpty())
        return false;
    // The name is kept before the write, so a failed write still proposes this path next time.
    state.textFileName = path;
    // Splitting on '\n' gives one line per line of the window, and writeTextLines writes them back
    // out.
    const QStringList lines = reportText.split(u'\n');
    if (!saveResultFile(
            path, [&lines](QIODevice &device) { return writeTextLines(lines, device); }, prompter))
        return false;
    state.saved.text = true;
    state.keepSaved(ResultFile::Text, path);
    tellSaved(QStringLiteral("Result Text File"), path, prompter);
    return true;
}

bool printReport(const QString &reportText, int pointSize, core::Prompter &prompter)
{
    return prompter.printText({reportText, ReportFontFamily, pointSize});
}

void copyReportToClipboard(const QString &reportText, core::Prompter &prompter)
{
    prompter.setClipboardText(reportText);
    prompter.notice(QStringLiteral("Output text has been saved to Clipboard"));
}

bool saveSiResults(ResultsState &state, core::Prompter &prompter)
{
    const QString path = askResultFile(state.handOver.dataFolder, state.siFileName, 1, QStringLiteral("CSV"), prompter);
    if (path.isEmpty())
        return false;
    const core::Grid &si = state.SIOut;
    if (!saveResultFile(
            path, [&si](QIODevice &device) { return writeSiCsv(si, device); }, prompter))
        return false;
    state.saved.si = true;
    state.keepSaved(ResultFile::Si, path);
    tellSaved(QStringLiteral("Results SI format File"), path, prompter);
    return true;
}

bool saveEventorXml(ResultsState &state, QString &xmlText, core::Prompter &prompter)
{
    const QString path =
        askResultFile(state.handOver.dataFolder, state.xmlFileName, 2, QStringLiteral("XML"), prompter);
    if (path.isEmpty())
        return false;
    // Trailing blanks are trimmed and the result is stored in xmlText and state.xml before the
    // write. The window keeps the trimmed text even when writing fails.
    QStringList lines = xmlText.split(u'\n');
    for (QString &line : lines)
        line = core::withoutTrailingBlanks(line);
    xmlText = lines.join(u'\n');
    state.xml = lines;
    if (!saveResultFile(
            path, [&lines](QIODevice &device) { return writeEventorXml(lines, device); }, prompter))
        return false;
    state.keepSaved(ResultFile::Xml, path);
    tellSaved(QStringLiteral("Eventor XML Result File"), path, prompter);
    return true;
}

bool checkFindTarget(const QString &target, core::Prompter &prompter)
{
    if (target.isEmpty()) {
        prompter.notice(QStringLiteral("Nothing to Find"));
        return false;
    }
    return true;
}

bool saveWebPage(ResultsState &state, core::Prompter &prompter)
{
    const QString path =
        askResultFile(state.handOver.dataFolder, state.htmlFileName, 3, QStringLiteral("HTML"), prompter);
    if (path.isEmpty())
        return false;
    state.htmlFileName = path;
    // The page is ranked from a copy, so state.handOver keeps its rows as they stand in the
    // window.
    ResultsHandOver current = state.handOver;
    const QString page = htmlResultsPage(rankResults(current));
    if (!saveResultFile(
            path, [&page](QIODevice &device) { return writeHtmlPage(page, device); }, prompter))
        return false;
    state.keepSaved(ResultFile::Html, path);
    tellSaved(QStringLiteral("Results HTML Page"), path, prompter, Openable::FolderAndPage);
    return true;
}

} // namespace results
