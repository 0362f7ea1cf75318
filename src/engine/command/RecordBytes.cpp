#include "RecordBytes.h"

#include "History.h"

#include <QDataStream>
#include <QIODevice>

namespace command {

namespace {

// Records from "QHR2" on give each table's width before and after. A "QHR1" record gave the
// width after alone; a change of width there changed the column settings too, whose count is
// the width before.
constexpr quint32 recordMark = 0x51485232;      // "QHR2"
constexpr quint32 singleWidthMark = 0x51485231; // "QHR1"

void writeEdit(QDataStream &out, const TableEdit &edit)
{
    out << qint32(edit.slot) << qint32(edit.first) << qint32(edit.columnsBefore) << qint32(edit.columnsAfter)
        << core::Grid::rowRunBytes(edit.before) << core::Grid::rowRunBytes(edit.after) << bool(edit.settingsBefore);
    if (edit.settingsBefore)
        out << core::Grid::columnSettingsBytes(*edit.settingsBefore)
            << core::Grid::columnSettingsBytes(*edit.settingsAfter);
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
    if (mark == recordMark)
        in >> columnsBefore;
    in >> columnsAfter >> before >> after >> hasSettings;
    if (in.status() != QDataStream::Ok || slot < 0 || first < 0 || columnsAfter < 0)
        return false;
    edit = {slot, first, int(columnsBefore), int(columnsAfter), {}, {}, {}, {}};
    if (hasSettings) {
        QByteArray settingsBefore;
        QByteArray settingsAfter;
        in >> settingsBefore >> settingsAfter;
        edit.settingsBefore = core::Grid::columnSettingsFromBytes(settingsBefore);
        edit.settingsAfter = core::Grid::columnSettingsFromBytes(settingsAfter);
        if (!edit.settingsBefore || !edit.settingsAfter)
            return false;
    }
    if (mark == singleWidthMark)
        edit.columnsBefore = edit.settingsBefore ? int(edit.settingsBefore->size()) : edit.columnsAfter;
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
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << recordMark << qint32(record.kind) << record.name << record.participants << record.description
        << record.timeOfDay << bool(record.raceMs) << record.raceMs.value_or(0) << qint32(record.target)
        << record.undoable << quint32(record.change.tables.size());
    for (const TableEdit &edit : record.change.tables)
        writeEdit(out, edit);
    out << quint32(record.change.fields.size());
    for (const FieldEdit &field : record.change.fields)
        out << field.name << field.before << field.after;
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
    if (in.status() != QDataStream::Ok || (mark != recordMark && mark != singleWidthMark) ||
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
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return record;
}

} // namespace command
