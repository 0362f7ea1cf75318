// The main window's side of the results: "Produce Results" compiles the Finished table and
// opens the results window, whose saved flags come back when it closes.

#include "SecondaryWindows.h"
#include "TDezi5Frm.h"
#include "engine/event/Session.h"
#include "engine/results/ResultCommands.h"
#include "gui/results/TResv5Frm.h"

void TDezi5Frm::ResBtnClick()
{
    results::produceResults(m_session->event(), m_session->paths(), *m_prompter,
                            [this](const results::ResultsHandOver &handOver) {
                                m_windows->results()->showResults(handOver);
                                return m_windows->results()->savedFlags();
                            });
}
