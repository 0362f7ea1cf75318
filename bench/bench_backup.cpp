// Backs up and restores an event of 10,000 participants on 10 courses, and writes and reads the
// same bytes raw in the same run; prints the median of repeated runs of each and their ratio.

#include "BenchSupport.h"
#include "engine/backup/BackupSets.h"
#include "engine/backup/EventDetailsFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"
#include "engine/event/CommandApply.h"
#include "engine/setup/EventSetup.h"
#include "gui/app/RestoreQuestions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Participants = 10000;
constexpr int Courses = 10;

// Shows nothing; the open-file dialog always picks the benchmark's file.
QString timeOfDay(int second)
{
    // Zero-padded HH:MM:SS of a second count; 18 * 3600 + 2400 = 67200 gives 18:40:00.
    return QStringLiteral("%1:%2:%3")
        .arg(second / 3600, 2, 10, QLatin1Char('0'))
        .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(second % 60, 2, 10, QLatin1Char('0'));
}

// Fills the columns that every table shares for participant i; the caller adds status, times and
// controls.
void fillRow(core::Grid &table, int row, int i)
{
    // A few names need quotes, as real ones do.
    const QString surname = i % 97 == 0 ? QStringLiteral("O'Neil, Jr %1").arg(i) : QStringLiteral("Surname%1").arg(i);
    table.setCell(core::EntrantColumn::Surname, row, surname);
    table.setCell(core::EntrantColumn::FirstName, row,
                  i % 89 == 0 ? QStringLiteral("Ann \"Nan\"") : QStringLiteral("First"));
    table.setCell(core::EntrantColumn::Course, row, QStringLiteral("Course %1").arg(i % Courses + 1));
    table.setCell(core::EntrantColumn::Gender, row, i % 2 ? QStringLiteral("M") : QStringLiteral("F"));
    table.setCell(core::EntrantColumn::DobYr, row, QString::number(1950 + i % 60));
    table.setCell(core::EntrantColumn::Club, row, QStringLiteral("NON"));
    // Only every 50th participant gets a group number, e.g. i = 100 gives "2(1)"; the rest are
    // left empty.
    table.setCell(core::EntrantColumn::GrpNo, row, i % 50 == 0 ? QStringLiteral("%1(1)").arg(i / 50) : QString());
}

// A quarter entered, a quarter out on the courses (some finished, some marked out), half
// confirmed finished.
void fillEvent(core::Event &event)
{
    event.fileRoot = QStringLiteral("Rivers20142811");
    event.details.map = QStringLiteral("Riverside Park");
    event.details.eventName = QStringLiteral("Autumn MidWeek Series");
    event.details.comments = QStringList{QStringLiteral("Parking at the north gate")};
    // Sizes the course table before the loop writes rows 1 to Courses.
    setup::setCourseCount(event, Courses);
    for (int c = 1; c <= Courses; ++c) {
        event.courseTable.setCell(core::CourseColumn::Name, c, QStringLiteral("Course %1").arg(c));
        event.courseTable.setCell(core::CourseColumn::Length, c, QStringLiteral("%1.5").arg(c + 1));
        event.courseTable.setCell(core::CourseColumn::Controls, c, QString::number(8 + c));
    }
    for (int i = 0; i < Participants; ++i) {
        const int start = 18 * 3600 + (i * 37) % 7200;
        // i % 4 picks the table: 0 goes to EntList (2,500 rows), 1 to StartList (2,500 rows), and
        // 2 and 3 to FinList (5,000 rows).
        if (i % 4 == 0) {
            const int row = event.EntList.addRow();
            fillRow(event.EntList, row, i);
            core::setEnteredControls(event.EntList, row);
            ++event.counters.enteredRows;
        } else if (i % 4 == 1) {
            core::Grid &started = event.StartList;
            const int row = started.addRow();
            fillRow(started, row, i);
            started.setCell(core::EntrantColumn::Start, row, timeOfDay(start));
            core::setRunningControls(started, row);
            // i % 20 == 1 implies i % 4 == 1, so one Started row in five (500 in all) is finished
            // 40 minutes after its start. Its StFin reads Finished while the button caption offers
            // Confirmed, with the row coloured as awaiting confirmation.
            if (i % 20 == 1) {
                started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Finished);
                started.setCell(core::EntrantColumn::Finish, row, timeOfDay(start + 2400));
                started.setCell(core::EntrantColumn::Time, row, QStringLiteral("40:00"));
                started.setButtonCaption(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
                started.setRowColour(row, core::StateColour::AwaitingConfirmation);
            } else {
                started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Started);
            }
            // The counters are kept with the rows. After the loop, registered is 10,000, started
            // is 7,500 and finished is 5,000. finished counts only FinList rows, not the 500
            // awaiting confirmation.
            ++event.counters.started;
        } else {
            core::Grid &finished = event.FinList;
            const int row = finished.addRow();
            fillRow(finished, row, i);
            finished.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
            finished.setCell(core::EntrantColumn::Start, row, timeOfDay(start));
            // Finish falls 30 to 59:59 minutes after start. The Time cell is built separately: 30
            // + i % 30 minutes and i % 60 seconds.
            finished.setCell(core::EntrantColumn::Finish, row, timeOfDay(start + 1800 + i % 1800));
            finished.setCell(core::EntrantColumn::Time, row,
                             QStringLiteral("%1:%2").arg(30 + i % 30).arg(i % 60, 2, 10, QLatin1Char('0')));
            finished.setCell(core::EntrantColumn::Extra, row, QStringLiteral(" 7.5|| 8.0"));
            ++event.counters.started;
            ++event.counters.finished;
        }
        ++event.counters.registered;
    }
}

void report(const char *what, double ms, double rawMs, double aimRatio)
{
    // One table row. The ratio is program ms over raw ms, or 0 when raw is 0, beside the aimed
    // ratio printed as e.g. "3x".
    std::printf("| %-38s | %9.2f | %9.2f | %6.2f | %5.0fx |\n", what, ms, rawMs, rawMs > 0 ? ms / rawMs : 0.0,
                aimRatio);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so it adds nothing to total.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The folder and everything written into it are removed when dir goes out of scope at the end
    // of main.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QString backups = dir.filePath(QStringLiteral("Backup Files"));
    const QString raw = dir.filePath(QStringLiteral("Raw"));
    QDir().mkpath(backups);
    QDir().mkpath(raw);

    // No configuration file: the course-name list of the restored type stays empty.
    const QString iniPath = dir.filePath(QStringLiteral("Quillfen.ini"));
    const core::RunPaths paths{dir.path(), backups, iniPath};
    core::Event event;
    fillEvent(event);
    SilentPrompter prompter;
    // This first, untimed backup leaves the files that the raw copies and the restore read.
    if (!backup::writeSet(event, paths, backup::SetKind::Backup, prompter)) {
        std::fprintf(stderr, "the backup failed\n");
        return 1;
    }

    // The bytes of the set, to be written and read raw under other names in the same run.
    std::vector<std::pair<QString, QByteArray>> set;
    qint64 total = 0;
    // The set's bytes are read back once, so the raw runs write exactly what the program wrote;
    // total is the set's size in bytes.
    for (const QString &name : backup::setFileNames(event.fileRoot, backup::SetKind::Backup)) {
        set.emplace_back(name, fileBytes(QDir(backups).filePath(name)));
        total += set.back().second.size();
    }

    std::printf("Backup set of %d participants on %d courses (%lld bytes in %d files), median of %d runs\n\n",
                Participants, Courses, static_cast<long long>(total), int(set.size()), BenchRuns);
    std::printf("| %-38s | %9s | %9s | %6s | %6s |\n", "operation", "ms", "raw ms", "ratio", "aim");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(40, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(8, '-').c_str(), std::string(8, '-').c_str());

    // "backup" or "restore" as the argument times that part alone (the other runs once, for the files
    // it leaves), for a profiler.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // The argument changes only run counts, not what runs: with "restore", each backup measure
    // runs once. The report at the end leaves out the part run once.
    const int backupRuns = only == "restore" ? 1 : BenchRuns;
    const int restoreRuns = only == "backup" ? 1 : BenchRuns;

    // Each timed backup rewrites the same set in the backups folder, so the restore reads what the
    // last run wrote.
    const double backupMs =
        medianMs([] {}, [&] { backup::writeSet(event, paths, backup::SetKind::Backup, prompter); }, backupRuns);
    // Raw: the same bytes into as many files, with no temporaries or renames.
    const double rawWriteMs = medianMs([] {},
                                       [&] {
                                           for (const auto &[name, bytes] : set) {
                                               QFile file(QDir(raw).filePath(name));
                                               if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                                                   file.write(bytes);
                                           }
                                       },
                                       backupRuns);
    // The same, each file through a temporary renamed into place, as every file of the program is.
    const double rawSaveMs = medianMs([] {},
                                      [&] {
                                          for (const auto &[name, bytes] : set) {
                                              QSaveFile file(QDir(raw).filePath(name));
                                              if (file.open(QIODevice::WriteOnly)) {
                                                  file.write(bytes);
                                                  file.commit();
                                              }
                                          }
                                      },
                                      backupRuns);

    // The open-file dialog is answered with the first of the set's file names, and askForSet
    // restores from that file.
    prompter.path = QDir(backups).filePath(set.front().first);
    core::RunData restored;
    const double restoreMs = medianMs(
        [&] {
            // Each run starts from a fresh RunData, so no restore lands on the event of the run
            // before. The paths are set again because the reset clears them.
            restored = core::RunData();
            restored.paths = paths;
        },
        [&] {
            // askForSet only produces the restore command; applying it through applyCommand is
            // part of the timed work. A failed run is reported on the error output, but its time
            // still counts toward the median.
            const std::optional<core::Command> restore =
                askForSet(restored.event, restored.screen, restored.paths, backup::SetKind::Backup, prompter,
                          core::momentNow(restored.event.clock));
            if (!restore || !event::applyCommand(restored.event, restored.screen, *restore).applied() ||
                !backup::takesWholeSet(*restore))
                std::fprintf(stderr, "the restore failed\n");
        },
        restoreRuns);
    // Each prepare zeroes readBack, so after the runs it holds only the last run's count, which is
    // then checked against total.
    qint64 readBack = 0;
    const double rawReadMs = medianMs([&] { readBack = 0; },
                                      [&] {
                                          for (const auto &pair : set) {
                                              QFile file(QDir(raw).filePath(pair.first));
                                              if (file.open(QIODevice::ReadOnly))
                                                  readBack += file.readAll().size();
                                          }
                                      },
                                      restoreRuns);

    // Checked after the plain raw read only; the later measures count decoded characters and
    // digests, not bytes.
    if (readBack != total)
        std::fprintf(stderr, "read %lld bytes of %lld\n", static_cast<long long>(readBack),
                     static_cast<long long>(total));
    // Context for the restore: the bytes read and decoded into text, before any cell exists.
    const double rawDecodeMs = medianMs([&] { readBack = 0; },
                                        [&] {
                                            for (const auto &pair : set) {
                                                QFile file(QDir(raw).filePath(pair.first));
                                                if (file.open(QIODevice::ReadOnly))
                                                    readBack += QString::fromUtf8(file.readAll()).size();
                                            }
                                        },
                                        restoreRuns);

    // The floor of a restore that checks its set: every file read and decoded, and the digest of
    // every table file taken as the program takes it (the event-details file is the last).
    const double rawCheckMs = medianMs([&] { readBack = 0; },
                                       [&] {
                                           // Each file is decoded as text, and its length, plus
                                           // the digest's length for all but the last, is added to
                                           // readBack.
                                           for (size_t i = 0; i < set.size(); ++i) {
                                               QFile file(QDir(raw).filePath(set[i].first));
                                               if (!file.open(QIODevice::ReadOnly))
                                                   continue;
                                               const QByteArray bytes = file.readAll();
                                               readBack += QString::fromUtf8(bytes).size();
                                               if (i + 1 < set.size())
                                                   readBack += backup::tableFileDigest(bytes).size();
                                           }
                                       },
                                       restoreRuns);

    // Only the measures run BenchRuns times are reported; a part run once for the files it leaves
    // is not shown.
    if (only != "restore") {
        report("backup / raw write", backupMs, rawWriteMs, 3);
        report("backup / raw write, temporary + rename", backupMs, rawSaveMs, 2);
    }
    if (only != "backup") {
        report("restore / raw read", restoreMs, rawReadMs, 5);
        report("restore / raw read and UTF-8 decode", restoreMs, rawDecodeMs, 5);
        report("restore / read, decode, digests", restoreMs, rawCheckMs, 5);
    }
    return 0;
}
