/*
 * Tests the IOF results XML export. results::BuildEventorXml turns ranked results and an event
 * context into a list of text lines, and results::writeEventorXml writes those lines to a device.
 * Helpers build SiRow participants, group consecutive rows of one course into RankedResults, and
 * supply a fixed context in a zone 11 hours east of UTC. Another helper reads the written bytes
 * back with QXmlStreamReader, which also proves the document well formed. Smaller slots check the
 * pieces the builder relies on: length in metres, organisation names, zone suffixes, escaping and
 * Latin-1 encoding. realisticEventValidates runs the whole path from a compiled grid through
 * SortResults, BuildOutputs and saveEventorXml and checks the saved file against the IOF schema,
 * with ScriptedPrompter answering each dialog ahead of time.
 */
#include "FileBytes.h"
#include "IofSchema.h"
#include "ScriptedPrompter.h"
#include "engine/results/Compilation.h"
#include "engine/results/EventorXml.h"
#include "engine/results/ResultCommands.h"
#include "engine/results/ResultFiles.h"
#include "engine/results/ResultTexts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// A fixed offset with no daylight rules, so every time written in this zone carries the suffix
// +11:00.
const QTimeZone plusEleven(11 * 3600);
// The event date that every expected date and date-time in these tests is built from.
const QDate eventDate(2014, 11, 28);

// One participant as the SI row shows it: the values the XML reads.
struct SiRow
{
    QString surname;
    QString time;
    // Read by ranked as a ResultStatus number: "0" is OK, "3" is MissingPunch.
    QString classifier = QStringLiteral("0");
    // The place as the grid shows it, with leading blanks such as "  1". Empty means no place.
    QString pl;
    QString course = QStringLiteral("Long");
    // The course length in kilometres as text, which the builder turns into whole metres.
    QString km = QStringLiteral("5.5");
    // ranked joins clName and city into one club string, such as "XX" and "TT" into "XXTT".
    QString clName = QStringLiteral("TT");
    QString city;
    // The defaults start at 18:00:00 and finish at 18:31:05, a run of 31:05, the time most tests
    // give.
    QString start = QStringLiteral("18:00:00");
    QString finish = QStringLiteral("18:31:05");
    QString firstName = QStringLiteral("Kim");
};

// Only surname, time, classifier and place are set. Every other field keeps its SiRow default, so
// each row runs the Long course for TT unless a test changes it.
SiRow person(const QString &surname, const QString &time, const QString &classifier = QStringLiteral("0"),
             const QString &pl = QString())
{
    SiRow row;
    row.surname = surname;
    row.time = time;
    row.classifier = classifier;
    row.pl = pl;
    return row;
}

// The ranked results of the rows: consecutive rows of one course make one ranked course.
results::RankedResults ranked(const QList<SiRow> &rows, bool scoreEvent = false)
{
    results::RankedResults results;
    results.scoreEvent = scoreEvent;
    for (const SiRow &r : rows) {
        // A new course starts only when the name differs from the last course added. Rows of one
        // course split by another course would make two entries with the same name.
        if (results.courses.isEmpty() || results.courses.constLast().course.name != r.course)
            results.courses.append({{r.course, r.km, {}, {}}, int(results.courses.size()) + 1, {}});
        results::RankedRow row;
        // "  1" trims to "1" and parses as 1. An empty or unreadable place fails toInt and gives
        // 0.
        row.position = r.pl.trimmed().toInt();
        row.surname = r.surname;
        row.firstName = r.firstName;
        row.time = r.time;
        // The classifier number is cast straight to ResultStatus. An empty classifier parses as 0.
        row.status = results::ResultStatus(r.classifier.toInt());
        // For example, "- " and "-" become "- -", the non-member club of wholeDocument.
        row.club = r.clName + r.city;
        row.start = r.start;
        row.finish = r.finish;
        results.courses.last().rows.append(row);
    }
    return results;
}

// The event name contains "&" so that every test also covers escaping. The create time carries 250
// ms, which shows in createTime as ".250".
results::EventorXmlContext context(const QTimeZone &zone = plusEleven)
{
    return {QStringLiteral("Riverside Park - Autumn & Spring"), eventDate, QDateTime(eventDate, QTime(17, 45), zone),
            QDateTime(eventDate, QTime(21, 30, 15, 250), zone), zone};
}

// Writes into an in-memory buffer, so tests see the exact bytes a file would get, encoding and
// line ends included.
QByteArray written(const QStringList &lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    results::writeEventorXml(lines, buffer);
    return buffer.data();
}

// The texts of every element of a name in document order, read back by an XML reader (which
// also proves the document well formed).
QStringList elementTexts(const QStringList &lines, const QString &name, const QString &parent = QString())
{
    // open is the stack of open element names and is used for the optional parent check.
    QXmlStreamReader reader(written(lines));
    QStringList texts;
    QStringList open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // open.value of an index past either end returns an empty string, so a match at the
            // root only passes when no parent is asked for.
            if (reader.name() == name && (parent.isEmpty() || open.value(open.size() - 1) == parent)) {
                // readElementText consumes the element through its end tag, so the match is never
                // pushed. The continue skips the push, which keeps the stack balanced for the next
                // end tag.
                texts << reader.readElementText();
                continue;
            }
            open << reader.name().toString();
        } else if (reader.isEndElement()) {
            open.removeLast();
        }
    }
    // A reader error fails the running test, so a malformed document is caught even when the
    // partial texts happen to match.
    if (reader.hasError())
        QTest::qFail(qPrintable(reader.errorString()), __FILE__, __LINE__);
    return texts;
}

// An empty string splits into one empty item, not an empty list. personValues relies on this for
// one-runner rows with empty fields.
QStringList split(const QString &list)
{
    return list.split(u',');
}

} // namespace

class TestEventorXml : public QObject
{
    Q_OBJECT

private slots:
    void wholeDocument();
    void noParticipants();
    void classLength_data();
    void classLength();
    void classesInCourseOrder();
    void personValues_data();
    void personValues();
    void organisationName_data();
    void organisationName();
    void zoneSuffix_data();
    void zoneSuffix();
    void personTimes_data();
    void personTimes();
    void summerTimeEndsDuringTheEvent();
    void eventStartTime_data();
    void eventStartTime();
    void escaping_data();
    void escaping();
    void encoding_data();
    void encoding();
    void realisticEventValidates();
    void saveXml();
    void saveXmlCancelled();
    void findText_data();
    void findText();
};

// Brown shows a non-finisher: classifier 3, no time, no finish and the non-member club "- -".
// O'Neil is alone on a second course and brings an apostrophe and a Latin-1 letter. The output
// must match the stored file byte for byte.
void TestEventorXml::wholeDocument()
{
    SiRow smith = person(QStringLiteral("Smith"), QStringLiteral("31:05"), QStringLiteral("0"), QStringLiteral("  1"));
    smith.firstName = QStringLiteral("John");
    SiRow brown = person(QStringLiteral("Brown"), QString(), QStringLiteral("3"), QString());
    brown.firstName = QStringLiteral("Lee");
    brown.clName = QStringLiteral("- ");
    brown.city = QStringLiteral("-");
    brown.start = QStringLiteral("18:02:00");
    brown.finish = QString();
    SiRow oneil = person(QStringLiteral("O'Neil"), QStringLiteral("30:00"), QStringLiteral("0"), QStringLiteral("  1"));
    oneil.course = QStringLiteral("Short");
    oneil.km = QStringLiteral("3.3");
    oneil.clName = QStringLiteral("XX");
    oneil.city = QStringLiteral("TT");
    oneil.firstName = QStringLiteral("Zoë");
    oneil.start = QStringLiteral("18:10:00");
    oneil.finish = QStringLiteral("18:40:00");

    const QStringList lines = results::BuildEventorXml(ranked({smith, brown, oneil}), context());
    QCOMPARE(written(lines), readBytes(QStringLiteral(QUILLFEN_TEST_DATA "/results-eventor.xml")));
}

void TestEventorXml::noParticipants()
{
    // With no courses the document is only the fixed frame: 17 lines, with the event name escaped
    // inside Event.
    const QStringList lines = results::BuildEventorXml(results::RankedResults(), context());
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines.mid(9, 3),
             (QStringList{"<Event>", "<Name>Riverside Park - Autumn &amp; Spring</Name>", "<StartTime>"}));
    QCOMPARE(lines.constLast(), QStringLiteral("</ResultList>"));
    QCOMPARE(lines[15], QStringLiteral("</Event>"));
    // No course means no ClassResult at all, not an empty one.
    QVERIFY(!lines.join(u'\n').contains(QLatin1String("ClassResult")));
}

void TestEventorXml::classLength_data()
{
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("length");
    // Kilometres become whole metres: "3.3" becomes 3300 and "5.55" becomes 5550.
    QTest::newRow("3.3") << "3.3"
                         << "3300";
    QTest::newRow("5.55") << "5.55"
                          << "5550";
    QTest::newRow("5.5") << "5.5"
                         << "5500";
    QTest::newRow("whole") << "12"
                           << "12000";
    // 4.0004 km is 4000.4 m, which rounds to 4000.
    QTest::newRow("metres rounded") << "4.0004"
                                    << "4000";
    // A decimal comma reads like a point, so "3,3" gives 3300.
    QTest::newRow("decimal comma") << "3,3"
                                   << "3300";
    // Text that is not a number, or an empty string, gives a length of 0.
    QTest::newRow("not a number") << "long"
                                  << "0";
    QTest::newRow("empty") << ""
                           << "0";
}

void TestEventorXml::classLength()
{
    QFETCH(QString, km);
    QFETCH(QString, length);
    SiRow row = person(QStringLiteral("Smith"), QStringLiteral("31:05"), QStringLiteral("0"), QStringLiteral("  1"));
    row.km = km;
    QCOMPARE(elementTexts(results::BuildEventorXml(ranked({row}), context()), QStringLiteral("Length")),
             QStringList{length});
}

void TestEventorXml::classesInCourseOrder()
{
    // The SI grid of two courses with participants, the course between them having none.
    QList<SiRow> rows{
        person(QStringLiteral("Ash"), QStringLiteral("30:00"), QStringLiteral("0"), QStringLiteral("  1")),
        person(QStringLiteral("Birch"), QStringLiteral("31:00"), QStringLiteral("0"), QStringLiteral("  2")),
        person(QStringLiteral("Cole"), QStringLiteral("20:00"), QStringLiteral("0"), QStringLiteral("  1"))};
    // Only the third row changes course, so ranked makes two courses: Long with Ash and Birch, and
    // Short with Cole.
    rows[2].course = QStringLiteral("Short");
    rows[2].km = QStringLiteral("3.3");
    const QStringList lines = results::BuildEventorXml(ranked(rows), context());
    // Class and course Ids follow the order of the ranked courses, and each course opens and
    // closes exactly one ClassResult.
    QCOMPARE(elementTexts(lines, QStringLiteral("Id"), QStringLiteral("Class")), (QStringList{"1", "2"}));
    QCOMPARE(elementTexts(lines, QStringLiteral("Id"), QStringLiteral("Course")), (QStringList{"1", "2"}));
    QCOMPARE(elementTexts(lines, QStringLiteral("Name"), QStringLiteral("Class")), (QStringList{"Long", "Short"}));
    QCOMPARE(elementTexts(lines, QStringLiteral("Family")), (QStringList{"Ash", "Birch", "Cole"}));
    QCOMPARE(lines.count(QStringLiteral("<ClassResult>")), 2);
    QCOMPARE(lines.count(QStringLiteral("</ClassResult>")), 2);
}

void TestEventorXml::personValues_data()
{
    // times, places and classifiers hold one comma-separated item per runner. seconds, positions
    // and behind list only the elements the document is expected to contain, in row order.
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("places");
    QTest::addColumn<QString>("classifiers");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("positions");
    QTest::addColumn<QString>("behind");
    QTest::addColumn<QString>("statuses");
    QTest::addColumn<bool>("scoreEvent");

    // 30:00 is 1800 s and 31:05 is 1865 s. Both tied runners get position 2 and are 65 s behind.
    QTest::newRow("tie") << "30:00,31:05,31:05"
                         << "  1,  2,  2"
                         << "0,0,0"
                         << "1800,1865,1865"
                         << "1,2,2"
                         << "0,65,65"
                         << "OK,OK,OK" << false;
    QTest::newRow("behind") << "30:00,31:05,33:00"
                            << "  1,  2,  3"
                            << "0,0,0"
                            << "1800,1865,1980"
                            << "1,2,3"
                            << "0,65,180"
                            << "OK,OK,OK" << false;
    // A result that does not stand has no time, time behind or place.
    QTest::newRow("did not finish") << "30:00,"
                                    << "  1,"
                                    << "0,3"
                                    << "1800"
                                    << "1"
                                    << "0"
                                    << "OK,MissingPunch" << false;
    // When every result is a missing punch, no Time, Position or TimeBehind element is written,
    // only the statuses.
    QTest::newRow("no winner") << ",,"
                               << ",,"
                               << "3,3,3"
                               << ""
                               << ""
                               << ""
                               << "MissingPunch,MissingPunch,MissingPunch" << false;
    // The winner's row comes last, yet time behind is still counted from it: 34:42 is 2082 s, and
    // 2082 minus 1865 is 217.
    QTest::newRow("winner after the others") << ",34:42,31:05"
                                             << ",  2,  1"
                                             << "3,0,0"
                                             << "2082,1865"
                                             << "2,1"
                                             << "217,0"
                                             << "MissingPunch,OK,OK" << false;
    // Classifiers 1, 2, 4, 5 and 6 map in turn to DidNotStart, DidNotFinish, Disqualified,
    // OverTime and NotCompeting. With no places, none of these gets a Time, Position or TimeBehind
    // element.
    QTest::newRow("other classifiers") << "30:00,30:00,30:00,30:00,30:00"
                                       << ",,,,"
                                       << "1,2,4,5,6"
                                       << ""
                                       << ""
                                       << ""
                                       << "DidNotStart,DidNotFinish,Disqualified,OverTime,NotCompeting" << false;
    // An empty classifier parses as 0 and so counts as OK.
    QTest::newRow("empty classifier is OK") << "30:00"
                                            << "  1"
                                            << ""
                                            << "1800"
                                            << "1"
                                            << "0"
                                            << "OK" << false;
    // "45" has no colon, so it is written as 0 seconds, yet the runner is still placed first.
    QTest::newRow("time without seconds") << "45"
                                          << "  1"
                                          << "0"
                                          << "0"
                                          << "1"
                                          << "0"
                                          << "OK" << false;
    // An "MP" typed in capitals is placed like a finisher, but the time behind is counted from the
    // best-placed result that stands.
    QTest::newRow("MP in capitals placed first") << "MP,30:00,31:05"
                                                 << "  1,  2,  3"
                                                 << "3,0,0"
                                                 << "1800,1865"
                                                 << "2,3"
                                                 << "0,65"
                                                 << "MissingPunch,OK,OK" << false;
    // A time cleared on the Results Table page: not finished, yet placed as a result that stands.
    QTest::newRow("time cleared after the winner") << "30:00,"
                                                   << "  1,  2"
                                                   << "0,0"
                                                   << "1800,0"
                                                   << "1,2"
                                                   << "0,0"
                                                   << "OK,OK" << false;
    // The second runner's 1800 s is below the winner's 1865 s, and TimeBehind shows 0 for that
    // runner rather than a negative value.
    QTest::newRow("time edited below the winner's") << "31:05,30:00"
                                                    << "  1,  2"
                                                    << "0,0"
                                                    << "1865,1800"
                                                    << "1,2"
                                                    << "0,0"
                                                    << "OK,OK" << false;
    // Ranked by points, highest first: nobody is behind in time.
    QTest::newRow("score event") << ",34:42,31:05,31:05"
                                 << ",  1,  2,  2"
                                 << "3,0,0,0"
                                 << "2082,1865,1865"
                                 << "1,2,2"
                                 << ""
                                 << "MissingPunch,OK,OK,OK" << true;
}

void TestEventorXml::personValues()
{
    QFETCH(QString, times);
    QFETCH(QString, places);
    QFETCH(QString, classifiers);
    QFETCH(QString, seconds);
    QFETCH(QString, positions);
    QFETCH(QString, behind);
    QFETCH(QString, statuses);
    QFETCH(bool, scoreEvent);

    QList<SiRow> rows;
    const QStringList timeList = split(times);
    // Each time item makes one runner, and the classifier and place are taken from the same index
    // of their lists.
    for (int i = 0; i < timeList.size(); ++i)
        rows.append(person(QStringLiteral("Runner%1").arg(i), timeList[i], split(classifiers)[i], split(places)[i]));
    const QStringList lines = results::BuildEventorXml(ranked(rows, scoreEvent), context());
    // Results that do not stand leave these elements out: an empty list is no element at all.
    const auto present = [](const QString &list) { return list.isEmpty() ? QStringList() : split(list); };
    QCOMPARE(elementTexts(lines, QStringLiteral("Time"), QStringLiteral("Result")), present(seconds));
    QCOMPARE(elementTexts(lines, QStringLiteral("Position")), present(positions));
    QCOMPARE(elementTexts(lines, QStringLiteral("TimeBehind")), present(behind));
    // Every row has a status, so statuses is split directly, with no empty case.
    QCOMPARE(elementTexts(lines, QStringLiteral("Status")), split(statuses));

    // Whichever of the result's elements are left out, the document stays valid.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(results::writeEventorXml(lines, file));
    file.close();
    // Writing to a real file and running the schema check proves that each mix of left-out
    // elements still validates.
    validateAgainstIofSchema(path);
}

void TestEventorXml::organisationName_data()
{
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("name");
    // organisationName gets the first two characters as the club name and the rest as the second
    // argument, just as the slot below splits the data.
    QTest::newRow("club") << "TT"
                          << "TT";
    QTest::newRow("longer club") << "BOK"
                                 << "BOK";
    // The non-member marking "- -" and an empty club both become "no club".
    QTest::newRow("non-member") << "- -"
                                << "no club";
    QTest::newRow("no club") << ""
                             << "no club";
    // When the first two characters are "XX" and the rest is one the builder knows, the rest is
    // used with "Q" added: "XXTT" gives "TTQ".
    QTest::newRow("rest in the list") << "XXTT"
                                      << "TTQ";
    // A trailing blank in the rest is ignored: "XXBB " gives "BBQ".
    QTest::newRow("rest in the list, trailing blank") << "XXBB "
                                                      << "BBQ";
    QTest::newRow("rest not in the list") << "XXZZ"
                                          << "XXZZ";
    // The rest is matched case by case, so "xxtt" finds nothing and is kept as typed.
    QTest::newRow("rest in another case") << "xxtt"
                                          << "xxtt";
    QTest::newRow("one letter") << "T"
                                << "T";
}

void TestEventorXml::organisationName()
{
    QFETCH(QString, club);
    QFETCH(QString, name);
    QCOMPARE(results::organisationName(club.left(2), club.mid(2)), name);
}

void TestEventorXml::zoneSuffix_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("suffix");
    // The offset in seconds becomes a sign plus hh:mm. 19800 s is 5.5 h and gives "+05:30", and an
    // offset of zero gives "Z".
    QTest::newRow("east") << 11 * 3600 << "+11:00";
    QTest::newRow("half hour east") << 19800 << "+05:30";
    QTest::newRow("UTC") << 0 << "Z";
    QTest::newRow("west") << -5 * 3600 << "-05:00";
    QTest::newRow("half hour west") << -12600 << "-03:30";
}

void TestEventorXml::zoneSuffix()
{
    QFETCH(int, offset);
    QFETCH(QString, suffix);
    QCOMPARE(results::zoneSuffix(offset), suffix);
}

void TestEventorXml::personTimes_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<QStringList>("startTimes");
    QTest::addColumn<QStringList>("finishTimes");

    // Each time of day is joined with the event date and the context zone's suffix.
    QTest::newRow("+11:00") << 11 * 3600 << "18:05:30"
                            << "18:36:35" << QStringList{"2014-11-28T18:05:30+11:00"}
                            << QStringList{"2014-11-28T18:36:35+11:00"};
    QTest::newRow("west of UTC") << -5 * 3600 << "18:05:30"
                                 << "18:36:35" << QStringList{"2014-11-28T18:05:30-05:00"}
                                 << QStringList{"2014-11-28T18:36:35-05:00"};
    QTest::newRow("UTC") << 0 << "18:05:30"
                         << "18:36:35" << QStringList{"2014-11-28T18:05:30Z"} << QStringList{"2014-11-28T18:36:35Z"};
    // A one-digit hour is padded, so "9:05:30" becomes "09:05:30".
    QTest::newRow("single-digit hour") << 0 << "9:05:30"
                                       << "9:36:35" << QStringList{"2014-11-28T09:05:30Z"}
                                       << QStringList{"2014-11-28T09:36:35Z"};
    QTest::newRow("hour, minute and second alike")
        << 0 << "18:18:18"
        << "19:19:19" << QStringList{"2014-11-28T18:18:18Z"} << QStringList{"2014-11-28T19:19:19Z"};
    // A missing start or finish leaves only that element out.
    QTest::newRow("no finish") << 0 << "18:05:30"
                               << "" << QStringList{"2014-11-28T18:05:30Z"} << QStringList{};
    QTest::newRow("no start") << 0 << ""
                              << "18:36:35" << QStringList{} << QStringList{"2014-11-28T18:36:35Z"};
    // "25:00:00" is no time of day, and "18:36" lacks seconds, so neither element is written.
    QTest::newRow("not times of day") << 0 << "25:00:00"
                                      << "18:36" << QStringList{} << QStringList{};
    QTest::newRow("text") << 0 << "late"
                          << "18:36:35x" << QStringList{} << QStringList{};
    // A finish well before the start is moved to the next day: 00:20 after a 23:50 start is
    // written on 29 November.
    QTest::newRow("finished after midnight")
        << 0 << "23:50:00"
        << "00:20:00" << QStringList{"2014-11-28T23:50:00Z"} << QStringList{"2014-11-29T00:20:00Z"};
    // A finish one minute before the start stays on the event date.
    QTest::newRow("finish a little before the start: the same day")
        << 0 << "18:05:30"
        << "18:04:30" << QStringList{"2014-11-28T18:05:30Z"} << QStringList{"2014-11-28T18:04:30Z"};
}

void TestEventorXml::personTimes()
{
    QFETCH(int, offset);
    QFETCH(QString, start);
    QFETCH(QString, finish);
    QFETCH(QStringList, startTimes);
    QFETCH(QStringList, finishTimes);

    SiRow row = person(QStringLiteral("Smith"), QStringLiteral("31:05"), QStringLiteral("0"), QStringLiteral("  1"));
    row.start = start;
    row.finish = finish;
    const QStringList lines = results::BuildEventorXml(ranked({row}), context(QTimeZone(offset)));
    QCOMPARE(elementTexts(lines, QStringLiteral("StartTime"), QStringLiteral("Result")), startTimes);
    QCOMPARE(elementTexts(lines, QStringLiteral("FinishTime"), QStringLiteral("Result")), finishTimes);
}

void TestEventorXml::summerTimeEndsDuringTheEvent()
{
    // Summer time in London ended at 02:00 on 26 October 2014.
    const QTimeZone london(QByteArrayLiteral("Europe/London"));
    QVERIFY(london.isValid());
    // "570:00" is nine and a half hours, matching the 00:30 to 10:00 run.
    SiRow row = person(QStringLiteral("Owl"), QStringLiteral("570:00"), QStringLiteral("0"), QStringLiteral("  1"));
    row.start = QStringLiteral("00:30:00");
    row.finish = QStringLiteral("10:00:00");
    // A named zone, so each time takes the offset in force at that moment: +01:00 before the
    // change and Z after it.
    results::EventorXmlContext night = context(london);
    night.eventDate = QDate(2014, 10, 26);
    const QStringList lines = results::BuildEventorXml(ranked({row}), night);
    QCOMPARE(elementTexts(lines, QStringLiteral("StartTime"), QStringLiteral("Result")),
             QStringList{"2014-10-26T00:30:00+01:00"});
    QCOMPARE(elementTexts(lines, QStringLiteral("FinishTime"), QStringLiteral("Result")),
             QStringList{"2014-10-26T10:00:00Z"});
}

void TestEventorXml::eventStartTime_data()
{
    // starts gives one participant start each. time is the expected Time under the event's
    // StartTime, with milliseconds and the zone suffix.
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QDateTime>("openedAt");
    QTest::addColumn<QStringList>("time");

    const QDateTime opened(eventDate, QTime(17, 45, 10, 300), plusEleven);
    // The earliest readable participant start is used, here 18:02:30.
    QTest::newRow("earliest start") << QStringList{"18:10:00", "18:02:30", "18:05:00"} << opened
                                    << QStringList{"18:02:30.000+11:00"};
    // Empty and unreadable starts are passed over.
    QTest::newRow("unreadable starts passed over")
        << QStringList{"", "soon", "18:05:00"} << opened << QStringList{"18:05:00.000+11:00"};
    // With no readable start, the time the event was opened is used, milliseconds included.
    QTest::newRow("no start: Start Event") << QStringList{"", ""} << opened << QStringList{"17:45:10.300+11:00"};
    QTest::newRow("nobody at all: Start Event") << QStringList{} << opened << QStringList{"17:45:10.300+11:00"};
    // An opening time given in another zone is converted to the event zone: 06:45 UTC is 17:45 at
    // +11:00.
    QTest::newRow("Start Event elsewhere in time")
        << QStringList{} << QDateTime(eventDate, QTime(6, 45), QTimeZone(0)) << QStringList{"17:45:00.000+11:00"};
    // With no start and no valid opening time, no Time element is written.
    QTest::newRow("nothing known") << QStringList{} << QDateTime() << QStringList{};
}

void TestEventorXml::eventStartTime()
{
    QFETCH(QStringList, starts);
    QFETCH(QDateTime, openedAt);
    QFETCH(QStringList, time);

    QList<SiRow> rows;
    for (const QString &start : starts) {
        rows.append(person(QStringLiteral("Smith"), QStringLiteral("31:05")));
        rows.last().start = start;
    }
    results::EventorXmlContext c = context();
    c.openedAt = openedAt;
    const QStringList lines = results::BuildEventorXml(ranked(rows), c);
    QCOMPARE(elementTexts(lines, QStringLiteral("Time"), QStringLiteral("StartTime")), time);
    // The Date under StartTime comes from the event date, so it is written in every case.
    QCOMPARE(elementTexts(lines, QStringLiteral("Date"), QStringLiteral("StartTime")), QStringList{"2014-11-28"});
    // createTime comes from the context's create time, written with milliseconds and the zone
    // suffix.
    QCOMPARE(lines[8], QStringLiteral("createTime=\"2014-11-28T21:30:15.250+11:00\">"));
}

void TestEventorXml::escaping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "Smith"
                           << "Smith";
    // The five XML special characters become entities.
    QTest::newRow("ampersand") << "Smith & Sons"
                               << "Smith &amp; Sons";
    QTest::newRow("angle brackets") << "<b>Ann</b>"
                                    << "&lt;b&gt;Ann&lt;/b&gt;";
    QTest::newRow("quotes") << "\"JJ\" O'Neil"
                            << "&quot;JJ&quot; O&apos;Neil";
    // Text that already looks like an entity is escaped again, so "&amp;" becomes "&amp;amp;".
    QTest::newRow("entity typed") << "&amp;"
                                  << "&amp;amp;";
    // CR, LF and tab each become one blank: "a\r\nb\tc" becomes "a", two blanks, "b", one blank,
    // "c".
    QTest::newRow("line breaks and tab") << "a\r\nb\tc"
                                         << "a  b c";
    // Control characters other than those three are dropped.
    QTest::newRow("control characters dropped") << QString::fromUtf16(u"a\u0001b\u000Bc") << "abc";
    QTest::newRow("non-Latin kept") << "Łukasz 中村"
                                    << "Łukasz 中村";
    // A complete surrogate pair is kept, but a lone high surrogate is dropped.
    QTest::newRow("surrogate pair kept") << QString::fromUtf16(u"Run \U0001F3C3")
                                         << QString::fromUtf16(u"Run \U0001F3C3");
    QTest::newRow("half a pair dropped") << QString::fromUtf16(u"a\xD83C") + u'b' << "ab";
}

void TestEventorXml::escaping()
{
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QCOMPARE(results::xmlEscaped(value), escaped);

    // Whatever the value, the document reads back with it as escaped.
    SiRow row = person(value, QStringLiteral("31:05"), QStringLiteral("0"), QStringLiteral("  1"));
    // The same value goes into the class name and the club too, so every escaped element is read
    // back.
    row.course = value;
    row.clName = value;
    QString expected = escaped;
    // The entities are undone with "&amp;" last, so "&amp;amp;" comes back as "&amp;" and is not
    // undone twice.
    expected.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    const QStringList lines = results::BuildEventorXml(ranked({row}), context());
    QCOMPARE(elementTexts(lines, QStringLiteral("Family")), QStringList{expected});
    QCOMPARE(elementTexts(lines, QStringLiteral("Name"), QStringLiteral("Class")), QStringList{expected});
}

void TestEventorXml::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Characters up to U+00FF are written as single Latin-1 bytes, such as ë as 0xEB.
    QTest::newRow("ASCII") << "Smith" << QByteArray("Smith");
    QTest::newRow("Latin-1") << "Zoë Müller" << QByteArray("Zo\xEB M\xFCller");
    // Each character beyond Latin-1 becomes a decimal character reference, one per code point. The
    // surrogate pair U+1F3C3 becomes a single "&#127939;".
    QTest::newRow("beyond Latin-1") << "Łukasz" << QByteArray("&#321;ukasz");
    QTest::newRow("CJK") << "中村" << QByteArray("&#20013;&#26449;");
    QTest::newRow("beyond the BMP") << QString::fromUtf16(u"\U0001F3C3") << QByteArray("&#127939;");
    // The euro sign is U+20AC, beyond Latin-1, so it is written as a reference too.
    QTest::newRow("euro sign") << "€5" << QByteArray("&#8364;5");
}

void TestEventorXml::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(results::latin1WithReferences(text), bytes);
}

void TestEventorXml::realisticEventValidates()
{
    // Three courses: ties, a participant who did not finish, one marked "mp" on the Results Table
    // page, names with "&", apostrophes and letters from beyond Latin-1, clubs of every kind, and
    // an event west of UTC.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    results::ResultsState state;
    // A fixed zone 5 hours west of UTC and a fixed clock, so every written time and create time
    // can be expected exactly.
    state.zone = QTimeZone(-5 * 3600);
    state.now = [] { return QDateTime(QDate(2014, 11, 28), QTime(21, 0), QTimeZone(-5 * 3600)); };

    results::ResultsHandOver handOver;
    handOver.fileRoot = QStringLiteral("Rivers20142811");
    handOver.dataFolder = dir.path();
    handOver.eventDate = QDate(2014, 11, 28);
    handOver.XmlEventName = QStringLiteral("Riverside & Park - <Autumn> \"MidWeek\" Series");
    handOver.openedAt = QDateTime(handOver.eventDate, QTime(17, 30), state.zone);
    // Each course entry gives name, length in km and two more values, and the middle course's name
    // holds "&".
    handOver.CourseList = {
        {QStringLiteral("Long"), QStringLiteral("5.55"), QStringLiteral("18"), QStringLiteral("120")},
        {QStringLiteral("Medium & Hard"), QStringLiteral("4.2"), QStringLiteral("14"), QString()},
        {QStringLiteral("Short"), QStringLiteral("3.3"), QStringLiteral("10"), QString()}};
    struct Finished
    {
        const char *surname;
        const char *firstName;
        const char *time;
        const char *course;
        const char *club;
        const char *start;
        const char *finish;
    };
    // Times use a point, as in "31.05". The club column covers a known club, the non-member "- -",
    // an empty club and "XX"-prefixed clubs. The blank and unreadable starts exercise the
    // start-time fallback.
    const Finished finished[] = {
        {"Smith & Jones", "John", "31.05", "Long", "TT", "18:00:00", "18:31:05"},
        {"O'Neil", "Ann", "30.10", "Long", "BOK", "18:01:00", "18:31:10"},
        {"Łukasiewicz", "Zoë", "31.05", "Long", "- -", "18:02:00", "18:33:05"},
        {"中村", "美咲", "9999", "Long", "XXTT", "18:03:00", ""},
        {"D'Arcy", "Seán", "33.00", "Long", "", "", "18:40:00"},
        {"Ng", "Lee", "20.00", "Medium & Hard", "MULLET", "18:10:00", "18:30:00"},
        {"Brown", "Al", "22.15", "Short", "UG", "18:11:00", "18:33:15"},
        {"Black", "Jo", "19.59", "Short", "XXRRB", "soon", "18:29:59"},
    };
    core::Grid compiled = results::makeCompiledTable();
    // Row 0 is the header, so the eight finishers go into rows 1 to 8.
    compiled.setRowCount(1 + int(std::size(finished)));
    for (int i = 0; i < int(std::size(finished)); ++i) {
        const Finished &f = finished[i];
        compiled.setCell(results::CompiledColumn::Surname, 1 + i, QString::fromUtf8(f.surname));
        compiled.setCell(results::CompiledColumn::FirstName, 1 + i, QString::fromUtf8(f.firstName));
        compiled.setCell(results::CompiledColumn::Time, 1 + i, QString::fromUtf8(f.time));
        compiled.setCell(results::CompiledColumn::Course, 1 + i, QString::fromUtf8(f.course));
        compiled.setCell(results::CompiledColumn::Club, 1 + i, QString::fromUtf8(f.club));
        compiled.setCell(results::CompiledColumn::Start, 1 + i, QString::fromUtf8(f.start));
        compiled.setCell(results::CompiledColumn::Finish, 1 + i, QString::fromUtf8(f.finish));
    }
    // The compiled grid is sorted into the result list that the hand-over carries into the results
    // state.
    handOver.StList = results::SortResults(compiled, false, handOver.CourseList);
    state.take(handOver);
    // The first build runs before the edit. The second build must pick up the "mp" typed over
    // Brown's time.
    results::BuildOutputs(state, prompter);
    // The operator marks Brown's missing punch on the Results Table page.
    for (int row = 1; row < state.handOver.StList.rowCount(); ++row)
        if (state.handOver.StList.cell(results::ResultColumn::Surname, row) == QLatin1String("Brown"))
            state.handOver.StList.setCell(results::ResultColumn::Time, row, QStringLiteral("mp"));
    results::BuildOutputs(state, prompter);

    const QString path = dir.filePath(QStringLiteral("results.xml"));
    // The text shown to the operator is what saveEventorXml writes. The save dialog and the
    // message that follows are answered in advance.
    QString shown = state.xml.join(u'\n');
    prompter.answerSaveFile(path);
    prompter.answerMsgDialog(u'O');
    QVERIFY(results::saveEventorXml(state, shown, prompter));
    validateAgainstIofSchema(path);

    const QByteArray bytes = readBytes(path);
    // The file declares ISO-8859-1 and ends its lines with CR LF.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"));
    QVERIFY(bytes.contains("<Family>Smith &amp; Jones</Family>"));
    QVERIFY(bytes.contains("<Family>&#321;ukasiewicz</Family>"));
    QVERIFY(bytes.contains("<Given>Zo\xEB</Given>"));
    QVERIFY(bytes.contains("<Family>&#20013;&#26449;</Family>"));
    QVERIFY(bytes.contains("<StartTime>2014-11-28T18:00:00-05:00</StartTime>"));
    // The event's Time is Smith's 18:00:00, the earliest readable start.
    QVERIFY(bytes.contains("<Time>18:00:00.000-05:00</Time>"));
    // Every offset here is negative, so no suffix may carry "+".
    QVERIFY(!bytes.contains("+</"));
    const QStringList lines = state.xml;
    QCOMPARE(elementTexts(lines, QStringLiteral("Name"), QStringLiteral("Class")),
             (QStringList{"Long", "Medium & Hard", "Short"}));
    QCOMPARE(elementTexts(lines, QStringLiteral("Length")), (QStringList{"5550", "4200", "3300"}));
    // On Long, O'Neil's 30.10 comes first and the two 31.05 times tie. The row for 中村 follows
    // D'Arcy with MissingPunch and no position, and Brown moves last on Short once marked "mp".
    QCOMPARE(elementTexts(lines, QStringLiteral("Family")),
             (QStringList{"O'Neil", "Smith & Jones", "Łukasiewicz", "D'Arcy", "中村", "Ng", "Black", "Brown"}));
    QCOMPARE(elementTexts(lines, QStringLiteral("Position")), (QStringList{"1", "2", "2", "3", "1", "1"}));
    // 31.05 minus 30.10 is 55 s, and 33.00 minus 30.10 is 170 s. Each single placed runner of a
    // course is 0 behind.
    QCOMPARE(elementTexts(lines, QStringLiteral("TimeBehind")), (QStringList{"0", "55", "55", "170", "0", "0"}));
    QCOMPARE(elementTexts(lines, QStringLiteral("Status")),
             (QStringList{"OK", "OK", "OK", "OK", "MissingPunch", "OK", "OK", "MissingPunch"}));
    // Organisations follow the Family order: "- -" and an empty club give "no club", "XXTT" gives
    // "TTQ" and "XXRRB" gives "RRBQ".
    QCOMPARE(elementTexts(lines, QStringLiteral("Name"), QStringLiteral("Organisation")),
             (QStringList{"BOK", "TT", "no club", "no club", "TTQ", "MULLET", "RRBQ", "UG"}));
    // Two XmlFinishedNotice notices are expected in all.
    QCOMPARE(prompter.notices(), QStringList(2, results::XmlFinishedNotice));
}

void TestEventorXml::saveXml()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    results::ResultsState state;
    state.handOver.fileRoot = QStringLiteral("Rivers20142811");
    state.handOver.dataFolder = dir.path();
    state.xmlFileName = dir.filePath(QStringLiteral("Rivers20142811XMLFMT.XML"));
    // The document of an event with no participants, so only the edits made below can change its
    // text.
    state.xml = results::BuildEventorXml(results::RankedResults(), context());

    // The operator's edits in the memo are saved; blanks at line ends are taken off.
    QString shown = state.xml.join(u'\n');
    // Trailing blanks, plus a comment line ending in a blank and a tab, stand in for the
    // operator's edits in the memo.
    shown.replace(QLatin1String("<Event>"), QLatin1String("<Event>   "));
    shown.replace(QLatin1String("</ResultList>"), QLatin1String("<!-- checked --> \t\n</ResultList>"));
    const QString path = dir.filePath(QStringLiteral("chosen"));
    prompter.answerSaveFile(path);
    prompter.answerMsgDialog(u'O');
    QVERIFY(results::saveEventorXml(state, shown, prompter));

    const core::FileDialogRequest &request = prompter.fileRequests().constLast();
    QCOMPARE(request.title, QStringLiteral("Save Output"));
    QCOMPARE(request.directory, dir.path());
    QCOMPARE(request.fileName, dir.filePath(QStringLiteral("Rivers20142811XMLFMT.XML")));
    QCOMPARE(request.filters, results::resultFileFilters());
    // The dialog offers the stored XML file name in the data folder, with filter 2 preselected.
    QCOMPARE(request.selectedFilter, 2);

    // The trimming is applied to shown itself, not only to the written file.
    QVERIFY(!shown.contains(QLatin1String("<Event> ")));
    QVERIFY(shown.contains(QLatin1String("<!-- checked -->\n</ResultList>")));
    // state.xml is replaced by the edited lines.
    QCOMPARE(state.xml, shown.split(u'\n'));
    // ".XML" is added to the chosen name, and the file holds the same bytes writeEventorXml gives
    // for the edited lines.
    QCOMPARE(readBytes(path + QStringLiteral(".XML")), written(shown.split(u'\n')));
    QVERIFY(readBytes(path + QStringLiteral(".XML")).endsWith("<!-- checked -->\r\n</ResultList>\r\n"));
    QCOMPARE(prompter.messages().size(), 1);
    QCOMPARE(prompter.messages()[0].caption, QStringLiteral("File Operation"));
    QCOMPARE(prompter.messages()[0].kind, QStringLiteral("I"));
    // The message text after the first ";" is the saved path with native separators.
    QCOMPARE(prompter.messages()[0].message.section(u';', 1), QDir::toNativeSeparators(path + QStringLiteral(".XML")));
    QCOMPARE(prompter.messages()[0].buttons, QStringLiteral("OK Show_Folder"));
    // Saving the XML leaves the text and SI saved flags untouched.
    QVERIFY(!state.saved.text);
    QVERIFY(!state.saved.si);

    // The chosen path is not kept.
    prompter.answerSaveFile(QString());
    QVERIFY(!results::saveEventorXml(state, shown, prompter));
    QCOMPARE(prompter.fileRequests().constLast().fileName, dir.filePath(QStringLiteral("Rivers20142811XMLFMT.XML")));
}

void TestEventorXml::saveXmlCancelled()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    results::ResultsState state;
    state.handOver.dataFolder = dir.path();
    // Trailing blanks that are not trimmed here show that a cancelled save leaves the memo text as
    // it was.
    QString shown = QStringLiteral("<Event>   \n</Event>");
    prompter.answerSaveFile(QString());
    QVERIFY(!results::saveEventorXml(state, shown, prompter));
    QCOMPARE(shown, QStringLiteral("<Event>   \n</Event>"));
    QVERIFY(prompter.messages().isEmpty());
    // A cancel writes no file and shows no message.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestEventorXml::findText_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("search");
    QTest::addColumn<QStringList>("notices");
    // Only an empty box gives the "Nothing to Find" notice and stops the search; a single blank
    // counts as text.
    QTest::newRow("empty box") << "" << false << QStringList{"Nothing to Find"};
    QTest::newRow("text") << "Smith" << true << QStringList{};
    QTest::newRow("a blank") << " " << true << QStringList{};
}

void TestEventorXml::findText()
{
    QFETCH(QString, target);
    QFETCH(bool, search);
    QFETCH(QStringList, notices);
    ScriptedPrompter prompter;
    QCOMPARE(results::checkFindTarget(target, prompter), search);
    QCOMPARE(prompter.notices(), notices);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestEventorXml)
#include "tst_eventorxml.moc"
