#include "YuvTextureWriter.hpp"

#include "BandPool.hpp"
#include "FrameSource.hpp"
#include "platform/media/MediaError.hpp"

#include <platform/gpu/TextureRows.hpp>

#include <algorithm>
#include <functional>
#include <thread>

namespace platform::media::detail {

namespace {
// About 120 KB a band at 1920 pixels a row: well within a core's second-level cache.
constexpr int bandBytes = 128 * 1024;
// A few threads convert while the decoder's own threads keep decoding the frames after.
constexpr unsigned maximumThreads = 4;
// Bands a thread converts in a group: fewer hand-overs to the pool, still within the caches.
constexpr int bandsPerThread = 2;
} // namespace

YuvTextureWriter::YuvTextureWriter() = default;

YuvTextureWriter::~YuvTextureWriter() = default;

bool YuvTextureWriter::accepts(const AVFrame& frame)
{
    return frame.format == AV_PIX_FMT_YUV420P && frame.width > 0 && frame.height > 0 && frame.width <= maximumFrameSide
        && frame.height <= maximumFrameSide && frame.linesize[0] > 0 && frame.linesize[1] > 0 && frame.linesize[2] > 0;
}

void YuvTextureWriter::write(const AVFrame& frame, gpu::Texture& texture)
{
    if (!accepts(frame) || texture.width() != frame.width || texture.height() != frame.height
        || texture.pixelFormat() != gpu::PixelFormat::bgra8Unorm) {
        throw MediaException(MediaError::invalidDimensions, "frame upload: a frame of another layout");
    }
    const YuvColour colour = yuvColour(frame);
    if (!rows_ || colour != colour_) {
        rows_.emplace(colour);
        colour_ = colour;
    }
    const int bytesPerRow = frame.width * 4;
    if (!pool_) {
        // Made with the first frame: players that only ever show scaled frames keep no threads for it.
        pool_ = std::make_unique<BandPool>(
            static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, maximumThreads)));
    }
    const int bandRows = std::clamp(bandBytes / bytesPerRow, 1, frame.height);
    const int groupBands = pool_->threads() * bandsPerThread;
    const int groupRows = std::min(frame.height, bandRows * groupBands);
    const std::size_t groupBytes = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(groupRows);
    bands_.resize(2 * groupBytes);
    // The pool's threads convert a group while this thread uploads the group before it, from the other half.
    const auto converter = [&](int first, uint8_t* into) {
        return [this, &frame, first, into, bandRows, bytesPerRow, count = std::min(groupRows, frame.height - first)](
                   int band) {
            const int end = std::min(count, (band + 1) * bandRows);
            for (int row = band * bandRows; row < end; ++row) {
                rows_->convertRow(frame, first + row, into + static_cast<std::ptrdiff_t>(row) * bytesPerRow);
            }
        };
    };
    const auto bandsOf
        = [&](int first) { return (std::min(groupRows, frame.height - first) + bandRows - 1) / bandRows; };
    std::function<void(int)> converting = converter(0, bands_.data());
    pool_->run(bandsOf(0), converting);
    for (int first = 0, half = 0; first < frame.height; first += groupRows, half ^= 1) {
        const int next = first + groupRows;
        if (next < frame.height) {
            converting = converter(next, bands_.data() + (half ^ 1) * groupBytes);
            pool_->start(bandsOf(next), converting);
        }
        try {
            gpu::replaceTextureRows(texture, first, std::min(groupRows, frame.height - first),
                bands_.data() + half * groupBytes, bytesPerRow);
        } catch (...) {
            pool_->finish(); // the pool's threads write into bands_ still
            throw;
        }
        if (next < frame.height) {
            pool_->finish();
        }
    }
}

} // namespace platform::media::detail
