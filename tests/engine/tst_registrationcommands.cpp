/*
 * Tests the registration commands as event::applyCommand applies them: adding entrants, making a
 * group of ticked participants, reading a pre-entry file, putting club initials into the
 * pre-entries and loading them into the Entered table. A Maker builds each command from the event
 * as it stands just before that command is applied, as the window does, so a command naming
 * participants holds their identities at that moment. The applied test checks the Entered and
 * pre-entry tables, the counters and the last command's history text. It also checks that
 * identities survive sorting, that new rows get new ones, and that replaying the commands after a
 * trip through their bytes gives the same event state bytes. The refused test changes the event
 * between a command's making and its applying, and requires that nothing changes and that the
 * refusal gives the expected reason.
 */
#include "EventState.h"
#include "TableDescription.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/CommandApply.h"
#include "engine/registration/PreEntries.h"

#include <QTest>

#include <functional>

// A command made on the event as it stands, as the window makes it: participants by identity.
using Maker = std::function<core::Command(const core::Event &)>;
// Declared so that std::function values can sit in QTest data columns, which take only registered
// types.
Q_DECLARE_METATYPE(Maker)
// What happens to the event between a command's making and its applying.
using Meanwhile = std::function<void(core::Event &)>;
Q_DECLARE_METATYPE(Meanwhile)
// A list of them under a name of its own: the type's own name is not one the meta-type system takes.
using Makers = QList<Maker>;
Q_DECLARE_METATYPE(Makers)

namespace {

// Three entrants, not in order of their names, Lee already in group 1, and the clubs the configuration names.
core::RunData startingEvent()
{
    // Every table loop over Entered starts at row 1, row 0 being the header row.
    core::RunData run;
    core::Grid &entered = run.event.EntList;
    for (const QStringList &cells : QList<QStringList>{
             {"Smith", "Joe", "Short", ""}, {"Brown", "Ann", "Long", ""}, {"Lee", "Kim", "Long", "1(1)"}}) {
        const int row = entered.addRow();
        entered.setCell(core::EntrantColumn::Surname, row, cells[0]);
        entered.setCell(core::EntrantColumn::FirstName, row, cells[1]);
        entered.setCell(core::EntrantColumn::Course, row, cells[2]);
        entered.setCell(core::EntrantColumn::GrpNo, row, cells[3]);
        // Each row gets the controls an Entered row carries.
        core::setEnteredControls(entered, row);
    }
    // The counters are set by hand to agree with the three rows and Lee's group 1; the rows below
    // expect group numbers to go on from 1.
    run.event.counters.registered = run.event.counters.enteredRows = 3;
    run.event.counters.groups = 1;
    run.event.clubNames = {QString(), QStringLiteral("ALDE"), QStringLiteral("BRAC")};
    // Identities are given last, once every row exists.
    core::giveIdentities(run.event);
    return run;
}

core::Identity identityOf(const core::Event &event, const QString &surname)
{
    // Returns the first matching row's identity, so a surname held twice would always give the
    // same row.
    for (int row = 1; row < event.EntList.rowCount(); ++row)
        if (event.EntList.cell(core::EntrantColumn::Surname, row) == surname)
            return event.EntList.identity(row);
    // 0 stands for no participant, and applied() reads it as false when it looks for participants
    // of the start.
    return 0;
}

// Surname, first name, course, club, year of birth and group of each Entered row; the same of the
// pre-entry table's first columns.
QStringList entered(const core::Event &event)
{
    // Each row becomes one comma-joined line in the column order below, so a blank club, year or
    // group shows as an empty field between commas.
    QStringList rows;
    const core::Grid &table = event.EntList;
    for (int row = 1; row < table.rowCount(); ++row)
        rows << QStringList{table.cell(core::EntrantColumn::Surname, row),
                            table.cell(core::EntrantColumn::FirstName, row),
                            table.cell(core::EntrantColumn::Course, row),
                            table.cell(core::EntrantColumn::Club, row),
                            table.cell(core::EntrantColumn::DobYr, row),
                            table.cell(core::EntrantColumn::GrpNo, row)}
                    .join(u',');
    return rows;
}

QStringList preEntries(const core::Event &event)
{
    QStringList rows;
    // Unlike Entered, this table is read from row 0, so its header line is compared too; an
    // untouched table is one row reading ",,".
    for (int row = 0; row < event.PrentTbl.rowCount(); ++row)
        rows << event.PrentTbl.rowCells(row).mid(0, 4).join(u',');
    return rows;
}

Maker fixed(const core::Command &command)
{
    // The command is captured by value, so it is the same whatever event it is made on.
    return [command](const core::Event &) { return command; };
}

// Seven fields make one entrant; the rows show the fourth landing in DobYr, the fifth in Club and
// the sixth in Course.
Maker addEntrant(const QStringList &fields, bool sorted = true)
{
    core::Command add{core::CommandKind::AddEntrant};
    add.texts = fields;
    // state carries whether the Entered table is sorted after the add.
    add.state = sorted;
    return fixed(add);
}

Maker setAsGroup(const QStringList &surnames)
{
    // Surnames are turned into identities when the command is made, not when it is applied, so a
    // change made in between is met by the apply.
    return [surnames](const core::Event &event) {
        core::Command group{core::CommandKind::SetAsGroup};
        for (const QString &surname : surnames)
            group.participants.push_back(identityOf(event, surname));
        return group;
    };
}

// A header line and two entrants in odd case, one with a club's full name and one with "n/a".
const QList<QStringList> entryFile = {{"Surname", "First Name", "Club", "Course"},
                                      {"white", "TOM", "Alderbrook Orienteers", "Long"},
                                      {"adams", "ann", "n/a", "Short"}};

Maker readFile(const QList<QStringList> &lines, bool replacing = false)
{
    return fixed(registration::preEntriesRead(lines, replacing));
}

Maker clubInitials()
{
    // The pairs are given as the configuration read them: an initials entry holding ABO and a club
    // entry holding the full club name.
    return fixed(registration::clubInitials(
        registration::ClubPairs{{{QStringLiteral("Init1"), QStringLiteral("ABO")}},
                                {{QStringLiteral("Club1"), QStringLiteral("Alderbrook Orienteers")}}}));
}

Maker loadNames()
{
    return fixed(core::Command{core::CommandKind::LoadNamesToStartList});
}

// Applies each command in turn, each made on the event as the ones before left it.
std::vector<core::Applied> applyAll(core::RunData &run, const Makers &commands, bool throughBytes = false)
{
    // Each command is made from the event as the commands before it left it.
    std::vector<core::Applied> applied;
    for (const Maker &make : commands) {
        core::Command command = make(run.event);
        // commandBytes then commandFromBytes is the journal's round trip; value() throws if the
        // bytes do not decode, which fails the test.
        if (throughBytes)
            command = core::commandFromBytes(core::commandBytes(command)).value();
        // Every Applied is kept, refused ones included, so the caller can check each one.
        applied.push_back(event::applyCommand(run.event, run.screen, command));
    }
    return applied;
}

} // namespace

class TestRegistrationCommands : public QObject
{
    Q_OBJECT

private slots:
    void applied_data();
    void applied();
    void refused_data();
    void refused();
};

void TestRegistrationCommands::applied_data()
{
    QTest::addColumn<Makers>("commands");
    QTest::addColumn<QStringList>("enteredAfter");
    QTest::addColumn<QStringList>("preEntriesAfter");
    QTest::addColumn<QString>("counters"); // registered, entered rows, groups
    QTest::addColumn<QString>("history");  // the last command's participants | description

    // The starting rows, with no club, year or new group.
    const QStringList untouched{"Smith,Joe,Short,,,", "Brown,Ann,Long,,,", "Lee,Kim,Long,,,1(1)"};
    const QStringList noPreEntries{",,"};
    // Sorted by surname, Adams goes first; the gender and the seventh field are not among the
    // columns compared.
    QTest::newRow("one entrant, the table sorted")
        << Makers{addEntrant({"Adams", "Zoe", "F", "1990", "YOC", "Long", "AB1"})}
        << QStringList{"Adams,Zoe,Long,YOC,1990,", "Brown,Ann,Long,,,", "Lee,Kim,Long,,,1(1)", "Smith,Joe,Short,,,"}
        << noPreEntries << "4 4 1"
        << "Adams, Zoe|(Long)";
    // Without sorting, the new row stays where it was added, at the end.
    QTest::newRow("one entrant, the table kept in order")
        << Makers{addEntrant({"Adams", "Zoe", "F", "1990", "YOC", "Long", "AB1"}, false)}
        << QStringList{"Smith,Joe,Short,,,", "Brown,Ann,Long,,,", "Lee,Kim,Long,,,1(1)", "Adams,Zoe,Long,YOC,1990,"}
        << noPreEntries << "4 4 1"
        << "Adams, Zoe|(Long)";
    // The member list's '*' becomes an apostrophe in the table, while the history keeps the text
    // as given.
    QTest::newRow("the member list's apostrophe")
        << Makers{addEntrant({"O*Neill", "Ian", "M", "", "NON", "Short", ""})}
        << QStringList{"Brown,Ann,Long,,,", "Lee,Kim,Long,,,1(1)", "O'Neill,Ian,Short,NON,,", "Smith,Joe,Short,,,"}
        << noPreEntries << "4 4 1"
        << "O*Neill, Ian|(Short)";
    // Fourteen fields are two entrants added as one group: the number after group 1 is 2, so they
    // become 2(1) and 2(2), and every counter moves on.
    QTest::newRow("a group of two") << Makers{addEntrant({"Ward", "Amy", "", "", "NON", "Short", "", "Ward", "Bo", "",
                                                          "", "NON", "Short", ""})}
                                    << QStringList{"Brown,Ann,Long,,,", "Lee,Kim,Long,,,1(1)", "Smith,Joe,Short,,,",
                                                   "Ward,Amy,Short,NON,,2(1)", "Ward,Bo,Short,NON,,2(2)"}
                                    << noPreEntries << "5 5 2"
                                    << "|a group of 2";
    // The group takes its members in the order ticked, Smith first, and the table is not sorted
    // again.
    QTest::newRow("a group in the order ticked")
        << Makers{setAsGroup({"Smith", "Brown"})}
        << QStringList{"Smith,Joe,Short,,,2(1)", "Brown,Ann,Long,,,2(2)", "Lee,Kim,Long,,,1(1)"} << noPreEntries
        << "3 3 2"
        << "|group 2";
    // A group with no members still uses up group number 2, so the counter rises although no row
    // changes.
    QTest::newRow("nothing ticked still uses up a number")
        << Makers{setAsGroup({})} << untouched << noPreEntries << "3 3 2"
        << "|group 2";
    // Entered is untouched; the pre-entry table takes the file whole, header included, and the
    // history counts its 2 data rows.
    QTest::newRow("pre-entries read") << Makers{readFile(entryFile)} << untouched
                                      << QStringList{"Surname,First Name,Club,Course",
                                                     "white,TOM,Alderbrook Orienteers,Long", "adams,ann,n/a,Short"}
                                      << "3 3 1"
                                      << "|2 rows";
    // With replacing asked, the second file's one entrant takes the place of the first file's two.
    QTest::newRow("a second file replaces them when the operator said so")
        << Makers{readFile(entryFile),
                  readFile({{"Surname", "First Name", "Club", "Course"}, {"dunn", "amy", "", "Long"}}, true)}
        << untouched << QStringList{"Surname,First Name,Club,Course", "dunn,amy,,Long"} << "3 3 1"
        << "|1 rows";
    // A file of no lines leaves the table as it was, and the last command's history still reports
    // 2 rows.
    QTest::newRow("a file of no bytes keeps the table")
        << Makers{readFile(entryFile), readFile({})} << untouched
        << QStringList{"Surname,First Name,Club,Course", "white,TOM,Alderbrook Orienteers,Long", "adams,ann,n/a,Short"}
        << "3 3 1"
        << "|2 rows";
    // Alderbrook Orienteers becomes ABO by the pairs and n/a becomes NON; Entered is untouched and
    // the history text is empty.
    QTest::newRow("club initials as the configuration read paired them")
        << Makers{readFile(entryFile), clubInitials()} << untouched
        << QStringList{"Surname,First Name,Club,Course", "white,TOM,ABO,Long", "adams,ann,NON,Short"} << "3 3 1"
        << "|";
    // Entered is replaced by the two pre-entries, with their names in capitals and small letters,
    // in file order and unsorted; registered and entered rows fall to 2 while the group count
    // stays 1.
    QTest::newRow("names loaded to the start list")
        << Makers{readFile(entryFile), clubInitials(), loadNames()}
        << QStringList{"White,Tom,Long,ABO,,", "Adams,Ann,Short,NON,,"}
        << QStringList{"Surname,First Name,Club,Course", "white,TOM,ABO,Long", "adams,ann,NON,Short"} << "2 2 1"
        << "|2 entrants";
}

// Each command applied to the event before gives the event after, and the same commands
// replayed from the same start, read back from their bytes as the journal keeps them, give the
// same event to the byte.
void TestRegistrationCommands::applied()
{
    QFETCH(Makers, commands);
    QFETCH(QStringList, enteredAfter);
    QFETCH(QStringList, preEntriesAfter);
    QFETCH(QString, counters);
    QFETCH(QString, history);

    core::RunData run = startingEvent();
    const std::vector<core::Applied> applied = applyAll(run, commands);
    // The refusal is printed if any command of the row was not applied.
    for (const core::Applied &one : applied)
        QVERIFY2(one.applied(), qPrintable(one.refusal));
    QCOMPARE(entered(run.event), enteredAfter);
    QCOMPARE(preEntries(run.event), preEntriesAfter);
    const core::Counters &c = run.event.counters;
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(c.registered).arg(c.enteredRows).arg(c.groups), counters);
    // Only the last command's history is compared.
    QCOMPARE(applied.back().participants + u'|' + applied.back().description, history);
    // A participant of the start keeps its identity wherever its row went; every one the commands
    // brought in has a new one of its own.
    const core::Event start = startingEvent().event;
    for (int row = 1; row < run.event.EntList.rowCount(); ++row) {
        const core::Identity identity = run.event.EntList.identity(row);
        const QString surname = run.event.EntList.cell(core::EntrantColumn::Surname, row);
        QVERIFY(identity != 0);
        // rowOfIdentity must lead back to the same row after sorting has moved rows around.
        QCOMPARE(run.event.EntList.rowOfIdentity(identity), row);
        // identityOf gives 0 for a surname new to the event, so those rows take the else branch.
        if (const core::Identity before = identityOf(start, surname))
            QCOMPARE(identity, before);
        else
            QVERIFY2(!core::findParticipant(start, identity), qPrintable(surname));
    }

    // The replay starts from a starting event built afresh in the same way, so the commands meet
    // the same rows and identities.
    core::RunData replayed = startingEvent();
    applyAll(replayed, commands, true);
    // The whole event state must match to the byte, not only the parts compared above.
    QCOMPARE(eventStateBytes(replayed), eventStateBytes(run));
}

void TestRegistrationCommands::refused_data()
{
    QTest::addColumn<Makers>("before"); // applied before the command is made
    QTest::addColumn<Maker>("command");
    QTest::addColumn<Meanwhile>("meanwhile"); // between its making and its applying
    QTest::addColumn<QString>("why");

    // For rows where nothing happens between making and applying.
    const auto nothing = [](core::Event &) {};
    // Smith's row is removed after the command already holds his identity.
    QTest::newRow("a participant ticked was deleted meanwhile")
        << Makers{} << setAsGroup({"Brown", "Smith"}) << Meanwhile([](core::Event &event) {
               event.EntList.removeRow(*event.EntList.rowOfIdentity(identityOf(event, "Smith")));
           })
        << "A participant ticked is no longer in the Entered table";
    // Smith is put in group 1 after the command is made, so the apply would take a participant who
    // is already grouped.
    QTest::newRow("a participant ticked joined a group meanwhile")
        << Makers{} << setAsGroup({"Brown", "Smith"}) << Meanwhile([](core::Event &event) {
               event.EntList.setCell(core::EntrantColumn::GrpNo,
                                     *event.EntList.rowOfIdentity(identityOf(event, "Smith")), QStringLiteral("1(2)"));
           })
        << "Smith, Joe is in a group already";
    // The command is made with the table empty and no replacing asked; a file is then read in
    // directly, and the apply must not replace it unasked.
    QTest::newRow("pre-entries read meanwhile, and no answer to replace them")
        << Makers{} << readFile(entryFile) << Meanwhile([](core::Event &event) {
               registration::applyReadPreEntries(event, registration::preEntriesRead(entryFile, false));
           })
        << "The pre-entry list was filled meanwhile, and replacing it was not asked";
    // Six fields are one short of a whole entrant.
    QTest::newRow("an entrant of six fields") << Makers{} << addEntrant({"Adams", "Zoe", "F", "1990", "YOC", "Long"})
                                              << Meanwhile(nothing) << "The entry holds no whole entrant";
    // A ReadPreEntries command that carries none of the lines read.
    QTest::newRow("a damaged file as read") << Makers{} << fixed(core::Command{core::CommandKind::ReadPreEntries})
                                            << Meanwhile(nothing) << "The pre-entry file as read cannot be taken";
}

// A command that no longer fits the event changes nothing at all and says why.
void TestRegistrationCommands::refused()
{
    QFETCH(Makers, before);
    QFETCH(Maker, command);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(QString, why);

    core::RunData run = startingEvent();
    applyAll(run, before);
    // The command sees the event before meanwhile changes it.
    const core::Command made = command(run.event);
    meanwhile(run.event);
    // The snapshot is taken after meanwhile, so only the apply itself is measured.
    const QByteArray unchanged = eventStateBytes(run);
    const core::Applied applied = event::applyCommand(run.event, run.screen, made);
    QCOMPARE(applied.refusal, why);
    QCOMPARE(eventStateBytes(run), unchanged);
}

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestRegistrationCommands)
#include "tst_registrationcommands.moc"
