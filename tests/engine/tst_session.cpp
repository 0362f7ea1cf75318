// The event session without any window: one command at a time, inputs that carry a moment
// applied in the order they came once nothing holds them, and a journal's waiting inputs
// applied after a recovery at their own times.

#include "AtQuestion.h"
#include "Commands.h"
#include "CrashImage.h"
#include "ProgramDir.h"
#include "RaceOnTheClock.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "Standings.h"
#include "engine/command/History.h"
#include "engine/command/HistoryTable.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TypedCells.h"
#include "engine/event/Session.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/Recovery.h"
#include "engine/setup/DetailsCommands.h"
#include "engine/timing/CorrectionQuestions.h"
#include "engine/timing/StartSignal.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <map>

namespace {

// The history's lines from the given record on: "FINISH|Davis, Tom|(Long) 18:00:20 → 0:10".
QStringList historyLines(const event::Session &session, int first)
{
    QStringList lines;
    const std::vector<command::Record> &records = session.history()->records();
    for (size_t i = size_t(first); i < records.size(); ++i)
        if (records[i].kind != command::Record::Kind::Unnamed)
            lines << records[i].name + u'|' + records[i].participants + u'|' + records[i].description;
    return lines;
}

// The times on the scratch pad, top down.
QStringList padTimes(const core::Event &event)
{
    QStringList times;
    for (int row = 0; row < event.FinTble.rowCount(); ++row)
        if (!event.FinTble.cell(0, row).isEmpty())
            times << event.FinTble.cell(0, row);
    return times;
}

// A session over a race on the clock (switched on at 18:00:00, run ten seconds) with the given
// entrants entered, each with first name Tom on course Long; its journal in a program folder of
// its own. The start signal ends only when the test says so.
struct SessionRace
{
    Race race; // the clock and the entering
    ProgramDir dir;
    AtQuestion prompter;
    event::Session session{prompter};
    RecordingToneOutput *signal = nullptr;

    explicit SessionRace(const QStringList &surnames)
    {
        for (const QString &surname : surnames)
            race.enter(surname, QStringLiteral("Tom"));
        core::RunData &run = fixtureRun(session);
        run.event = race.event;
        run.screen = race.screen;
        dir.placeEvent(run);
        auto startSignal = std::make_unique<RecordingToneOutput>(&race.time);
        signal = startSignal.get();
        session.setToneOutputs(std::move(startSignal), std::make_unique<RecordingToneOutput>());
        session.setSleepWatch(race.time.sleepWatch());
        session.begin(false, {});
    }

    core::Event &event() { return fixtureEvent(session); }
    int entered(const QString &surname) { return race.rowOf(event().EntList, surname); }
    int started(const QString &surname) { return race.rowOf(event().StartList, surname); }
    QString now() { return event().clock.ReadClockTime().value_or(QString()); }
    void wait(qint64 ms) { race.time.advance(ms); }

    // START on the entrant, its signal run to its end.
    void start(const QString &surname)
    {
        QVERIFY(session.start(entered(surname)));
        signal->end();
    }

    // A phone's finish button pressed: the time the phone was told.
    QString phonePress(const QString &phone)
    {
        QString time;
        QString error;
        if (!session.phoneFinish(phone, time, error))
            qWarning("the phone's press was refused: %s", qPrintable(error));
        return time;
    }

    QStringList historyFrom(int first) const { return historyLines(session, first); }
    int historySize() const { return int(session.history()->records().size()); }
    QStringList pad() { return padTimes(event()); }

    QString finishOf(const QString &surname)
    {
        return event().StartList.cell(core::EntrantColumn::Finish, started(surname));
    }
};

// Each "{1}", "{2}" ... in the texts replaced by the time of that input, "{finish}" by a finish.
QStringList filledIn(QStringList texts, const QStringList &times, const QString &finish = {})
{
    for (int i = 0; i < times.size(); ++i)
        texts.replaceInStrings(QStringLiteral("{%1}").arg(i + 1), times.at(i));
    return texts.replaceInStrings(QStringLiteral("{finish}"), finish);
}

// Something the operator or a phone does to the session: a command, a press.
using Action = std::function<void(SessionRace &)>;

// The window asks whether to change the map, holding the inputs while its question is open, and
// changes it (an Event Details command) when told Yes.
void changeMap(SessionRace &r)
{
    bool asking = true;
    r.session.holdInputsWhile([&asking] { return asking; });
    const QChar answer = r.prompter.msgDialog(QStringLiteral("Change Map"), QStringLiteral("?"),
                                              QStringLiteral("Change the map?"), QStringLiteral("Yes No"));
    asking = false;
    r.session.holdInputsWhile({});
    if (answer == u'Y')
        QVERIFY(r.session.perform(setup::fieldTyped(QStringLiteral("Event Map"), QStringLiteral("Tidewater Dunes")))
                    .applied());
}

// A date the Event Details cannot take: the session tells the operator why nothing was changed,
// inside the command.
const QString refusalCaption = QStringLiteral("Event Details");
void typeAnImpossibleDate(SessionRace &r)
{
    QVERIFY(!r.session.perform(setup::fieldTyped(QStringLiteral("Event Date"), QStringLiteral("Midsummer"))).applied());
}

} // namespace

Q_DECLARE_METATYPE(Action)

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void nothingRunsInsideARunningCommand_data();
    void nothingRunsInsideARunningCommand();
    void inputsInAQuestionWaitForTheCommand_data();
    void inputsInAQuestionWaitForTheCommand();
    void inputsHeldBeforeAPressGoFirst_data();
    void inputsHeldBeforeAPressGoFirst();
    void aStartWhoseEntrantIsDeletedStartsNobody_data();
    void aStartWhoseEntrantIsDeletedStartsNobody();
    void aFinishWhoseStartIsNoTimeGoesToThePad();
    void recoveredInputsAreAppliedAtTheirOwnTimes_data();
    void recoveredInputsAreAppliedAtTheirOwnTimes();
    void aChangeNamesTheTablesItTouched_data();
    void aChangeNamesTheTablesItTouched();
    void keystrokesIntoAFieldMakeOneLine();
};

void TestSession::nothingRunsInsideARunningCommand_data()
{
    QTest::addColumn<Action>("attempt");
    QTest::newRow("another command") << Action([](SessionRace &r) {
        QVERIFY(!r.session.perform(setup::fieldTyped(QStringLiteral("Organiser"), QStringLiteral("Inner"))).applied());
    });
    QTest::newRow("START") << Action([](SessionRace &r) { QVERIFY(!r.session.start(r.entered("Clark"))); });
    QTest::newRow("FINISH") << Action([](SessionRace &r) { r.session.finish(r.started("Brown")); });
    QTest::newRow("typing into a field") << Action([](SessionRace &r) {
        r.session.typeInto(setup::fieldTyped(QStringLiteral("Setter"), QStringLiteral("Inner")));
    });
    QTest::newRow("a cell typed into") << Action([](SessionRace &r) {
        const core::Applied typed =
            r.session.perform(core::typedCell(r.event(), core::TableSlot::Entered, core::EntrantColumn::Club,
                                              r.entered("Clark"), QStringLiteral("Inner")));
        QVERIFY(!typed.applied());
    });
    QTest::newRow("Undo") << Action([](SessionRace &r) { r.session.stepThroughHistory(command::Record::Kind::Undo); });
}

// Whatever the operator's program tries while a command runs (here, while it tells why it changed
// nothing) is refused and changes nothing.
void TestSession::nothingRunsInsideARunningCommand()
{
    QFETCH(Action, attempt);
    SessionRace r({QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Clark")});
    r.start(QStringLiteral("Brown"));
    const QStringList stands = whereEachStands(r.event());
    const int linesBefore = r.historySize();
    const qsizetype signalsBefore = r.signal->played.size();

    r.prompter.caption = refusalCaption;
    r.prompter.meanwhile = [&] { attempt(r); };
    typeAnImpossibleDate(r);

    QVERIFY2(!r.prompter.meanwhile, "the command never told why it changed nothing");
    QCOMPARE(r.historyFrom(linesBefore), QStringList());
    QCOMPARE(whereEachStands(r.event()), stands);
    QCOMPARE(r.finishOf(QStringLiteral("Brown")), QString());
    QCOMPARE(r.pad(), QStringList());
    QCOMPARE(r.event().details.organiser, QString());
    QCOMPARE(r.event().details.setter, QString());
    QCOMPARE(r.signal->played.size(), signalsBefore);
    QVERIFY(!r.session.busy());
    QCOMPARE(r.prompter.messages().size(), 1); // the refusal, and nothing of the attempt
}

void TestSession::inputsInAQuestionWaitForTheCommand_data()
{
    QTest::addColumn<Action>("command");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QChar>("answer");
    // "signal" for Adams's start signal ending, "F9" for a time for the scratch pad, or a phone's address
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("lines"); // the history from the command on
    const Action finishDavisAgain = [](SessionRace &r) { r.session.finish(r.started("Davis")); };
    const Action undo = [](SessionRace &r) { r.session.stepThroughHistory(command::Record::Kind::Undo); };
    const QString signal = QStringLiteral("signal");
    const QString f9 = QStringLiteral("F9");
    const QString phone2 = QStringLiteral("127.0.0.2");
    const QString phone3 = QStringLiteral("127.0.0.3");
    QTest::newRow("a signal ends in the question before a command")
        << Action(changeMap) << "Change Map" << QChar(u'Y') << QStringList{signal}
        << QStringList{"Event Details|Event Map|Tidewater Dunes", "START|Adams, Tom|(Long) {1}"};
    QTest::newRow("two phones press while a command tells why it changed nothing")
        << Action(typeAnImpossibleDate) << refusalCaption << QChar() << QStringList{phone3, phone2}
        << QStringList{"Finish Time to ScratchPad||{1} from a phone at 127.0.0.3",
                       "Finish Time to ScratchPad||{2} from a phone at 127.0.0.2"};
    QTest::newRow("a phone, then a signal, in FINISH's question")
        << finishDavisAgain << "Replace Finish Time?" << QChar(u'Y') << QStringList{phone2, signal}
        << QStringList{"FINISH|Davis, Tom|(Long) {finish}", "Finish Time to ScratchPad||{1} from a phone at 127.0.0.2",
                       "START|Adams, Tom|(Long) {2}"};
    QTest::newRow("a signal, then a phone, in FINISH's question")
        << finishDavisAgain << "Replace Finish Time?" << QChar(u'Y') << QStringList{signal, phone2}
        << QStringList{"FINISH|Davis, Tom|(Long) {finish}", "START|Adams, Tom|(Long) {1}",
                       "Finish Time to ScratchPad||{2} from a phone at 127.0.0.2"};
    QTest::newRow("F9 while a command tells why it changed nothing")
        << Action(typeAnImpossibleDate) << refusalCaption << QChar() << QStringList{f9}
        << QStringList{"Finish Time to ScratchPad||{1}"};
    QTest::newRow("F9, then a phone, in FINISH's question")
        << finishDavisAgain << "Replace Finish Time?" << QChar(u'Y') << QStringList{f9, phone2}
        << QStringList{"FINISH|Davis, Tom|(Long) {finish}", "Finish Time to ScratchPad||{1}",
                       "Finish Time to ScratchPad||{2} from a phone at 127.0.0.2"};
    QTest::newRow("a signal in FINISH's question answered No")
        << finishDavisAgain << "Replace Finish Time?" << QChar(u'N') << QStringList{signal}
        << QStringList{"START|Adams, Tom|(Long) {1}"};
    QTest::newRow("a phone in Undo's question answered Undo")
        << undo << "Undo" << QChar(u'U') << QStringList{phone2}
        << QStringList{"Undo|Davis, Tom|FINISH Davis, Tom", "Finish Time to ScratchPad||{1} from a phone at 127.0.0.2"};
    QTest::newRow("a phone in Undo's question answered Cancel")
        << undo << "Undo" << QChar(u'C') << QStringList{phone2}
        << QStringList{"Finish Time to ScratchPad||{1} from a phone at 127.0.0.2"};
    QTest::newRow("a phone in the message of a sleep")
        << Action([](SessionRace &r) {
               r.race.time.sleep(600000);
               r.session.lookForSleep();
           })
        << "Race Clock" << QChar() << QStringList{phone2}
        << QStringList{"Finish Time to ScratchPad||{1} from a phone at 127.0.0.2"};
}

// Inputs that arrive while a command's question is open change nothing until the command has
// ended; then each is applied as a command of its own, in the order they came, at its own time.
// A FINISH was pressed before its question, so it goes before them.
void TestSession::inputsInAQuestionWaitForTheCommand()
{
    QFETCH(Action, command);
    QFETCH(QString, question);
    QFETCH(QChar, answer);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, lines);
    SessionRace r({QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Davis")});
    r.start(QStringLiteral("Davis"));
    r.session.finish(r.started("Davis"));
    r.wait(5000);
    if (inputs.contains(QStringLiteral("signal")))
        QVERIFY(r.session.start(r.entered("Adams")));
    const QStringList stands = whereEachStands(r.event());
    const int linesBefore = r.historySize();
    const QString pressed = r.now();

    QStringList times;
    QStringList standsMeanwhile;
    QStringList padMeanwhile;
    int linesMeanwhile = 0;
    r.prompter.caption = question;
    r.prompter.meanwhile = [&] {
        for (const QString &input : inputs) {
            r.wait(1000);
            if (input == QLatin1String("signal")) {
                r.signal->end();
                times << r.now();
            } else if (input == QLatin1String("F9")) {
                times << r.now();
                r.session.finishToScratchPad();
            } else {
                times << r.phonePress(input);
            }
        }
        standsMeanwhile = whereEachStands(r.event());
        padMeanwhile = r.pad();
        linesMeanwhile = r.historySize();
    };
    if (!answer.isNull()) // a message of one button asks nothing
        r.prompter.answerMsgDialog(answer);
    command(r);
    QVERIFY2(!r.prompter.meanwhile, "the question was never asked");
    QVERIFY(r.prompter.allAnswered());
    QCOMPARE(standsMeanwhile, stands);
    QCOMPARE(padMeanwhile, QStringList());
    QCOMPARE(linesMeanwhile, linesBefore);

    const int davis = r.started("Davis");
    const QString davisFinish = r.event().StartList.cell(core::EntrantColumn::Finish, davis);
    if (question == QLatin1String("Replace Finish Time?") && answer == u'Y')
        QCOMPARE(davisFinish, pressed); // the time read at the press, before the inputs came
    QCOMPARE(r.historyFrom(linesBefore), filledIn(lines, times,
                                                  davisFinish + QStringLiteral(" \u2192 ") +
                                                      r.event().StartList.cell(core::EntrantColumn::Time, davis)));
    QStringList phoneTimes;
    for (int i = 0; i < inputs.size(); ++i)
        if (inputs.at(i) != QLatin1String("signal"))
            phoneTimes << times.at(i);
    QCOMPARE(r.pad(), phoneTimes);
    if (inputs.contains(QStringLiteral("signal"))) {
        QCOMPARE(r.event().StartList.cell(core::EntrantColumn::Start, r.started("Adams")),
                 times.at(inputs.indexOf(QStringLiteral("signal"))));
        QVERIFY(!timing::startSignalSounding(r.session.screen()));
    }
}

void TestSession::inputsHeldBeforeAPressGoFirst_data()
{
    QTest::addColumn<Action>("press"); // made on the row as it stood before the inputs were applied
    QTest::addColumn<QStringList>("stands");
    QTest::addColumn<QStringList>("lines"); // "{1}" Adams's start, "{2}" the moment of the press
    // Adams's START sorts him before Brown in the Started table.
    QTest::newRow("FINISH on Brown") << Action([](SessionRace &r) { r.session.finish(r.started("Brown")); })
                                     << QStringList{"Adams|S", "Brown|X", "Clark|Entered", "Davis|Entered"}
                                     << QStringList{"START|Adams, Tom|(Long) {1}", "FINISH|Brown, Tom|(Long) {finish}"};
    // Adams's START takes him out of the Entered table, above Clark.
    QTest::newRow("START on Clark") << Action([](SessionRace &r) {
        QVERIFY(r.session.start(r.entered("Clark")));
        r.signal->end();
    }) << QStringList{"Adams|S", "Brown|S", "Clark|S", "Davis|Entered"}
                                    << QStringList{"START|Adams, Tom|(Long) {1}", "START|Clark, Tom|(Long) {3}"};
}

// A START's signal ends while a question of the window's holds the inputs; the question closes,
// and the operator presses on a row before the inputs are looked at again. The START came first
// and is applied first, and the press acts on the runner pressed, wherever the START moved him.
void TestSession::inputsHeldBeforeAPressGoFirst()
{
    QFETCH(Action, press);
    QFETCH(QStringList, stands);
    QFETCH(QStringList, lines);
    SessionRace r({QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Clark"), QStringLiteral("Davis")});
    r.start(QStringLiteral("Brown"));
    bool questionOpen = true;
    r.session.holdInputsWhile([&questionOpen] { return questionOpen; });
    QVERIFY(r.session.start(r.entered("Adams")));
    r.signal->end();
    QStringList times{r.now()};
    r.wait(2000);
    const int linesBefore = r.historySize();
    questionOpen = false;
    times << r.now();
    press(r);
    times << r.now(); // a START's signal has ended

    QCOMPARE(whereEachStands(r.event()), stands);
    const int brown = r.started("Brown");
    const QString finish = r.event().StartList.cell(core::EntrantColumn::Finish, brown);
    if (stands.contains(QStringLiteral("Brown|X")))
        QCOMPARE(finish, times.at(1));
    QCOMPARE(r.historyFrom(linesBefore), filledIn(lines, times,
                                                  finish + QStringLiteral(" \u2192 ") +
                                                      r.event().StartList.cell(core::EntrantColumn::Time, brown)));
}

void TestSession::aStartWhoseEntrantIsDeletedStartsNobody_data()
{
    QTest::addColumn<bool>("endsInTheQuestion"); // the signal ends in Delete Entry's question, or after the command
    QTest::newRow("deleted while the signal sounds") << false;
    QTest::newRow("deleted in the question the ended START waits for") << true;
}

// Adams is deleted while his START is under way: the START starts nobody, no line of the history
// claims it, and the operator is told.
void TestSession::aStartWhoseEntrantIsDeletedStartsNobody()
{
    QFETCH(bool, endsInTheQuestion);
    SessionRace r({QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Clark")});
    r.start(QStringLiteral("Brown"));
    const int linesBefore = r.historySize();
    QVERIFY(r.session.start(r.entered("Adams")));
    QVERIFY(timing::startSignalSounding(r.session.screen()));

    if (endsInTheQuestion) {
        r.prompter.caption = QStringLiteral("Delete Entry");
        r.prompter.meanwhile = [&r] { r.signal->end(); };
    }
    // The window asks first, and its question holds the inputs while it is open.
    bool asking = false;
    r.session.holdInputsWhile([&asking] { return asking; });
    r.prompter.answerMsgDialog(u'D');
    const int adams = r.entered("Adams");
    const core::Command deletion = commandOn(r.event(), core::CommandKind::DeleteEntrant, r.event().EntList, adams);
    const timing::Question question = *timing::correctionQuestion(deletion.kind, r.event().EntList, adams);
    asking = true;
    QCOMPARE(r.prompter.msgDialog(question.caption, question.kind, question.message, question.buttons),
             question.proceed);
    asking = false;
    QVERIFY(r.session.perform(deletion).applied());
    if (!endsInTheQuestion)
        r.signal->end();

    QVERIFY(!r.prompter.meanwhile);
    QVERIFY(r.prompter.allAnswered());
    QCOMPARE(whereEachStands(r.event()), (QStringList{"Brown|S", "Clark|Entered"}));
    QCOMPARE(r.historyFrom(linesBefore), QStringList{"Delete Entrant|Adams, Tom|(Long)"});
    QCOMPARE(r.prompter.messageTexts().filter(QStringLiteral("START|")),
             QStringList{"START|!|The entrant is no longer in the Entered table: it was deleted while the start "
                         "signal sounded, and no one was started;Nothing was changed|OK"});
    QVERIFY(!timing::startSignalSounding(r.session.screen()));
    // The next START is not kept waiting.
    r.start(QStringLiteral("Clark"));
    QCOMPARE(whereEachStands(r.event()), (QStringList{"Brown|S", "Clark|S"}));
}

// FINISH on a runner whose Start was mistyped gives no time taken: she runs on, her finish time
// waits on the scratch pad, and the history says where it went.
void TestSession::aFinishWhoseStartIsNoTimeGoesToThePad()
{
    SessionRace r({QStringLiteral("Adams")});
    r.start(QStringLiteral("Adams"));
    r.event().StartList.setCell(core::EntrantColumn::Start, r.started(QStringLiteral("Adams")),
                                QStringLiteral("23:61:7x"));
    const int linesBefore = r.historySize();
    r.wait(60000);
    const QString finish = r.now();
    r.session.finish(r.started(QStringLiteral("Adams")));

    QCOMPARE(whereEachStands(r.event()), QStringList{"Adams|S"});
    QCOMPARE(r.finishOf(QStringLiteral("Adams")), QString());
    QCOMPARE(r.pad(), QStringList{finish});
    QCOMPARE(r.historyFrom(linesBefore),
             QStringList{"Finish Time to ScratchPad|Adams, Tom|" + finish + ", the Start being no time of day"});
    QCOMPARE(r.prompter.messages().back().caption, QStringLiteral("No Time Taken"));
}

void TestSession::recoveredInputsAreAppliedAtTheirOwnTimes_data()
{
    QTest::addColumn<QString>("namesake"); // a second entrant of that name, entered beside the first
    QTest::addColumn<QStringList>("stands");
    QTest::addColumn<QStringList>("lines");    // the history the recovery adds, "{1}" the START's time ...
    QTest::addColumn<QStringList>("messages"); // what the operator is told
    const QString start = QStringLiteral("START|Adams, Tom|(Long) {1}");
    const QString finish = QStringLiteral("FINISH|Brown, Tom|(Long) {finish}");
    const QString pad = QStringLiteral("Finish Time to ScratchPad||{3}");
    const QString phone = QStringLiteral("Finish Time to ScratchPad||{4} from a phone at 127.0.0.2");
    QTest::newRow("each names one participant") << QString() << QStringList{"Adams|S", "Brown|X", "Clark|Entered"}
                                                << QStringList{start, finish, pad, phone} << QStringList();
    QTest::newRow("two Adams entered: the one pressed starts")
        << "Adams" << QStringList{"Adams|Entered", "Adams|S", "Brown|X", "Clark|Entered"}
        << QStringList{start, finish, pad, phone} << QStringList();
    QTest::newRow("two Brown started: the one pressed finishes")
        << "Brown" << QStringList{"Adams|S", "Brown|S", "Brown|X", "Clark|Entered"}
        << QStringList{start, finish, pad, phone} << QStringList();
}

// The program is killed while a question of the window's holds an ended START, a FINISH, a time
// for the pad and a phone's press: the recovered session applies each at its own time to the
// participant it names by identity, in the order they came, whoever else shares the name.
void TestSession::recoveredInputsAreAppliedAtTheirOwnTimes()
{
    QFETCH(QString, namesake);
    QFETCH(QStringList, stands);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, messages);
    QStringList surnames{QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Clark")};
    if (!namesake.isEmpty())
        surnames.insert(surnames.indexOf(namesake), namesake);
    SessionRace r(surnames);
    r.start(QStringLiteral("Brown"));
    if (namesake == QLatin1String("Brown"))
        r.start(QStringLiteral("Brown"));
    r.session.holdInputsWhile([] { return true; });
    QStringList times;
    QVERIFY(r.session.start(r.entered("Adams")));
    r.signal->end();
    times << r.now();
    r.wait(2000);
    times << r.now();
    r.session.finish(r.started("Brown"));
    r.wait(2000);
    times << r.now();
    r.session.finishToScratchPad();
    r.wait(2000);
    times << r.phonePress(QStringLiteral("127.0.0.2"));
    QCOMPARE(r.pad(), QStringList()); // all four held
    ProgramDir next;
    ScriptedPrompter prompter;
    event::Session recovered(prompter);
    recovered.setToneOutputs(std::make_unique<RecordingToneOutput>(), std::make_unique<RecordingToneOutput>());
    next.placeEvent(fixtureRun(recovered));
    const QString journal = r.session.journal()->path();
    copyCrashImage(journal, QDir(recovered.paths().backupFolder).filePath(QFileInfo(journal).fileName()));
    r.wait(60000);
    fixtureRun(recovered).event.clock = r.race.time.clock();
    journal::KeptBeside kept;
    prompter.answerMsgDialog(u'R');
    QVERIFY(journal::offerRecovery(fixtureRun(recovered), prompter, r.race.time.wall, &kept));
    QCOMPARE(int(kept.inputs.size()), 4);
    const int linesBefore = int(kept.historyLines.size());
    const int messagesBefore = int(prompter.messages().size());
    QList<bool> toldWhole;
    connect(&recovered, &event::Session::changed, this,
            [&toldWhole](const event::Changes &what) { toldWhole << what.whole; });
    recovered.begin(true, kept);
    QVERIFY(!toldWhole.isEmpty() && toldWhole.back()); // every view shows the recovered event anew

    const core::Event &event = recovered.event();
    QCOMPARE(whereEachStands(event), stands);
    // The Brown who finished, where two share the name.
    int brown = r.race.rowOf(event.StartList, QStringLiteral("Brown"));
    if (event.StartList.cell(core::EntrantColumn::StFin, brown + 1) == core::RowStatus::Finished)
        ++brown;
    if (stands.contains(QStringLiteral("Adams|S")))
        QCOMPARE(event.StartList.cell(core::EntrantColumn::Start, r.race.rowOf(event.StartList, "Adams")), times.at(0));
    const QString finish = event.StartList.cell(core::EntrantColumn::Finish, brown);
    if (stands.contains(QStringLiteral("Brown|X")))
        QCOMPARE(finish, times.at(1));
    QCOMPARE(padTimes(event), times.mid(2));
    QCOMPARE(historyLines(recovered, linesBefore),
             filledIn(lines, times,
                      finish + QStringLiteral(" \u2192 ") + event.StartList.cell(core::EntrantColumn::Time, brown)));
    QCOMPARE(
        prompter.messageTexts().mid(messagesBefore),
        filledIn(messages, times).replaceInStrings(QStringLiteral("{started}"), recovered.screen().captions.started));
}

void TestSession::aChangeNamesTheTablesItTouched_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("runs"); // "table first row: rows before -> rows after"
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("whole");   // every view shows the event anew
    QTest::addColumn<bool>("history"); // a line of the history was added
    // A finisher's name leaves the pad's list of names to pick, which changes none of its rows.
    QTest::newRow("FINISH") << Action([](SessionRace &r) { r.session.finish(r.started("Brown")); })
                            << QStringList{"StartList 1: 1 -> 1", "FinTble 0: 0 -> 0"} << QStringList() << false
                            << true;
    QTest::newRow("START") << Action([](SessionRace &r) { r.start(QStringLiteral("Adams")); })
                           << QStringList{"EntList 1: 1 -> 1", "StartList 1: 0 -> 1", "FinTble 0: 0 -> 0"}
                           << QStringList{"nns", "ns", "captions.entered", "captions.started"} << false << true;
    QTest::newRow("Finish Time to ScratchPad")
        << Action([](SessionRace &r) { r.session.finishToScratchPad(); }) << QStringList{"FinTble 0: 1 -> 1"}
        << QStringList{"FinRow"} << false << true;
    QTest::newRow("a phone's press") << Action([](SessionRace &r) { r.phonePress(QStringLiteral("127.0.0.2")); })
                                     << QStringList{"FinTble 0: 1 -> 1"} << QStringList{"FinRow"} << false << true;
    QTest::newRow("Undo") << Action([](SessionRace &r) {
        r.prompter.answerMsgDialog(u'U');
        r.session.stepThroughHistory(command::Record::Kind::Undo);
    }) << QStringList() << QStringList()
                          << true << true;
    QTest::newRow("Undo answered Cancel") << Action([](SessionRace &r) {
        r.prompter.answerMsgDialog(u'C');
        r.session.stepThroughHistory(command::Record::Kind::Undo);
    }) << QStringList() << QStringList() << false
                                          << false;
}

// What a change tells the views names the tables whose rows it changed, with the rows, and the
// fields, and no other: each view repaints only what it must. After an Undo every view shows the
// event anew; a Cancel names nothing.
void TestSession::aChangeNamesTheTablesItTouched()
{
    QFETCH(Action, action);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, fields);
    QFETCH(bool, whole);
    QFETCH(bool, history);
    SessionRace r({QStringLiteral("Adams"), QStringLiteral("Brown")});
    r.start(QStringLiteral("Brown"));
    const core::Event &event = r.event();
    const std::map<QString, const core::Grid *> tables{
        {QStringLiteral("courseTable"), &event.courseTable}, {QStringLiteral("EntList"), &event.EntList},
        {QStringLiteral("StartList"), &event.StartList},     {QStringLiteral("FinList"), &event.FinList},
        {QStringLiteral("FinTble"), &event.FinTble},         {QStringLiteral("PrentTbl"), &event.PrentTbl}};
    QList<event::Changes> told;
    connect(&r.session, &event::Session::changed, this, [&told](const event::Changes &what) { told << what; });

    action(r);

    QCOMPARE(told.size(), 1);
    const event::Changes &change = told.front();
    QVERIFY(r.prompter.allAnswered());
    QCOMPARE(change.whole, whole);
    QCOMPARE(change.history, history);
    QStringList toldRuns;
    for (const event::Changes::Rows &run : change.rows)
        for (const auto &[name, table] : tables)
            if (run.table == table)
                toldRuns << QStringLiteral("%1 %2: %3 -> %4").arg(name).arg(run.first).arg(run.before).arg(run.after);
    QCOMPARE(toldRuns, runs);
    for (const auto &[name, table] : tables)
        QCOMPARE(change.touches(*table), whole || !runs.filter(QRegularExpression(u'^' + name + u' ')).isEmpty());
    QStringList toldFields;
    for (const QByteArray &field : change.fields)
        toldFields << QString::fromUtf8(field);
    QCOMPARE(toldFields, fields);
    QCOMPARE(change.touchesFields(), whole || !fields.isEmpty());
}

// Each keystroke is a command of its own, with the field's whole text; the keystrokes into one
// field make one line of the history, which keeps the last of them.
void TestSession::keystrokesIntoAFieldMakeOneLine()
{
    SessionRace r({QStringLiteral("Adams")});
    const size_t before = r.session.history()->records().size();
    for (const char *typed : {"A", "Al", "Ali"})
        r.session.typeInto(setup::fieldTyped(QStringLiteral("Organiser"), QLatin1String(typed)));
    r.session.typeInto(setup::fieldTyped(QStringLiteral("Club"), QStringLiteral("B")));
    QCOMPARE(r.event().details.organiser, QStringLiteral("Ali"));
    QCOMPARE(r.event().details.club, QStringLiteral("B"));

    const std::vector<command::Record> &records = r.session.history()->records();
    QCOMPARE(records.size(), before + 2);
    const command::Record &typing = records[before];
    QCOMPARE(typing.line(), QStringLiteral("Event Details Organiser Ali"));
    QVERIFY(typing.command == setup::fieldTyped(QStringLiteral("Organiser"), QStringLiteral("Ali")));
    QVERIFY(records.back().command == setup::fieldTyped(QStringLiteral("Club"), QStringLiteral("B")));
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
