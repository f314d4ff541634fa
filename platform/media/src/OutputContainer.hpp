#pragma once

#include "FfmpegHandles.hpp"
#include "PartialFileClaim.hpp"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace platform::media::detail {

// A container being written under a hidden temporary name beside the final path. commit() completes it and
// renames it into place; a container destroyed without commit() removes its partial file. Starting one removes
// the partial files that writers killed half-way left in its folder.
class OutputContainer {
public:
    // Throws MediaException(writeFailed) when the format is unknown or the file cannot be created.
    OutputContainer(std::filesystem::path finalPath, const char* formatName);
    ~OutputContainer();
    OutputContainer(const OutputContainer&) = delete;
    OutputContainer& operator=(const OutputContainer&) = delete;

    [[nodiscard]] AVFormatContext* context() const { return context_; }
    [[nodiscard]] bool needsGlobalHeader() const;
    // A stream carrying the encoder's parameters.
    AVStream* addStream(const AVCodecContext& encoder);

    // Opens the temporary file and writes the header with the muxer options (may be null).
    void writeHeader(AVDictionary** options);
    // Receives every packet the encoder has ready and writes it to the stream; thread-safe. Throws
    // MediaException encodeFailed or writeFailed.
    void drainEncoder(AVCodecContext& encoder, AVStream& stream);
    // Writes a packet that is already in its stream's time base (copied, not encoded); thread-safe. Throws
    // MediaException(writeFailed).
    void writePacket(AVPacket& packet);

    // Writes the trailer, closes the file and renames it to the final path.
    std::filesystem::path commit();
    // Closes and removes the partial file.
    void abandon();

    [[nodiscard]] const std::filesystem::path& temporaryPath() const { return temporaryPath_; }

private:
    void closeFile();

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    std::optional<PartialFileClaim> claim_;
    AVFormatContext* context_ = nullptr;
    std::mutex writeMutex_;
    bool headerWritten_ = false;
    bool done_ = false;
};

} // namespace platform::media::detail
