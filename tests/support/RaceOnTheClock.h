#pragma once

#include "FakeTime.h"
#include "RowOfSurname.h"
#include "ScriptedPrompter.h"
#include "TimingByHand.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/event/CommandApply.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/Starting.h"

#include <QStringList>

// An event whose clock was switched on at 18:00:00 and has run ten seconds, with entrants.
struct Race
{
    FakeTime time;
    core::RunData run;
    core::Event &event = run.event;
    core::ScreenState &screen = run.screen;
    core::RunPaths &paths = run.paths;
    ScriptedPrompter prompter;
    RecordingToneOutput signal{&time};
    RecordingToneOutput beep;

    Race()
    {
        event.clock = time.clock();
        event.clock.switchOn();
        time.advance(10000);
        event.details.startSignal = 1;
        event.courseTable.setCell(core::CourseColumn::Name, 1, QStringLiteral("Long"));
        event.courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("5.2"));
    }

    // Entrants in the entered state, as the Add Entrant dialog leaves them.
    void enter(const QString &surname, const QString &first, const QString &grpNo = {},
               const QString &course = QStringLiteral("Long"))
    {
        core::Grid &entered = event.EntList;
        const int row = entered.addRow();
        entered.setCell(core::EntrantColumn::Surname, row, surname);
        entered.setCell(core::EntrantColumn::FirstName, row, first);
        entered.setCell(core::EntrantColumn::Course, row, course);
        entered.setCell(core::EntrantColumn::GrpNo, row, grpNo);
        core::setEnteredControls(entered, row);
        ++event.counters.registered;
        ++event.counters.enteredRows;
    }

    int rowOf(const core::Grid &table, const QString &surname) const { return rowOfSurname(table, surname); }

    // START on the named Entered row, the signal run to its end.
    bool start(const QString &surname)
    {
        if (!byHand::recordStart(event, screen, rowOf(event.EntList, surname), prompter, signal, {}))
            return false;
        signal.end();
        return true;
    }

    void finish(const QString &surname)
    {
        byHand::recordFinish(event, rowOf(event.StartList, surname), prompter, beep);
    }

    // An item of the pad's list picked beside the time of a pad row, its questions asked.
    void namePadTime(int padRow, const QString &item)
    {
        core::giveIdentities(event);
        if (const std::optional<core::Command> naming = timing::askPadNaming(event, padRow, item, prompter))
            event::applyCommand(event, screen, *naming);
    }

    QStringList column(const core::Grid &table, int column) const
    {
        QStringList values;
        for (int row = 1; row < table.rowCount(); ++row)
            values << table.cell(column, row);
        return values;
    }
};
