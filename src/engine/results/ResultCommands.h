#pragma once

#include "ResultsState.h"
#include "engine/core/Command.h"

#include <QString>

#include <functional>
#include <optional>

namespace core {
struct Event;
struct RunPaths;
struct RunPaths;
class Prompter;
} // namespace core

namespace results {

// The operator's commands on the results: Produce Results in the main window, and in the results
// window the saving of each output to the file the operator chooses, printing, the clipboard and
// the search of the XML document.

// "Produce Results": compiles, writes the report header to "x.txt" in the program directory,
// then shows the results through showResults, whose answer comes back as the ResultsSaved
// command that marks the results saved in the event. When "x.txt" cannot be written the operator
// is told why and nothing is shown; nothing comes back then.
std::optional<core::Command> produceResults(const core::Event &event, const core::RunPaths &paths,
                                            core::Prompter &prompter,
                                            const std::function<SavedFlags(const ResultsHandOver &)> &showResults);

// The results marked saved as they stand (ResultsSaved): textResultsSaved and csvResultsSaved
// each set where the command names it ("text", "CSV") and cleared where it does not.
core::Applied applyResultsSaved(core::Event &event, const core::Command &command);

// "SAVE": the report as it stands in the window (the operator may have edited it) to a text
// file; the text-saved flag is set once it has been written. The chosen path is proposed again
// until the next build.
bool saveTextReport(ResultsState &state, const QString &reportText, core::Prompter &prompter);

// "Print": the report in its font and size, through the print dialog. False when cancelled.
bool printReport(const QString &reportText, int pointSize, core::Prompter &prompter);

// "Copy to Clipboard": the whole report as plain text, for pasting into an e-mail.
void copyReportToClipboard(const QString &reportText, core::Prompter &prompter);

// "SAVE SI": the grid to a CSV file; the SI-saved flag is set once it has been written.
bool saveSiResults(ResultsState &state, core::Prompter &prompter);

// "SAVE XML": trailing blanks are taken off every line of the document as it stands in the
// window (xmlText is left trimmed), then it is written. Sets no flag.
bool saveEventorXml(ResultsState &state, QString &xmlText, core::Prompter &prompter);

// "Find Text": true when there is a text to look for; an empty box says "Nothing to Find".
bool checkFindTarget(const QString &target, core::Prompter &prompter);

// "SAVE HTML": the page of the results table as it now stands to a file in the result-files
// directory: the rows of every listed course are placed afresh by the position rule, so that the
// positions always follow the times shown, while the table itself is left as it is. The chosen
// path is proposed again until the next build, as for the text report; saving it sets no flag,
// since Quit asks only about the SI-format file.
bool saveWebPage(ResultsState &state, core::Prompter &prompter);

inline const QString FindNotFoundNotice =
    QStringLiteral("Finished searching the document. The search item was not found.");

} // namespace results
