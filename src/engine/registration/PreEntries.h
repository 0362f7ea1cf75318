#pragma once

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

// "Read Pre-Entries": asks for the file through the shared open-file dialog and reads it into
// the pre-entry table. Returns true when the pre-entry page is to be brought forward.
bool readPreEntries(core::Event &event, core::OpenDialogState &dialog, core::Prompter &prompter);

// "Show Club Initials": the club names of the pre-entry table become club initials, as the
// configuration file pairs them now (see ClubInitials).
void showClubInitials(core::Event &event, const core::RunPaths &paths);

// "Load Names to Start List": fills the Entered table and the course table from the pre-entry
// table. The Event Details page comes forward afterwards.
void loadNamesToStartList(core::Event &event, core::ScreenState &screen, core::Prompter &prompter);

} // namespace registration
