// Loads a member name list of 20,000 names, adds a new identity to it and saves it, and searches
// it as the Add Entrant dialog does while the operator types; prints the median of repeated runs.

#include "BenchSupport.h"
#include "engine/core/Prompter.h"
#include "engine/registration/MemberList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Names = 20000;

// Answers nothing and shows nothing: the benchmark never meets a question.
// Sorted lines of made-up names, a few accented, as the program writes them.
QByteArray memberListBytes()
{
    // Each name is built from k by mixed digits: k % 10 picks the start, k / 10 % 8 the middle, k
    // / 80 % 8 the end, and k / 640 gives the number after them. For i = 1, k = 7919 gives
    // "Renstson12|Jörg|TVOC|", with the empty gender last.
    const char *const starts[] = {"Smi", "Bro", "Ha", "Mac", "O'Ne", "Ly", "Car", "Wé", "Fe", "Ren"};
    const char *const middles[] = {"th", "wn", "rd", "ll", "ck", "nn", "rr", "st"};
    const char *const ends[] = {"", "er", "son", "ley", "ing", "é", "ow", "ie"};
    const char *const firsts[] = {"Ann", "Tom", "Eva", "Jörg", "Kim", "Pat", "Lee", "Bo"};
    const char *const clubs[] = {"ABC", "NON", "XYZ", "BRK", "TVOC"};
    const char *const genders[] = {"F", "M", "O", ""};

    QStringList lines;
    lines.reserve(Names);
    for (int i = 0; i < Names; ++i) {
        // 7919 shares no factor with 20,000, so k takes each value from 0 to 19,999 exactly once.
        // The lines therefore come out scattered, and the sort below has real work to do. i * 7919
        // stays below 160 million, inside int.
        const int k = (i * 7919) % Names;
        lines.append(QStringLiteral("%1%2%3%4|%5|%6|%7")
                         .arg(QString::fromUtf8(starts[k % 10]), QString::fromUtf8(middles[k / 10 % 8]),
                              QString::fromUtf8(ends[k / 80 % 8]), QString::number(k / 640),
                              QString::fromUtf8(firsts[k / 7 % 8]), QString::fromUtf8(clubs[k % 5]),
                              QString::fromUtf8(genders[k % 4])));
    }
    // The sort is case-insensitive and stable, so lines that differ only in case keep the order
    // they were made in.
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // The bytes begin with the UTF-8 byte order mark, and every line, the last one too, ends in CR
    // LF.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : std::as_const(lines))
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// The aim is printed beside the measured time and is not compared with it.
void report(const char *what, double ms, double aimMs)
{
    std::printf("| %-46s | %9.2f | %7.0f |\n", what, ms, aimMs);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed write is only reported; the run goes on with whatever the file holds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Both files live in the temporary folder, which is removed when main returns.
    const QString listPath = QDir(dir.path()).filePath(registration::MemberList::fileName);
    const QString capturePath = QDir(dir.path()).filePath(registration::MemberList::captureFileName);
    const QByteArray original = memberListBytes();
    writeFile(listPath, original);
    SilentPrompter prompter;
    prompter.answer = u' ';

    std::printf("Member name list of %d names, median of %d runs\n\n", Names, BenchRuns);
    std::printf("| %-46s | %9s | %7s |\n", "operation", "ms", "aim ms");
    std::printf("|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str());

    std::unique_ptr<registration::MemberList> list;
    report("load the list",
           medianMs([&] { list = std::make_unique<registration::MemberList>(dir.path()); },
                    [&] { list->LoadMemberList(prompter); }),
           100);

    const registration::NewIdentity identity{QStringLiteral("Mcdonald"), QStringLiteral("Ann"),
                                             QStringLiteral("NON"),      QStringLiteral("F"),
                                             QStringLiteral("1984"),     QStringLiteral("AB1 2CD")};
    // Before each run the list file is written back and the capture file removed. Every save then
    // starts from the same 20,000 names rather than from the identities added by earlier runs.
    report("add a new identity, save and reload",
           medianMs(
               [&] {
                   writeFile(listPath, original);
                   QFile::remove(capturePath);
                   list = std::make_unique<registration::MemberList>(dir.path());
                   list->LoadMemberList(prompter);
               },
               [&] { list->SaveNewIdentity(identity, prompter); }),
           100);

    qsizetype found = 0;
    // found is zeroed before each run, so the count printed below is that of a single pass over
    // the list as the previous step left it.
    report("count entries containing \"smi\", any case",
           medianMs([&] { found = 0; },
                    [&] {
                        for (const QString &item : list->items()) {
                            if (item.contains(u"smi", Qt::CaseInsensitive))
                                ++found;
                        }
                    }),
           100);
    std::printf("\n%lld of %lld entries contain \"smi\"\n", static_cast<long long>(found),
                static_cast<long long>(list->items().size()));
    return 0;
}
