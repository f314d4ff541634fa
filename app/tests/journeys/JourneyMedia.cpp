#include "JourneyMedia.hpp"

#include <MediaTestClips.hpp>

#include <ScannedPdf.hpp>
#include <TestArchives.hpp>

#include <platform/files/Zip.hpp>
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/MovieWriter.hpp>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>
#include <vector>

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

QString ColorStepsClip::write(const QString& folder)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = QDir(folder).filePath(QStringLiteral("color-steps.mov")).toStdString();
    settings.size = size;
    settings.crf = 12;
    settings.preset = "ultrafast";
    platform::media::MovieWriter writer(settings);
    const int frames = static_cast<int>(seconds * 30);
    for (int frame = 0; frame < frames; ++frame) {
        auto buffer
            = platform::gpu::PixelBuffer::create(size.width(), size.height(), platform::gpu::PixelBufferFormat::bgra32);
        QImage picture(reinterpret_cast<uchar*>(buffer->baseAddress()), size.width(), size.height(),
            static_cast<qsizetype>(buffer->bytesPerRow()), QImage::Format_ARGB32);
        picture.fill(colors[static_cast<std::size_t>(frame * static_cast<int>(colors.size()) / frames)]);
        if (!writer.appendVideoFrameRetrying(std::move(buffer), frame / 30.0, 400)) {
            throw std::runtime_error("a frame of the colour steps clip was dropped");
        }
    }
    return QString::fromStdString(writer.finish().string());
}

namespace {

void drawPageWords(QPainter& painter, const QRectF& page, int pageNumber)
{
    const QRectF area(page.width() * ThreePagePdf::wordsArea.x(), page.height() * ThreePagePdf::wordsArea.y(),
        page.width() * ThreePagePdf::wordsArea.width(), page.height() * ThreePagePdf::wordsArea.height());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(area.height() * 0.7));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Page %1").arg(pageNumber));
}

} // namespace

QString ThreePagePdf::writeText(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("pages.pdf"));
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(pageSize), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    const QRectF page { QPointF(), QSizeF(pageSize) };
    for (int index = 0; index < pageCount; ++index) {
        if (index > 0) {
            writer.newPage();
        }
        painter.fillRect(page, textPageColors[static_cast<std::size_t>(index)]);
        drawPageWords(painter, page, index + 1);
    }
    if (!painter.end()) {
        throw std::runtime_error("the text PDF cannot be written");
    }
    return path;
}

QString ThreePagePdf::writeScanned(const QString& folder)
{
    std::vector<QImage> scans;
    for (int index = 0; index < pageCount; ++index) {
        QImage scan(pageSize / 2, QImage::Format_RGB32);
        scan.fill(scannedPageColors[static_cast<std::size_t>(index)]);
        {
            QPainter painter(&scan);
            drawPageWords(painter, QRectF(scan.rect()), index + 1);
        }
        scans.push_back(std::move(scan));
    }
    const QByteArray pdf = common_test::scannedPdf(scans);
    const QString path = QDir(folder).filePath(QStringLiteral("scanned.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush()) {
        throw std::runtime_error("the scanned PDF cannot be written");
    }
    return path;
}

QRect screenArea(QSize size)
{
    // Inside the top left ninth of the frame, clear of the subject and the frame's edge.
    return { size.width() / 18, size.height() / 18, size.width() / 9, size.height() / 9 };
}

} // namespace journeys
