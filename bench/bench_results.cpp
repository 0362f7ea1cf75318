// Produce Results and one build of the text report, the SI grid and the XML result list, for
// events of 100 to 10,000 finishers on 10 courses; prints the median of repeated runs of each.

#include "BenchFinishers.h"
#include "BenchSupport.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/results/Compilation.h"
#include "engine/results/EventorXml.h"
#include "engine/results/ResultsState.h"
#include "engine/results/SiResults.h"
#include "engine/results/TextReport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

void report(const QString &what, double ms, double aimMs)
{
    std::printf("| %-52s | %9.2f | %7.0f |\n", qPrintable(what), ms, aimMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("Results of events on %d courses, median of %d runs\n\n", Courses, BenchRuns);
    std::printf("| %-52s | %9s | %7s |\n", "operation", "ms", "aim ms");
    std::printf("|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str());

    SilentPrompter prompter;
    // Each size uses one event, built once by eventOf, for all four steps.
    for (int finishers : {100, 1000, 10000}) {
        const core::Event event = eventOf(finishers);
        // The count with English group separators, e.g. 10,000.
        const QString size = QLocale(QLocale::English).toString(finishers);

        results::ResultsHandOver handOver;
        // handOver keeps what the last timed takeHandOver returned; the later steps all work from
        // it.
        report(QStringLiteral("Produce Results, %1 finishers").arg(size),
               medianMs([] {}, [&] { handOver = results::takeHandOver(event); }), 100);

        // Taken at Produce Results and again at Quit, to tell which saved files no longer match.
        report(QStringLiteral("mark of the results, %1 finishers").arg(size),
               medianMs([] {}, [&] { results::resultsMark(handOver); }), 100);

        results::ResultsState state;
        // A fixed offset of 11 hours (39,600 s) from UTC, independent of the machine's own zone.
        state.zone = QTimeZone(11 * 3600);
        // state.take(handOver) in the first lambda gives each build the hand-over afresh; the
        // state left by the last build is what the writes use.
        report(QStringLiteral("build the three outputs, %1 finishers").arg(size),
               medianMs([&] { state.take(handOver); }, [&] { results::BuildOutputs(state, prompter); }), 100);

        // In-memory buffers, so the three writes are timed without a disk.
        QBuffer text;
        QBuffer csv;
        QBuffer xml;
        report(QStringLiteral("write the three files, %1 finishers").arg(size),
               medianMs(
                   [&] {
                       // Each buffer is closed, emptied and opened for writing again, so a run
                       // writes into an empty buffer and not after the previous run's bytes.
                       for (QBuffer *buffer : {&text, &csv, &xml}) {
                           buffer->close();
                           buffer->setData(QByteArray());
                           buffer->open(QIODevice::WriteOnly);
                       }
                   },
                   [&] {
                       results::writeTextLines(state.report, text);
                       results::writeSiCsv(state.SIOut, csv);
                       results::writeEventorXml(state.xml, xml);
                   }),
               100);
    }
    return 0;
}
