/*
 * Turns the history into the CSV file the operator reads and saves it in the event's data folder
 * under the event's file root. historyRow lays out one record in the column order of
 * historyHeaders. historyFileBytes writes the header line and one row per named record, with CRLF
 * line ends, behind a UTF-8 byte-order mark. saveHistory writes those bytes through the
 * result-file saver and tells the operator where they went.
 */
#include "HistoryTable.h"

#include "History.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/results/ResultFiles.h"
#include "engine/results/SiResults.h"

#include <QDir>

namespace command {

const QStringList &historyHeaders()
{
    static const QStringList headers = {QStringLiteral("Time"),        QStringLiteral("Race Clock"),
                                        QStringLiteral("Command"),     QStringLiteral("Participants"),
                                        QStringLiteral("Description"), QStringLiteral("Undone")};
    return headers;
}

QStringList historyRow(const Record &record)
{
    QString raceClock;
    if (record.raceMs) {
        // Shows hours unpadded, then two-digit minutes and seconds, dropping milliseconds:
        // 3,723,500 ms gives 3723 s, shown 1:02:03.
        const qint64 seconds = *record.raceMs / 1000;
        raceClock = QStringLiteral("%1:%2:%3")
                        .arg(seconds / 3600)
                        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    return {record.timeOfDay.toString(QStringLiteral("HH:mm:ss")),
            raceClock,
            record.name,
            record.kind == Record::Kind::Command ? record.participants : QString(),
            record.description,
            record.undone ? QStringLiteral("undone") : QString()};
}

bool isHistoryLine(const Record &record)
{
    return record.kind != Record::Kind::Unnamed;
}

QByteArray historyFileBytes(const History &history)
{
    QString text;
    const auto addLine = [&text](const QStringList &cells) {
        // Each cell passes through csvField, and cells are separated by commas.
        for (qsizetype column = 0; column < cells.size(); ++column)
            text += (column > 0 ? QStringLiteral(",") : QString()) + results::csvField(cells[column]);
        text += QLatin1String("\r\n");
    };
    addLine(historyHeaders());
    for (const Record &record : history.records())
        if (isHistoryLine(record))
            addLine(historyRow(record));
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString saveHistory(const History &history, const core::Event &event, core::Prompter &prompter)
{
    const QString path = QDir(event.dataFolder).filePath(event.fileRoot + QStringLiteral("HISTORY.CSV"));
    const QByteArray bytes = historyFileBytes(history);
    // The write counts as done only when every byte went out; on failure, the empty path is
    // returned and no message is shown.
    if (!results::saveResultFile(
            path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, prompter))
        return {};
    prompter.msgDialog(QStringLiteral("Event History"), QStringLiteral("I"),
                       QStringLiteral("The event history has been saved in;") + QDir::toNativeSeparators(path),
                       QStringLiteral("OK"));
    return path;
}

} // namespace command
