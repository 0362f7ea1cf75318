/*
 * Registers a SQLite VFS that wraps the default one. Each open allocates a real file of the
 * default layer's own size, and every call on the wrapper is forwarded to it through its methods.
 * A shared atomic flag makes writes and growing shared-memory maps return SQLITE_FULL instead. The
 * constructor captures the default layer and registers this one as the new default, so only
 * connections opened afterwards go through it. The destructor clears the flag and makes the real
 * layer the default again.
 */
#include "FullDiskVfs.h"

#include <sqlite3.h>

#include <atomic>

namespace {

// Read by every write and shared-memory map and set by the test; atomic so that a switch made on
// one thread is seen by SQLite calls on another.
std::atomic<bool> diskFull{false};
sqlite3_vfs *realVfs = nullptr;
// Static storage, because SQLite keeps the pointer for as long as the layer is registered.
sqlite3_vfs fullDiskVfs;

// A file of the full disk: the real file behind it, reached through the real layer's methods.
struct File
{
    // Must stay the first member: SQLite allocates szOsFile bytes and hands over only a
    // sqlite3_file, which real() casts back to File.
    sqlite3_file base;
    // Owned by the wrapper: allocated in vfsOpen with sqlite3_malloc and freed in fileClose.
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->real;
}

int fileClose(sqlite3_file *file)
{
    sqlite3_file *inner = real(file);
    // A real file whose pMethods is null was never opened, so it is only freed, not closed.
    const int result = inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
    sqlite3_free(inner);
    return result;
}

int fileRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int fileWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    // Refused before the real file is reached, so nothing on disk changes while the flag is set.
    if (diskFull)
        return SQLITE_FULL;
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}

int fileTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return real(file)->pMethods->xTruncate(real(file), size);
}

int fileSync(sqlite3_file *file, int flags)
{
    return real(file)->pMethods->xSync(real(file), flags);
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return real(file)->pMethods->xFileSize(real(file), size);
}

int fileLock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xLock(real(file), level);
}

int fileUnlock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xUnlock(real(file), level);
}

int fileCheckReservedLock(sqlite3_file *file, int *out)
{
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}

int fileControl(sqlite3_file *file, int op, void *arg)
{
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}

int fileSectorSize(sqlite3_file *file)
{
    return real(file)->pMethods->xSectorSize(real(file));
}

int fileDeviceCharacteristics(sqlite3_file *file)
{
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

// The write-ahead log's index lives in shared memory: a full disk fails its growing too.
int fileShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **memory)
{
    // Mapping a region that already exists (extend zero) still works, so a connection can keep
    // using an index it already has.
    if (diskFull && extend)
        return SQLITE_FULL;
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, memory);
}

int fileShmLock(sqlite3_file *file, int offset, int count, int flags)
{
    return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
}

void fileShmBarrier(sqlite3_file *file)
{
    real(file)->pMethods->xShmBarrier(real(file));
}

int fileShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}

// iVersion 2 covers the shared-memory methods; the two trailing entries belong to version 3 and
// stay null.
const sqlite3_io_methods fileMethods = {2,
                                        fileClose,
                                        fileRead,
                                        fileWrite,
                                        fileTruncate,
                                        fileSync,
                                        fileSize,
                                        fileLock,
                                        fileUnlock,
                                        fileCheckReservedLock,
                                        fileControl,
                                        fileSectorSize,
                                        fileDeviceCharacteristics,
                                        fileShmMap,
                                        fileShmLock,
                                        fileShmBarrier,
                                        fileShmUnmap,
                                        nullptr,
                                        nullptr};

int vfsOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *wrapper = reinterpret_cast<File *>(file);
    // Stays null until the real open succeeds, because SQLite does not call xClose on a file whose
    // pMethods is null.
    wrapper->base.pMethods = nullptr;
    // The real layer decides how big its own file is, so its block is allocated apart from File.
    wrapper->real = static_cast<sqlite3_file *>(sqlite3_malloc(realVfs->szOsFile));
    if (!wrapper->real)
        return SQLITE_NOMEM;
    const int result = realVfs->xOpen(realVfs, name, wrapper->real, flags, outFlags);
    if (result != SQLITE_OK) {
        // A layer may set pMethods even when its open fails; closing it releases what it took
        // before the block is freed.
        if (wrapper->real->pMethods)
            wrapper->real->pMethods->xClose(wrapper->real);
        sqlite3_free(wrapper->real);
        return result;
    }
    wrapper->base.pMethods = &fileMethods;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs *, const char *name, int syncDirectory)
{
    return realVfs->xDelete(realVfs, name, syncDirectory);
}

int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return realVfs->xAccess(realVfs, name, flags, out);
}

int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return realVfs->xFullPathname(realVfs, name, size, out);
}

int vfsRandomness(sqlite3_vfs *, int size, char *out)
{
    return realVfs->xRandomness(realVfs, size, out);
}

int vfsSleep(sqlite3_vfs *, int microseconds)
{
    return realVfs->xSleep(realVfs, microseconds);
}

int vfsCurrentTime(sqlite3_vfs *, double *now)
{
    return realVfs->xCurrentTime(realVfs, now);
}

int vfsLastError(sqlite3_vfs *, int size, char *out)
{
    return realVfs->xGetLastError(realVfs, size, out);
}

int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    return realVfs->xCurrentTimeInt64(realVfs, now);
}

} // namespace

FullDiskVfs::FullDiskVfs()
{
    realVfs = sqlite3_vfs_find(nullptr);
    // szOsFile is the wrapper's size and mxPathname is copied from the real layer. The four nulls
    // after vfsFullPathname are the dynamic-library entries, left unset.
    fullDiskVfs = {2,
                   int(sizeof(File)),
                   realVfs->mxPathname,
                   nullptr,
                   "fulldisk",
                   nullptr,
                   vfsOpen,
                   vfsDelete,
                   vfsAccess,
                   vfsFullPathname,
                   nullptr,
                   nullptr,
                   nullptr,
                   nullptr,
                   vfsRandomness,
                   vfsSleep,
                   vfsCurrentTime,
                   vfsLastError,
                   vfsCurrentTimeInt64};
    // The 1 makes it the default, so connections opened without naming a VFS use it; those already
    // open keep their layer.
    sqlite3_vfs_register(&fullDiskVfs, 1);
}

FullDiskVfs::~FullDiskVfs()
{
    // Cleared first, so a later instance in the same process does not start out with a full disk.
    diskFull = false;
    sqlite3_vfs_unregister(&fullDiskVfs);
    // Registering the real layer again with 1 makes it the default once more.
    sqlite3_vfs_register(realVfs, 1);
}

void FullDiskVfs::setFull(bool full)
{
    diskFull = full;
}
