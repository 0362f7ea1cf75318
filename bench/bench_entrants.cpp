// Add Entrant as the main window does it, appending the entrants of a closed dialog to the
// Entered table and sorting it by Surname, for a single entrant and for a group of three, into
// a table already holding 100, 1,000 and 10,000 participants. Median of repeated runs.

#include "BenchSupport.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "registration/EntryForm.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

// An Entered table of n participants with their controls, sorted by Surname as the program
// keeps it.
Grid enteredTable(int participants)
{
    Grid table = makeEnteredTable();
    for (int i = 0; i < participants; ++i) {
        const int row = table.addRow();
        table.setCell(EntrantColumn::Surname, row,
                      QStringLiteral("Surname%1").arg((i * 7919) % participants, 5, 10, QLatin1Char('0')));
        table.setCell(EntrantColumn::FirstName, row, QStringLiteral("First"));
        table.setCell(EntrantColumn::Course, row, QStringLiteral("Course %1").arg(i % 10));
        table.setCell(EntrantColumn::Gender, row, i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        table.setCell(EntrantColumn::DobYr, row, QString::number(1950 + i % 60));
        table.setCell(EntrantColumn::Club, row, i % 5 == 0 ? QStringLiteral("NON") : QStringLiteral("TT"));
        setEnteredControls(table, row);
    }
    sortParticipants(table, EntrantColumn::Surname);
    return table;
}

// The dialog closed with OK on one entrant, whose surname sorts into the middle of the table.
EntryForm singleEntrant()
{
    EntryForm form;
    form.surname = QStringLiteral("surname05000x");
    form.firstName = QStringLiteral("ann");
    form.course = QStringLiteral("course 3");
    form.gender = QStringLiteral("F");
    form.club = QStringLiteral("TT");
    form.entrantYOB = QStringLiteral("1984");
    form.result = EntryForm::Result::Ok;
    return form;
}

// The dialog closed with OK on a group of three.
EntryForm groupOfThree()
{
    EntryForm form;
    form.groupEntry = true;
    form.groupSize = 3;
    form.groupGrid.setRowCount(form.groupSize + 1);
    const char *const surnames[] = {"Surname00050x", "Surname05000x", "Surname09950x"};
    for (int member = 1; member <= form.groupSize; ++member) {
        form.groupGrid.setCell(GroupColumn::Surname, member, QString::fromLatin1(surnames[member - 1]));
        form.groupGrid.setCell(GroupColumn::FirstName, member, QStringLiteral("Member%1").arg(member));
        form.groupGrid.setCell(GroupColumn::Course, member, QStringLiteral("Course 2"));
        form.groupGrid.setCell(GroupColumn::Club, member, QStringLiteral("NON"));
    }
    form.result = EntryForm::Result::Ok;
    return form;
}

double addEntrantMs(const Grid &before, const EntryForm &form)
{
    EventData event;
    const double ms = medianMs([&] { event.EntList = before; },
                               [&] {
                                   AppendEntrants(event, form);
                                   sortParticipants(event.EntList, EntrantColumn::Surname);
                               });
    if (event.EntList.rowCount() != before.rowCount() + form.groupSize)
        std::fprintf(stderr, "Add Entrant did not add %d rows\n", form.groupSize);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Grid tables[] = {enteredTable(100), enteredTable(1000), enteredTable(10000)};
    const EntryForm single = singleEntrant();
    const EntryForm group = groupOfThree();

    std::printf("Add Entrant (append and sort by Surname) into an Entered table of n participants, median of "
                "%d runs\n\n",
                BenchRuns);
    std::printf("| %-24s | %9s | %9s | %9s | %7s |\n", "operation", "100", "1,000", "10,000", "aim ms");
    std::printf("|--------------------------|-----------|-----------|-----------|---------|\n");
    const auto row = [&](const char *what, const EntryForm &form) {
        std::printf("| %-24s | %9.2f | %9.2f | %9.2f | %7d |\n", what, addEntrantMs(tables[0], form),
                    addEntrantMs(tables[1], form), addEntrantMs(tables[2], form), 16);
    };
    row("Add Entrant: one", single);
    row("Add Entrant: group of 3", group);
    return 0;
}
