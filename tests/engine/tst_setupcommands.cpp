#include "EventState.h"
#include "engine/core/Command.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/event/CommandApply.h"
#include "engine/setup/EventSetup.h"

#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(core::Command)

namespace {

const QDateTime pressed(QDate(2014, 11, 28), QTime(17, 45, 12));

// An event of two courses, its details typed in but for the setter, not started.
core::RunData smallEvent()
{
    core::RunData run;
    core::EventDetails &d = run.event.details;
    d.eventName = QStringLiteral("Autumn MidWeek Series");
    d.map = QStringLiteral("Riverside Park");
    d.date = QDate(2014, 11, 28);
    d.organiser = QStringLiteral("Alison Thwaite");
    d.club = QStringLiteral("Brackenholt Orienteers");
    setup::setCourseCount(run.event, 2);
    const QStringList courses[] = {{"long course", "4.5", "12"}, {"MEDIUM-A", "3.2", "9"}};
    for (int row = 1; row <= 2; ++row)
        for (int i = 0; i < 3; ++i)
            run.event.courseTable.setCell(core::CourseColumn::Name + i, row, courses[row - 1][i]);
    run.screen.pickLists.organisers = QStringList{"Derek Pennington"};
    run.screen.pickLists.setters = QStringList{"Bob Hart"};
    return run;
}

// What these commands change, one line each.
QStringList describe(const core::RunData &run)
{
    const core::Event &e = run.event;
    const core::EventDetails &d = e.details;
    const core::ScreenState &s = run.screen;
    QStringList courseNames;
    for (int row = 1; row < e.courseTable.rowCount(); ++row)
        courseNames << e.courseTable.cell(core::CourseColumn::Name, row);
    const auto line = [](const char *name, const QString &value) { return QLatin1String(name) + u'=' + value; };
    const auto flag = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    return {line("eventName", d.eventName),
            line("map", d.map),
            line("date", d.date.toString(Qt::ISODate)),
            line("organiser", d.organiser),
            line("setter", d.setter),
            line("club", d.club),
            line("eventType", QString::number(d.eventType)),
            line("numberOfCourses", QString::number(d.numberOfCourses)),
            line("score", flag(d.scoreEvent)),
            line("comments", d.comments.join(u'|')),
            line("commentLines", QString::number(e.counters.commentLines)),
            line("startSignal", QString::number(d.startSignal)),
            line("courses", QString::number(e.counters.courses)),
            line("courseNames", courseNames.join(u'|')),
            line("courseNameItems", e.courseTable.columnItems(core::CourseColumn::Name).join(u'|')),
            line("organisers", s.pickLists.organisers.join(u'|')),
            line("setters", s.pickLists.setters.join(u'|')),
            line("openedAt", e.openedAt.toString(Qt::ISODate)),
            line("fileRoot", e.fileRoot),
            line("pagesShown", flag(s.participantPagesShown)),
            line("timerSwitch", flag(s.timerSwitchEnabled)),
            line("entrantCourses", s.entrantCourses.join(u'|')),
            line("entrantClubs", s.entrantClubs.join(u'|')),
            line("enteredCourseItems", e.EntList.columnItems(core::EntrantColumn::Course).join(u'|')),
            line("clockRunning", flag(e.clock.isRunning())),
            line("switchedOn", e.clock.SWstarted()),
            line("caption", s.caption),
            line("backupTime", e.backupTime),
            line("clockAtBackup", e.clockAtBackup),
            line("fn", e.fn),
            line("textSaved", flag(e.textResultsSaved)),
            line("csvSaved", flag(e.csvResultsSaved))};
}

core::Command command(core::CommandKind kind, const QStringList &texts = {}, int row = -1)
{
    core::Command made{kind};
    made.texts = texts;
    made.row = row;
    if (kind == core::CommandKind::StartEvent || kind == core::CommandKind::TimerOn ||
        kind == core::CommandKind::BackupWritten)
        made.moment = core::Moment{{}, pressed};
    return made;
}

// A command, the lines of the event it changes (as they are after it) and its line of the
// history (name, participants, description); no line when it is refused.
struct Case
{
    const char *tag;
    core::Command command;
    QStringList changed;
    QString line;
};

std::vector<Case> cases()
{
    using K = core::CommandKind;
    const QString details = QStringLiteral("Event Details|");
    return {
        {"a name typed, a tab pasted into it", command(K::EventDetails, {"Event Name", "Winter\tParks"}),
         QStringList{"eventName=Winter Parks"}, details + "Event Name|Winter Parks"},
        {"the club emptied", command(K::EventDetails, {"Club", ""}), QStringList{"club="}, details + "Club|"},
        {"the organiser offered as setter", command(K::EventDetails, {"Setter", "Alison Thwaite"}),
         QStringList{"setter=Alison Thwaite"}, details + "Setter|Alison Thwaite"},
        {"a date", command(K::EventDetails, {"Event Date", "05/03/2019"}), QStringList{"date=2019-03-05"},
         details + "Event Date|05/03/2019"},
        {"no date", command(K::EventDetails, {"Event Date", "31/02/2019"}), QStringList{}, QString()},
        {"score ticked", command(K::EventDetails, {"Score", "ticked"}), QStringList{"score=yes"},
         details + "Score|ticked"},
        {"a start beep", command(K::EventDetails, {"Start Beep", core::EventDetails::startSignals[2]}),
         QStringList{"startSignal=2"}, details + "Start Beep|" + core::EventDetails::startSignals[2]},
        {"comments, the last line shown", command(K::EventDetails, {"Comments", "Wet\x01 underfoot\nBring a torch"}),
         QStringList{"comments=Wet underfoot|Bring a torch", "commentLines=2"}, details + "Comments|Bring a torch"},
        {"no such field", command(K::EventDetails, {"Colour", "Red"}), QStringList{}, QString()},
        {"Add Organiser", command(K::AddName, {"Organiser", "Carl Moss"}),
         QStringList{"organisers=Carl Moss|Derek Pennington", "setters=Bob Hart|Carl Moss"},
         "Add Organiser||Carl Moss"},
        {"Add Setter, again", command(K::AddName, {"Setter", "Bob Hart"}), QStringList{"setters=Bob Hart|Bob Hart"},
         "Add Setter||Bob Hart"},
        {"three courses", command(K::NumberOfCourses, {}, 3),
         QStringList{"numberOfCourses=3", "courses=3", "courseNames=long course|MEDIUM-A|"},
         details + "No. of Courses|3"},
        {"none is one", command(K::NumberOfCourses, {}, 0),
         QStringList{"numberOfCourses=1", "courses=1", "courseNames=long course"}, details + "No. of Courses|1"},
        {"Score Event", command(K::EventType, {"Medium", "Long"}, 4),
         QStringList{"eventType=4", "score=yes", "courseNameItems=Medium|Long"}, details + "Event Type|Score Event"},
        {"no such type", command(K::EventType, {}, 5), QStringList{}, QString()},
        {"Start Event", command(K::StartEvent, {"BRK", "YOC"}),
         QStringList{"courseNames=Long Course|Medium-A", "openedAt=2014-11-28T17:45:12", "fileRoot=Rivers20142811",
                     "pagesShown=yes", "timerSwitch=yes", "entrantCourses=Long Course|Medium-A", "entrantClubs=BRK|YOC",
                     "enteredCourseItems=Long Course|Medium-A"},
         "Start Event||Rivers20142811"},
        {"Timer ON", command(K::TimerOn),
         QStringList{"clockRunning=yes", "switchedOn=17:45:12",
                     "caption=" + core::ScreenState::programCaption + " *** Timer started from 0.00 at 17:45:12"},
         "Timer ON||17:45:12"},
        {"Timer ON, no moment", core::Command{K::TimerOn}, QStringList{}, QString()},
        {"text results saved", command(K::ResultsSaved, {"text"}), QStringList{"textSaved=yes"}, "Results Saved||text"},
        {"both saved", command(K::ResultsSaved, {"text", "CSV"}), QStringList{"textSaved=yes", "csvSaved=yes"},
         "Results Saved||text, CSV"},
        {"a setup saved", command(K::BackupWritten, {"Setup", "19:05:07", "     600", "/b/R_EDs.SET"}),
         QStringList{"backupTime=19:05:07", "clockAtBackup=     600", "fn=/b/R_EDs.SET"}, "Save this Setup||"},
        {"a backup", command(K::BackupWritten, {"Backup", "19:05:07", "       0", "/b/R_EDs.BAK"}),
         QStringList{"backupTime=19:05:07", "clockAtBackup=       0", "fn=/b/R_EDs.BAK"}, "Backup Tables||"},
        {"a restore without its set", core::Command{K::Restore}, QStringList{}, QString()},
    };
}

} // namespace

class TestSetupCommands : public QObject
{
    Q_OBJECT

private slots:
    void applied_data();
    void applied();
    void theSameCommandsGiveTheSameEvent();
};

void TestSetupCommands::applied_data()
{
    QTest::addColumn<core::Command>("command");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QString>("line");
    for (const Case &c : cases())
        QTest::newRow(c.tag) << c.command << c.changed << c.line;
}

// Each command on the small event changes exactly its lines and says so in the history's words;
// one that does not fit changes nothing and says why.
void TestSetupCommands::applied()
{
    QFETCH(core::Command, command);
    QFETCH(QStringList, changed);
    QFETCH(QString, line);
    core::RunData run = smallEvent();
    const QByteArray bytesBefore = eventStateBytes(run);
    const QStringList before = describe(run);

    const core::Applied applied = event::applyCommand(run.event, run.screen, command);
    QStringList now = describe(run);
    now.removeIf([&before](const QString &text) { return before.contains(text); });
    QCOMPARE(now, changed);
    if (line.isEmpty()) {
        QVERIFY(!applied.applied());
        QVERIFY(!applied.refusal.isEmpty());
        QCOMPARE(eventStateBytes(run), bytesBefore);
        return;
    }
    QVERIFY(applied.applied());
    const QString name = applied.name.isEmpty() ? core::commandName(command.kind) : applied.name;
    QCOMPARE(name + u'|' + applied.participants + u'|' + applied.description, line);
}

// The table's commands one after another, twice from the same start, leave the same bytes.
void TestSetupCommands::theSameCommandsGiveTheSameEvent()
{
    core::RunData first = smallEvent();
    core::RunData second = smallEvent();
    for (core::RunData *run : {&first, &second})
        for (const Case &c : cases())
            event::applyCommand(run->event, run->screen, c.command);
    QVERIFY(first.event.clock.isRunning());
    QCOMPARE(first.event.fn, QStringLiteral("/b/R_EDs.BAK"));
    QCOMPARE(eventStateBytes(first), eventStateBytes(second));
}

QTEST_GUILESS_MAIN(TestSetupCommands)
#include "tst_setupcommands.moc"
