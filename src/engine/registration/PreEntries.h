#pragma once

#include "ClubInitials.h"
#include "engine/core/Command.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace core {
struct Event;
struct OpenDialogState;
struct RunPaths;
struct ScreenState;
class Prompter;
} // namespace core

namespace registration {

// Pre-entries: a file of participants who entered in advance, read into the pre-entry table,
// its club names turned into club initials, and its names loaded into the Entered table.

// "Read Pre-Entries", before anything changes: asks for the file through the shared open-file
// dialog, reads it and asks before pre-entries read already are replaced. Nothing when the
// operator went no further, or the file could not be read (and the operator was told why).
struct PreEntryFile
{
    core::Command read; // ReadPreEntries: the file's lines, and the answer
    int teamEntriesSkipped = 0;
};
std::optional<PreEntryFile> askReadPreEntries(const core::Event &event, core::OpenDialogState &dialog,
                                              core::Prompter &prompter);
// The lines read become the pre-entry table. Pre-entries read meanwhile are replaced only when
// the command says so.
core::Applied applyReadPreEntries(core::Event &event, const core::Command &read);
// The ReadPreEntries command of the lines read: replacing, when the operator let them replace
// the pre-entries read before.
core::Command preEntriesRead(const QList<QStringList> &lines, bool replacing);
// Once the file is in the pre-entry table.
void tellPreEntriesRead(const PreEntryFile &file, core::Prompter &prompter);

// "Show Club Initials": the club names of the pre-entry table become club initials, as the
// configuration file pairs them now (see ClubInitials), read when the operator asks.
core::Command clubInitials(const core::RunPaths &paths);
core::Command clubInitials(const ClubPairs &pairs);
core::Applied applyClubInitials(core::Event &event, const core::Command &initials);

// "Load Names to Start List": fills the Entered table and the course table from the pre-entry
// table. The Event Details page comes forward afterwards.
core::Applied applyLoadNamesToStartList(core::Event &event, core::ScreenState &screen);
// Once the names are loaded.
void tellNamesLoaded(core::Prompter &prompter);

} // namespace registration
