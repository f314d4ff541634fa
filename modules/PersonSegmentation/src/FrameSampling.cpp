#include "FrameSampling.hpp"

#include "PersonSegmentation/PersonSegmentationError.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace person_segmentation {
namespace {

constexpr int bytesPerFramePixel = 4;

struct ChannelOffsets {
    int red;
    int green;
    int blue;
};

ChannelOffsets channelOffsets(FramePixelFormat format)
{
    switch (format) {
    case FramePixelFormat::bgra32:
        return { 2, 1, 0 };
    case FramePixelFormat::rgba32:
        return { 0, 1, 2 };
    }
    throw PersonSegmentationException(PersonSegmentationError::unsupportedPixelFormat);
}

// The source span [begin, end) under each of `count` destination cells covering `length` source pixels;
// at least one pixel each, so enlarging picks the nearest pixel.
struct Span {
    int begin;
    int end;
};

std::vector<Span> footprints(int length, int count)
{
    std::vector<Span> spans(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto begin = static_cast<int>(static_cast<std::int64_t>(i) * length / count);
        const auto end = static_cast<int>(static_cast<std::int64_t>(i + 1) * length / count);
        spans[static_cast<std::size_t>(i)] = { std::min(begin, length - 1), std::max(end, begin + 1) };
    }
    return spans;
}

} // namespace

void validate(const FrameView& frame)
{
    channelOffsets(frame.pixelFormat);
    const auto rowBytes = static_cast<std::int64_t>(frame.width) * bytesPerFramePixel;
    if (frame.width <= 0 || frame.height <= 0 || frame.bytes == nullptr || frame.bytesPerRow < rowBytes) {
        throw PersonSegmentationException(PersonSegmentationError::invalidFrame);
    }
}

QRect letterboxRect(int width, int height, int side)
{
    if (width <= 0 || height <= 0 || side <= 0) {
        return {};
    }
    if (width >= height) {
        const int fitted = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * side / width)));
        return { 0, (side - fitted) / 2, side, fitted };
    }
    const int fitted = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * side / height)));
    return { (side - fitted) / 2, 0, fitted, side };
}

void letterbox(const FrameView& frame, int side, float* planar)
{
    const ChannelOffsets offsets = channelOffsets(frame.pixelFormat);
    const QRect rect = letterboxRect(frame.width, frame.height, side);
    const auto plane = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    std::fill(planar, planar + 3 * plane, 0.0F);

    const std::vector<Span> columns = footprints(frame.width, rect.width());
    const std::vector<Span> rows = footprints(frame.height, rect.height());
    const auto rowLength = static_cast<std::size_t>(frame.width) * bytesPerFramePixel;
    // Sums of whole frame rows first: one straight loop over bytes that the compiler vectorises.
    std::vector<std::uint32_t> rowSums(rowLength);
    for (int y = 0; y < rect.height(); ++y) {
        const Span rowSpan = rows[static_cast<std::size_t>(y)];
        std::fill(rowSums.begin(), rowSums.end(), 0U);
        for (int sourceY = rowSpan.begin; sourceY < rowSpan.end; ++sourceY) {
            const auto* row = reinterpret_cast<const std::uint8_t*>(frame.bytes)
                + static_cast<std::ptrdiff_t>(sourceY) * frame.bytesPerRow;
            for (std::size_t i = 0; i < rowLength; ++i) {
                rowSums[i] += row[i];
            }
        }
        const auto destinationRow = static_cast<std::size_t>(rect.y() + y) * static_cast<std::size_t>(side);
        for (int x = 0; x < rect.width(); ++x) {
            const Span columnSpan = columns[static_cast<std::size_t>(x)];
            std::uint32_t red = 0;
            std::uint32_t green = 0;
            std::uint32_t blue = 0;
            for (int sourceX = columnSpan.begin; sourceX < columnSpan.end; ++sourceX) {
                const std::uint32_t* pixel = rowSums.data() + static_cast<std::size_t>(sourceX) * bytesPerFramePixel;
                red += pixel[offsets.red];
                green += pixel[offsets.green];
                blue += pixel[offsets.blue];
            }
            const auto count = static_cast<float>((columnSpan.end - columnSpan.begin) * (rowSpan.end - rowSpan.begin));
            const float scale = 1.0F / (255.0F * count);
            const std::size_t index = destinationRow + static_cast<std::size_t>(rect.x() + x);
            planar[index] = static_cast<float>(red) * scale;
            planar[plane + index] = static_cast<float>(green) * scale;
            planar[2 * plane + index] = static_cast<float>(blue) * scale;
        }
    }
}

void resampleToMask(
    const float* square, int side, QRect source, std::byte* mask, int width, int height, int bytesPerRow)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(mask);
    resampleProbabilities(square, side, source, width, height, [bytes, bytesPerRow](int x, int y, float probability) {
        bytes[static_cast<std::ptrdiff_t>(y) * bytesPerRow + x]
            = static_cast<std::uint8_t>(std::lround(probability * 255.0F));
    });
}

} // namespace person_segmentation
