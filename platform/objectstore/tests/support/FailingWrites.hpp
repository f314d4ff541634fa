#pragma once

// A SQLite VFS of the test's own over the system's, through which a test makes store files stop taking writes in
// the middle of a run, as a file made unwritable or a full disk does, whoever runs the test (root included).
namespace objectstore_test {

// While it lives, SQLite opens every database through the failing VFS (it is the default VFS from its making on):
// writes work until failWith() is called. Files opened through it keep using it after it has gone, writing again.
// One at a time in a process.
class FailingWrites {
public:
    FailingWrites();
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    // From now on every write and truncation of a file opened through the VFS answers `resultCode`
    // (SQLITE_IOERR_WRITE, SQLITE_READONLY, SQLITE_FULL, ...).
    void failWith(int resultCode);
    // Writes work again.
    void heal();

    // Writes refused since this object was made.
    [[nodiscard]] int refusedWrites() const;
    // Regions of a shared-memory write-ahead index ("-shm" file) mapped since this object was made.
    [[nodiscard]] int sharedMemoryMaps() const;
};

} // namespace objectstore_test
