/*
 * Dispatches one command to the function that applies its kind, in the timing, registration,
 * setup, backup, results and sharing code or the typed-cell code. Each applier gets the event, and
 * the window's state only where it takes it. After a command applies, kinds that bring
 * participants into the event have identities given out in this one place. A kind with no case
 * here is refused under its name.
 */
#include "CommandApply.h"

#include "engine/backup/BackupSets.h"
#include "engine/backup/SetRestore.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TypedCells.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/Groups.h"
#include "engine/registration/PreEntries.h"
#include "engine/results/ResultCommands.h"
#include "engine/setup/DetailsCommands.h"
#include "engine/setup/EventSetup.h"
#include "engine/share/WholeEvent.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/Starting.h"
#include "engine/timing/TimerSwitch.h"

namespace event {

core::Applied applyCommand(core::Event &event, core::ScreenState &screen, const core::Command &command)
{
    using K = core::CommandKind;
    // Filled by whichever case runs; only the default case leaves the function early.
    core::Applied applied;
    switch (command.kind) {
    case K::Start:
        // Start takes the window's state as well as the event and the command.
        applied = timing::applyStart(event, screen, command);
        break;
    case K::Finish:
        applied = timing::applyFinish(event, command);
        break;
    case K::PadTime:
    // A phone finish is applied exactly as a pad time.
    case K::PhoneFinish:
        applied = timing::applyPadTime(event, command);
        break;
    case K::NamePadTime:
        applied = timing::applyNamePadTime(event, command);
        break;
    case K::ConfirmFinishers:
        // Works from the window's captions, not from anything the command carries.
        applied = timing::applyConfirmFinishers(event, screen.captions);
        break;
    case K::DnfTick:
        applied = timing::applyDnfTick(event, command);
        break;
    case K::SstTick:
        applied = timing::applySstTick(event, command);
        break;
    case K::AddEntrant:
        applied = registration::applyAddEntrant(event, screen, command);
        break;
    case K::SetAsGroup:
        applied = registration::applySetAsGroup(event, screen, command);
        break;
    case K::ReadPreEntries:
        applied = registration::applyReadPreEntries(event, command);
        break;
    case K::ClubInitials:
        applied = registration::applyClubInitials(event, command);
        break;
    case K::LoadNamesToStartList:
        applied = registration::applyLoadNamesToStartList(event, screen);
        break;
    case K::PickGroupCourse:
        applied = registration::applyPickGroupCourse(event, command);
        break;
    case K::TypedCell:
        applied = core::applyTypedCell(event, command);
        break;
    case K::ResetToEntered:
        applied = timing::applyResetToEntered(event, command);
        break;
    case K::ResetToRunning:
        applied = timing::applyResetToRunning(event, command);
        break;
    case K::ResetFinisher:
        applied = timing::applyResetFinisher(event, command);
        break;
    case K::RecalculateTime:
        applied = timing::applyRecalculateTime(event, command);
        break;
    case K::ResetSst:
        applied = timing::applyResetSst(event, command);
        break;
    case K::DeleteEntrant:
        applied = timing::applyDeleteEntrant(event, command);
        break;
    case K::DeleteFinisher:
        applied = timing::applyDeleteFinisher(event, command);
        break;
    case K::PasteTime:
        applied = timing::applyPasteTime(event, command);
        break;
    case K::AddSelectedToGroup:
        applied = registration::applyAddToGroup(event, command);
        break;
    case K::EventDetails:
        applied = setup::applyEventDetails(event, command);
        break;
    case K::AddName:
        // Changes only the window's state; the event is not passed.
        applied = setup::applyAddName(screen, command);
        break;
    case K::NumberOfCourses:
        applied = setup::applyNumberOfCourses(event, command);
        break;
    case K::EventType:
        applied = setup::applyEventType(event, command);
        break;
    case K::StartEvent:
        applied = setup::applyStartEvent(event, screen, command);
        break;
    case K::TimerOn:
        applied = timing::applyTimerOn(event, screen, command);
        break;
    case K::Restore:
        applied = backup::applyRestore(event, screen, command);
        break;
    case K::LoadSetup:
        // Loading a setup is applied by the same restore function as Restore.
        applied = backup::applyRestore(event, screen, command);
        break;
    case K::ResultsSaved:
        applied = results::applyResultsSaved(event, command);
        break;
    case K::BackupWritten:
        applied = backup::applyBackupWritten(event, command);
        break;
    case K::WholeEvent:
        applied = share::applyWholeEvent(event, screen, command);
        break;
    default:
        // Refused before the identity step below, so a kind with no case reaches no applier and
        // gives no identities.
        return core::Applied::refused(
            QStringLiteral("%1 is not a command this program applies").arg(core::commandName(command.kind)));
    }
    // Identities are given only when the command was applied and its kind is one that brings
    // participants; a refused command gives none.
    if (applied.applied() && core::bringsParticipants(command.kind))
        core::giveIdentities(event, command.row > 0 ? core::Identity(command.row) : 0);
    return applied;
}

} // namespace event
