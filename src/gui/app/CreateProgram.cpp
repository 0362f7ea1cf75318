/*
 * Builds the main window on the chosen directory; once it has started up, the member list is
 * loaded, and a Terminate outcome abandons the start-up.
 */
#include "CreateProgram.h"

#include "SecondaryWindows.h"
#include "TDezi5Frm.h"

std::unique_ptr<TDezi5Frm> createProgram(const QString &programDir, core::Prompter *prompter)
{
    auto window = std::make_unique<TDezi5Frm>(programDir, prompter);
    if (window->startedUp() &&
        window->secondaryWindows().loadMemberList() == registration::MemberList::LoadOutcome::Terminate)
        window->abandonStartUp();
    return window;
}
