#include "CreateProgram.h"

#include "TDezi5Frm.h"
#include "registration/GroupManager.h"
#include "registration/PartDetsv5.h"
#include "results/EvResultsv5.h"
#include "tools/Nomadsv5.h"
#include "tools/Speedsv5.h"
#include "tools/TimeCalcDlgv5.h"

std::unique_ptr<TDezi5Frm> createProgram(const QString &programDir, Prompter *prompter)
{
    auto window = std::make_unique<TDezi5Frm>(programDir, prompter);
    if (!window->startedUp())
        return window;
    // Parented to the main window, the secondary windows live as long as it does.
    SecondaryWindows windows;
    windows.entry = new TEntryv5Frm(programDir, window->prompter(), window.get());
    windows.results = new TResv5Frm(window.get(), &window->prompter());
    windows.speeds = new TPerForm(window.get());
    windows.timeCalc = new TTimeDlg(window.get());
    windows.stillOut = new TStillOutFrm(window.get());
    windows.groups = new TGMgrFrm(window.get());
    window->setSecondaryWindows(windows);
    if (windows.entry->memberListOutcome() == MemberList::LoadOutcome::Terminate)
        window->abandonStartUp();
    return window;
}
