// Reads a pre-entry file, turns its club names into initials and loads it into the Entered and
// course tables, at two sizes; prints the median of repeated runs and how the time grows with
// the file.

#include "BenchSupport.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunPaths.h"
#include "engine/core/ScreenState.h"
#include "engine/registration/DelimitedText.h"
#include "engine/registration/PreEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The two file sizes in lines; their quotient, 10, is the ratio the table prints for time that
// grows in proportion to the file.
constexpr int SmallFile = 500;
constexpr int LargeFile = 5000;

// Shows nothing; the open-file dialog always picks the benchmark's file.
const char *const clubFullNames[] = {"Alderbrook Orienteers",
                                     "Bramblewick OC",
                                     "Corrie Valley",
                                     "Dunmere Runners",
                                     "Elmstead",
                                     "Fernhollow",
                                     "Greyscar",
                                     "Hallowmoor"};

// The configuration's clubs, the first five with initials of their own and the others left to
// the initials built into the program.
QByteArray configurationBytes()
{
    // Club n is the n-th full name, e.g. Club2=Bramblewick OC; Init n, for n up to 5, is the first
    // three letters of that name in upper case, e.g. Init1=ALD.
    QByteArray bytes("[ClubFullNames]\n");
    for (int n = 1; n <= int(std::size(clubFullNames)); ++n)
        bytes += "Club" + QByteArray::number(n) + '=' + clubFullNames[n - 1] + '\n';
    bytes += "[ClubInits]\n";
    for (int n = 1; n <= 5; ++n)
        bytes += "Init" + QByteArray::number(n) + "=" + QByteArray(clubFullNames[n - 1]).left(3).toUpper() + '\n';
    return bytes;
}

QStringList clubList()
{
    // The empty first entry puts club n at index n, as Club n in the configuration; each other
    // entry is the first four letters in upper case, e.g. BRAM, ELMS.
    QStringList list{QString()};
    for (const char *name : clubFullNames)
        list.append(QString::fromUtf8(name).left(4).toUpper());
    return list;
}

// A header and one line per pre-entry, ten courses, clubs from the club list and some without,
// every fourth name quoted with a comma in it.
QByteArray preEntryBytes(int lines)
{
    const char *const surnames[] = {"smith", "o'neill", "mcdonald", "brown", "lee", "van der berg", "white", "adams"};
    const char *const firsts[] = {"ann", "tom", "eva", "jörg", "kim", "pat", "lee", "bo"};
    // The header begins with a UTF-8 byte-order mark, and every line ends in CR LF.
    QByteArray bytes("\xEF\xBB\xBFSurname,First Name,Club,Course,Age Class\r\n");
    for (int i = 0; i < lines; ++i) {
        const int k = (i * 7919) % lines;
        const QByteArray surname = QByteArray(surnames[k % 8]) + QByteArray::number(k);
        const QByteArray first =
            i % 4 == 0 ? QByteArray("\"") + firsts[k / 8 % 8] + ", jr\"" : QByteArray(firsts[k / 8 % 8]);
        // A k that leaves 8 after division by 9 (8, 17, 26, ...) gets the club N/A, which is not
        // in the club list.
        const QByteArray club = k % 9 == 8 ? QByteArray("N/A") : QByteArray(clubFullNames[k % 8]);
        bytes += surname + ',' + first + ',' + club + ",Course " + QByteArray::number(k % 10) + ",M21\r\n";
    }
    return bytes;
}

struct Figures
{
    double read = 0;
    double readButton = 0;
    double initials = 0;
    double load = 0;
};

Figures measure(const QString &path, const core::RunPaths &paths)
{
    Figures figures;
    SilentPrompter prompter;
    prompter.path = path;

    QList<QStringList> rows;
    // The first lambda empties rows; the second opens and reads the whole file again, ignoring the
    // error text.
    figures.read = medianMs([&] { rows.clear(); },
                            [&] {
                                QFile file(path);
                                QString error;
                                registration::readDelimitedText(file, rows, error);
                            });

    core::Event event;
    core::ScreenState screen;
    event.clubNames = clubList();
    figures.readButton =
        medianMs([] {},
                 [&] {
                     // The file is read through askReadPreEntries with the prompter holding its
                     // path; when that returns nothing, nothing is applied. PrentTbl after the
                     // last run is what the later steps start from.
                     if (const auto file = registration::askReadPreEntries(event, screen.openDialog, prompter))
                         registration::applyReadPreEntries(event, file->read);
                 });

    // PrentTbl as read, with full club names. Restoring it before each initials run means every
    // run turns the same names into initials.
    const core::Grid asRead = event.PrentTbl;
    figures.initials = medianMs([&] { event.PrentTbl = asRead; },
                                [&] { registration::applyClubInitials(event, registration::clubInitials(paths)); });

    figures.load = medianMs(
        [&] {
            // Each load gets fresh Entered and course tables, while PrentTbl keeps the initials
            // from the last run of the step before.
            event.EntList = core::makeEnteredTable();
            event.courseTable = core::makeCourseTable();
        },
        [&] { registration::applyLoadNamesToStartList(event, screen); });
    return figures;
}

void report(const char *what, double small, double large, double aimMs)
{
    // The ratio is large over small, and 0 when small is 0; e.g. 2.00 and 20.00 ms give 10.0, the
    // figure for proportional growth.
    std::printf("| %-36s | %9.2f | %9.2f | %6.1f | %7.0f |\n", what, small, large, small > 0 ? large / small : 0.0,
                aimMs);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Returns true only when every byte was written; a failed open or a short write prints the
    // path to stderr.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString smallPath = QDir(dir.path()).filePath(QStringLiteral("small.csv"));
    const QString largePath = QDir(dir.path()).filePath(QStringLiteral("large.csv"));
    core::RunPaths paths;
    paths.configFile = QDir(dir.path()).filePath(QStringLiteral("Quillfen.ini"));
    // If any file cannot be written, the run ends with 1 before anything is timed; the checks stop
    // at the first failure.
    if (!writeFile(smallPath, preEntryBytes(SmallFile)) || !writeFile(largePath, preEntryBytes(LargeFile)) ||
        !writeFile(paths.configFile, configurationBytes()))
        return 1;

    // Each measure builds its own event, so the large file's figures do not start from the small
    // file's tables.
    const Figures small = measure(smallPath, paths);
    const Figures large = measure(largePath, paths);

    std::printf("Pre-entry files of %d and %d lines, median of %d runs; ratio = large / small (%d for linear)\n\n",
                SmallFile, LargeFile, BenchRuns, LargeFile / SmallFile);
    std::printf("| %-36s | %9s | %9s | %6s | %7s |\n", "operation", "500 ms", "5,000 ms", "ratio", "aim ms");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(38, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(8, '-').c_str(), std::string(9, '-').c_str());
    report("read the file (readDelimitedText)", small.read, large.read, 100);
    report("Read Pre-Entries (askReadPreEntries)", small.readButton, large.readButton, 100);
    report("Show Club Initials (clubInitials)", small.initials, large.initials, 100);
    report("Load Names to Start List", small.load, large.load, 100);
    return 0;
}
