#pragma once

#include <QString>
#include <QTemporaryDir>

namespace core {
struct EventData;
}

// Gives an event the paths of a program directory, with its backup folder made, as the start-up
// does.
void placeEventIn(core::EventData &event, const QString &programDir);

// A temporary program directory holding copies of the test configuration file and member name
// list.
class ProgramDir
{
public:
    explicit ProgramDir(bool withConfiguration = true);

    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    QString path() const { return m_dir.path(); }
    QString iniPath() const { return m_dir.filePath(QStringLiteral("Quillfen.ini")); }
    QByteArray iniBytes() const;
    // Gives an event this directory's paths, with its backup folder made, as the start-up does.
    void placeEvent(core::EventData &event) const;

private:
    QTemporaryDir m_dir;
};
