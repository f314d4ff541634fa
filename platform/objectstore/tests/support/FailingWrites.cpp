#include "FailingWrites.hpp"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace objectstore_test {

namespace {

// The VFS lives as long as the process: connections opened through it keep pointing at it.
struct Failing {
    sqlite3_vfs vfs {};
    sqlite3_vfs* system = nullptr;
    sqlite3_vfs* previousDefault = nullptr;
    std::atomic<int> resultCode { SQLITE_OK };
    std::atomic<int> refusedWrites { 0 };
    std::atomic<int> sharedMemoryMaps { 0 };
};

Failing& failing()
{
    static Failing state;
    return state;
}

// The file SQLite sees: ours first, the system VFS's own file right after it.
struct File {
    sqlite3_file base;
};

sqlite3_file* systemFile(sqlite3_file* file)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(file) + 1);
}

bool refuses()
{
    if (failing().resultCode.load() == SQLITE_OK) {
        return false;
    }
    ++failing().refusedWrites;
    return true;
}

int closeFile(sqlite3_file* file)
{
    return systemFile(file)->pMethods->xClose(systemFile(file));
}

int readFile(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return systemFile(file)->pMethods->xRead(systemFile(file), buffer, amount, offset);
}

int writeFile(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (refuses()) {
        return failing().resultCode.load();
    }
    return systemFile(file)->pMethods->xWrite(systemFile(file), buffer, amount, offset);
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size)
{
    if (refuses()) {
        return failing().resultCode.load();
    }
    return systemFile(file)->pMethods->xTruncate(systemFile(file), size);
}

int syncFile(sqlite3_file* file, int flags)
{
    return systemFile(file)->pMethods->xSync(systemFile(file), flags);
}

int sizeOfFile(sqlite3_file* file, sqlite3_int64* size)
{
    return systemFile(file)->pMethods->xFileSize(systemFile(file), size);
}

int lockFile(sqlite3_file* file, int level)
{
    return systemFile(file)->pMethods->xLock(systemFile(file), level);
}

int unlockFile(sqlite3_file* file, int level)
{
    return systemFile(file)->pMethods->xUnlock(systemFile(file), level);
}

int checkReservedLockOfFile(sqlite3_file* file, int* reserved)
{
    return systemFile(file)->pMethods->xCheckReservedLock(systemFile(file), reserved);
}

int controlFile(sqlite3_file* file, int operation, void* argument)
{
    return systemFile(file)->pMethods->xFileControl(systemFile(file), operation, argument);
}

int sectorSizeOfFile(sqlite3_file* file)
{
    return systemFile(file)->pMethods->xSectorSize(systemFile(file));
}

int characteristicsOfFile(sqlite3_file* file)
{
    return systemFile(file)->pMethods->xDeviceCharacteristics(systemFile(file));
}

int mapSharedMemory(sqlite3_file* file, int region, int size, int extend, void volatile** mapped)
{
    ++failing().sharedMemoryMaps;
    return systemFile(file)->pMethods->xShmMap(systemFile(file), region, size, extend, mapped);
}

int lockSharedMemory(sqlite3_file* file, int offset, int count, int flags)
{
    return systemFile(file)->pMethods->xShmLock(systemFile(file), offset, count, flags);
}

void sharedMemoryBarrier(sqlite3_file* file)
{
    systemFile(file)->pMethods->xShmBarrier(systemFile(file));
}

int unmapSharedMemory(sqlite3_file* file, int deleteFlag)
{
    return systemFile(file)->pMethods->xShmUnmap(systemFile(file), deleteFlag);
}

int fetchPage(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages)
{
    return systemFile(file)->pMethods->xFetch(systemFile(file), offset, amount, pages);
}

int unfetchPage(sqlite3_file* file, sqlite3_int64 offset, void* page)
{
    return systemFile(file)->pMethods->xUnfetch(systemFile(file), offset, page);
}

const sqlite3_io_methods methods = { 3, closeFile, readFile, writeFile, truncateFile, syncFile, sizeOfFile, lockFile,
    unlockFile, checkReservedLockOfFile, controlFile, sectorSizeOfFile, characteristicsOfFile, mapSharedMemory,
    lockSharedMemory, sharedMemoryBarrier, unmapSharedMemory, fetchPage, unfetchPage };

int openFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    const int result = system->xOpen(system, name, systemFile(file), flags, outFlags);
    // SQLite closes only a file whose methods are set.
    file->pMethods = result == SQLITE_OK && systemFile(file)->pMethods != nullptr ? &methods : nullptr;
    return result;
}

int deleteFile(sqlite3_vfs* vfs, const char* name, int syncDirectory)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xDelete(system, name, syncDirectory);
}

int accessFile(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xAccess(system, name, flags, result);
}

int fullPathnameOf(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xFullPathname(system, name, size, out);
}

void* openLibrary(sqlite3_vfs* vfs, const char* name)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xDlOpen(system, name);
}

void libraryError(sqlite3_vfs* vfs, int size, char* message)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    system->xDlError(system, size, message);
}

void (*librarySymbol(sqlite3_vfs* vfs, void* library, const char* symbol))(void)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xDlSym(system, library, symbol);
}

void closeLibrary(sqlite3_vfs* vfs, void* library)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    system->xDlClose(system, library);
}

int randomBytes(sqlite3_vfs* vfs, int size, char* out)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xRandomness(system, size, out);
}

int sleepFor(sqlite3_vfs* vfs, int microseconds)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xSleep(system, microseconds);
}

int timeNow(sqlite3_vfs* vfs, double* now)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xCurrentTime(system, now);
}

int lastErrorOf(sqlite3_vfs* vfs, int size, char* message)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xGetLastError(system, size, message);
}

int timeNowInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    sqlite3_vfs* system = static_cast<Failing*>(vfs->pAppData)->system;
    return system->xCurrentTimeInt64(system, now);
}

constexpr const char* vfsName = "plumo-test-failing-writes";

} // namespace

FailingWrites::FailingWrites()
{
    Failing& state = failing();
    if (state.system == nullptr) {
        sqlite3_initialize();
        state.system = sqlite3_vfs_find("unix");
        if (state.system == nullptr) {
            throw std::runtime_error("SQLite has no unix VFS to wrap");
        }
        sqlite3_vfs& vfs = state.vfs;
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + state.system->szOsFile;
        vfs.mxPathname = state.system->mxPathname;
        vfs.zName = vfsName;
        vfs.pAppData = &state;
        vfs.xOpen = openFile;
        vfs.xDelete = deleteFile;
        vfs.xAccess = accessFile;
        vfs.xFullPathname = fullPathnameOf;
        vfs.xDlOpen = openLibrary;
        vfs.xDlError = libraryError;
        vfs.xDlSym = librarySymbol;
        vfs.xDlClose = closeLibrary;
        vfs.xRandomness = randomBytes;
        vfs.xSleep = sleepFor;
        vfs.xCurrentTime = timeNow;
        vfs.xGetLastError = lastErrorOf;
        vfs.xCurrentTimeInt64 = timeNowInt64;
    }
    state.previousDefault = sqlite3_vfs_find(nullptr);
    state.resultCode = SQLITE_OK;
    state.refusedWrites = 0;
    state.sharedMemoryMaps = 0;
    sqlite3_vfs_register(&state.vfs, 1);
}

FailingWrites::~FailingWrites()
{
    Failing& state = failing();
    state.resultCode = SQLITE_OK;
    if (state.previousDefault != nullptr && state.previousDefault != &state.vfs) {
        sqlite3_vfs_register(state.previousDefault, 1);
    }
}

void FailingWrites::failWith(int resultCode)
{
    failing().resultCode = resultCode;
}

void FailingWrites::heal()
{
    failing().resultCode = SQLITE_OK;
}

int FailingWrites::refusedWrites() const
{
    return failing().refusedWrites.load();
}

int FailingWrites::sharedMemoryMaps() const
{
    return failing().sharedMemoryMaps.load();
}

} // namespace objectstore_test
