/*
 * Keeps the windows beside the main window in pointer slots, each made by builtOnce on its first
 * request and handed back on every later request. The member list is made together with the
 * object, but it is read only when loadMemberList is called. staleResultFiles asks the results
 * window only if it already exists.
 */
#include "SecondaryWindows.h"

#include "gui/registration/TEntryv5Frm.h"
#include "gui/registration/TGMgrFrm.h"
#include "gui/results/TResv5Frm.h"
#include "gui/share/TRefusedFrm.h"
#include "gui/tools/TPerForm.h"
#include "gui/tools/TStillOutFrm.h"
#include "gui/tools/TTimeDlg.h"

#include <utility>

namespace {

// The window held in slot, built with the given arguments when the slot is still empty.
template<class Window, class... Arguments> Window *builtOnce(Window *&slot, Arguments &&...arguments)
{
    // Nothing here deletes a window or clears its slot, so once a slot is filled the same window
    // is returned for the rest of this object's life.
    if (!slot)
        slot = new Window(std::forward<Arguments>(arguments)...);
    return slot;
}

} // namespace

SecondaryWindows::SecondaryWindows(QWidget *owner, const QString &programDir, core::Prompter &prompter)
    : m_owner(owner), m_prompter(prompter), m_members(programDir)
{}

registration::MemberList::LoadOutcome SecondaryWindows::loadMemberList()
{
    return m_members.LoadMemberList(m_prompter);
}

TEntryv5Frm *SecondaryWindows::entry()
{
    return builtOnce(m_entry, m_members, m_prompter, m_owner);
}

TResv5Frm *SecondaryWindows::results()
{
    return builtOnce(m_results, m_owner, &m_prompter);
}

QStringList SecondaryWindows::staleResultFiles(const core::Event &event) const
{
    // Without a results window nothing was saved through it, so the list is empty; asking does not
    // build the window.
    return m_results ? results::staleResultFiles(m_results->state().savedFiles, event) : QStringList();
}

TPerForm *SecondaryWindows::speeds()
{
    return builtOnce(m_speeds, m_owner);
}

TTimeDlg *SecondaryWindows::timeCalc()
{
    return builtOnce(m_timeCalc, m_owner);
}

TStillOutFrm *SecondaryWindows::stillOut()
{
    return builtOnce(m_stillOut, m_owner);
}

TGMgrFrm *SecondaryWindows::groups()
{
    return builtOnce(m_groups, m_owner);
}

TRefusedFrm *SecondaryWindows::refused()
{
    return builtOnce(m_refused, m_owner);
}
