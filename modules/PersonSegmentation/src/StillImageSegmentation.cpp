#include "StillImageSegmentation.hpp"

#include "FrameSampling.hpp"
#include "PersonSegmentation/PersonSegmentationError.hpp"
#include "SegmentationModel.hpp"

#include <platform/gpu/PixelBuffer.hpp>

#include <QImageReader>

#include <vector>

namespace person_segmentation {

QImage readImage(const QUrl& url)
{
    if (!url.isLocalFile()) {
        throw PersonSegmentationException(PersonSegmentationError::unreadableImage, url.toString().toStdString());
    }
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        throw PersonSegmentationException(
            PersonSegmentationError::unreadableImage, reader.errorString().toStdString());
    }
    return image.convertToFormat(QImage::Format_RGBA8888);
}

std::shared_ptr<platform::gpu::PixelBuffer> segmentImage(const QImage& image, SegmentationModel& model)
{
    const FrameView frame { image.width(), image.height(), static_cast<int>(image.bytesPerLine()),
        FramePixelFormat::rgba32, reinterpret_cast<const std::byte*>(image.constBits()) };
    validate(frame);
    constexpr int side = SegmentationModel::inputSide;
    std::vector<float> input(3 * static_cast<std::size_t>(SegmentationModel::inputPixels));
    std::vector<float> output(static_cast<std::size_t>(SegmentationModel::inputPixels));
    letterbox(frame, side, input.data());
    model.run(input.data(), output.data());
    auto mask = platform::gpu::PixelBuffer::create(
        image.width(), image.height(), platform::gpu::PixelBufferFormat::oneComponent8);
    resampleToMask(output.data(), side, letterboxRect(image.width(), image.height(), side), mask->baseAddress(),
        image.width(), image.height(), mask->bytesPerRow());
    return mask;
}

} // namespace person_segmentation
