// The peak memory of an event of 10,000 participants: the Entered, Started and Finished tables
// with their controls on 10 courses, and a member name list of 10,000 names loaded. Reports the
// process's peak resident set size.

#include "BenchSupport.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/registration/MemberList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

constexpr int Participants = 10000;
constexpr int Names = 10000;
constexpr int Courses = 10;

// The peak resident set size of this process so far, in MB.
double peakResidentMb()
{
    // usage is zeroed first, so if getrusage fails the peak reads as 0. ru_maxrss only ever grows,
    // so a later reading includes every earlier one.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void addCourses(core::Event &event)
{
    // Row 0 is left alone and the courses go in rows 1 to 10, from "Course 0" at 2.5 to "Course 9"
    // at 11.5.
    event.courseTable.setRowCount(Courses + 1);
    for (int c = 0; c < Courses; ++c) {
        event.courseTable.setCell(core::CourseColumn::Name, c + 1, QStringLiteral("Course %1").arg(c));
        event.courseTable.setCell(core::CourseColumn::Length, c + 1, QStringLiteral("%1.5").arg(c + 2));
    }
}

void fillRow(core::Grid &table, int row, int i)
{
    // 7919 shares no factor with 10,000, so each surname number appears once, padded to five
    // digits; i = 1 gives "Surname07919" with postcode "AB11 1CD".
    table.setCell(core::EntrantColumn::Surname, row,
                  QStringLiteral("Surname%1").arg((i * 7919) % Participants, 5, 10, QLatin1Char('0')));
    table.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("First%1").arg(i % 97));
    table.setCell(core::EntrantColumn::Course, row, QStringLiteral("Course %1").arg(i % Courses));
    table.setCell(core::EntrantColumn::Gender, row, i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
    table.setCell(core::EntrantColumn::DobYr, row, QString::number(1950 + i % 60));
    table.setCell(core::EntrantColumn::PCode, row, QStringLiteral("AB%1 %2CD").arg(i % 90 + 10).arg(i % 9));
    table.setCell(core::EntrantColumn::Club, row, i % 5 == 0 ? QStringLiteral("NON") : QStringLiteral("TT"));
    // Every 50th participant gets a group number: i = 0 gives "0(1)", i = 50 gives "1(1)", and the
    // rest get none.
    table.setCell(core::EntrantColumn::GrpNo, row, i % 50 == 0 ? QStringLiteral("%1(1)").arg(i / 50) : QString());
}

// A third of the participants entered, a third running, a third confirmed as finished.
void fillEvent(core::Event &event)
{
    addCourses(event);
    // i % 3 splits the 10,000 into 3,334 entered (i = 0, 3, ..., 9999) and 3,333 each started and
    // finished.
    for (int i = 0; i < Participants; ++i) {
        if (i % 3 == 0) {
            const int row = event.EntList.addRow();
            fillRow(event.EntList, row, i);
            core::setEnteredControls(event.EntList, row);
        } else if (i % 3 == 1) {
            const int row = event.StartList.addRow();
            fillRow(event.StartList, row, i);
            event.StartList.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Started);
            event.StartList.setCell(core::EntrantColumn::Start, row,
                                    QStringLiteral("18:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
            core::setRunningControls(event.StartList, row);
        } else {
            const int row = event.FinList.addRow();
            fillRow(event.FinList, row, i);
            event.FinList.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
            // A start of 18:mm:00 and a finish of 19:mm:30 with the same minute match the fixed
            // time of 60:30; i = 7 starts at 18:07:00 and finishes at 19:07:30.
            event.FinList.setCell(core::EntrantColumn::Start, row,
                                  QStringLiteral("18:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
            event.FinList.setCell(core::EntrantColumn::Finish, row,
                                  QStringLiteral("19:%1:30").arg(i % 60, 2, 10, QLatin1Char('0')));
            event.FinList.setCell(core::EntrantColumn::Time, row, QStringLiteral("60:30"));
            event.FinList.setCell(core::EntrantColumn::Extra, row, QStringLiteral("8.26"));
        }
    }
    // Each table is sorted once by surname, after all of its rows are in.
    core::sortParticipants(event.EntList, core::EntrantColumn::Surname);
    core::sortParticipants(event.StartList, core::EntrantColumn::Surname);
    core::sortParticipants(event.FinList, core::EntrantColumn::Surname);
}

bool writeMemberList(const QString &path)
{
    QStringList lines;
    lines.reserve(Names);
    // These lines have no byte order mark; i = 3 gives "Member00003|First3|TT|F|1953".
    for (int i = 0; i < Names; ++i)
        lines.append(QStringLiteral("Member%1|First%2|TT|%3|%4")
                         .arg(i, 5, 10, QLatin1Char('0'))
                         .arg(i % 97)
                         .arg(i % 2 ? QStringLiteral("F") : QStringLiteral("M"))
                         .arg(1950 + i % 60));
    QFile file(path);
    const QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !writeMemberList(QDir(dir.path()).filePath(registration::MemberList::fileName))) {
        std::fputs("cannot write the member name list\n", stderr);
        return 1;
    }
    // The baseline is read after the list file is written and before anything is loaded; it is the
    // first row of the table.
    const double atStart = peakResidentMb();

    SilentPrompter prompter;
    registration::MemberList members(dir.path());
    // A partial load would make the peak measure a smaller list, so anything short of all 10,000
    // names stops the run.
    if (members.LoadMemberList(prompter) != registration::MemberList::LoadOutcome::Loaded ||
        members.items().size() != Names) {
        std::fputs("the member name list was not loaded\n", stderr);
        return 1;
    }
    core::Event event;
    fillEvent(event);
    int rows = 0;
    // Only non-blank rows are counted, from each table's first data row, for the header line.
    for (const core::Grid *table : {&event.EntList, &event.StartList, &event.FinList})
        for (int row = table->firstDataRow(); row < table->rowCount(); ++row)
            rows += table->isBlankRow(row) ? 0 : 1;

    std::printf("Peak memory of an event of %d participants (%d table rows) and %d member names loaded\n\n",
                Participants, rows, Names);
    std::printf("| %-46s | %9s | %7s |\n", "measure", "MB", "aim MB");
    std::printf("|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str());
    std::printf("| %-46s | %9.1f | %7s |\n", "peak resident set, before the event", atStart, "");
    // The aim of 150 MB is printed, not checked: the exit code is 0 whatever the peak.
    std::printf("| %-46s | %9.1f | %7d |\n", "peak resident set, with the event", peakResidentMb(), 150);
    return 0;
}
