#pragma once

#include <QString>

// Closes a folder to new files for as long as it lives, its files staying writable. The mode bits
// are taken away first; where they do not stop the caller (root ignores them) the folder is made
// immutable instead. isClosed() tells whether either worked, so a test can skip where neither does.
class FolderClosedToNewFiles
{
public:
    explicit FolderClosedToNewFiles(const QString &path);
    ~FolderClosedToNewFiles();
    FolderClosedToNewFiles(const FolderClosedToNewFiles &) = delete;
    FolderClosedToNewFiles &operator=(const FolderClosedToNewFiles &) = delete;

    bool isClosed() const;

private:
    QString m_path;
    bool m_immutable = false;
};
