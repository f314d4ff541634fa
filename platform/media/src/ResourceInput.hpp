#pragma once

#include "FfmpegHandles.hpp"

#include <QFile>

#include <chrono>
#include <filesystem>
#include <memory>

namespace platform::media::detail {

// True for a path into the application's compiled-in resources (":/..."), which only Qt can read.
bool isResourcePath(const std::filesystem::path& path);

// Reads a compiled-in resource for the demuxer: an I/O context over the resource's QFile, so that movies
// shipped inside the application open like files.
class ResourceInput {
public:
    // Throws MediaException(fileNotFound) when the resource does not exist or cannot be opened.
    explicit ResourceInput(const std::filesystem::path& path);
    ~ResourceInput();
    ResourceInput(const ResourceInput&) = delete;
    ResourceInput& operator=(const ResourceInput&) = delete;

    [[nodiscard]] AVIOContext* context() const { return context_; }

private:
    static int read(void* opaque, uint8_t* buffer, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    QFile file_;
    AVIOContext* context_ = nullptr;
};

} // namespace platform::media::detail
