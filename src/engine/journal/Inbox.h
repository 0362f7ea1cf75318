#pragma once

#include <QByteArray>
#include <QString>

namespace journal {

// An input that carries a moment, kept in the journal the moment it arrives, before anything
// acknowledges it, until the command that applies it is recorded. A run killed in between
// recovers it with the event and applies it at its own time.
struct Input
{
    QString kind;   // what the input is, InputKind::...
    QString time;   // the race clock's time of day when it arrived, "10:34:12"; empty past the clock's day
    QString source; // a phone's address, or the participant as the history names them
    // The command that applies it (core::commandBytes), made when it arrived: the participant by
    // identity, the moment and the operator's answers. An input an earlier version kept has none,
    // and names its participant by source alone.
    QByteArray command;
};

namespace InputKind {
inline const QString phoneFinish = QStringLiteral("phone finish");
inline const QString padFinish = QStringLiteral("finish to scratch pad");
inline const QString finish = QStringLiteral("finish");
inline const QString startSignalEnded = QStringLiteral("start signal ended");
} // namespace InputKind

// The bytes an input's checksum is taken over.
inline QByteArray inputBytes(const Input &input)
{
    QByteArray bytes = (input.kind + u'\n' + input.time + u'\n' + input.source).toUtf8();
    if (!input.command.isEmpty())
        bytes += '\n' + input.command;
    return bytes;
}

} // namespace journal
