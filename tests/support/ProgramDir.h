#pragma once

#include <QString>
#include <QTemporaryDir>

namespace core {
struct RunData;
}

// Gives a run the paths of a program directory, and its event the result folder, with the backup
// folder made, as the start-up does.
void placeEventIn(core::RunData &run, const QString &programDir);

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
    // Gives a run this directory's paths, with its backup folder made, as the start-up does.
    void placeEvent(core::RunData &run) const;

private:
    QTemporaryDir m_dir;
};
