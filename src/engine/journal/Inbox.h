#pragma once

#include <QByteArray>
#include <QString>

namespace journal {

// An input that carries a moment, kept in the journal the moment it arrives, before anything
// acknowledges it, until the command that applies it is recorded: a time pressed on a phone's
// finish button, with the phone's address. A run killed in between recovers it with the event.
struct Input
{
    QString kind;   // what the input is, InputKind::...
    QString time;   // the race clock's time of day when it arrived, "10:34:12"
    QString source; // where it came from: the phone's address
};

namespace InputKind {
inline const QString phoneFinish = QStringLiteral("phone finish");
}

// The bytes an input's checksum is taken over.
inline QByteArray inputBytes(const Input &input)
{
    return (input.kind + u'\n' + input.time + u'\n' + input.source).toUtf8();
}

} // namespace journal
