#include <Worker/ElementGeometry.hpp>

#include <Worker/CompositionElement.hpp>
#include <Worker/DrawingSequenceWorker.hpp>

#include <Camera/Camera.hpp>

#include <algorithm>

namespace worker {

namespace {

SweptRect drawingSequenceBounds(const model::DrawingSequence& sequence)
{
    SweptRect bounds;
    for (const auto& drawing : sequence.drawings) {
        bounds = uniting(bounds, drawing.bounds);
    }
    return bounds;
}

QRectF cameraBounds()
{
    const QSizeF size = camera::Camera::shared().elementSize();
    return { -size.width() / 2, -size.height() / 2, size.width(), size.height() };
}

} // namespace

SweptRect uniting(const SweptRect& a, const SweptRect& b)
{
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    const QRectF first = a->normalized();
    const QRectF second = b->normalized();
    const double left = std::min(first.left(), second.left());
    const double top = std::min(first.top(), second.top());
    const double right = std::max(first.right(), second.right());
    const double bottom = std::max(first.bottom(), second.bottom());
    return QRectF(left, top, right - left, bottom - top);
}

SweptRect elementBounds(const model::ComposableElementWrapper& element)
{
    return element.visit([](const auto& payload) -> SweptRect {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, model::CameraElement>) {
            return cameraBounds();
        } else if constexpr (std::is_same_v<Payload, model::Composition>) {
            return compositionBounds(payload);
        } else if constexpr (std::is_same_v<Payload, model::DrawingSequence>) {
            return drawingSequenceBounds(payload);
        } else if constexpr (std::is_same_v<Payload, model::TextElement>) {
            return payload.layoutRect.adjusted(-payload.margin, -payload.margin, payload.margin, payload.margin);
        } else {
            return payload.bounds;
        }
    });
}

SweptRect elementBounds(const model::ComposableElementWrapper& element, double tick)
{
    if (const auto* sequence = element.drawingSequence()) {
        if (sequence->drawings.empty()) {
            return std::nullopt;
        }
        const std::size_t index = DrawingSequenceWorker::drawingIndex(
            tick, sequence->framesPerSecond, sequence->drawings.size());
        return sequence->drawings[index].bounds;
    }
    if (const auto* composition = element.composition()) {
        return compositionBounds(*composition, tick);
    }
    return elementBounds(element);
}

QTransform elementTransform(const model::ComposableElementWrapper& element)
{
    if (const auto* video = element.videoElement()) {
        return video->transform;
    }
    return {};
}

bool isTrimmable(const model::ComposableElementWrapper& element) { return element.isVideoElement(); }

} // namespace worker
