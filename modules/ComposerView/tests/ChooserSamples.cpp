#include "ChooserSamples.hpp"

#include <MediaTestClips.hpp>
#include <ScannedPdf.hpp>
#include <TestArchives.hpp>

#include <platform/files/Zip.hpp>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace composer_view::testing {

QString writeBytes(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    return path;
}

QString writeMovie(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    media_test::ClipSpec spec;
    spec.size = QSize(64, 48);
    spec.frameCount = 6;
    media_test::writeClip(path.toStdString(), spec);
    return path;
}

QString writeJpeg(const QString& folder, const QString& name, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, "JPEG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    return path;
}

QString writePdf(const QString& folder, const QString& name, int pages)
{
    const QString path = QDir(folder).filePath(name);
    if (pages == 0) {
        // QPdfWriter always writes a page, so the empty document is written out by hand.
        QByteArray pdf = "%PDF-1.4\n";
        const qsizetype catalog = pdf.size();
        pdf += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
        const qsizetype tree = pdf.size();
        pdf += "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n";
        const qsizetype table = pdf.size();
        pdf += "xref\n0 3\n0000000000 65535 f \n";
        pdf += QByteArray::number(catalog).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(tree).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer << /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
        return writeBytes(folder, name, pdf);
    }
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        painter.drawText(QPointF(100, 100), QStringLiteral("Page %1").arg(page + 1));
    }
    painter.end();
    return path;
}

QString writeScannedPdf(const QString& folder, const QString& name, int pages)
{
    const QColor colours[] = { Qt::red, Qt::green, Qt::blue };
    std::vector<QImage> scans;
    for (int page = 0; page < pages; ++page) {
        QImage scan(64, 48, QImage::Format_RGB32);
        scan.fill(colours[page % 3]);
        scans.push_back(scan);
    }
    return writeBytes(folder, name, common_test::scannedPdf(scans));
}

namespace {

// The main clip is the last of `roots`.
QString writeDocument(
    const QString& folder, const QString& name, const std::vector<fennic_model::testing::Fixture>& roots)
{
    const QString path = QDir(folder).filePath(name);
    platform::files::ZipWriter writer(path);
    writer.addBytes(QStringLiteral("plumo.data"), fennic_model::testing::documentArchive(roots));
    writer.close();
    return path;
}

} // namespace

QString writeDrawingDocument(const QString& folder, const QString& name, bool disguised)
{
    const QString path = writeDocument(folder, name, { fennic_model::testing::imageClip(QStringLiteral("A")) });
    if (disguised) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || file.write(QByteArray::fromHex("6E66515A")) != 4) {
            throw std::runtime_error("cannot disguise " + path.toStdString());
        }
    }
    return path;
}

QString writeAnimationDocument(const QString& folder, const QString& name)
{
    using namespace fennic_model::testing;
    return writeDocument(folder, name,
        { drawingSequence(QStringLiteral("S"),
            { drawing(QStringLiteral("1"), {}), drawing(QStringLiteral("2"), {}), drawing(QStringLiteral("3"), {}) },
            12) });
}

QString writeCompositionDocument(const QString& folder, const QString& name)
{
    using namespace fennic_model::testing;
    Fixture scene = composition(QStringLiteral("C"), { composedClip(QStringLiteral("S"), 30, 0, { 0, 150 }) });
    scene.with(QStringLiteral("bounds"), rectValue({ 0, 0, 64, 48 }));
    return writeDocument(folder, name,
        { drawingSequence(QStringLiteral("S"), { drawing(QStringLiteral("1"), {}), drawing(QStringLiteral("2"), {}) }, 12),
            scene });
}

std::optional<QString> exifSample(const QString& name)
{
    const QString path = QDir(QStringLiteral(PLUMO_EXIF_SAMPLES)).filePath(name);
    return QFile::exists(path) ? std::optional<QString>(path) : std::nullopt;
}

std::optional<QString> documentSample(const QString& relativePath)
{
    const QString path = QDir(QStringLiteral(PLUMO_DOCUMENT_SAMPLES)).filePath(relativePath);
    return QFile::exists(path) ? std::optional<QString>(path) : std::nullopt;
}

} // namespace composer_view::testing
