#include "CompositionFrames.hpp"

#include <Worker/VideoElementWorker.hpp>

#include <algorithm>
#include <cstring>

namespace record {

QTransform canvasToTarget(const QRectF& canvas)
{
    return QTransform::fromTranslate(-canvas.center().x(), -canvas.center().y())
        * QTransform::fromScale(2.0 / canvas.width(), -2.0 / canvas.height());
}

std::shared_ptr<platform::gpu::PixelBuffer> copied(const platform::gpu::PixelBuffer& source)
{
    auto copy = platform::gpu::PixelBuffer::create(source.width(), source.height(), source.format());
    const auto rowBytes = static_cast<std::size_t>(std::min(source.bytesPerRow(), copy->bytesPerRow()));
    for (int row = 0; row < source.height(); ++row) {
        std::memcpy(copy->baseAddress() + static_cast<std::ptrdiff_t>(row) * copy->bytesPerRow(),
            source.baseAddress() + static_cast<std::ptrdiff_t>(row) * source.bytesPerRow(), rowBytes);
    }
    return copy;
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
