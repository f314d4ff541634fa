#include "CompositionFrames.hpp"

#include <Worker/VideoElementWorker.hpp>

namespace record {

QTransform canvasToTarget(const QRectF& canvas)
{
    return QTransform::fromTranslate(-canvas.center().x(), -canvas.center().y())
        * QTransform::fromScale(2.0 / canvas.width(), -2.0 / canvas.height());
}

platform::async::Promise<void> installVideoReaders(const model::Composition& composition, std::int64_t startTick,
    const sequential_video_reader::VideoAssetLocator& locate)
{
    return sequential_video_reader::installReaders(composition, startTick, locate,
        [](const model::ComposedElement& layer, std::shared_ptr<sequential_video_reader::PixelBufferProvider> reader) {
            if (const auto video = std::dynamic_pointer_cast<worker::VideoElementWorker>(layer.worker)) {
                video->attachPixelBufferProvider(std::move(reader), 0);
            }
        });
}

} // namespace record
