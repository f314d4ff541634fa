#include "JourneyMedia.hpp"

#include <MediaTestClips.hpp>

#include <TestArchives.hpp>

#include <platform/files/Zip.hpp>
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

QString NestedProjectDocument::write(const QString& folder)
{
    using namespace fennic_model::testing;
    // Keyframes without a path place the drawing as it is drawn, in the composition's points; the product counts
    // 30 ticks a second.
    const auto still = [](double tick) {
        return keyframe(tick)
            .with(QStringLiteral("anchor"), pointValue({ 0, 0 }))
            .with(QStringLiteral("rotation"), floatValue(0))
            .with(QStringLiteral("scale"), pointValue({ 1, 1 }))
            .with(QStringLiteral("opacity"), floatValue(1))
            .with(QStringLiteral("rotationStyle"), intValue(0))
            .with(QStringLiteral("extraRotations"), intValue(0));
    };
    Fixture motion { "ZQMutableKeyframeRenderingModel", {} };
    motion.with(QStringLiteral("keyframes"), objectValue(array({ still(0), still(seconds * 30) })));
    const Fixture placed = composedClip(QStringLiteral("S"), 0, 0).with(QStringLiteral("renderingModel"),
        objectValue(motion.object()));
    const Fixture squareShape
        = shape({ path(fennic_model::testing::square(square.x(), square.y(), square.width(), true), true) },
            solidColor(color));
    const Fixture sequence
        = drawingSequence(QStringLiteral("S"), { drawing(QStringLiteral("D"), { drawingLayer({ squareShape }) }) }, 12);
    const QString path = QDir(folder).filePath(QStringLiteral("nested-project.fn"));
    platform::files::ZipWriter zip(path);
    zip.addBytes(QStringLiteral("plumo.data"),
        documentArchive({ sequence, composition(QStringLiteral("C"), { placed }) }));
    zip.close();
    return path;
}

QRect screenArea(QSize size)
{
    // Inside the top left ninth of the frame, clear of the subject and the frame's edge.
    return { size.width() / 18, size.height() / 18, size.width() / 9, size.height() / 9 };
}

} // namespace journeys
