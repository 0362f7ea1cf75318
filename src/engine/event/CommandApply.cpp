#include "CommandApply.h"

#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TypedCells.h"
#include "engine/registration/Groups.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/Starting.h"

namespace event {

core::Applied applyCommand(core::Event &event, core::ScreenState &screen, const core::Command &command)
{
    using K = core::CommandKind;
    core::Applied applied;
    switch (command.kind) {
    case K::Start:
        applied = timing::applyStart(event, screen, command);
        break;
    case K::Finish:
        applied = timing::applyFinish(event, command);
        break;
    case K::PadTime:
    case K::PhoneFinish:
        applied = timing::applyPadTime(event, command);
        break;
    case K::NamePadTime:
        applied = timing::applyNamePadTime(event, command);
        break;
    case K::ConfirmFinishers:
        applied = timing::applyConfirmFinishers(event, screen.captions);
        break;
    case K::DnfTick:
        applied = timing::applyDnfTick(event, command);
        break;
    case K::SstTick:
        applied = timing::applySstTick(event, command);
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
