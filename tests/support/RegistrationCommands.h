#pragma once

#include "engine/core/Event.h"
#include "engine/core/ScreenState.h"
#include "engine/event/CommandApply.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/PreEntries.h"

#include <functional>
#include <optional>

// The registration buttons as the window works them: its questions asked first, then the
// command applied, then what the operator is told once it is done. A command goes to the event
// straight, or to whoever applies the caller's commands (a script that keeps their history).
using ApplyCommand = std::function<core::Applied(const core::Command &)>;

inline core::Applied applyTo(core::Event &event, core::ScreenState &screen, const core::Command &command,
                             const ApplyCommand &apply)
{
    return apply ? apply(command) : event::applyCommand(event, screen, command);
}

// "Read Pre-Entries": true when the file went into the pre-entry table.
inline bool readPreEntries(core::Event &event, core::ScreenState &screen, core::Prompter &prompter,
                           const ApplyCommand &apply = {})
{
    const std::optional<registration::PreEntryFile> file =
        registration::askReadPreEntries(event, screen.openDialog, prompter);
    if (!file || !applyTo(event, screen, file->read, apply).applied())
        return false;
    registration::tellPreEntriesRead(*file, prompter);
    return true;
}

inline void showClubInitials(core::Event &event, core::ScreenState &screen, const core::RunPaths &paths,
                             const ApplyCommand &apply = {})
{
    applyTo(event, screen, registration::clubInitials(paths), apply);
}

inline void loadNamesToStartList(core::Event &event, core::ScreenState &screen, core::Prompter &prompter,
                                 const ApplyCommand &apply = {})
{
    if (applyTo(event, screen, core::Command{core::CommandKind::LoadNamesToStartList}, apply).applied())
        registration::tellNamesLoaded(prompter);
}

// The Add Entrant dialog closed with OK; kept in order, the Entered table is not sorted after.
enum class Sorted { Yes, No };
inline core::Applied addEntrant(core::Event &event, core::ScreenState &screen, const registration::EntryForm &form,
                                Sorted sorted = Sorted::Yes, const ApplyCommand &apply = {})
{
    core::Command add = registration::addEntrant(form);
    add.state = sorted == Sorted::Yes;
    return applyTo(event, screen, add, apply);
}
