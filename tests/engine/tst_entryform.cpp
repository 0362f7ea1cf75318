/*
 * Qt Test cases that drive the Add Entrant form functions the way the dialog does, then check what
 * lands in the event's entrant grid, its counters, the screen captions, the member list and the
 * capture file. The Registration fixture loads the member list once and opens a fresh form.
 * append() stands in for the main window's OK handling. Each test fills the form through
 * takeSearchChoice or startNewIdentity and records it with acceptEntry for a single entrant or
 * storeGroupMember for a group, in that order. Group mode is switched with setGroupEntry and sized
 * with setGroupSize before any member is stored.
 */
#include "ProgramDir.h"
#include "RegistrationCommands.h"
#include "ScriptedPrompter.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/ScreenState.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/MemberList.h"

#include <QFile>
#include <QTest>

namespace {

// The Add Entrant dialog's form over the test member list, and the event it adds to.
struct Registration
{
    // Declared before members because members is built from dir.path(), and members are
    // initialised in declaration order.
    ProgramDir dir;
    ScriptedPrompter prompter;
    registration::MemberList members{dir.path()};
    registration::EntryForm form;
    core::Event event;
    core::ScreenState screen;

    Registration()
    {
        // The list is loaded before the first open(). The tests treat its size of 4 as the
        // baseline that shows nothing new was added.
        members.LoadMemberList(prompter);
        open();
    }

    // Puts the form back to a single entrant and clears it, so each entry starts from an empty
    // form whether it follows the constructor or an append.
    void open()
    {
        form.groupSize = 1;
        registration::ClearEntryDialog(form);
        registration::prepareEntryForm(form);
    }

    // Adds what the form holds, as the main window does when the dialog closes with OK.
    void append()
    {
        // Only a form closed with OK is added. If this check fails, QCOMPARE returns from this
        // helper and the test is marked failed.
        QCOMPARE(form.result, registration::EntryForm::Result::Ok);
        QVERIFY(addEntrant(event, screen, form).applied());
        open();
    }

    QStringList row(int row) const
    {
        // Entrants start at row 1. Two entries give a rowCount of 3, so row 0 holds no entrant.
        QStringList cells = event.EntList.rowCells(row);
        return cells;
    }

    QByteArray capture() const
    {
        // An unreadable or absent capture file yields an empty array, so isEmpty() also covers
        // "nothing captured".
        QFile file(dir.filePath(registration::MemberList::captureFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Expected 14-cell entrant row: surname, first name, five empty cells, course, gender, year of
// birth, post code, club, group number, then one more empty cell. Single entrants leave grpNo
// empty, while group members carry a value such as "2(1)".
QStringList enteredRow(const char *surname, const char *first, const char *course, const char *gender, const char *yob,
                       const char *postCode, const char *club, const char *grpNo = "")
{
    return {QLatin1String(surname),
            QLatin1String(first),
            {},
            {},
            {},
            {},
            {},
            QLatin1String(course),
            QLatin1String(gender),
            QLatin1String(yob),
            QLatin1String(postCode),
            QLatin1String(club),
            QLatin1String(grpNo),
            {}};
}

} // namespace

class TestEntryForm : public QObject
{
    Q_OBJECT

private slots:
    void memberTakenOver();
    void nonMemberEnteredSingly();
    void twoSinglesFillRowsOneAndTwo();
    void entrantWithoutSurnameIsNeverOverwritten_data();
    void entrantWithoutSurnameIsNeverOverwritten();
    void groupOfThree();
    void cancelInTheMiddleOfAGroup();
    void groupOfOneIsASingleEntrant();
    void tickingAgainRestartsTheGroup();
    void invalidNewIdentityIsRefused_data();
    void invalidNewIdentityIsRefused();
};

void TestEntryForm::memberTakenOver()
{
    Registration r;
    // A search choice is a pipe-separated member line of surname, first name, club, gender and
    // year of birth. Taking it fills the form and empties searchText.
    r.form.searchText = QStringLiteral("O'neill|Mary|YOC|F|1984");
    QVERIFY(registration::takeSearchChoice(r.form, r.prompter));
    QCOMPARE(r.prompter.notices(), QStringList{QStringLiteral("found an apostrophe")});
    // The form holds the apostrophe as '*' with the name recapitalised, and the entered row below
    // shows it turned back into O'Neill.
    QCOMPARE(r.form.surname, QStringLiteral("O*Neill"));
    QCOMPARE(r.form.gender, QStringLiteral("F"));
    QVERIFY(r.form.searchText.isEmpty());
    r.form.course = QStringLiteral("long");
    QVERIFY(registration::acceptEntry(r.form, r.members, r.prompter));
    r.append();

    // "long" is entered as "Long". The post code stays empty because the member line carries none.
    QCOMPARE(r.row(1), enteredRow("O'Neill", "Mary", "Long", "F", "1984", "", "YOC"));
    const core::Grid &entered = r.event.EntList;
    QCOMPARE(entered.button(core::EntrantColumn::StFin, 1)->caption, QStringLiteral("START"));
    QCOMPARE(entered.cellColour(core::EntrantColumn::StFin, 1),
             std::optional<core::Colour>(core::StateColour::StartButton));
    QCOMPARE(entered.checkBox(core::EntrantColumn::Dnf, 1), std::optional<bool>(false));
    QCOMPARE(entered.checkBox(core::EntrantColumn::Extra, 1), std::optional<bool>(false));
    // After one single entrant, both counts in the caption read 1.
    QCOMPARE(r.screen.captions.entered, QStringLiteral("Entered 1(1)"));
    QCOMPARE(r.members.items().size(), 4); // nothing new in the list

    // An apostrophe in the first name comes back as well.
    r.form.searchText = QStringLiteral("smith|o'hara|BRK|x");
    QVERIFY(registration::takeSearchChoice(r.form, r.prompter));
    QCOMPARE(r.form.gender, QString());
    QVERIFY(registration::acceptEntry(r.form, r.members, r.prompter));
    r.append();
    QCOMPARE(r.event.EntList.cell(core::EntrantColumn::FirstName, 2), QStringLiteral("O'Hara"));
}

void TestEntryForm::nonMemberEnteredSingly()
{
    Registration r;
    r.form.searchText = QStringLiteral("mcdonald");
    // Takes searchText as the surname, sets the club to NON and shows the non-member panel.
    registration::startNewIdentity(r.form);
    QVERIFY(r.form.nonMember && r.form.nonMemberPanelShown);
    QCOMPARE(r.form.surname, QStringLiteral("mcdonald"));
    QCOMPARE(r.form.club, QStringLiteral("NON"));
    r.form.firstName = QStringLiteral("ann-marie");
    r.form.yob = QStringLiteral("1990");
    r.form.postCode = QStringLiteral("4000");
    r.form.course = QStringLiteral("Short");
    QVERIFY(registration::acceptEntry(r.form, r.members, r.prompter));
    // Accepting a new identity capitalises the names, including the part after the hyphen. It adds
    // the person to the member list and appends a CRLF-terminated line to the capture file, in the
    // form surname|first|club|gender|yob|postcode.
    QVERIFY(r.members.items().contains(QStringLiteral("Mcdonald|Ann-Marie|NON|")));
    QCOMPARE(r.capture(), QByteArray("Mcdonald|Ann-Marie|NON||1990|4000\r\n"));
    r.append();
    QCOMPARE(r.row(1), enteredRow("Mcdonald", "Ann-Marie", "Short", "", "1990", "4000", "NON"));
}

void TestEntryForm::twoSinglesFillRowsOneAndTwo()
{
    Registration r;
    // Return values are ignored here. Only the final table and caption are checked.
    for (const char *entry : {"Smith|John|CRC|M|1970", "Brown|Ann|BRK|F|1975"}) {
        r.form.searchText = QLatin1String(entry);
        registration::takeSearchChoice(r.form, r.prompter);
        registration::acceptEntry(r.form, r.members, r.prompter);
        r.append();
    }
    // Row 0 plus two entrants. Brown, entered second, is found in row 1.
    QCOMPARE(r.event.EntList.rowCount(), 3);
    QCOMPARE(r.event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Brown"));
    QCOMPARE(r.screen.captions.entered, QStringLiteral("Entered 2(2)"));
}

void TestEntryForm::entrantWithoutSurnameIsNeverOverwritten_data()
{
    // The single case goes through acceptEntry and the group case through storeGroupMember, both
    // with no surname set.
    QTest::addColumn<int>("groupSize"); // 1: a single entrant
    QTest::newRow("single entrant") << 1;
    QTest::newRow("group of two") << 2;
}

// The first entry of an empty table has no surname; the next entry goes below it, and the
// counters stay equal to the table's rows.
void TestEntryForm::entrantWithoutSurnameIsNeverOverwritten()
{
    QFETCH(int, groupSize);
    Registration r;
    if (groupSize > 1) {
        registration::setGroupEntry(r.form, true);
        registration::setGroupSize(r.form, groupSize);
        for (int member = 0; member < groupSize; ++member) {
            r.form.firstName = QStringLiteral("kid %1").arg(member + 1);
            r.form.course = QStringLiteral("Short");
            QVERIFY(registration::storeGroupMember(r.form, r.members, r.prompter));
        }
    } else {
        r.form.firstName = QStringLiteral("kim");
        r.form.course = QStringLiteral("Short");
        QVERIFY(registration::acceptEntry(r.form, r.members, r.prompter));
    }
    r.append();
    r.form.searchText = QStringLiteral("Smith|John|CRC|M|1970");
    registration::takeSearchChoice(r.form, r.prompter);
    QVERIFY(registration::acceptEntry(r.form, r.members, r.prompter));
    r.append();

    const core::Grid &entered = r.event.EntList;
    QCOMPARE(entered.rowCount(), groupSize + 2);
    // The row count includes row 0, while both counters count only entrants. For a group of two: 4
    // rows, and 3 registered and entered.
    QCOMPARE(r.event.counters.registered, groupSize + 1);
    QCOMPARE(r.event.counters.enteredRows, groupSize + 1);
    QCOMPARE(entered.cell(core::EntrantColumn::Surname, groupSize + 1), QStringLiteral("Smith"));
    for (int row = 1; row <= groupSize; ++row) {
        QCOMPARE(entered.cell(core::EntrantColumn::Surname, row), QString());
        // "kid 1" and "kim" are capitalised on entry, hence the upper-case K.
        QVERIFY(entered.cell(core::EntrantColumn::FirstName, row).startsWith(u'K'));
    }
}

void TestEntryForm::groupOfThree()
{
    Registration r;
    // With one group already counted, this group is numbered 2, so its members show "2(1)" to
    // "2(3)".
    r.event.counters.groups = 1;
    registration::setGroupEntry(r.form, true);
    // In group mode OK stays disabled until every member is stored.
    QVERIFY(!r.form.okEnabled);
    registration::setGroupSize(r.form, 3);
    // Three member rows plus row 0.
    QCOMPARE(r.form.groupGrid.rowCount(), 4);

    r.form.searchText = QStringLiteral("Brown|Ann|BRK|F|1975");
    registration::takeSearchChoice(r.form, r.prompter);
    r.form.course = QStringLiteral("Long");
    QVERIFY(registration::storeGroupMember(r.form, r.members, r.prompter));
    // The next member inherits surname, club and course, but not the rest.
    QCOMPARE(r.form.surname, QStringLiteral("Brown"));
    QCOMPARE(r.form.club, QStringLiteral("BRK"));
    QCOMPARE(r.form.course, QStringLiteral("Long"));
    QVERIFY(r.form.firstName.isEmpty() && r.form.gender.isEmpty() && r.form.yob.isEmpty());

    // startNewIdentity resets the club to NON but keeps the inherited course, as Kit's row shows
    // "Long".
    registration::startNewIdentity(r.form);
    r.form.surname = QStringLiteral("brown");
    r.form.firstName = QStringLiteral("kit");
    r.form.yob = QStringLiteral("2015");
    r.form.postCode = QStringLiteral("4001");
    QVERIFY(registration::storeGroupMember(r.form, r.members, r.prompter));
    // In the group path the new identity goes into the member list with the surname and first name
    // as typed.
    QVERIFY(r.members.items().contains(QStringLiteral("brown|kit|NON|")));

    r.form.searchText = QStringLiteral("Brown|Tom|BRK|M|1972");
    registration::takeSearchChoice(r.form, r.prompter);
    QVERIFY(registration::storeGroupMember(r.form, r.members, r.prompter));
    // Storing the last member raises this notice and enables OK.
    QCOMPARE(r.prompter.notices(), QStringList{QStringLiteral("All Group members Complete - Click OK")});
    QVERIFY(r.form.okEnabled);
    r.append();

    QCOMPARE(r.event.counters.groups, 2);
    QCOMPARE(r.event.counters.registered, 3);
    QCOMPARE(r.event.counters.enteredRows, 3);
    // Group rows get the group number with each member's position in brackets, in the order they
    // were stored.
    QCOMPARE(r.row(1), enteredRow("Brown", "Ann", "Long", "F", "1975", "", "BRK", "2(1)"));
    QCOMPARE(r.row(2), enteredRow("Brown", "Kit", "Long", "", "2015", "4001", "NON", "2(2)"));
    QCOMPARE(r.row(3), enteredRow("Brown", "Tom", "Long", "M", "1972", "", "BRK", "2(3)"));
    for (int row = 1; row <= 3; ++row)
        QVERIFY(r.event.EntList.button(core::EntrantColumn::StFin, row));
}

// Storing a member writes a new identity to the member list at once. Cancel does not undo that,
// and nothing reaches the event because append is never called.
void TestEntryForm::cancelInTheMiddleOfAGroup()
{
    Registration r;
    registration::setGroupEntry(r.form, true);
    registration::startNewIdentity(r.form);
    r.form.firstName = QStringLiteral("Lou");
    r.form.surname = QStringLiteral("Perry");
    QVERIFY(registration::storeGroupMember(r.form, r.members, r.prompter));
    registration::cancelEntry(r.form);
    QCOMPARE(r.form.result, registration::EntryForm::Result::Cancel);
    // Cancel returns the form to a single entrant.
    QCOMPARE(r.form.groupSize, 1);
    QVERIFY(r.event.EntList.isEmpty());
    QVERIFY(r.members.items().contains(QStringLiteral("Perry|Lou|NON|")));
}

void TestEntryForm::groupOfOneIsASingleEntrant()
{
    Registration r;
    registration::setGroupEntry(r.form, true);
    registration::setGroupSize(r.form, 1);
    r.form.searchText = QStringLiteral("Smith|John|CRC|M|1970");
    registration::takeSearchChoice(r.form, r.prompter);
    r.form.course = QStringLiteral("medium");
    // A group of size 1 is entered as a plain single: empty group number and the groups counter
    // left at 0.
    QVERIFY(registration::storeGroupMember(r.form, r.members, r.prompter));
    r.append();
    QCOMPARE(r.row(1), enteredRow("Smith", "John", "Medium", "M", "1970", "", "CRC"));
    QCOMPARE(r.event.counters.groups, 0);
}

void TestEntryForm::tickingAgainRestartsTheGroup()
{
    Registration r;
    registration::setGroupEntry(r.form, true);
    r.form.surname = QStringLiteral("Ash");
    r.form.firstName = QStringLiteral("Tom");
    QVERIFY(registration::storeGroupMember(r.form, r.members, r.prompter));
    // Each stored member moves memberRow on by one.
    QCOMPARE(r.form.memberRow, 2);
    registration::setGroupEntry(r.form, false);
    registration::setGroupEntry(r.form, true);
    // Unticking and ticking group mode again restarts at row 1 with the grid cleared.
    QCOMPARE(r.form.memberRow, 1);
    QCOMPARE(r.form.groupGrid.cell(registration::GroupColumn::Surname, 1), QString());
}

void TestEntryForm::invalidNewIdentityIsRefused_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("yob");
    // '|' is the member-line field separator, so it is refused in a surname or club. A year of
    // birth must be four digits.
    QTest::newRow("| in the surname") << "Sm|ith"
                                      << "NON"
                                      << "";
    QTest::newRow("| in the club") << "Smith"
                                   << "A|B"
                                   << "1985";
    QTest::newRow("a letter in the year of birth") << "Smith"
                                                   << "NON"
                                                   << "19x5";
    QTest::newRow("a year of birth of three digits") << "Smith"
                                                     << "NON"
                                                     << "985";
}

void TestEntryForm::invalidNewIdentityIsRefused()
{
    QFETCH(QString, surname);
    QFETCH(QString, club);
    QFETCH(QString, yob);
    Registration r;
    registration::startNewIdentity(r.form);
    r.form.surname = surname;
    r.form.club = club;
    r.form.yob = yob;
    QVERIFY(!registration::acceptEntry(r.form, r.members, r.prompter));
    // A refused entry leaves the form open, shows an "Invalid Entry" message and writes neither
    // the member list nor the capture file.
    QCOMPARE(r.form.result, registration::EntryForm::Result::Open);
    QCOMPARE(r.prompter.messages().back().caption, QStringLiteral("Invalid Entry"));
    QCOMPARE(r.members.items().size(), 4);
    QVERIFY(r.capture().isEmpty());

    registration::setGroupEntry(r.form, true);
    registration::startNewIdentity(r.form);
    r.form.surname = surname;
    r.form.club = club;
    r.form.yob = yob;
    // The group path refuses the same input without advancing memberRow or filling the grid.
    QVERIFY(!registration::storeGroupMember(r.form, r.members, r.prompter));
    QCOMPARE(r.form.memberRow, 1);
    QCOMPARE(r.form.groupGrid.cell(registration::GroupColumn::Surname, 1), QString());
}

// Builds main() without a QApplication. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_APPLESS_MAIN(TestEntryForm)
#include "tst_entryform.moc"
