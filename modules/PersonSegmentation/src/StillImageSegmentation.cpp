#include "StillImageSegmentation.hpp"

#include "FrameSampling.hpp"
#include "GuidedFilter.hpp"
#include "PersonSegmentation/PersonSegmentationError.hpp"
#include "SegmentationModel.hpp"

#include <platform/gpu/PixelBuffer.hpp>

#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace person_segmentation {
namespace {

// Pictures whose sides differ more than this are also looked at in square tiles.
constexpr double tilingAspect = 1.25;
// Neighbouring tiles share at least half their side, so a person cut by one tile's edge is whole in another.
constexpr double tileOverlap = 0.5;
// How much an edge of the picture must stand out to shape the mask (guide values in [0, 1]).
constexpr float edgeEpsilon = 0.004F;

FrameView viewOf(const QImage& image, QRect rect = {})
{
    if (rect.width() == 0) {
        rect = { 0, 0, image.width(), image.height() };
    }
    const auto* origin = reinterpret_cast<const std::byte*>(image.constBits())
        + static_cast<std::ptrdiff_t>(rect.y()) * image.bytesPerLine() + static_cast<std::ptrdiff_t>(rect.x()) * 4;
    return { rect.width(), rect.height(), static_cast<int>(image.bytesPerLine()), FramePixelFormat::rgba32, origin };
}

class Segmenter {
public:
    explicit Segmenter(SegmentationModel& model)
        : model_(model)
        , input_(3 * static_cast<std::size_t>(SegmentationModel::inputPixels))
        , output_(static_cast<std::size_t>(SegmentationModel::inputPixels))
    {
    }

    // Runs the network on the rectangle of the picture and hands the probabilities over the rectangle,
    // pixel by pixel, to `store`.
    template <typename Store> void segment(const QImage& image, QRect rect, Store&& store)
    {
        const FrameView view = viewOf(image, rect);
        constexpr int side = SegmentationModel::inputSide;
        letterbox(view, side, input_.data());
        model_.run(input_.data(), output_.data());
        resampleProbabilities(output_.data(), side, letterboxRect(view.width, view.height, side), view.width,
            view.height, std::forward<Store>(store));
    }

private:
    SegmentationModel& model_;
    std::vector<float> input_;
    std::vector<float> output_;
};

// Probabilities from square tiles along the longer side, blended with weights that fall towards each
// tile's inner edges, where a tile sees least of what lies across them.
std::vector<float> tiledProbabilities(const QImage& image, Segmenter& segmenter)
{
    const int width = image.width();
    const int height = image.height();
    const bool landscape = width >= height;
    const int tileSide = std::min(width, height);
    const int length = std::max(width, height);
    const int steps = static_cast<int>(std::ceil((length - tileSide) / (tileSide * (1.0 - tileOverlap))));
    std::vector<float> sums(static_cast<std::size_t>(width) * height, 0.0F);
    std::vector<float> weights(sums.size(), 0.0F);
    for (int step = 0; step <= steps; ++step) {
        const int start
            = steps == 0 ? 0 : static_cast<int>(std::lround(static_cast<double>(length - tileSide) * step / steps));
        const QRect rect = landscape ? QRect { start, 0, tileSide, height } : QRect { 0, start, width, tileSide };
        const bool touchesLow = start == 0;
        const bool touchesHigh = start + tileSide == length;
        segmenter.segment(image, rect, [&](int x, int y, float probability) {
            const int along = landscape ? x : y;
            // A tile's edge on the picture's border is as good as its middle: nothing lies beyond it.
            const float fromLow = touchesLow ? 0.5F * tileSide : static_cast<float>(along) + 0.5F;
            const float fromHigh = touchesHigh ? 0.5F * tileSide : static_cast<float>(tileSide - along) - 0.5F;
            const float weight = std::max(std::min(fromLow, fromHigh) / (0.5F * tileSide), 0.02F);
            const auto index = static_cast<std::size_t>(rect.y() + y) * width + static_cast<std::size_t>(rect.x() + x);
            sums[index] += weight * probability;
            weights[index] += weight;
        });
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        sums[i] /= weights[i];
    }
    return sums;
}

std::vector<float> luminance(const QImage& image)
{
    std::vector<float> values(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
            values[static_cast<std::size_t>(y) * image.width() + x]
                = (0.299F * pixel[0] + 0.587F * pixel[1] + 0.114F * pixel[2]) / 255.0F;
        }
    }
    return values;
}

} // namespace

QImage readImage(const QUrl& url)
{
    if (!url.isLocalFile()) {
        throw PersonSegmentationException(PersonSegmentationError::unreadableImage, url.toString().toStdString());
    }
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        throw PersonSegmentationException(PersonSegmentationError::unreadableImage, reader.errorString().toStdString());
    }
    return image.convertToFormat(QImage::Format_RGBA8888);
}

std::shared_ptr<platform::gpu::PixelBuffer> segmentImage(const QImage& source, SegmentationModel& model)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0) {
        throw PersonSegmentationException(PersonSegmentationError::invalidFrame);
    }
    QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    if (std::max(image.width(), image.height()) > maximumStillMaskSide) {
        image = image.scaled(maximumStillMaskSide, maximumStillMaskSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const int width = image.width();
    const int height = image.height();
    Segmenter segmenter(model);

    std::vector<float> probabilities(static_cast<std::size_t>(width) * height);
    segmenter.segment(image, { 0, 0, width, height },
        [&](int x, int y, float probability) { probabilities[static_cast<std::size_t>(y) * width + x] = probability; });
    const double aspect = static_cast<double>(std::max(width, height)) / std::min(width, height);
    if (aspect >= tilingAspect) {
        const std::vector<float> tiled = tiledProbabilities(image, segmenter);
        for (std::size_t i = 0; i < probabilities.size(); ++i) {
            probabilities[i] = 0.5F * (probabilities[i] + tiled[i]);
        }
    }

    // The network sees the picture at 256 pixels; its mask is coarser than the picture by this factor, and the
    // filter window spans about two of its cells.
    const int radius
        = std::max(1, static_cast<int>(std::lround(2.0 * std::max(width, height) / SegmentationModel::inputSide)));
    guidedFilter(luminance(image), { probabilities, width, height }, radius, edgeEpsilon);

    auto mask = platform::gpu::PixelBuffer::create(width, height, platform::gpu::PixelBufferFormat::oneComponent8);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(mask->baseAddress())
            + static_cast<std::ptrdiff_t>(y) * mask->bytesPerRow();
        for (int x = 0; x < width; ++x) {
            const float probability = std::clamp(probabilities[static_cast<std::size_t>(y) * width + x], 0.0F, 1.0F);
            row[x] = static_cast<std::uint8_t>(std::lround(probability * 255.0F));
        }
    }
    return mask;
}

} // namespace person_segmentation
