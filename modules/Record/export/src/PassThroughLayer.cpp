#include "PassThroughLayer.hpp"

#include <Common/Constants.hpp>
#include <Model/RenderingModel.hpp>
#include <Model/Worker.hpp>
#include <Worker/ContentTick.hpp>
#include <Worker/PersonSegmentationProvider.hpp>

#include <algorithm>
#include <cmath>

namespace record {

namespace {

bool isWhole(const std::optional<platform::geometry::EdgeInsets>& crop)
{
    return !crop || *crop == platform::geometry::EdgeInsets { 0, 0, 1, 1 };
}

// Canvas points, y down, onto the movie's pixels, y down.
QTransform canvasToPixels(const QRectF& canvas, QSize movieSize)
{
    return QTransform::fromTranslate(-canvas.left(), -canvas.top())
        * QTransform::fromScale(movieSize.width() / canvas.width(), movieSize.height() / canvas.height());
}

// The worker draws with the person mask when its own switch is on, whatever the layer says.
bool segments(const model::ComposedElement& layer)
{
    const auto* provider = dynamic_cast<const worker::PersonSegmentationProvider*>(layer.worker.get());
    return layer.isPersonSegmentationEnabled || (provider != nullptr && provider->isPersonSegmentationEnabled());
}

bool near(double value, double target) { return std::abs(value - target) <= 1.0 / 1024; }

} // namespace

namespace {

// A video layer drawn with nothing but its key, if any.
const model::VideoElement* unmaskedVideo(const model::ComposedElement& layer)
{
    const model::VideoElement* video = layer.element.videoElement();
    if (video == nullptr || !layer.renderingModel || layer.maskLoadable || !isWhole(layer.cropInsets) || segments(layer)) {
        return nullptr;
    }
    return video;
}

bool keyed(const model::ComposedElement& layer) { return layer.chromaFilter && layer.chromaFilter->enabled(); }

} // namespace

std::optional<std::filesystem::path> passThroughClip(
    const model::Composition& composition, const sequential_video_reader::VideoAssetLocator& locate)
{
    if (composition.composedElements.empty()) {
        return std::nullopt;
    }
    const model::ComposedElement& layer = composition.composedElements.front();
    const model::VideoElement* video = unmaskedVideo(layer);
    if (video == nullptr || keyed(layer)) {
        return std::nullopt;
    }
    return locate(*video);
}

std::optional<std::filesystem::path> processorLayerClip(const model::Composition& composition, std::size_t index,
    const sequential_video_reader::VideoAssetLocator& locate)
{
    if (index >= composition.composedElements.size()) {
        return std::nullopt;
    }
    const model::VideoElement* video = unmaskedVideo(composition.composedElements[index]);
    if (video == nullptr) {
        return std::nullopt;
    }
    return locate(*video);
}

namespace {

// The clip time of each frame when `layer` shows at every one of them with its picture on the movie's pixels one
// to one (and fully opaque when `opaque`).
std::optional<std::vector<double>> oneToOneTimes(const model::ComposedElement& layer, const QRectF& canvas,
    QSize movieSize, QSize clipSize, double ticksPerFrame, std::int64_t frameCount, bool opaque)
{
    const model::VideoElement* video = layer.element.videoElement();
    if (video == nullptr || !layer.renderingModel || clipSize != movieSize || canvas.isEmpty()) {
        return std::nullopt;
    }
    const QSizeF bounds = video->bounds.size();
    const QTransform toPixels = canvasToPixels(canvas, movieSize);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, frameCount)));
    for (std::int64_t frame = 0; frame < frameCount; ++frame) {
        const double localTick = static_cast<double>(frame) * ticksPerFrame - static_cast<double>(layer.startTick);
        const auto content = worker::contentTick(layer, localTick);
        const auto motion = layer.renderingModel->transformAndOpacity(localTick);
        if (!content || !motion || (opaque && motion->second != 1.0F)) {
            return std::nullopt;
        }
        // The layer's quad is its bounds centred on the origin of its motion (see the textured layer renderer).
        const QTransform placement = motion->first * toPixels;
        const QPointF topLeft = placement.map(QPointF(-bounds.width() / 2, -bounds.height() / 2));
        const QPointF across = placement.map(QPointF(bounds.width() / 2, -bounds.height() / 2)) - topLeft;
        const QPointF down = placement.map(QPointF(-bounds.width() / 2, bounds.height() / 2)) - topLeft;
        if (!placement.isAffine() || !near(topLeft.x(), 0) || !near(topLeft.y(), 0)
            || !near(across.x(), movieSize.width()) || !near(across.y(), 0) || !near(down.x(), 0)
            || !near(down.y(), movieSize.height())) {
            return std::nullopt;
        }
        times.push_back(*content / common::Constants::ticksPerSecond);
    }
    return times;
}

} // namespace

std::optional<std::vector<double>> passThroughTimes(const model::Composition& composition, QSize movieSize,
    QSize clipSize, double ticksPerFrame, std::int64_t frameCount)
{
    if (composition.composedElements.empty()) {
        return std::nullopt;
    }
    return oneToOneTimes(composition.composedElements.front(), composition.canvasFrame, movieSize, clipSize,
        ticksPerFrame, frameCount, true);
}

namespace {

std::optional<std::vector<double>> layerTimes(const model::Composition& composition, std::size_t index,
    QSize movieSize, QSize clipSize, double ticksPerFrame, std::int64_t frameCount, bool opaque)
{
    if (index >= composition.composedElements.size()) {
        return std::nullopt;
    }
    return oneToOneTimes(composition.composedElements[index], composition.canvasFrame, movieSize, clipSize,
        ticksPerFrame, frameCount, opaque);
}

} // namespace

std::optional<std::vector<double>> processorLayerTimes(const model::Composition& composition, std::size_t index,
    QSize movieSize, QSize clipSize, double ticksPerFrame, std::int64_t frameCount)
{
    return layerTimes(composition, index, movieSize, clipSize, ticksPerFrame, frameCount, true);
}

std::vector<std::size_t> cutOutCandidates(const model::Composition& composition)
{
    std::vector<std::size_t> candidates;
    for (std::size_t index = composition.composedElements.size(); index-- > 0;) {
        const model::ComposedElement& layer = composition.composedElements[index];
        if (layer.element.videoElement() != nullptr && layer.renderingModel) {
            candidates.push_back(index);
        }
    }
    return candidates;
}

std::optional<std::vector<double>> cutOutTimes(const model::Composition& composition, std::size_t index,
    QSize movieSize, QSize clipSize, double ticksPerFrame, std::int64_t frameCount)
{
    return layerTimes(composition, index, movieSize, clipSize, ticksPerFrame, frameCount, false);
}

model::Composition withoutFirstLayers(const model::Composition& composition, std::size_t count)
{
    const auto skipped = static_cast<std::ptrdiff_t>(std::min(count, composition.composedElements.size()));
    std::vector<model::ComposedElement> above(composition.composedElements.begin() + skipped, composition.composedElements.end());
    return model::Composition(composition.canvasFrame, std::move(above), composition.id());
}

} // namespace record
