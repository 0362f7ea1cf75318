#include "CommandApply.h"

#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TypedCells.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/Groups.h"
#include "engine/registration/PreEntries.h"
#include "engine/timing/Corrections.h"

namespace event {

core::Applied applyCommand(core::Event &event, core::ScreenState &screen, const core::Command &command)
{
    using K = core::CommandKind;
    core::Applied applied;
    switch (command.kind) {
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
    default:
        return core::Applied::refused(
            QStringLiteral("%1 is not a command this program applies").arg(core::commandName(command.kind)));
    }
    if (applied.applied())
        core::giveIdentities(event);
    return applied;
}

} // namespace event
