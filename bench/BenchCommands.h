/*
 * Builds the named commands a benchmark applies to a RunData. START records a start for the
 * entered row at half the table's row count, FINISH finishes the Started row that findSurname
 * returns, and Confirm Finishers moves finishers using the screen's captions.
 */
#pragma once

// The timing commands the benchmarks put an event through, each on the middle of its table.

#include "TimingByHand.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"

#include <functional>
#include <utility>
#include <vector>

using BenchCommand = std::function<void(core::RunData &)>;

// The lambdas capture prompter and tones by reference, so both must outlive the returned list.
inline std::vector<std::pair<const char *, BenchCommand>> timingCommands(core::Prompter &prompter,
                                                                         timing::ToneOutput &tones)
{
    return {
        {"START",
         [&](core::RunData &r) {
             byHand::recordStart(r.event, r.screen, r.event.EntList.rowCount() / 2, prompter, tones, {});
         }},
        {"FINISH",
         [&](core::RunData &r) {
             byHand::recordFinish(r.event, timing::findSurname(r.event.StartList, QStringLiteral("Surname")), prompter,
                                  tones);
         }},
        {"Confirm Finishers", [](core::RunData &r) { timing::MoveFinishers(r.event, r.screen.captions); }},
    };
}
