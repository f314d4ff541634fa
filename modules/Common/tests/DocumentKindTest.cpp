// A file's kind comes from what it holds, never from its name: a PDF of scanned pages stays a PDF although the
// media probe finds motion-JPEG in it.
#include <Common/DocumentKind.hpp>

#include <MediaTestClips.hpp>
#include <ScannedPdf.hpp>

#include <platform/files/Zip.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace {

using common::DocumentKind;

std::string nameOf(std::optional<DocumentKind> kind)
{
    if (!kind) {
        return "none";
    }
    switch (*kind) {
    case DocumentKind::movie:
        return "movie";
    case DocumentKind::picture:
        return "picture";
    case DocumentKind::pdf:
        return "pdf";
    case DocumentKind::drawingDocument:
        return "drawing document";
    }
    return "?";
}

class Files {
public:
    QString bytes(const QString& name, const QByteArray& contents) const
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()) << path.toStdString();
        return path;
    }

    QString movie(const QString& name) const
    {
        const QString path = folder_.filePath(name);
        media_test::writeClip(path.toStdString(), media_test::ClipSpec {});
        return path;
    }

    // With a description, which the writers put into the file's leading metadata (a JPEG comment, a PNG text).
    QString picture(const QString& name, const char* format, const QString& description = {}) const
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = folder_.filePath(name);
        {
            QImageWriter writer(path, format);
            if (!description.isEmpty()) {
                writer.setText(QStringLiteral("Description"), description);
            }
            EXPECT_TRUE(writer.write(image)) << path.toStdString();
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.read(1024).contains(description.toUtf8()))
            << path.toStdString() << ": the description is in the first kilobyte";
        return path;
    }

    QString textPdf(const QString& name) const
    {
        const QString path = folder_.filePath(name);
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Page 1"));
        writer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("Page 2"));
        painter.end();
        return path;
    }

    QString scannedPdf(const QString& name) const
    {
        std::vector<QImage> pages;
        for (const QColor colour : { QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue) }) {
            QImage page(64, 48, QImage::Format_RGB32);
            page.fill(colour);
            pages.push_back(page);
        }
        return bytes(name, common_test::scannedPdf(pages));
    }

    QString zip(const QString& name, bool disguised) const
    {
        const QString path = folder_.filePath(name);
        platform::files::ZipWriter writer(path);
        writer.addBytes(QStringLiteral("plumo.data"), QByteArray(64, 'x'));
        writer.close();
        if (disguised) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.write("nfQZ") == 4);
        }
        return path;
    }

    [[nodiscard]] QString path(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
};

TEST(DocumentKindTest, TheFilesContentsDecideNotItsName)
{
    const Files files;
    QImage page(8, 8, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QByteArray scanned = common_test::scannedPdf({ page });
    const struct {
        const char* name;
        QString path;
        std::optional<DocumentKind> kind;
    } cases[] = {
        { "movie", files.movie("clip.mov"), DocumentKind::movie },
        { "movie named like a PDF", files.movie("clip.pdf"), DocumentKind::movie },
        { "picture", files.picture("picture.png", "PNG"), DocumentKind::picture },
        { "picture named like a movie", files.picture("picture.mov", "JPEG"), DocumentKind::picture },
        { "JPEG whose metadata mentions a PDF", files.picture("export.jpg", "JPEG", "from %PDF-1.7 page 2"),
            DocumentKind::picture },
        { "PNG whose metadata mentions a PDF", files.picture("export.png", "PNG", "from %PDF-1.7 page 2"),
            DocumentKind::picture },
        { "PDF of text", files.textPdf("text.pdf"), DocumentKind::pdf },
        { "PDF of scanned pages", files.scannedPdf("scan.pdf"), DocumentKind::pdf },
        { "PDF of scanned pages named like a movie", files.scannedPdf("scan.mp4"), DocumentKind::pdf },
        { "PDF of scanned pages named like a picture", files.scannedPdf("scan.jpg"), DocumentKind::pdf },
        { "PDF behind a line of spaces", files.bytes("spaced.pdf", QByteArray(500, ' ') + '\n' + scanned), DocumentKind::pdf },
        { "PDF behind a mail header", files.bytes("mailed.pdf", "Content-Type: application/pdf\r\n\r\n" + scanned),
            DocumentKind::pdf },
        { "drawing-product document", files.zip("drawing.fn", false), DocumentKind::drawingDocument },
        { "disguised drawing-product document", files.zip("disguised.fn", true), DocumentKind::drawingDocument },
        { "text named like a PDF", files.bytes("notes.pdf", "nothing to add"), std::nullopt },
        { "empty file", files.bytes("empty.mov", {}), std::nullopt },
        { "no file", files.path("missing.png"), std::nullopt },
    };
    for (const auto& each : cases) {
        EXPECT_EQ(nameOf(common::documentKind(each.path)), nameOf(each.kind)) << each.name;
    }
}

} // namespace
