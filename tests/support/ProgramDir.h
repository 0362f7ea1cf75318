#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program directory holding a copy of the test configuration file.
class ProgramDir
{
public:
    explicit ProgramDir(bool withConfiguration = true);

    QString path() const { return m_dir.path(); }
    QString iniPath() const { return m_dir.filePath(QStringLiteral("Quillfen.ini")); }
    QByteArray iniBytes() const;

private:
    QTemporaryDir m_dir;
};
