#pragma once

#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

namespace app {

// This run's claim on the application's data folder. One running instance at a time: the start-up clean-ups
// remove recordings, exports and shared copies that a running instance may still be using, so they run only
// under the claim. A lock left by an instance that died is taken over.
class DataFolderLock {
public:
    enum class State {
        // This run holds the folder until the lock is destroyed.
        held,
        // A live instance holds it.
        heldByAnotherInstance,
        // The folder cannot be made or written.
        folderNotWritable,
    };

    // Claims `folder`, made when missing.
    explicit DataFolderLock(const QString& folder);
    // Claims the application support folder (after configureApplicationIdentity).
    DataFolderLock();

    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] const QString& folder() const { return folder_; }

private:
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    State state_ = State::folderNotWritable;
};

// When the lock is not held, shows the alert that says why (another instance is running, or which folder
// cannot be written) until the user closes it, and gives the exit code to quit with: 0 for a second instance,
// 1 for an unwritable folder. Nothing when the lock is held.
[[nodiscard]] std::optional<int> refuseStartUnlessHeld(const DataFolderLock& lock);

} // namespace app
