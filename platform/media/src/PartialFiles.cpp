#include "platform/media/PartialFiles.hpp"

#include "PartialFileClaim.hpp"
#include "platform/media/MediaError.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::media {
namespace {

constexpr std::string_view partialSuffix = ".partial";

class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~Descriptor()
    {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

// Whether `path` still names the file open as `descriptor` (a remover may have unlinked it in between).
bool namesOpenFile(const std::filesystem::path& path, int descriptor)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool isPartialName(const std::string& name)
{
    return name.size() > 1 + partialSuffix.size() && name.front() == '.' && name.ends_with(partialSuffix);
}

constexpr std::string_view spoolSuffix = ".frames";

// The partial file a frame spool belongs to (".a.gif.partial" for ".a.gif.partial.frames"), or empty.
std::string ownerOfSpool(const std::string& name)
{
    if (!name.ends_with(spoolSuffix)) {
        return {};
    }
    std::string owner = name.substr(0, name.size() - spoolSuffix.size());
    return isPartialName(owner) ? owner : std::string();
}

// Removes a partial file that no writer claims; false when one does or it cannot be removed.
bool removeUnclaimed(const std::filesystem::path& path)
{
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0 || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || !namesOpenFile(path, file.get())) {
        return false;
    }
    // Unlinked while locked: a writer that claims the path meanwhile finds its file gone and makes a new one.
    return ::unlink(path.c_str()) == 0;
}

} // namespace

std::filesystem::path partialPathFor(const std::filesystem::path& finalPath)
{
    return finalPath.parent_path() / ("." + finalPath.filename().string() + std::string(partialSuffix));
}

std::filesystem::path spoolPathFor(const std::filesystem::path& partialPath)
{
    return partialPath.string() + std::string(spoolSuffix);
}

std::vector<std::filesystem::path> removeStalePartialFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> removed;
    std::vector<std::filesystem::path> spools;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_regular_file(error)) {
            continue;
        }
        const std::string name = entry->path().filename().string();
        if (isPartialName(name)) {
            if (removeUnclaimed(entry->path())) {
                removed.push_back(entry->path());
            }
        } else if (!ownerOfSpool(name).empty()) {
            spools.push_back(entry->path());
        }
    }
    // A spool is made after its partial file is claimed and goes before it is released, so one whose partial file
    // is gone is stale.
    for (const auto& path : spools) {
        const auto owner = path.parent_path() / ownerOfSpool(path.filename().string());
        std::error_code ignored;
        if (!std::filesystem::exists(owner, ignored) && std::filesystem::remove(path, ignored)) {
            removed.push_back(path);
        }
    }
    return removed;
}

namespace detail {

PartialFileClaim::PartialFileClaim(const std::filesystem::path& path)
{
    // A remover may unlink the file between our open and our lock; then the lock holds nothing, so try again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (file.get() < 0) {
            throw MediaException(MediaError::writeFailed, path.string() + ": " + std::strerror(errno));
        }
        if (::flock(file.get(), LOCK_SH) != 0) {
            throw MediaException(MediaError::writeFailed, path.string() + ": lock: " + std::strerror(errno));
        }
        if (namesOpenFile(path, file.get())) {
            descriptor_ = file.release();
            return;
        }
    }
    throw MediaException(MediaError::writeFailed, path.string() + ": removed while being claimed");
}

PartialFileClaim::~PartialFileClaim()
{
    ::close(descriptor_);
}

} // namespace detail
} // namespace platform::media
