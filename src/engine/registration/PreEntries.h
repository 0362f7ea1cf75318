#pragma once

#include <QString>
#include <QStringList>

namespace core {
struct Event;
struct OpenDialogState;
struct ScreenState;
class Prompter;
} // namespace core

namespace registration {

// Pre-entries: a file of participants who entered in advance, read into the pre-entry table,
// its club names turned into club initials, and its names loaded into the Entered table.

// "Read Pre-Entries": asks for the file through the shared open-file dialog and reads it into
// the pre-entry table. Returns true when the pre-entry page is to be brought forward.
bool readPreEntries(core::Event &event, core::OpenDialogState &dialog, core::Prompter &prompter);

// The position of the first clublist element, from 0, equal to key ignoring case; -1 if none.
int ClubIndex(const QStringList &clublist, const QString &key);

// "Show Club Initials": the club names of the pre-entry table become club initials.
void showClubInitials(core::Event &event);

// "Load Names to Start List": fills the Entered table and the course table from the pre-entry
// table. The Event Details page comes forward afterwards.
void loadNamesToStartList(core::Event &event, core::ScreenState &screen, core::Prompter &prompter);

} // namespace registration
