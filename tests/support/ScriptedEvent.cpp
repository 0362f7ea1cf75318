/*
 * Drives one fixed, repeatable event through the operator's actions. The constructor writes a
 * 150-line pre-entry file and builds the plan of steps. next() moves the fake clock 15 seconds and
 * performs the next planned step, and perform turns each step into commands that all pass through
 * apply. apply calls the beforeCommand hook, applies the command to the run's event and screen,
 * then calls the onCommand hook with the outcome. recordIn uses those hooks to keep a history, and
 * writeInto flushes that history to a journal. Answers stands in for the operator, so no step
 * waits on a question.
 */
#include "ScriptedEvent.h"
#include "Commands.h"
#include "RegistrationCommands.h"

#include "engine/command/History.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/TypedCells.h"
#include "engine/event/CommandApply.h"
#include "engine/journal/EventJournal.h"
#include "engine/registration/EntryForm.h"
#include "engine/setup/DetailsCommands.h"
#include "engine/setup/EventSetup.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/TimerSwitch.h"

#include <QDir>
#include <QFile>

// actionName indexes its list of names by a step's value, so these enumerators and that list must
// stay in the same order.
enum class ScriptedEvent::Step {
    SetUp,
    TimerOn,
    ReadPreEntries,
    ClubInitials,
    LoadPreEntries,
    CourseDetails,
    AddEntrant,
    AddGroup,
    Start,
    Finish,
    PadTime,
    PadName,
    Dnf,
    ResetToStarted,
    Confirm,
    ResetFinished,
    Recalculate,
};

// Every question is answered to go ahead, the pre-entry file is the one chosen, and every start
// signal and beep ends at once.
class ScriptedEvent::Answers : public core::Prompter, public timing::InstantToneOutput
{
public:
    // Set by the constructor to the file it wrote, so the Read Pre-Entries step opens that file.
    QString preEntryPath;

    QChar msgDialog(const QString &, const QString &, const QString &, const QString &buttons) override
    {
        // Takes the letter of the first caption in buttons as the go-ahead answer.
        return core::buttonLetter(core::buttonCaptions(buttons).value(0));
    }
    // Every input box counts as cancelled, and value is left untouched.
    bool inputDialog(const QString &, const QString &, const QString &, QString &) override { return false; }
    void notice(const QString &) override {}
    QString openFile(const core::FileDialogRequest &) override { return preEntryPath; }
    QString saveFile(const core::FileDialogRequest &) override { return {}; }
    bool printText(const core::PrintRequest &) override { return false; }
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString &) override {}
    void openLocation(const QString &) override {}
};

namespace {

// Shared by the pre-entry file, SetUp and added entrants; the order here decides which course row
// 1 to 3 each name takes in SetUp.
const QStringList courses = {QStringLiteral("Long"), QStringLiteral("Medium"), QStringLiteral("Short")};
// The empty fourth entry leaves every pre-entry with n % 4 == 3 without a club.
const QStringList clubs = {QStringLiteral("Yarrowmere Orienteering Club"), QStringLiteral("Brackenholt Orienteers"),
                           QStringLiteral("Coldwater Ridge Orienteering Club"), QString()};

QString surnameOf(int n)
{
    static const QStringList stems = {"ash",  "birch", "cedar", "dale", "elm",
                                      "fern", "glen",  "heath", "ivy",  "juniper"};
    // The stem is picked by n mod 10 and the suffix is n*37 mod 1000; n = 12 gives
    // "cedarworth444". Since 37 and 1000 share no factor, every n below 1000 gets a different
    // suffix. So the pre-entries (0 to 149) and added entrants (150 to 296) never share a surname.
    return stems[n % stems.size()] + QStringLiteral("worth") + QString::number(n * 37 % 1000);
}

QByteArray preEntryFile()
{
    // A CSV with a header line, CRLF line endings and 150 rows. Row n = 5 is fernworth185,
    // runner5, the second club and the course "Short".
    QByteArray bytes = "Surname,First Name,Club,Course\r\n";
    for (int n = 0; n < 150; ++n)
        bytes += QStringLiteral("%1,runner%2,%3,%4\r\n")
                     .arg(surnameOf(n))
                     .arg(n)
                     .arg(clubs[n % clubs.size()], courses[n % courses.size()])
                     .toUtf8();
    return bytes;
}

int firstRowWith(const core::Grid &table, const QString &status, int from = 1)
{
    // Returns the first non-blank row at or after from whose StFin cell equals status, or -1 when
    // no row matches.
    for (int row = from; row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::StFin, row) == status && !table.isBlankRow(row))
            return row;
    return -1;
}

} // namespace

ScriptedEvent::ScriptedEvent(core::RunData &run, const QString &programDir)
    : m_run(run), m_answers(std::make_unique<Answers>())
{
    // The event reads this script's fake clock, so each advance in next() moves every time the
    // event records.
    m_run.event.clock = m_time.clock();
    m_preEntryPath = QDir(programDir).filePath(QStringLiteral("preentries.csv"));
    QFile file(m_preEntryPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(preEntryFile());
    m_answers->preEntryPath = m_preEntryPath;

    using S = Step;
    // Six setup steps, then 147 entrants and a group of three; with the 150 pre-entries that makes
    // 300 participants.
    m_plan = {S::SetUp, S::TimerOn, S::ReadPreEntries, S::ClubInitials, S::LoadPreEntries, S::CourseDetails};
    m_plan.insert(m_plan.end(), 147, S::AddEntrant);
    m_plan.push_back(S::AddGroup);
    int finishes = 0;
    // 300 starts in all. From start 40 on, each even start (40, 42, up to 298) is followed by a
    // finish, 130 finishes in all. Every fifth of those finishes goes through the pad as a time
    // and then a name. The 12th finish adds a DNF, the 17th a reset to started, every 40th a
    // Confirm, and the 80th a reset finisher and a recalculation.
    for (int start = 0; start < 300; ++start) {
        m_plan.push_back(S::Start);
        if (start < 40 || start % 2 != 0)
            continue;
        ++finishes;
        if (finishes % 5 == 0) {
            m_plan.push_back(S::PadTime);
            m_plan.push_back(S::PadName);
        } else {
            m_plan.push_back(S::Finish);
        }
        if (finishes == 12)
            m_plan.push_back(S::Dnf);
        if (finishes == 17)
            m_plan.push_back(S::ResetToStarted);
        if (finishes % 40 == 0)
            m_plan.push_back(S::Confirm);
        if (finishes == 80) {
            m_plan.push_back(S::ResetFinished);
            m_plan.push_back(S::Recalculate);
        }
    }
    // Any Finish step that finds no Started row applies nothing, so surplus steps here are
    // harmless.
    m_plan.insert(m_plan.end(), 200, S::Finish);
    m_plan.push_back(S::Confirm);
}

ScriptedEvent::~ScriptedEvent() = default;

void ScriptedEvent::recordIn(command::History &history)
{
    // Before each command, changes made outside commands are kept apart at the script's wall time.
    // Calling recordIn again replaces both hooks.
    beforeCommand([this, &history] { history.keepUnnamedChanges(m_time.wall); });
    onCommand([this, &history](const core::Command &command, const core::Applied &applied) {
        // Commands that did not apply leave no record. An applied command is named by the name it
        // returned or, lacking one, by its kind.
        if (applied.applied())
            history.record(applied.name.isEmpty() ? core::commandName(command.kind) : applied.name,
                           applied.participants, applied.description, m_time.wall, command::History::Undoable::Yes,
                           command);
    });
}

bool ScriptedEvent::writeInto(journal::EventJournal &journal, command::History &history, QString &error)
{
    // The journal is given the whole history or only the unwritten records, as it asks. Records
    // are marked written only after a successful write, so after a failure they go with the next
    // one.
    if (!journal.record(m_run.event, m_run.screen, m_time.wall, error,
                        history.unwrittenRecords(journal.needsWholeHistory())))
        return false;
    history.markWritten();
    return true;
}

QString ScriptedEvent::actionName(int n) const
{
    static const QStringList names = {"set-up",
                                      "timer on",
                                      "read pre-entries",
                                      "club initials",
                                      "load pre-entries",
                                      "course details",
                                      "add entrant",
                                      "add group",
                                      "start",
                                      "finish",
                                      "pad time",
                                      "pad name",
                                      "DNF",
                                      "reset to started",
                                      "Confirm Finishers",
                                      "reset finished",
                                      "recalculate"};
    // Any n outside 0 to actionCount()-1 gives an empty name.
    return n >= 0 && n < actionCount() ? names[int(m_plan[size_t(n)])] : QString();
}

bool ScriptedEvent::next()
{
    if (m_done >= actionCount())
        return false;
    // The clock moves before the action, so even the first action runs 15 seconds after
    // construction.
    m_time.advance(15000);
    perform(m_plan[size_t(m_done)]);
    ++m_done;
    return true;
}

core::Applied ScriptedEvent::apply(const core::Command &command)
{
    if (m_beforeCommand)
        m_beforeCommand();
    // The onCommand hook below is called even when the command did not apply; it is left to decide
    // what to do with that.
    const core::Applied applied = event::applyCommand(m_run.event, m_run.screen, command);
    if (m_commandApplied)
        m_commandApplied(command, applied);
    return applied;
}

void ScriptedEvent::typeCourse(int column, int row, const QString &text)
{
    apply(core::typedCell(m_run.event, core::TableSlot::Courses, column, row, text));
}

void ScriptedEvent::perform(Step step)
{
    core::Event &e = m_run.event;
    core::ScreenState &screen = m_run.screen;
    Answers &answers = *m_answers;
    // Routes the registration helpers' commands through apply, so the hooks see them too instead
    // of the event taking them straight.
    const ApplyCommand applying = [this](const core::Command &command) { return apply(command); };
    switch (step) {
    case Step::SetUp: {
        const std::pair<const char *, const char *> fields[] = {
            {"Event Name", "Kill Test Series"}, {"Event Map", "Riverside Park"},
            {"Organiser", "Alison Thwaite"},    {"Setter", "Bob Hart"},
            {"Club", "Brackenholt Orienteers"}, {"Event Date", "14/11/2026"}};
        for (const auto &[field, text] : fields)
            apply(setup::fieldTyped(QLatin1String(field), QLatin1String(text)));
        core::Command count{core::CommandKind::NumberOfCourses};
        // NumberOfCourses carries the count in its row field, here three courses.
        count.row = 3;
        apply(count);
        for (int row = 1; row <= 3; ++row) {
            typeCourse(core::CourseColumn::Name, row, courses[row - 1]);
            typeCourse(core::CourseColumn::Length, row, QString::number(2 + row));
            typeCourse(core::CourseColumn::Controls, row, QString::number(6 + row));
        }
        apply(setup::startEventCommand(m_run.paths, {{}, m_time.wall}));
        break;
    }
    case Step::TimerOn:
        apply(timing::timerOnCommand(e.clock, false));
        break;
    case Step::ReadPreEntries:
        readPreEntries(e, screen, answers, applying);
        break;
    case Step::ClubInitials:
        showClubInitials(e, screen, m_run.paths, applying);
        break;
    case Step::LoadPreEntries:
        loadNamesToStartList(e, screen, answers, applying);
        break;
    case Step::CourseDetails:
        // Covers every course row that exists, which SetUp made three. Row r gets length "(r+1).5"
        // and 8+r controls; row 2 gets "3.5" and 10.
        for (int row = 1; row < e.courseTable.rowCount(); ++row) {
            typeCourse(core::CourseColumn::Length, row, QStringLiteral("%1.5").arg(row + 1));
            typeCourse(core::CourseColumn::Controls, row, QString::number(8 + row));
        }
        break;
    // Entrants stay at the Entered table's end, where the journals kept of this event have them.
    case Step::AddEntrant: {
        registration::EntryForm form;
        // Starting at 150 keeps added surnames apart from the pre-entries' surnames 0 to 149.
        form.surname = surnameOf(150 + m_added);
        form.firstName = QStringLiteral("entrant%1").arg(m_added);
        form.course = courses[m_added % courses.size()];
        form.club = QStringLiteral("YOC");
        // Odd counts give F and even counts M; birth years cycle through 1950 to 2009.
        form.gender = m_added % 2 ? QStringLiteral("F") : QStringLiteral("M");
        form.entrantYOB = QString::number(1950 + m_added % 60);
        form.result = registration::EntryForm::Result::Ok;
        addEntrant(e, screen, form, Sorted::No, applying);
        ++m_added;
        break;
    }
    case Step::AddGroup: {
        registration::EntryForm form;
        registration::setGroupEntry(form, true);
        registration::setGroupSize(form, 3);
        // Fills group grid rows 1 to 3, all with the same surname and on "Short".
        for (int member = 1; member <= 3; ++member) {
            form.groupGrid.setCell(registration::GroupColumn::Surname, member, QStringLiteral("Ward"));
            form.groupGrid.setCell(registration::GroupColumn::FirstName, member,
                                   QStringLiteral("Member%1").arg(member));
            form.groupGrid.setCell(registration::GroupColumn::Course, member, QStringLiteral("Short"));
        }
        form.result = registration::EntryForm::Result::Ok;
        addEntrant(e, screen, form, Sorted::No, applying);
        break;
    }
    case Step::Start:
        // Always takes Entered row 1; once the Entered table is empty the step does nothing.
        if (!e.EntList.isEmpty())
            apply(inputOn(e, core::CommandKind::Start, e.EntList, 1));
        break;
    case Step::Finish:
        if (const int row = firstRowWith(e.StartList, core::RowStatus::Started); row > 0)
            apply(inputOn(e, core::CommandKind::Finish, e.StartList, row));
        break;
    case Step::PadTime:
        apply(padTime(e));
        break;
    case Step::PadName:
        // Names the first pad row that has a time in column 0 and nothing in column 1, using the
        // first item column 1 offers. The inner break stops after one naming, and nothing happens
        // when that column offers no items.
        for (int padRow = 0; padRow < e.FinTble.rowCount(); ++padRow) {
            if (!e.FinTble.cell(0, padRow).isEmpty() && e.FinTble.cell(1, padRow).isEmpty() &&
                !e.FinTble.columnItems(1).isEmpty()) {
                apply(padNaming(e, padRow, e.FinTble.columnItems(1).constFirst()));
                break;
            }
        }
        break;
    case Step::Dnf:
        if (const int row = firstRowWith(e.StartList, core::RowStatus::Started); row > 0) {
            apply(dnfTick(e, row, true));
        }
        break;
    case Step::ResetToStarted:
        // Puts back to running the first start-list row that is Finished.
        if (const int row = firstRowWith(e.StartList, core::RowStatus::Finished); row > 0)
            apply(commandOn(e, core::CommandKind::ResetToRunning, e.StartList, row));
        break;
    case Step::Confirm:
        apply(core::Command{core::CommandKind::ConfirmFinishers});
        break;
    case Step::ResetFinished:
        // Both correction steps work on the Finished table's row 1, the reset first and then the
        // recalculation.
        if (!e.FinList.isEmpty())
            apply(commandOn(e, core::CommandKind::ResetFinisher, e.FinList, 1));
        break;
    case Step::Recalculate:
        if (!e.FinList.isEmpty())
            apply(recalculation(e, e.FinList, 1));
        break;
    }
}
