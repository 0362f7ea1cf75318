#pragma once

#include "engine/core/Event.h"
#include "engine/core/ScreenState.h"
#include "engine/event/CommandApply.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/PreEntries.h"

#include <optional>

// The registration buttons as the window works them: its questions asked first, then the
// command applied, then what the operator is told once it is done.

// "Read Pre-Entries": true when the file went into the pre-entry table.
inline bool readPreEntries(core::Event &event, core::ScreenState &screen, core::Prompter &prompter)
{
    const std::optional<registration::PreEntryFile> file =
        registration::askReadPreEntries(event, screen.openDialog, prompter);
    if (!file || !event::applyCommand(event, screen, file->read).applied())
        return false;
    registration::tellPreEntriesRead(*file, prompter);
    return true;
}

inline void showClubInitials(core::Event &event, core::ScreenState &screen, const core::RunPaths &paths)
{
    event::applyCommand(event, screen, registration::clubInitials(paths));
}

inline void loadNamesToStartList(core::Event &event, core::ScreenState &screen, core::Prompter &prompter)
{
    if (event::applyCommand(event, screen, core::Command{core::CommandKind::LoadNamesToStartList}).applied())
        registration::tellNamesLoaded(prompter);
}

// The Add Entrant dialog closed with OK; kept in order, the Entered table is not sorted after.
enum class Sorted { Yes, No };
inline core::Applied addEntrant(core::Event &event, core::ScreenState &screen, const registration::EntryForm &form,
                                Sorted sorted = Sorted::Yes)
{
    core::Command add = registration::addEntrant(form);
    add.state = sorted == Sorted::Yes;
    return event::applyCommand(event, screen, add);
}
