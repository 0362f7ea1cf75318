// What a shared event's database hands a station, as another station (of another version, or
// damaged on the way) may have stored it: a command of the log, read or refused; the whole event a
// publishing station put at the head of the log, taken in place of the station's event or
// refused whole; and a station's place in the log, as its journal kept it.
#include "FuzzSupport.h"
#include "engine/core/Command.h"
#include "engine/core/Event.h"
#include "engine/core/ScreenState.h"
#include "engine/event/CommandApply.h"
#include "engine/share/Place.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = inputBytes(data, size);
    core::Event event;
    core::ScreenState screen;
    core::Command whole;
    whole.kind = core::CommandKind::WholeEvent;
    whole.payload = bytes;
    whole.moment = core::Moment{{}, QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
    const core::Event before = event;
    if (!event::applyCommand(event, screen, whole).applied() && event.EntList.rowCount() != before.EntList.rowCount())
        __builtin_trap();
    share::Place::fromBytes(bytes);
    core::commandFromBytes(bytes);
    return 0;
}
