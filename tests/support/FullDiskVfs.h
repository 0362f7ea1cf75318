#pragma once

// A full disk under SQLite, switched on and off by a test. While it lives it is SQLite's default
// file layer, passing everything to the real one; while the disk is full every write fails with
// SQLITE_FULL, as on a disk with no space left, and files can still be made empty.
class FullDiskVfs
{
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs &) = delete;
    FullDiskVfs &operator=(const FullDiskVfs &) = delete;

    void setFull(bool full);
};
