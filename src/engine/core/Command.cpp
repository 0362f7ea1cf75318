/*
 * Turns commands into the bytes the journal and history store and back, names each kind for the
 * history line, and answers two questions about kinds. commandBytes writes a mark, the kind's
 * code, a count and each participant, then the parameters, a flagged optional moment and the
 * payload, all under a fixed stream version. commandFromBytes reads the same fields in the same
 * order. It refuses a wrong mark, a code with no kind, a participant count the bytes cannot hold,
 * a stream error or bytes left over. momentNow is where a command's clock readings are taken,
 * before the command is applied.
 */
#include "Command.h"

#include "BoundedLists.h"
#include "RaceClock.h"

#include <QDataStream>
#include <QIODevice>

namespace core {

namespace {

// Leads every command's bytes; commandFromBytes refuses bytes that do not start with it.
constexpr quint32 commandMark = 0x51434d31; // "QCM1"

// Each kind is listed, with no default, so a code that names no enumerator falls past the switch
// to false. A new kind must be added here or its stored commands will not read back.
bool knownKind(quint16 code)
{
    switch (CommandKind(code)) {
    case CommandKind::Start:
    case CommandKind::Finish:
    case CommandKind::PadTime:
    case CommandKind::PhoneFinish:
    case CommandKind::NamePadTime:
    case CommandKind::DnfTick:
    case CommandKind::SstTick:
    case CommandKind::ConfirmFinishers:
    case CommandKind::ResetToEntered:
    case CommandKind::ResetToRunning:
    case CommandKind::ResetFinisher:
    case CommandKind::RecalculateTime:
    case CommandKind::ResetSst:
    case CommandKind::DeleteEntrant:
    case CommandKind::DeleteFinisher:
    case CommandKind::PasteTime:
    case CommandKind::AddEntrant:
    case CommandKind::SetAsGroup:
    case CommandKind::AddSelectedToGroup:
    case CommandKind::ReadPreEntries:
    case CommandKind::ClubInitials:
    case CommandKind::LoadNamesToStartList:
    case CommandKind::PickGroupCourse:
    case CommandKind::EventDetails:
    case CommandKind::AddName:
    case CommandKind::NumberOfCourses:
    case CommandKind::EventType:
    case CommandKind::StartEvent:
    case CommandKind::TimerOn:
    case CommandKind::Restore:
    case CommandKind::LoadSetup:
    case CommandKind::ResultsSaved:
    case CommandKind::BackupWritten:
    case CommandKind::TypedCell:
    case CommandKind::Undo:
    case CommandKind::Redo:
    case CommandKind::WholeEvent:
        return true;
    }
    return false;
}

} // namespace

bool bringsParticipants(CommandKind kind)
{
    return kind == CommandKind::AddEntrant || kind == CommandKind::LoadNamesToStartList ||
           kind == CommandKind::Restore || kind == CommandKind::LoadSetup;
}

// Undo and Redo are not excluded here, so they count as undoable by this test.
bool undoable(CommandKind kind)
{
    return kind != CommandKind::TimerOn && kind != CommandKind::ResultsSaved && kind != CommandKind::BackupWritten &&
           kind != CommandKind::WholeEvent;
}

// The race reading is taken only while the clock runs, and an empty optional from ReadClockTime
// becomes an empty text as well. The wall reading is taken whether or not the clock runs.
Moment momentNow(const RaceClock &clock)
{
    return {clock.isRunning() ? clock.ReadClockTime().value_or(QString()) : QString(), clock.timeOfDayNow()};
}

// Compares all ten fields of Command, the optional moment included, so a field added to Command
// must be added here too.
bool operator==(const Command &a, const Command &b)
{
    return a.kind == b.kind && a.participants == b.participants && a.texts == b.texts && a.table == b.table &&
           a.column == b.column && a.row == b.row && a.state == b.state && a.answers == b.answers &&
           a.moment == b.moment && a.payload == b.payload;
}

QByteArray commandBytes(const Command &command)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // commandFromBytes sets the same version; both must change together or stored commands stop
    // reading back.
    out.setVersion(QDataStream::Qt_6_0);
    // The participants go as a bare count then each identity, which commandFromBytes reads the
    // same way, checking the count before it resizes.
    out << commandMark << quint16(command.kind) << quint32(command.participants.size());
    for (Identity participant : command.participants)
        out << participant;
    out << command.texts << qint32(command.table) << qint32(command.column) << qint32(command.row) << command.state
        << command.answers << bool(command.moment);
    // The moment's two readings follow only when the flag before them is true, and the reader
    // reads them only then.
    if (command.moment)
        out << command.moment->race << command.moment->wall;
    out << command.payload;
    return bytes;
}

std::optional<Command> commandFromBytes(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 mark = 0;
    quint16 kind = 0;
    quint32 participants = 0;
    in >> mark >> kind >> participants;
    // Each identity takes four bytes: a count the bytes cannot hold is damage, not a reason to
    // reserve gigabytes.
    if (in.status() != QDataStream::Ok || mark != commandMark || !knownKind(kind) ||
        participants > quint32(bytes.size()) / sizeof(Identity))
        return std::nullopt;
    Command command;
    command.kind = CommandKind(kind);
    // The resize is bounded by the check above. A short stream sets the status that the check
    // below catches.
    command.participants.resize(participants);
    for (Identity &participant : command.participants)
        in >> participant;
    qint32 table = 0;
    qint32 column = 0;
    qint32 row = 0;
    bool moment = false;
    // The texts go through readBoundedList, so a damaged count fails the stream instead of
    // reserving memory. Once the status is bad, the later reads are refused by the final check.
    readBoundedList(in, command.texts) >> table >> column >> row >> command.state >> command.answers >> moment;
    if (moment) {
        Moment m;
        in >> m.race >> m.wall;
        command.moment = m;
    }
    in >> command.payload;
    // A whole command fills its bytes exactly, so trailing bytes are refused too. Table, column
    // and row are set only after this check.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    command.table = table;
    command.column = column;
    command.row = row;
    return command;
}

QString commandName(CommandKind kind)
{
    // Several kinds share a name, so the history cannot tell them apart by it: PadTime and
    // PhoneFinish, PickGroupCourse and TypedCell, and the three event-details kinds.
    switch (kind) {
    case CommandKind::Start:
        return QStringLiteral("START");
    case CommandKind::Finish:
        return QStringLiteral("FINISH");
    case CommandKind::PadTime:
    case CommandKind::PhoneFinish:
        return QStringLiteral("Finish Time to ScratchPad");
    case CommandKind::NamePadTime:
        return QStringLiteral("ScratchPad");
    case CommandKind::DnfTick:
        return QStringLiteral("DNF");
    case CommandKind::SstTick:
        return QStringLiteral("SST");
    case CommandKind::ConfirmFinishers:
        return QStringLiteral("Confirm Finishers");
    case CommandKind::ResetToEntered:
        return QStringLiteral("Reset to Entry level");
    case CommandKind::ResetToRunning:
        return QStringLiteral("Reset to Started level");
    case CommandKind::ResetFinisher:
        return QStringLiteral("Reset Finisher");
    case CommandKind::RecalculateTime:
        return QStringLiteral("Recalculate Time");
    case CommandKind::ResetSst:
        return QStringLiteral("Reset SST status");
    case CommandKind::DeleteEntrant:
        return QStringLiteral("Delete Entrant");
    case CommandKind::DeleteFinisher:
        return QStringLiteral("Delete Finisher");
    case CommandKind::PasteTime:
        return QStringLiteral("Paste Time");
    case CommandKind::AddEntrant:
        return QStringLiteral("Add Entrant");
    case CommandKind::SetAsGroup:
        return QStringLiteral("Set as Group");
    case CommandKind::AddSelectedToGroup:
        return QStringLiteral("Add Selected to Group");
    case CommandKind::ReadPreEntries:
        return QStringLiteral("Read Pre-Entries");
    case CommandKind::ClubInitials:
        return QStringLiteral("Club Initials");
    case CommandKind::LoadNamesToStartList:
        return QStringLiteral("Load Names to Start List");
    case CommandKind::PickGroupCourse:
    case CommandKind::TypedCell:
        return QStringLiteral("Edit");
    case CommandKind::EventDetails:
    case CommandKind::NumberOfCourses:
    case CommandKind::EventType:
        return QStringLiteral("Event Details");
    case CommandKind::AddName:
        return QStringLiteral("Add Name");
    case CommandKind::StartEvent:
        return QStringLiteral("Start Event");
    case CommandKind::TimerOn:
        return QStringLiteral("Timer ON");
    case CommandKind::Restore:
        return QStringLiteral("Restore Backup");
    case CommandKind::LoadSetup:
        return QStringLiteral("Load a Setup");
    case CommandKind::ResultsSaved:
        return QStringLiteral("Results Saved");
    case CommandKind::BackupWritten:
        return QStringLiteral("Backup Tables");
    case CommandKind::Undo:
        return QStringLiteral("Undo");
    case CommandKind::Redo:
        return QStringLiteral("Redo");
    case CommandKind::WholeEvent:
        return QStringLiteral("Join Shared Event");
    }
    // Reached only for a value outside the enumerators, which then gets an empty name.
    return {};
}

} // namespace core
