// The main window's side of the results: "Produce Results" compiles the Finished table and
// opens the results window; the results it saved are marked saved in the event when it closes.

#include "SecondaryWindows.h"
#include "TDezi5Frm.h"
#include "engine/event/Session.h"
#include "engine/results/ResultCommands.h"
#include "gui/results/TResv5Frm.h"

void TDezi5Frm::ResBtnClick()
{
    const std::optional<core::Command> saved = results::produceResults(
        m_session->event(), m_session->paths(), *m_prompter, [this](const results::ResultsHandOver &handOver) {
            m_windows->results()->showResults(handOver);
            return m_windows->results()->savedFlags();
        });
    // Files written are never taken back.
    if (saved)
        m_session->perform(*saved, event::Session::Undoable::No);
}
