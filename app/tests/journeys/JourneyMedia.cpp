#include "JourneyMedia.hpp"

#include <MediaTestClips.hpp>

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/MovieWriter.hpp>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <stdexcept>

namespace journeys {

QString GreenScreenClip::write(const QString& folder)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = QDir(folder).filePath(QStringLiteral("green-screen.mov")).toStdString();
    settings.size = size;
    settings.crf = 12;
    settings.preset = "ultrafast";
    settings.audio = platform::media::AudioTrackSettings {};
    platform::media::MovieWriter writer(settings);
    const int frames = static_cast<int>(seconds * 30);
    for (int frame = 0; frame < frames; ++frame) {
        auto buffer
            = platform::gpu::PixelBuffer::create(size.width(), size.height(), platform::gpu::PixelBufferFormat::bgra32);
        QImage picture(reinterpret_cast<uchar*>(buffer->baseAddress()), size.width(), size.height(),
            static_cast<qsizetype>(buffer->bytesPerRow()), QImage::Format_ARGB32);
        picture.fill(screen);
        QPainter(&picture).fillRect(
            QRectF(size.width() * subjectLeft, size.height() * subjectTop, size.width() / 3.0, size.height() / 3.0),
            subject);
        if (!writer.appendVideoFrameRetrying(std::move(buffer), frame / 30.0, 400)) {
            throw std::runtime_error("a frame of the green-screen clip was dropped");
        }
    }
    media_test::appendStereoTone(writer, seconds, 440, toneAmplitude);
    return QString::fromStdString(writer.finish().string());
}

QString BackdropPicture::write(const QString& folder)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    const QString path = QDir(folder).filePath(QStringLiteral("backdrop.png"));
    if (!picture.save(path)) {
        throw std::runtime_error("the backdrop picture cannot be written");
    }
    return path;
}

QRect subjectArea(QSize size)
{
    // The subject's lower left, clear of its edges and of a text line across the middle of the canvas.
    return { size.width() * 36 / 100, size.height() * 58 / 100, size.width() * 6 / 100, size.height() * 6 / 100 };
}

QRect screenArea(QSize size)
{
    // Inside the top left ninth of the frame, clear of the subject and the frame's edge.
    return { size.width() / 18, size.height() / 18, size.width() / 9, size.height() / 9 };
}

} // namespace journeys
