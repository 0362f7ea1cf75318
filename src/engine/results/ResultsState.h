#pragma once

#include "Compilation.h"
#include "EventorXml.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <array>
#include <functional>

namespace core {
struct Event;
class Prompter;
} // namespace core

namespace results {

// What the results window holds from one Produce Results to the next, and the build that turns
// its results table into the four outputs: compilation first, then each output from the ranked
// courses.

// What the results window hands back each time it closes: the text results and the SI-format
// results were saved. Once set, a flag stays set for the rest of the run.
struct SavedFlags
{
    bool text = false;
    bool si = false;
};

// The result files saved in this run, one of each output (a save of it again replaces the
// last), each with the mark of the results it was made from: the hand-over as Produce Results
// took it from the event, before any edit in the window.
enum class ResultFile { Text, Si, Xml, Html, Count };
struct SavedResultFile
{
    QString path; // empty while that output has not been saved
    QByteArray madeFrom;
};
using SavedResultFiles = std::array<SavedResultFile, size_t(ResultFile::Count)>;

// A digest of what a hand-over's results show: the finishers with their times and everything
// else of theirs the outputs list, the courses' details and the event's details.
QByteArray resultsMark(const ResultsHandOver &handOver);

// The saved files that no longer match what the event's results show, by their paths, in the
// order of the outputs.
QStringList staleResultFiles(const SavedResultFiles &saved, const core::Event &event);

// The hand-over with its results table, the three outputs of the last build and the saved flags.
struct ResultsState
{
    ResultsState();

    ResultsHandOver handOver;
    QStringList report; // the text report: header, then the body of the last build
    core::Grid SIOut;
    bool siRowsDue = false; // the last build left the SI grid to be made when it is shown
    QStringList xml;
    QString textFileName; // proposed names; the text one follows a save until the next build
    QString siFileName;
    QString xmlFileName;
    QString htmlFileName; // follows a save until the next build, as the text one does
    SavedFlags saved;
    QByteArray takenMark; // the mark of the hand-over as it was taken
    SavedResultFiles savedFiles;

    // The clock and zone of the XML times; a test sets its own.
    QTimeZone zone = QTimeZone::systemTimeZone();
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // A new Produce Results: its hand-over and the report header; the outputs wait for a build.
    void take(const ResultsHandOver &newHandOver);
    // The window has closed: the hand-over and the outputs go, and the memory they took with
    // them; the saved flags and files, the file names, the clock and the zone stay.
    void release();
    // An output was written to the file: it holds the results as they were taken.
    void keepSaved(ResultFile file, const QString &path);
};

// The context of an XML document of a hand-over's results, made at createTime, its times of day
// local to zone.
EventorXmlContext xmlContext(const ResultsHandOver &handOver, const QDateTime &createTime, const QTimeZone &zone);

// When a build makes the SI grid: at once, or only once its page is shown (buildSiRows), since
// at 10,000 finishers the grid alone takes some 14 MB that a window need not hold unseen.
enum class SiRows { Now, WhenShown };

// Whether a build tells the operator that the XML is finished: the first build of a Produce
// Results does; the builds that follow, each time the window comes to the front again, do not.
enum class Announcement { Made, None };

// Builds the text report body, the SI grid and the XML document from the results table as it
// now stands (edits included), placing every row of a listed course, then announces the XML.
// built runs between the two, so that a window shows the outputs before the announcement. With
// SiRows::WhenShown the SI grid is left empty and marked due.
void BuildOutputs(ResultsState &state, core::Prompter &prompter, const std::function<void()> &built = {},
                  SiRows siRows = SiRows::Now, Announcement announcement = Announcement::Made);

// Makes the SI grid a build left due, from the results table as it now stands: the same rows
// the build would have made. False when none was due (the grid, the operator's edits in it
// included, stays as it is).
bool buildSiRows(ResultsState &state);

inline const QString XmlFinishedNotice = QStringLiteral("Eventor Result Report Finished");

} // namespace results
