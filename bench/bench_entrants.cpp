// Add Entrant as the main window does it, appending the entrants of a closed dialog to the
// Entered table and sorting it by Surname, for a single entrant and for a group of three, into
// a table already holding 100, 1,000 and 10,000 participants. Median of repeated runs.

#include "BenchSupport.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/ScreenState.h"
#include "engine/registration/EntryForm.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

// An Entered table of n participants with their controls, sorted by Surname as the program
// keeps it.
core::Grid enteredTable(int participants)
{
    core::Grid table = core::makeEnteredTable();
    for (int i = 0; i < participants; ++i) {
        const int row = table.addRow();
        table.setCell(core::EntrantColumn::Surname, row,
                      QStringLiteral("Surname%1").arg((i * 7919) % participants, 5, 10, QLatin1Char('0')));
        table.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("First"));
        table.setCell(core::EntrantColumn::Course, row, QStringLiteral("Course %1").arg(i % 10));
        table.setCell(core::EntrantColumn::Gender, row, i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        table.setCell(core::EntrantColumn::DobYr, row, QString::number(1950 + i % 60));
        table.setCell(core::EntrantColumn::Club, row, i % 5 == 0 ? QStringLiteral("NON") : QStringLiteral("TT"));
        core::setEnteredControls(table, row);
    }
    core::sortParticipants(table, core::EntrantColumn::Surname);
    return table;
}

// The dialog closed with OK on one entrant, whose surname sorts into the middle of the table.
registration::EntryForm singleEntrant()
{
    registration::EntryForm form;
    form.surname = QStringLiteral("surname05000x");
    form.firstName = QStringLiteral("ann");
    form.course = QStringLiteral("course 3");
    form.gender = QStringLiteral("F");
    form.club = QStringLiteral("TT");
    form.entrantYOB = QStringLiteral("1984");
    form.result = registration::EntryForm::Result::Ok;
    return form;
}

// The dialog closed with OK on a group of three.
registration::EntryForm groupOfThree()
{
    registration::EntryForm form;
    form.groupEntry = true;
    form.groupSize = 3;
    form.groupGrid.setRowCount(form.groupSize + 1);
    const char *const surnames[] = {"Surname00050x", "Surname05000x", "Surname09950x"};
    for (int member = 1; member <= form.groupSize; ++member) {
        form.groupGrid.setCell(registration::GroupColumn::Surname, member, QString::fromLatin1(surnames[member - 1]));
        form.groupGrid.setCell(registration::GroupColumn::FirstName, member, QStringLiteral("Member%1").arg(member));
        form.groupGrid.setCell(registration::GroupColumn::Course, member, QStringLiteral("Course 2"));
        form.groupGrid.setCell(registration::GroupColumn::Club, member, QStringLiteral("NON"));
    }
    form.result = registration::EntryForm::Result::Ok;
    return form;
}

double addEntrantMs(const core::Grid &before, const registration::EntryForm &form)
{
    core::Event event;
    core::ScreenState screen;
    const core::Command add = registration::addEntrant(form);
    const double ms =
        medianMs([&] { event.EntList = before; }, [&] { registration::applyAddEntrant(event, screen, add); });
    if (event.EntList.rowCount() != before.rowCount() + form.groupSize)
        std::fprintf(stderr, "Add Entrant did not add %d rows\n", form.groupSize);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const core::Grid tables[] = {enteredTable(100), enteredTable(1000), enteredTable(10000)};
    const registration::EntryForm single = singleEntrant();
    const registration::EntryForm group = groupOfThree();

    std::printf("Add Entrant (append and sort by Surname) into an Entered table of n participants, median of "
                "%d runs\n\n",
                BenchRuns);
    std::printf("| %-24s | %9s | %9s | %9s | %7s |\n", "operation", "100", "1,000", "10,000", "aim ms");
    std::printf("|--------------------------|-----------|-----------|-----------|---------|\n");
    const auto row = [&](const char *what, const registration::EntryForm &form) {
        std::printf("| %-24s | %9.2f | %9.2f | %9.2f | %7d |\n", what, addEntrantMs(tables[0], form),
                    addEntrantMs(tables[1], form), addEntrantMs(tables[2], form), 16);
    };
    row("Add Entrant: one", single);
    row("Add Entrant: group of 3", group);
    return 0;
}
