/*
 * Tests the live web site that a race is served through: routing by method, path and pad key,
 * escaping on the results and still-out pages, the finish pad's presses, double taps, refusals and
 * per-phone rate, the result-list snapshot, page rebuilding as the event changes, request framing
 * and answer heads. LiveRace sets up one fixed race through the timing operations. Site joins that
 * race to LivePages and LiveSite through a press callback that counts its calls and writes the
 * clock time to the scratch pad. Each test builds its own Site or race, so counts, rate allowances
 * and pad history start afresh. styleValue pulls single CSS values out of a served page so that
 * layout rules can be checked.
 */
#include "IofSchema.h"
#include "RaceOnTheClock.h"
#include "engine/live/HttpMessages.h"
#include "engine/live/LivePages.h"
#include "engine/live/LiveSite.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/Starting.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A surname holding a double quote, angle brackets, an ampersand and a non-ASCII letter, so every
// page must escape it. The same string names the competitor in start calls.
const QString Tricky = QStringLiteral("Ünal \"Ace\" <B&B>");

// The most a refused request's answer may be.
constexpr qsizetype RefusalBytes = 512;

// A small race on two courses, run through the timing operations: Łucja Ünal (a surname with
// every character markup cares about) and Taro Yamada on Long, Ann Birch on Short. Ünal started
// first and Yamada a minute later, both still out; Birch has finished and been confirmed.
struct LiveRace : Race
{
    // Surname comes first and given name second in enter; the pages print the given name first,
    // for example "Łucja Ünal …" and "太郎 山田". The clock times that tests expect (18:00:10,
    // 18:01:11, 18:21:11) come from these advances on top of the race's own starting time.
    LiveRace()
    {
        // An ampersand and angle brackets in the event name, so the page heading has to be
        // escaped.
        event.details.eventName = QStringLiteral("Night & Day <Sprint>");
        // The course count must agree with the course table. resultsPageLinksEachCourse expects
        // exactly two anchors, course-1 for Long and course-2 for Short.
        event.counters.courses = 2;
        event.courseTable.setRowCount(3);
        event.courseTable.setCell(core::CourseColumn::Name, 2, QStringLiteral("Short"));
        // Shown back in the Short table's heading as "Short, 2.4 km, 0 controls".
        event.courseTable.setCell(core::CourseColumn::Length, 2, QStringLiteral("2.4"));
        enter(Tricky, QStringLiteral("Łucja"));
        enter(QStringLiteral("山田"), QStringLiteral("太郎"));
        // Only Birch is entered on Short; the other two are shown on Long.
        enter(QStringLiteral("Birch"), QStringLiteral("Ann"), {}, QStringLiteral("Short"));
        // QVERIFY returns from the constructor when a start fails, so the test is marked failed
        // before the race is used.
        QVERIFY(start(Tricky));
        // One minute separates Ünal's start from Yamada's: the still-out page shows 18:00:10 and
        // 18:01:11.
        time.advance(60000);
        QVERIFY(start(QStringLiteral("山田")));
        QVERIFY(start(QStringLiteral("Birch")));
        // Twenty minutes (1,200,000 ms) later Birch finishes, giving the "20:00" on the results
        // page. The clock then reads 18:21:11, which every recorded press in these tests reports.
        time.advance(20 * 60000);
        finish(QStringLiteral("Birch"));
        // Without this step Birch would not count as confirmed. pagesFollowTheEvent repeats the
        // same finish-then-move pair for Yamada.
        timing::MoveFinishers(event, screen.captions);
    }
};

// The site over the race, its presses of the finish button put on the scratch pad as the window
// does; a press while the clock is stopped is refused.
struct Site
{
    // The members are initialised in declaration order. The race has to exist before pages reads
    // race.event, and pages and key have to exist before site is built from them.
    LiveRace race;
    live::LivePages pages{race.event};
    // Each Site gets its own key, so tests build queries and expected locations from s.key and
    // never from a literal.
    QByteArray key = live::makePadKey();
    // Counts calls to the press callback, refused ones included. A double tap or a press past the
    // rate never reaches the callback and so leaves this count alone.
    int presses = 0;
    live::LiveSite site{pages, key, [this](const QString &) -> live::PadPress {
                            ++presses;
                            // A refusal carries no time, only a reason; that reason appears on the
                            // pad page after "Not recorded: ".
                            if (!race.event.clock.isRunning())
                                return {std::nullopt, QStringLiteral("the race clock is not running")};
                            // ReadClockTime gives an optional, and it is read only after the
                            // running check above.
                            const QString time = *race.event.clock.ReadClockTime();
                            // Each recorded time goes into the next cell of FinTble row 0.
                            // padPressesAreRecordedOnce expects cells (0,0), (0,1) and (0,2) in
                            // press order.
                            timing::putTimeOnScratchPad(race.event, time);
                            return {time, {}};
                        }};

    // phone is the address that keys each phone's rate allowance, double-tap window and pad
    // history. steadyMs is the request's moment in milliseconds. The request is built with body
    // before phone, unlike the order of these parameters.
    live::Reply ask(const QByteArray &method, const QByteArray &path, const QByteArray &query = {},
                    const QString &phone = QStringLiteral("192.168.43.20"), qint64 steadyMs = 0,
                    const QByteArray &body = {})
    {
        return site.handle({method, path, query, body, phone, steadyMs});
    }
    QByteArray keyQuery() const { return "key=" + key; }

    // A press of the finish button, and the page its answer sends the phone to.
    live::Reply press(const QString &phone = QStringLiteral("192.168.43.20"), qint64 steadyMs = 0)
    {
        // Both requests go out with the same phone and moment, so following the redirect happens
        // in the same instant as the press.
        const live::Reply seeOther = ask("POST", "/pad", keyQuery(), phone, steadyMs);
        // Anything other than a 303 to the pad, such as a 403 or 413, is handed back unchanged.
        if (seeOther.status != 303 || !seeOther.location.startsWith("/pad?"))
            return seeOther;
        // mid(5) drops "/pad?" (five characters) and keeps only the query. For example
        // "/pad?key=K&press=1" becomes "key=K&press=1".
        return ask("GET", "/pad", seeOther.location.mid(5), phone, steadyMs);
    }
};

// The value the page's style sheet gives a property in its last rule for exactly this selector:
// among the rules for every screen when media is empty, else among those of that media block.
// Empty when no rule gives one.
QString styleValue(const QString &page, const QString &media, const QString &selector, const QString &property)
{
    // Adding 7 skips the "<style>" tag itself, so the sheet starts just inside it.
    const qsizetype start = page.indexOf(QLatin1String("<style>")) + 7;
    QString sheet = page.mid(start, page.indexOf(QLatin1String("</style>")) - start);
    // Each media block ends with the first line that is a closing brace alone.
    static const QRegularExpression mediaBlock(QStringLiteral("@media ([^{]*)\\{(.*?)\\n\\}\\n"),
                                               QRegularExpression::DotMatchesEverythingOption);
    // The rules for every screen are what is left of the sheet once every media block is cut out.
    QString rules = sheet;
    rules.remove(mediaBlock);
    // With a media condition given, only the bodies of blocks whose trimmed condition equals it
    // exactly are kept, joined in order. "(max-width: 40rem)" matches, but a condition spaced
    // differently would not.
    if (!media.isEmpty()) {
        rules.clear();
        for (const QRegularExpressionMatch &block : mediaBlock.globalMatch(sheet))
            if (block.captured(1).trimmed() == media)
                rules += block.captured(2);
    }
    // The selector is escaped so its dots and spaces match literally. It must start a line and be
    // followed straight by the brace, so a selector list such as "a, table.out .course {" is not
    // counted for "table.out .course".
    const QRegularExpression rule(QStringLiteral("(?:^|\\n)\\s*") + QRegularExpression::escape(selector) +
                                  QStringLiteral("\\s*\\{([^}]*)\\}"));
    QString value;
    // Later rules and later declarations overwrite earlier ones, matching the CSS cascade for a
    // single selector. section(u':', 1) keeps any further colons in the value, so "grid-row: 1 /
    // span 2" yields "1 / span 2".
    for (const QRegularExpressionMatch &match : rule.globalMatch(rules))
        for (const QString &declaration : match.captured(1).split(u';'))
            if (declaration.section(u':', 0, 0).trimmed() == property)
                value = declaration.section(u':', 1).trimmed();
    return value;
}

} // namespace

// These declarations are needed so QTest::addColumn and QFETCH can carry Reply and PadOutcome
// values in data tables.
Q_DECLARE_METATYPE(live::Reply)
Q_DECLARE_METATYPE(live::PadOutcome)

class TestLiveSite : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills a table, and QTest runs the slot of the same name once per row.
    void routes_data();
    void routes();
    void padKeys_data();
    void padKeys();
    void pagesShowTheRaceEscaped();
    void resultsPageLinksEachCourse();
    void padOutcomesLookApart_data();
    void padOutcomesLookApart();
    void namesOnAPhoneWrapBetweenWords_data();
    void namesOnAPhoneWrapBetweenWords();
    void resultListIsASnapshotThatValidates();
    void pagesFollowTheEvent();
    void pagesBuiltInTheBackgroundAreNeverStale_data();
    void pagesBuiltInTheBackgroundAreNeverStale();
    void padPressesAreRecordedOnce();
    void aPressIsSentOnToItsOutcome();
    void aPressWithoutTheClockIsRefused();
    void aPhoneIsHeldToItsRate();
    void pressesPastTheRate_data();
    void pressesPastTheRate();
    void requestsAreFramed_data();
    void requestsAreFramed();
    void answerHeads_data();
    void answerHeads();
};

// withKey adds the Site's key to the query, and bodyBytes sends that many 'x' bytes as the body.
// presses is how many times the press callback should run.
void TestLiveSite::routes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("presses");

    // Refusals are HTML pages too, so every row except the result list expects this type.
    const QByteArray html = "text/html; charset=utf-8";
    QTest::newRow("results") << QByteArray("GET") << QByteArray("/") << false << 0 << 200 << html << 0;
    QTest::newRow("still out") << QByteArray("GET") << QByteArray("/out") << false << 0 << 200 << html << 0;
    // The result list is declared in ISO-8859-1, matching its XML declaration checked in
    // resultListIsASnapshotThatValidates.
    QTest::newRow("result list") << QByteArray("GET") << QByteArray("/results.xml") << false << 0 << 200
                                 << QByteArray("application/xml; charset=ISO-8859-1") << 0;
    QTest::newRow("pad page with the key") << QByteArray("GET") << QByteArray("/pad") << true << 0 << 200 << html << 0;
    // The only row that presses: it answers 303 and runs the callback once.
    QTest::newRow("pad press with the key")
        << QByteArray("POST") << QByteArray("/pad") << true << 0 << 303 << html << 1;
    // A HEAD still gets a reply with a body at this level, since routes asserts every body is
    // non-empty. Leaving it off the wire is signalled separately by RequestFrame::headOnly.
    QTest::newRow("pad page by HEAD") << QByteArray("HEAD") << QByteArray("/pad") << true << 0 << 200 << html << 0;
    QTest::newRow("pad page without the key")
        << QByteArray("GET") << QByteArray("/pad") << false << 0 << 403 << html << 0;
    QTest::newRow("pad press without the key")
        << QByteArray("POST") << QByteArray("/pad") << false << 0 << 403 << html << 0;
    // A 2000-byte body with the right key is refused as too large before anything is pressed.
    QTest::newRow("pad press too large") << QByteArray("POST") << QByteArray("/pad") << true << 2000 << 413 << html
                                         << 0;
    QTest::newRow("pad by another verb") << QByteArray("PUT") << QByteArray("/pad") << true << 0 << 405 << html << 0;
    QTest::newRow("results posted to") << QByteArray("POST") << QByteArray("/") << false << 0 << 405 << html << 0;
    QTest::newRow("still out by HEAD") << QByteArray("HEAD") << QByteArray("/out") << false << 0 << 200 << html << 0;
    QTest::newRow("results by DELETE") << QByteArray("DELETE") << QByteArray("/") << false << 0 << 405 << html << 0;
    // Every path other than the listed pages answers 404. This includes percent-encoded dots and
    // slashes, a file name next to the program, a folder with an encoded space, dot segments and a
    // trailing slash; none of them is decoded or normalised into a served page.
    QTest::newRow("up a folder") << QByteArray("GET") << QByteArray("/../") << false << 0 << 404 << html << 0;
    QTest::newRow("encoded dots") << QByteArray("GET") << QByteArray("/%2e%2e/Quillfen.ini") << false << 0 << 404
                                  << html << 0;
    QTest::newRow("encoded slash") << QByteArray("GET") << QByteArray("/..%2fQuillfen.ini") << false << 0 << 404 << html
                                   << 0;
    QTest::newRow("configuration") << QByteArray("GET") << QByteArray("/Quillfen.ini") << false << 0 << 404 << html
                                   << 0;
    QTest::newRow("backups") << QByteArray("GET") << QByteArray("/Backup%20Files/") << false << 0 << 404 << html << 0;
    QTest::newRow("a page with a dot") << QByteArray("GET") << QByteArray("/./out") << false << 0 << 404 << html << 0;
    QTest::newRow("a trailing slash") << QByteArray("GET") << QByteArray("/out/") << false << 0 << 404 << html << 0;
    // Paths are case-sensitive: "/PAD" is not the pad, even with the right key.
    QTest::newRow("pad under another name")
        << QByteArray("POST") << QByteArray("/PAD") << true << 0 << 404 << html << 0;
}

void TestLiveSite::routes()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(bool, withKey);
    QFETCH(int, bodyBytes);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(int, presses);

    // The phone differs from Site's default, and a fresh Site per row keeps one row's rate use and
    // presses out of the next.
    Site s;
    const live::Reply reply = s.ask(method, path, withKey ? s.keyQuery() : QByteArray(), QStringLiteral("10.0.0.7"), 0,
                                    QByteArray(bodyBytes, 'x'));
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, contentType);
    QVERIFY(!reply.body.isEmpty());
    // A refusal, or a press sent on, is a few hundred bytes: not the pages' style sheet.
    if (status != 200)
        QVERIFY2(reply.body.size() <= RefusalBytes, QByteArray::number(reply.body.size()).constData());
    QCOMPARE(s.presses, presses);
    // Row 0, column 0 of FinTble is empty exactly when no press was recorded.
    QCOMPARE(s.race.event.FinTble.cell(0, 0).isEmpty(), presses == 0);
}

void TestLiveSite::padKeys_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("status");

    // A fixed 32-character key, so the rows can alter it one character at a time.
    const QByteArray key = "0123456789abcdef0123456789abcdef";
    QTest::newRow("the key") << QByteArray("key=" + key) << 200;
    // Other query items may come before the key.
    QTest::newRow("the key after another item") << QByteArray("x=1&key=" + key) << 200;
    QTest::newRow("a first character wrong") << QByteArray("key=1" + key.mid(1)) << 403;
    QTest::newRow("a last character wrong") << QByteArray("key=" + key.chopped(1) + "0") << 403;
    QTest::newRow("cut short") << QByteArray("key=" + key.chopped(1)) << 403;
    QTest::newRow("one too many") << QByteArray("key=" + key + "0") << 403;
    // The match is exact: case, length and every character count.
    QTest::newRow("in capitals") << QByteArray("key=" + key.toUpper()) << 403;
    QTest::newRow("empty") << QByteArray("key=") << 403;
    // Only the first key item counts, so a wrong first key refuses the page even when a right one
    // follows.
    QTest::newRow("a wrong key first") << QByteArray("key=x&key=" + key) << 403;
    QTest::newRow("under another name") << QByteArray("Key=" + key) << 403;
}

void TestLiveSite::padKeys()
{
    QFETCH(QByteArray, query);
    QFETCH(int, status);

    LiveRace race;
    live::LivePages pages(race.event);
    // The callback is never reached, since every request here is a GET, which shows the pad
    // without pressing.
    live::LiveSite site(pages, "0123456789abcdef0123456789abcdef", [](const QString &) { return live::PadPress{}; });
    QCOMPARE(site.handle({"GET", "/pad", query, {}, QStringLiteral("10.0.0.7"), 0}).status, status);
}

void TestLiveSite::pagesShowTheRaceEscaped()
{
    Site s;
    const QByteArray results = s.ask("GET", "/").body;
    const QByteArray out = s.ask("GET", "/out").body;
    // Both pages reload every 30 seconds through the meta tag, carry no script, and show the event
    // name escaped.
    for (const QByteArray &page : {results, out}) {
        QVERIFY(page.contains("<meta http-equiv=\"refresh\" content=\"30\">"));
        QVERIFY(page.contains("Night &amp; Day &lt;Sprint&gt;"));
        QVERIFY(!page.contains("<Sprint>"));
        QVERIFY(!page.contains("<script"));
    }
    // The results: Birch placed on Short; nobody yet on Long.
    QVERIFY(results.contains("Provisional results, last change"));
    QVERIFY(results.contains("<span>Ann</span> <span>Birch</span>"));
    // Birch's time: 20 minutes from start to finish.
    QVERIFY(results.contains("20:00"));

    // Who is out: longest first, every character of the names shown as it is.
    const qsizetype tricky = out.indexOf(QStringLiteral("Łucja Ünal &quot;Ace&quot; &lt;B&amp;B&gt;").toUtf8());
    const qsizetype yamada = out.indexOf(QStringLiteral("太郎 山田").toUtf8());
    QVERIFY(tricky > 0);
    // The longest out comes first: Ünal started a minute before Yamada.
    QVERIFY(yamada > tricky);
    // Birch is confirmed, so she is no longer counted as out.
    QVERIFY(!out.contains("Birch"));
    QVERIFY(out.contains("2 out at 18:21:11"));
    // Time out is the clock minus the start: 18:21:11 − 18:00:10 = 0:21:01 for Ünal, and 18:21:11
    // − 18:01:11 = 0:20:00 for Yamada.
    QVERIFY(
        out.contains("<td class=\"course\">Long</td><td class=\"time\">18:00:10</td><td class=\"time\">0:21:01</td>"));
    QVERIFY(
        out.contains("<td class=\"course\">Long</td><td class=\"time\">18:01:11</td><td class=\"time\">0:20:00</td>"));
}

void TestLiveSite::resultsPageLinksEachCourse()
{
    // A row of links at the top of the results, one to each course's table, whose headings are
    // spaced as people read them.
    Site s;
    const QByteArray page = s.ask("GET", "/").body;
    // The link row must sit after the heading and before the first table.
    const qsizetype row = page.indexOf("<nav class=\"courses\"");
    QVERIFY(row > page.indexOf("</h1>"));
    QVERIFY(row < page.indexOf("<table"));
    const QByteArray links = page.mid(row, page.indexOf("</nav>", row) - row);
    // The anchor targets match the ids of the course tables checked just below.
    QVERIFY(links.contains("<a href=\"#course-1\">Long</a> <a href=\"#course-2\">Short</a>"));
    QVERIFY(page.contains("<table id=\"course-1\">"));
    QVERIFY(page.contains("<table id=\"course-2\">"));
    // Long's 5.2 km comes from the base race's course table, not from LiveRace.
    QVERIFY(page.contains(">Long, 5.2 km, 0 controls</th>"));
    QVERIFY(page.contains(">Short, 2.4 km, 0 controls</th>"));
    // Who is out is one list: no course links there.
    QVERIFY(!s.ask("GET", "/out").body.contains("<nav class=\"courses\""));
}

void TestLiveSite::padOutcomesLookApart_data()
{
    QTest::addColumn<live::PadOutcome>("outcome");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("refused");

    using Kind = live::PadOutcome::Kind;
    QTest::newRow("recorded") << live::PadOutcome{Kind::Recorded, QStringLiteral("18:21:11")}
                              << QStringLiteral("\u2713 Recorded 18:21:11") << false;
    QTest::newRow("a double tap") << live::PadOutcome{Kind::RecordedOnce, QStringLiteral("18:21:11")}
                                  << QStringLiteral("\u2713 Recorded once: 18:21:11") << false;
    QTest::newRow("refused") << live::PadOutcome{Kind::NotRecorded, QStringLiteral("the race clock is not running")}
                             << QStringLiteral("\u2717 Not recorded: the race clock is not running") << true;
    // The refusal's reason is escaped like any other text on the page.
    QTest::newRow("refused, its reason escaped")
        << live::PadOutcome{Kind::NotRecorded, QStringLiteral("<clock> & co")}
        << QStringLiteral("\u2717 Not recorded: &lt;clock&gt; &amp; co") << true;
}

void TestLiveSite::padOutcomesLookApart()
{
    QFETCH(live::PadOutcome, outcome);
    QFETCH(QString, said);
    QFETCH(bool, refused);
    // A refusal differs from a recorded press in its look (the style sheet's "refused") and in
    // its words: a cross, and what to do instead.
    const QString page = live::finishPadPage(QStringLiteral("k"), outcome, {});
    // Only the body is searched, because the style sheet in the head always names the "refused"
    // class.
    const QString body = page.mid(page.indexOf(QLatin1String("<body>")));
    const QString look = refused ? QStringLiteral("outcome refused") : QStringLiteral("outcome recorded");
    QVERIFY2(body.contains(QStringLiteral("<p class=\"%1\">%2").arg(look, said)), qPrintable(body));
    // "refused" and the advice to note the finish "by hand" must appear in the body for a refusal
    // and only then.
    QCOMPARE(body.contains(QLatin1String("refused")), refused);
    QCOMPARE(body.contains(QLatin1String("by hand")), refused);
}

void TestLiveSite::namesOnAPhoneWrapBetweenWords_data()
{
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");

    // This must equal the sheet's @media condition once trimmed, as styleValue compares it
    // exactly.
    const QString phone = QStringLiteral("(max-width: 40rem)");
    QTest::newRow("the name takes the room the other columns leave")
        << QString() << QStringLiteral("table.out th.name") << QStringLiteral("width") << QStringLiteral("100%");
    QTest::newRow("beside it the course keeps to one line")
        << QString() << QStringLiteral("table.out .course") << QStringLiteral("white-space")
        << QStringLiteral("nowrap");
    // minmax(0, 1fr) lets the name track shrink below its longest word instead of pushing the
    // times off the row.
    QTest::newRow("on a phone the name has all the row but the times")
        << phone << QStringLiteral("table.out tr") << QStringLiteral("grid-template-columns")
        << QStringLiteral("minmax(0, 1fr) auto auto");
    QTest::newRow("on a phone the course goes under the name")
        << phone << QStringLiteral("table.out .course") << QStringLiteral("grid-row") << QStringLiteral("2");
    QTest::newRow("on a phone the course wraps under the name")
        << phone << QStringLiteral("table.out .course") << QStringLiteral("white-space") << QStringLiteral("normal");
    QTest::newRow("on a phone the course's heading goes")
        << phone << QStringLiteral("table.out th.course") << QStringLiteral("display") << QStringLiteral("none");
    QTest::newRow("on a phone start and time out stand beside both")
        << phone << QStringLiteral("table.out .time") << QStringLiteral("grid-row") << QStringLiteral("1 / span 2");
}

void TestLiveSite::namesOnAPhoneWrapBetweenWords()
{
    QFETCH(QString, media);
    QFETCH(QString, selector);
    QFETCH(QString, property);
    QFETCH(QString, value);
    // A name squeezed into a column as narrow as the course's, with start and time out at full
    // width, broke every few letters on a phone: the rules that give it the room, on the page the
    // phones get, and the cells they apply to.
    Site s;
    const QString out = QString::fromUtf8(s.ask("GET", "/out").body);
    QCOMPARE(styleValue(out, media, selector, property), value);
    // The heading row names the cells that the rules apply to, in this order.
    QVERIFY(out.contains(QLatin1String("<th class=\"name\" scope=\"col\">Name</th><th class=\"course\"")));
    // Two course cells for the two runners still out, and four time cells for their starts and
    // times out.
    QCOMPARE(out.count(QLatin1String("<td class=\"course\">")), 2);
    QCOMPARE(out.count(QLatin1String("<td class=\"time\">")), 4);
}

void TestLiveSite::resultListIsASnapshotThatValidates()
{
    Site s;
    const live::Reply reply = s.ask("GET", "/results.xml");
    // The declared encoding matches the Content-Type charset checked in routes.
    QVERIFY(reply.body.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    QVERIFY(reply.body.contains("status=\"Snapshot\""));
    QVERIFY(reply.body.contains("<Family>Birch</Family>"));
    // The reply is written to a temporary file because the schema check takes a file name.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("snapshot.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reply.body);
    file.close();
    validateAgainstIofSchema(file.fileName());
}

void TestLiveSite::pagesFollowTheEvent()
{
    Site s;
    // The time passed here is what the results page shows as "last change".
    s.pages.eventChanged(QDateTime(QDate(2026, 12, 12), QTime(18, 21, 0)));
    const QByteArray before = s.ask("GET", "/").body;
    const QByteArray xmlBefore = s.ask("GET", "/results.xml").body;
    QVERIFY(before.contains("last change 18:21:00"));

    // A time on the scratch pad changes no result: the pages are not built again.
    QCOMPARE(s.ask("POST", "/pad", s.keyQuery()).status, 303);
    s.pages.eventChanged(QDateTime(QDate(2026, 12, 12), QTime(18, 21, 30)));
    QCOMPARE(s.ask("GET", "/").body, before);
    QCOMPARE(s.ask("GET", "/results.xml").body, xmlBefore);

    // A real result change: Yamada finishes a minute later, is moved to the results, and the pages
    // are rebuilt with the new change time.
    s.race.time.advance(60000);
    s.race.finish(QStringLiteral("山田"));
    timing::MoveFinishers(s.race.event, s.race.screen.captions);
    s.pages.eventChanged(QDateTime(QDate(2026, 12, 12), QTime(18, 22, 45)));
    const QByteArray after = s.ask("GET", "/").body;
    QVERIFY(after.contains(QStringLiteral("<span>太郎</span> <span>山田</span>").toUtf8()));
    QVERIFY(after.contains("last change 18:22:45"));
    // Characters outside ISO-8859-1 go into the result list as decimal character references.
    QVERIFY(s.ask("GET", "/results.xml").body.contains("<Family>&#23665;&#30000;</Family>"));
    QVERIFY(!s.ask("GET", "/out").body.contains(QStringLiteral("山田").toUtf8()));

    // The event's name, typed afresh, is on the next page.
    s.race.event.details.eventName = QStringLiteral("Dusk Sprint");
    QVERIFY(s.ask("GET", "/").body.contains("<h1>Dusk Sprint</h1>"));
    QVERIFY(s.ask("GET", "/out").body.contains("<h1>Still out: Dusk Sprint</h1>"));
}

void TestLiveSite::pagesBuiltInTheBackgroundAreNeverStale_data()
{
    QTest::addColumn<bool>("keptFresh");

    QTest::newRow("built as the event changes") << true;
    QTest::newRow("built at the next request") << false;
}

void TestLiveSite::pagesBuiltInTheBackgroundAreNeverStale()
{
    QFETCH(bool, keptFresh);

    LiveRace race;
    // Pages are built in the background here. results and stillOut take the request's moment in
    // milliseconds.
    live::LivePages pages(race.event, live::LivePages::Building::InTheBackground);
    const QByteArray first = pages.results(0);
    QVERIFY(first.contains("<span>Ann</span> <span>Birch</span>"));
    QVERIFY(!first.contains(QStringLiteral("山田").toUtf8()));
    QVERIFY(pages.stillOut(0).contains(QStringLiteral("山田").toUtf8()));
    // Only the "built as the event changes" row tells the pages of each change. In the other row,
    // the page requested next must still reflect the change.
    const auto changed = [&](qint64 steadyMs) {
        if (keptFresh)
            pages.keepFresh(steadyMs);
    };

    // The first request after a change gets the page of the event as it stands.
    race.time.advance(60000);
    race.finish(QStringLiteral("山田"));
    timing::MoveFinishers(race.event, race.screen.captions);
    changed(10);
    QVERIFY(pages.results(20).contains(QStringLiteral("<span>太郎</span> <span>山田</span>").toUtf8()));
    QVERIFY(!pages.stillOut(30).contains(QStringLiteral("山田").toUtf8()));
    race.event.details.eventName = QStringLiteral("Dusk Sprint");
    changed(40);
    QVERIFY(pages.results(50).contains("<h1>Dusk Sprint</h1>"));

    // Who is out moves on with the race clock, though no table changed.
    race.time.advance(5000);
    changed(5000);
    // The race clock moved five seconds with no table changed, and the still-out count line must
    // show that new clock time. value_or gives an empty string if the clock is stopped.
    QVERIFY(pages.stillOut(5050).contains("1 out at " + race.event.clock.ReadClockTime().value_or(QString()).toUtf8()));
}

void TestLiveSite::padPressesAreRecordedOnce()
{
    Site s;
    const QString phone = QStringLiteral("192.168.43.20");
    // The first press at 1000 ms is recorded.
    QCOMPARE(s.press(phone, 1000).status, 200);
    // A double tap: the second press within 0.3 s is the first one again.
    const live::Reply twice = s.press(phone, 1250);
    QCOMPARE(twice.status, 200);
    QVERIFY(twice.body.contains("Recorded once: 18:21:11"));
    QCOMPARE(s.presses, 1);
    // Another phone at the same moment is another official.
    QCOMPARE(s.press(QStringLiteral("192.168.43.21"), 1250).status, 200);
    QCOMPARE(s.presses, 2);

    // Four seconds on, the clock reads 18:21:11 + 4 s = 18:21:15.
    s.race.time.advance(4000);
    const live::Reply later = s.press(phone, 5000);
    QCOMPARE(later.status, 200);
    QVERIFY(later.body.contains("Recorded 18:21:15"));
    QCOMPARE(s.presses, 3);
    // The page lists this phone's own times, latest first, and nothing of the other phone's.
    const QByteArray page = s.ask("GET", "/pad", s.keyQuery(), phone, 6000).body;
    // This phone's history has two entries, newest first. The second phone's 18:21:11 is not
    // listed.
    QVERIFY(page.contains("<li>18:21:15</li>\n<li>18:21:11</li>\n</ol>"));
    QVERIFY(page.contains("<button type=\"submit\" class=\"finish\">FINISH</button>"));
    QVERIFY(page.contains("action=\"/pad?key=" + s.key + "\""));

    // The scratch pad holds all three recorded presses in order: phone one, phone two, then phone
    // one again.
    QCOMPARE(s.race.event.FinTble.cell(0, 0), QStringLiteral("18:21:11"));
    QCOMPARE(s.race.event.FinTble.cell(0, 1), QStringLiteral("18:21:11"));
    QCOMPARE(s.race.event.FinTble.cell(0, 2), QStringLiteral("18:21:15"));
}

void TestLiveSite::aPressIsSentOnToItsOutcome()
{
    Site s;
    const QString phone = QStringLiteral("192.168.43.20");
    const live::Reply seeOther = s.ask("POST", "/pad", s.keyQuery(), phone, 1000);
    QCOMPARE(seeOther.status, 303);
    // The press is answered with a redirect to a numbered outcome page; press=1 is the first press
    // here.
    QCOMPARE(seeOther.location, "/pad?key=" + s.key + "&press=1");
    QCOMPARE(s.presses, 1);

    // Loading the outcome's page again, as a reload does, tells the outcome again and presses nothing.
    for (qint64 ms : {1100, 30000}) {
        const live::Reply outcome = s.ask("GET", "/pad", seeOther.location.mid(5), phone, ms);
        QCOMPARE(outcome.status, 200);
        QVERIFY(outcome.body.contains("Recorded 18:21:11"));
    }
    QCOMPARE(s.presses, 1);
    // No second time reached the scratch pad.
    QVERIFY(s.race.event.FinTble.cell(0, 1).isEmpty());
    // The button's own page, another phone and a press before the last tell no outcome.
    QVERIFY(!s.ask("GET", "/pad", s.keyQuery(), phone, 31000).body.contains("Recorded 18"));
    // The outcome belongs to the phone that pressed: another phone with the same query sees none.
    QVERIFY(!s.ask("GET", "/pad", seeOther.location.mid(5), QStringLiteral("192.168.43.21"), 31000)
                 .body.contains("Recorded 18"));
    QCOMPARE(s.ask("POST", "/pad", s.keyQuery(), phone, 32000).location, "/pad?key=" + s.key + "&press=2");
    // Once press=2 exists, the page for press=1 no longer tells its outcome.
    QVERIFY(!s.ask("GET", "/pad", seeOther.location.mid(5), phone, 33000).body.contains("Recorded 18"));
}

void TestLiveSite::aPressWithoutTheClockIsRefused()
{
    Site s;
    // Swapping in the test clock leaves the event clock stopped, so the callback refuses.
    s.race.event.clock = s.race.time.clock();
    const live::Reply reply = s.press();
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.contains("Not recorded: the race clock is not running"));
    QVERIFY(s.race.event.FinTble.cell(0, 0).isEmpty());
    // The refused press is no double tap of the next one.
    s.race.event.clock.switchOn();
    QVERIFY(s.press(QStringLiteral("192.168.43.20"), 100).body.contains("Recorded "));
    QVERIFY(!s.race.event.FinTble.cell(0, 0).isEmpty());
}

void TestLiveSite::aPhoneIsHeldToItsRate()
{
    Site s;
    const QString phone = QStringLiteral("192.168.43.20");
    // RequestBurst requests at the same moment all pass; the next one is refused with Retry-After
    // 1.
    for (int i = 0; i < live::RequestBurst; ++i)
        QCOMPARE(s.ask("GET", "/out", {}, phone, 0).status, 200);
    const live::Reply tooMany = s.ask("GET", "/out", {}, phone, 0);
    QCOMPARE(tooMany.status, 429);
    QCOMPARE(tooMany.retryAfterSeconds, 1);
    QVERIFY(tooMany.body.size() <= RefusalBytes);
    // A press past the rate is sent on to its outcome as any press is (see pressesPastTheRate).
    QCOMPARE(s.ask("POST", "/pad", s.keyQuery(), phone, 0).status, 303);
    QCOMPARE(s.presses, 0);
    // Another phone is not held back, and this one may go on as its allowance comes back.
    QCOMPARE(s.ask("GET", "/out", {}, QStringLiteral("192.168.43.21"), 0).status, 200);
    // After one second this phone gets exactly RequestsPerSecond more requests, then is held
    // again.
    for (int i = 0; i < live::RequestsPerSecond; ++i)
        QCOMPARE(s.ask("GET", "/out", {}, phone, 1000).status, 200);
    QCOMPARE(s.ask("GET", "/out", {}, phone, 1000).status, 429);
}

void TestLiveSite::pressesPastTheRate_data()
{
    QTest::addColumn<int>("requestsBefore"); // of the still-out page, at the same moment
    QTest::addColumn<bool>("recorded");

    // The press that spends the last of the allowance is recorded; its outcome's page, which
    // comes after it, is shown all the same.
    QTest::newRow("the last press the rate allows") << live::RequestBurst - 1 << true;
    QTest::newRow("a press past the rate") << live::RequestBurst << false;
}

void TestLiveSite::pressesPastTheRate()
{
    QFETCH(int, requestsBefore);
    QFETCH(bool, recorded);

    Site s;
    const QString phone = QStringLiteral("192.168.43.20");
    for (int i = 0; i < requestsBefore; ++i)
        QCOMPARE(s.ask("GET", "/out", {}, phone, 1000).status, 200);
    const live::Reply seeOther = s.ask("POST", "/pad", s.keyQuery(), phone, 1000);
    QCOMPARE(seeOther.status, 303);
    QCOMPARE(seeOther.location, "/pad?key=" + s.key + "&press=1");
    // The redirect itself carries Retry-After 1 when the press was refused for rate.
    QCOMPARE(seeOther.retryAfterSeconds, recorded ? 0 : 1);

    // The outcome's page, and each reload of it, tells the press as the pad tells any: with the
    // button to press again and, when it was not recorded, the line to note the finish by hand and
    // when to press again. Nothing is pressed again.
    for (qint64 ms : {1000, 1001, 1002}) {
        const live::Reply outcome = s.ask("GET", "/pad", seeOther.location.mid(5), phone, ms);
        QCOMPARE(outcome.status, recorded ? 200 : 429);
        QCOMPARE(outcome.retryAfterSeconds, recorded ? 0 : 1);
        QVERIFY(outcome.body.contains("<button type=\"submit\" class=\"finish\">FINISH</button>"));
        QCOMPARE(outcome.body.contains("\u2713 Recorded 18:21:11"), recorded);
        QCOMPARE(outcome.body.contains(QStringLiteral("\u2717 Not recorded: this phone sent too many requests"
                                                      "<small>Note this finish by hand")
                                           .toUtf8()),
                 !recorded);
    }
    QCOMPARE(s.presses, recorded ? 1 : 0);
    QCOMPARE(s.race.event.FinTble.cell(0, 0).isEmpty(), !recorded);
    // The outcome pages spent nothing: half a second later, past a double tap, a press is recorded.
    const live::Reply later = s.press(phone, 1500);
    QCOMPARE(later.status, 200);
    QVERIFY(later.body.contains("Recorded 18:21:11"));
}

void TestLiveSite::requestsAreFramed_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<int>("status"); // of RequestFrame::Status
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<bool>("expectsContinue");
    QTest::addColumn<bool>("headOnly");
    QTest::addColumn<int>("refusal");

    using S = live::RequestFrame::Status;
    // The press's Content-Length of 7 is the size of "press=1".
    const QByteArray get = "GET /out HTTP/1.1\r\nHost: x\r\n\r\n";
    const QByteArray press = "POST /pad?key=k HTTP/1.1\r\nContent-Length: 7\r\n\r\npress=1";
    // length is the byte size of the first whole request, headers and body. Bytes after it, as in
    // the next row, belong to the next request.
    QTest::newRow("a GET") << get << int(S::Whole) << int(get.size()) << true << false << false << 0;
    QTest::newRow("the first of two sent together")
        << get + press << int(S::Whole) << int(get.size()) << true << false << false << 0;
    QTest::newRow("a press with its body")
        << press << int(S::Whole) << int(press.size()) << true << false << false << 0;
    // Cut three bytes short of its body, the request is Incomplete and reports length 0.
    QTest::newRow("a press before its body")
        << press.chopped(3) << int(S::Incomplete) << 0 << true << false << false << 0;
    QTest::newRow("a head not yet ended") << get.chopped(2) << int(S::Incomplete) << 0 << true << false << false << 0;
    // 24 bytes: "GET / HTTP/1.1" is 14, plus three LFs and "Host: x" (7). The trailing "GET" is
    // not counted.
    QTest::newRow("lines ended by LF alone")
        << QByteArray("GET / HTTP/1.1\nHost: x\n\nGET") << int(S::Whole) << 24 << true << false << false << 0;
    // The leading blank line is counted: 2 + 18 = 20 bytes.
    QTest::newRow("empty lines before it")
        << QByteArray("\r\nGET / HTTP/1.1\r\n\r\n") << int(S::Whole) << 20 << true << false << false << 0;
    QTest::newRow("HEAD") << QByteArray("HEAD / HTTP/1.1\r\n\r\n") << int(S::Whole) << 19 << true << false << true << 0;
    // Connection tokens are matched without regard to case, and a "close" among them turns off
    // keep-alive.
    QTest::newRow("Connection: close") << QByteArray("GET / HTTP/1.1\r\nconnection: Keep-Alive, Close\r\n\r\n")
                                       << int(S::Whole) << 49 << false << false << false << 0;
    // An HTTP/1.0 request with no Connection field does not keep the connection alive.
    QTest::newRow("HTTP/1.0") << QByteArray("GET / HTTP/1.0\r\n\r\n") << int(S::Whole) << 18 << false << false << false
                              << 0;
    // Waiting for the body after "Expect: 100-continue" is Incomplete with expectsContinue set.
    // Once the body has arrived, as in the next row, the flag is clear.
    QTest::newRow("waiting to send its body")
        << QByteArray("POST /pad HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 7\r\n\r\n") << int(S::Incomplete)
        << 0 << true << true << false << 0;
    QTest::newRow("100-continue with its body sent")
        << QByteArray("POST /pad HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 7\r\n\r\npress=1") << int(S::Whole)
        << 70 << true << false << false << 0;
    // 417 for any expectation other than 100-continue.
    QTest::newRow("another expectation") << QByteArray("GET / HTTP/1.1\r\nExpect: tea\r\n\r\n") << int(S::Refused) << 0
                                         << true << false << false << 417;
    // Limits are set by the 1024 passed to frameRequest: a 20000-byte body is refused from its
    // declared length alone.
    QTest::newRow("a body too large") << QByteArray("POST /pad HTTP/1.1\r\nContent-Length: 20000\r\n\r\n")
                                      << int(S::Refused) << 0 << true << false << false << 413;
    // An unended head already past the limit gets 431 without waiting for its end.
    QTest::newRow("a head too large") << "GET / HTTP/1.1\r\nX: " + QByteArray(2000, 'x') << int(S::Refused) << 0 << true
                                      << false << false << 431;
    // Duplicate or non-numeric Content-Length, folded lines, spaces in field names and control
    // characters all get 400.
    QTest::newRow("two lengths") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab")
                                 << int(S::Refused) << 0 << true << false << false << 400;
    QTest::newRow("a length that is no number") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n")
                                                << int(S::Refused) << 0 << true << false << false << 400;
    // A chunked body gets 411, which asks for a length instead.
    QTest::newRow("a body in chunks") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                      << int(S::Refused) << 0 << true << false << false << 411;
    QTest::newRow("a folded field") << QByteArray("GET / HTTP/1.1\r\nX: a\r\n b\r\n\r\n") << int(S::Refused) << 0
                                    << true << false << false << 400;
    QTest::newRow("a space in a field's name")
        << QByteArray("GET / HTTP/1.1\r\nX Y: a\r\n\r\n") << int(S::Refused) << 0 << true << false << false << 400;
    QTest::newRow("a control character in a value")
        << QByteArray("GET / HTTP/1.1\r\nX: a\x01b\r\n\r\n") << int(S::Refused) << 0 << true << false << false << 400;
    // A tab in a value is allowed, unlike other control characters: 26 bytes.
    QTest::newRow("a tab in a value") << QByteArray("GET / HTTP/1.1\r\nX: a\tb\r\n\r\n") << int(S::Whole) << 26 << true
                                      << false << false << 0;
    QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << int(S::Refused) << 0 << true << false << false << 400;
    // CONNECT, unknown methods and protocol upgrades get 501, and HTTP/2 gets 505.
    QTest::newRow("a tunnel") << QByteArray("CONNECT example.org:443 HTTP/1.1\r\n\r\n") << int(S::Refused) << 0 << true
                              << false << false << 501;
    QTest::newRow("an unknown method") << QByteArray("BREW / HTTP/1.1\r\n\r\n") << int(S::Refused) << 0 << true << false
                                       << false << 501;
    QTest::newRow("another protocol") << QByteArray(
                                             "GET / HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n")
                                      << int(S::Refused) << 0 << true << false << false << 501;
    QTest::newRow("a control character in the target")
        << QByteArray("GET /\x01 HTTP/1.1\r\n\r\n") << int(S::Refused) << 0 << true << false << false << 400;
    QTest::newRow("HTTP/2") << QByteArray("GET / HTTP/2.0\r\n\r\n") << int(S::Refused) << 0 << true << false << false
                            << 505;
}

void TestLiveSite::requestsAreFramed()
{
    QFETCH(QByteArray, received);
    QFETCH(int, status);
    QFETCH(int, length);
    QFETCH(bool, keepAlive);
    QFETCH(bool, expectsContinue);
    QFETCH(bool, headOnly);
    QFETCH(int, refusal);

    // 1024 is the byte limit every row is measured against.
    const live::RequestFrame frame = live::frameRequest(received, 1024);
    QCOMPARE(int(frame.status), status);
    QCOMPARE(int(frame.length), length);
    QCOMPARE(frame.refusal, refusal);
    // After a refusal only status, length and the refusal code are defined enough to check.
    if (frame.status == live::RequestFrame::Status::Refused)
        return;
    QCOMPARE(frame.keepAlive, keepAlive);
    QCOMPARE(frame.expectsContinue, expectsContinue);
    QCOMPARE(frame.headOnly, headOnly);
}

void TestLiveSite::answerHeads_data()
{
    QTest::addColumn<live::Reply>("reply");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArrayList>("fields");
    QTest::addColumn<QByteArrayList>("absent");

    // The Reply fields used here are: status, content type, body, Location, the Allow value and
    // Retry-After seconds. Content-Length 8 is the size of "<p>x</p>"; a page that is not closing
    // sends no Connection field.
    QTest::newRow("a page") << live::Reply{200, live::HtmlType, "<p>x</p>", {}, {}} << false
                            << QByteArray("HTTP/1.1 200 OK")
                            << QByteArrayList{"Content-Length: 8", "Content-Type: text/html; charset=utf-8"}
                            << QByteArrayList{"Connection:", "Location:"};
    QTest::newRow("a page, closing") << live::Reply{200, live::HtmlType, "<p>x</p>", {}, {}} << true
                                     << QByteArray("HTTP/1.1 200 OK") << QByteArrayList{"Connection: close"}
                                     << QByteArrayList{};
    QTest::newRow("a press sent on") << live::Reply{303, live::HtmlType, "x", "/pad?key=k&press=1", {}} << false
                                     << QByteArray("HTTP/1.1 303 See Other")
                                     << QByteArrayList{"Location: /pad?key=k&press=1"} << QByteArrayList{};
    QTest::newRow("a method not allowed")
        << live::Reply{405, live::HtmlType, "x", {}, "GET, HEAD"} << false
        << QByteArray("HTTP/1.1 405 Method Not Allowed") << QByteArrayList{"Allow: GET, HEAD"} << QByteArrayList{};
    // A Retry-After value in the reply shows up as the Retry-After field; the last row shows it is
    // left out when none is given.
    QTest::newRow("a phone held to its rate")
        << live::Reply{429, live::HtmlType, "x", {}, {}, 2} << false << QByteArray("HTTP/1.1 429 Too Many Requests")
        << QByteArrayList{"Retry-After: 2"} << QByteArrayList{};
    QTest::newRow("a page, no Retry-After")
        << live::Reply{200, live::HtmlType, "x", {}, {}} << false << QByteArray("HTTP/1.1 200 OK") << QByteArrayList{}
        << QByteArrayList{"Retry-After:"};
}

void TestLiveSite::answerHeads()
{
    QFETCH(live::Reply, reply);
    QFETCH(bool, closing);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArrayList, fields);
    QFETCH(QByteArrayList, absent);

    const QByteArray head = live::answerHead(reply, closing);
    // The head ends in exactly one blank line, with the status line first.
    QVERIFY(head.endsWith("\r\n\r\n"));
    QVERIFY(head.startsWith(statusLine + "\r\n"));
    QCOMPARE(head.count("\r\n\r\n"), 1);
    // Wanted fields are matched as whole lines between CRLFs, so one cannot pass by being part of
    // another. Absent ones are matched by prefix at a line start.
    for (const QByteArray &field : fields)
        QVERIFY2(head.contains("\r\n" + field + "\r\n"), field.constData());
    for (const QByteArray &field : absent)
        QVERIFY2(!head.contains("\r\n" + field), field.constData());
}

// Runs the tests without a GUI application. The moc include supplies the Q_OBJECT code for a class
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLiveSite)
#include "tst_livesite.moc"
