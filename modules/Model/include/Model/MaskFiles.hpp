#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace model {

// A snapshot of a stored mask file in the saved-buffers folder (MaskToolMaskBuffer::savedBuffersDirectory): a hard
// link, or a copy where linking fails, under a fresh name. A loadable that names the snapshot keeps its contents
// when the stored file is later replaced. None when the file is missing or no snapshot can be made.
[[nodiscard]] std::optional<QUrl> snapshotMaskFile(const QString& path);

// Whether the two paths name one file (the same path, or hard links to one inode).
[[nodiscard]] bool isSameFile(const QString& a, const QString& b);

// The mask files a store save writes: each is staged beside its final name (a hard link to its source, or a copy),
// renamed over the final name once the save has committed, and removed when it has not (discarded, or destroyed
// uncommitted), so that a failed save leaves every stored mask as it was.
class PendingMaskFiles {
public:
    PendingMaskFiles() = default;
    PendingMaskFiles(const PendingMaskFiles&) = delete;
    PendingMaskFiles& operator=(const PendingMaskFiles&) = delete;
    ~PendingMaskFiles();

    // Stages `source` to become `destination`; nothing when they are one file. Throws std::system_error when the
    // staged file cannot be made.
    void stage(const QString& source, const QString& destination);
    // Puts every staged file in place; a rename that fails is reported on the console and its staged file removed.
    void commit();
    void discard();
    [[nodiscard]] bool empty() const { return staged_.empty(); }

private:
    // Staged file, final name.
    std::vector<std::pair<QString, QString>> staged_;
};

} // namespace model
