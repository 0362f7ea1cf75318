#include "RecordBytes.h"

#include "History.h"
#include "engine/core/BoundedLists.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace command {

namespace {

// Records from "QHR4" on end with what they hold of the command: none, the command itself, or none
// because the record was first written before records kept their commands.
// Records from "QHR2" on give each table's width before and after. A "QHR1" record gave the
// width after alone; a change of width there changed the column settings too, whose count is
// the width before. Records before "QHR3" held a table's column settings whole, before and
// after; from "QHR3" on they hold the columns that changed, each by the items between those that
// stayed alike.
constexpr quint32 recordMark = 0x51485234;        // "QHR4"
constexpr quint32 commandlessMark = 0x51485233;   // "QHR3"
constexpr quint32 wholeSettingsMark = 0x51485232; // "QHR2"
constexpr quint32 singleWidthMark = 0x51485231;   // "QHR1"

// What a "QHR4" record holds of its command.
enum class CommandHeld : quint8 { None = 0, Command = 1, NotKept = 2 };

bool validEditor(qint32 editor)
{
    return editor >= int(core::CellEditor::None) && editor <= int(core::CellEditor::EditableList);
}

void writeColumnEdits(QDataStream &out, const ColumnEdits &edits)
{
    out << quint32(edits.size());
    for (const ColumnEdit &edit : edits)
        out << qint32(edit.column) << qint32(edit.editorBefore) << qint32(edit.editorAfter) << qint32(edit.firstItem)
            << edit.itemsBefore << edit.itemsAfter;
}

std::optional<ColumnEdits> readColumnEdits(QDataStream &in)
{
    quint32 count = 0;
    in >> count;
    ColumnEdits edits;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 column = 0;
        qint32 editorBefore = 0;
        qint32 editorAfter = 0;
        qint32 firstItem = 0;
        QStringList itemsBefore;
        QStringList itemsAfter;
        in >> column >> editorBefore >> editorAfter >> firstItem >> itemsBefore >> itemsAfter;
        if (column < 0 || firstItem < 0 || !validEditor(editorBefore) || !validEditor(editorAfter))
            return std::nullopt;
        edits.push_back({int(column), core::CellEditor(editorBefore), core::CellEditor(editorAfter), int(firstItem),
                         std::move(itemsBefore), std::move(itemsAfter)});
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return edits;
}

// The settings as records before "QHR3" held them, whole before and after: the columns that
// changed, and the width they had before.
std::optional<ColumnEdits> readWholeSettings(QDataStream &in, int &widthBefore)
{
    QByteArray bytesBefore;
    QByteArray bytesAfter;
    in >> bytesBefore >> bytesAfter;
    const std::optional<core::Grid::ColumnSettings> before = core::Grid::columnSettingsFromBytes(bytesBefore);
    const std::optional<core::Grid::ColumnSettings> after = core::Grid::columnSettingsFromBytes(bytesAfter);
    if (!before || !after)
        return std::nullopt;
    widthBefore = int(before->size());
    return columnEditsBetween(*before, *after);
}

// A stream opened at the end of the bytes, in the record's version.
struct Appender : QDataStream
{
    explicit Appender(QByteArray &bytes) : QDataStream(&bytes, QIODevice::WriteOnly | QIODevice::Append)
    {
        setVersion(QDataStream::Qt_6_4);
    }
};

void appendInt32(QByteArray &bytes, qint32 value)
{
    char out[sizeof(qint32)];
    qToBigEndian(value, out);
    bytes.append(out, sizeof out);
}

// An edit as a data stream writes it, its rows written straight into the bytes: a record of
// Confirm Finishers holds thousands of runs, whose writes one by one through a stream were half
// of its cost.
void appendEdit(QByteArray &bytes, const TableEdit &edit)
{
    for (const int value : {edit.slot, edit.first, edit.columnsBefore, edit.columnsAfter})
        appendInt32(bytes, qint32(value));
    core::Grid::appendRowRunBytes(bytes, edit.before);
    core::Grid::appendRowRunBytes(bytes, edit.after);
    bytes.append(char(edit.settings ? 1 : 0));
    if (edit.settings) {
        Appender out(bytes);
        writeColumnEdits(out, *edit.settings);
    }
}

bool readEdit(QDataStream &in, quint32 mark, TableEdit &edit)
{
    qint32 slot = 0;
    qint32 first = 0;
    qint32 columnsBefore = -1;
    qint32 columnsAfter = 0;
    QList<QByteArray> before;
    QList<QByteArray> after;
    bool hasSettings = false;
    in >> slot >> first;
    if (mark != singleWidthMark)
        in >> columnsBefore;
    in >> columnsAfter;
    core::readBoundedList(in, before);
    core::readBoundedList(in, after) >> hasSettings;
    if (in.status() != QDataStream::Ok || slot < 0 || first < 0 || columnsAfter < 0)
        return false;
    edit = {slot, first, int(columnsBefore), int(columnsAfter), {}, {}, {}};
    int settingsWidthBefore = edit.columnsAfter;
    if (hasSettings) {
        edit.settings = mark == recordMark || mark == commandlessMark ? readColumnEdits(in)
                                                                      : readWholeSettings(in, settingsWidthBefore);
        if (!edit.settings)
            return false;
    }
    if (mark == singleWidthMark)
        edit.columnsBefore = settingsWidthBefore;
    if (edit.columnsBefore < 0)
        return false;
    std::optional<core::Grid::RowRun> beforeRows = core::Grid::rowRunFromBytes(before, edit.columnsBefore);
    std::optional<core::Grid::RowRun> afterRows = core::Grid::rowRunFromBytes(after, edit.columnsAfter);
    if (!beforeRows || !afterRows)
        return false;
    edit.before = std::move(*beforeRows);
    edit.after = std::move(*afterRows);
    return true;
}

} // namespace

QByteArray recordBytes(const Record &record)
{
    QByteArray bytes;
    {
        Appender out(bytes);
        out << recordMark << qint32(record.kind) << record.name << record.participants << record.description
            << record.timeOfDay << bool(record.raceMs) << record.raceMs.value_or(0) << qint32(record.target)
            << record.undoable << quint32(record.change.tables.size());
    }
    for (const TableEdit &edit : record.change.tables)
        appendEdit(bytes, edit);
    Appender out(bytes);
    out << quint32(record.change.fields.size());
    for (const FieldEdit &field : record.change.fields)
        out << field.name << field.before << field.after;
    const CommandHeld held = record.command           ? CommandHeld::Command
                             : record.commandsNotKept ? CommandHeld::NotKept
                                                      : CommandHeld::None;
    out << quint8(held);
    if (record.command)
        out << core::commandBytes(*record.command);
    // A command of a shared event ends with its origin in the event's log.
    if (!record.station.isEmpty())
        out << record.station << record.number;
    return bytes;
}

std::optional<Record> recordFromBytes(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    qint32 kind = 0;
    bool ran = false;
    qint64 raceMs = 0;
    qint32 target = 0;
    quint32 tables = 0;
    Record record;
    in >> mark >> kind >> record.name >> record.participants >> record.description >> record.timeOfDay >> ran >>
        raceMs >> target >> record.undoable >> tables;
    if (in.status() != QDataStream::Ok ||
        (mark != recordMark && mark != commandlessMark && mark != wholeSettingsMark && mark != singleWidthMark) ||
        kind < int(Record::Kind::Command) || kind > int(Record::Kind::Unnamed))
        return std::nullopt;
    record.kind = Record::Kind(kind);
    record.target = target;
    if (ran)
        record.raceMs = raceMs;
    for (quint32 i = 0; i < tables && in.status() == QDataStream::Ok; ++i) {
        TableEdit edit;
        if (!readEdit(in, mark, edit))
            return std::nullopt;
        record.change.tables.push_back(std::move(edit));
    }
    quint32 fields = 0;
    in >> fields;
    for (quint32 i = 0; i < fields && in.status() == QDataStream::Ok; ++i) {
        FieldEdit field;
        in >> field.name >> field.before >> field.after;
        record.change.fields.push_back(std::move(field));
    }
    quint8 held = quint8(CommandHeld::NotKept);
    if (mark == recordMark)
        in >> held;
    if (held > quint8(CommandHeld::NotKept))
        return std::nullopt;
    record.commandsNotKept = held == quint8(CommandHeld::NotKept);
    if (held == quint8(CommandHeld::Command)) {
        QByteArray commandBytes;
        in >> commandBytes;
        record.command = core::commandFromBytes(commandBytes);
        if (!record.command)
            return std::nullopt;
    }
    if (held == quint8(CommandHeld::Command) && !in.atEnd())
        in >> record.station >> record.number;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return record;
}

} // namespace command
