// The main window's side of the field tools: who is out, speeds and the O-Time calculator.

#include "SecondaryWindows.h"
#include "TDezi5Frm.h"
#include "engine/event/Session.h"
#include "gui/tools/TPerForm.h"
#include "gui/tools/TStillOutFrm.h"
#include "gui/tools/TTimeDlg.h"

void TDezi5Frm::NomadsBtnClick()
{
    m_windows->stillOut()->showFor(m_session->event());
}

void TDezi5Frm::HowFastarethey1Click()
{
    m_windows->speeds()->showFor(m_session->event());
}

void TDezi5Frm::CalculateOTimefromTime1Click()
{
    m_windows->timeCalc()->showCalculator(m_session->event(), *m_prompter);
}
