// Produce Results and one build of the text report, the SI grid and the XML result list, for
// events of 100 to 10,000 finishers on 10 courses; prints the median of repeated runs of each.

#include "BenchSupport.h"
#include "core/Event.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"
#include "results/Compilation.h"
#include "results/EventorXml.h"
#include "results/ResultsState.h"
#include "results/SiResults.h"
#include "results/TextReport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Courses = 10;

// Answers nothing and shows nothing: the build announces the XML through it.
QString clockText(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

core::Event eventOf(int finishers)
{
    core::Event event;
    event.fnroot = QStringLiteral("Rivers20142811");
    event.datapath = QStringLiteral("Result Files");
    event.details.eventName = QStringLiteral("Autumn MidWeek Series");
    event.details.map = QStringLiteral("Riverside Park");
    event.details.date = QDate(2014, 11, 28);
    event.details.comments = QStringList{QStringLiteral("Dry and sunny")};
    event.COpen = QDateTime(event.details.date, QTime(17, 45));
    event.counters.ncs = Courses;
    event.courseTable.setRowCount(1 + Courses);
    for (int k = 1; k <= Courses; ++k) {
        event.courseTable.setCell(core::CourseColumn::Name, k, QStringLiteral("Course %1").arg(k));
        event.courseTable.setCell(core::CourseColumn::Length, k, QString::number(2.0 + k * 0.5));
        event.courseTable.setCell(core::CourseColumn::Controls, k, QString::number(8 + k));
        event.courseTable.setCell(core::CourseColumn::Climb, k, QString::number(40 + 10 * k));
    }
    for (int i = 0; i < finishers; ++i) {
        const int row = event.FinList.addRow();
        const int start = 18 * 3600 + (i * 37) % 7200;
        // Times in a scrambled order, with ties and the odd participant who did not finish.
        const int taken = 900 + (i * 7919) % 3600;
        event.FinList.setCell(core::EntrantColumn::Surname, row,
                              QStringLiteral("Surname%1").arg(i, 5, 10, QLatin1Char('0')));
        event.FinList.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("First"));
        event.FinList.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
        event.FinList.setCell(core::EntrantColumn::Start, row, clockText(start));
        event.FinList.setCell(core::EntrantColumn::Finish, row, clockText(start + taken));
        event.FinList.setCell(core::EntrantColumn::Time, row,
                              i % 97 == 0
                                  ? QStringLiteral("9999")
                                  : QStringLiteral("%1:%2").arg(taken / 60).arg(taken % 60, 2, 10, QLatin1Char('0')));
        event.FinList.setCell(core::EntrantColumn::Course, row, QStringLiteral("Course %1").arg(1 + i % Courses));
        event.FinList.setCell(core::EntrantColumn::Gender, row, i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        event.FinList.setCell(core::EntrantColumn::DobYr, row, QString::number(1950 + i % 60));
        event.FinList.setCell(core::EntrantColumn::Club, row,
                              i % 5 == 0 ? QStringLiteral("NON") : QStringLiteral("TT"));
    }
    return event;
}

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
    for (int finishers : {100, 1000, 10000}) {
        const core::Event event = eventOf(finishers);
        const QString size = QLocale(QLocale::English).toString(finishers);

        results::ResultsHandOver handOver;
        report(QStringLiteral("Produce Results, %1 finishers").arg(size),
               medianMs([] {}, [&] { handOver = results::takeHandOver(event); }), 100);

        results::ResultsState state;
        state.zone = QTimeZone(11 * 3600);
        report(QStringLiteral("build the three outputs, %1 finishers").arg(size),
               medianMs([&] { state.take(handOver); }, [&] { results::BuildOutputs(state, prompter); }), 100);

        QBuffer text;
        QBuffer csv;
        QBuffer xml;
        report(QStringLiteral("write the three files, %1 finishers").arg(size),
               medianMs(
                   [&] {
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
