#include <Common/DocumentKind.hpp>

#include <platform/media/AssetProbe.hpp>

#include <QByteArray>
#include <QFile>
#include <QImageReader>

namespace common {

namespace {

// PDF readers accept a header this far into the file.
constexpr qint64 pdfHeaderReach = 1024;

std::optional<DocumentKind> kindBySignature(const QByteArray& head)
{
    // "ZQfn" read as a little-endian word: the drawing product's disguise of the zip signature.
    if (head.startsWith("PK\x03\x04") || head.startsWith("nfQZ")) {
        return DocumentKind::drawingDocument;
    }
    if (head.contains("%PDF-")) {
        return DocumentKind::pdf;
    }
    return std::nullopt;
}

bool isPlayableMovie(const QString& path)
{
    try {
        const platform::media::AssetProperties properties = platform::media::probeAsset(path.toStdString());
        return properties.playable && !properties.isPicture;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::optional<DocumentKind> documentKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The media probe finds streams anywhere in its first megabytes (pictures inside a PDF, say), so the
    // signatures of the kinds that may carry media come first.
    if (const std::optional<DocumentKind> kind = kindBySignature(file.read(pdfHeaderReach))) {
        return kind;
    }
    file.close();
    if (isPlayableMovie(path)) {
        return DocumentKind::movie;
    }
    if (QImageReader(path).canRead()) {
        return DocumentKind::picture;
    }
    return std::nullopt;
}

} // namespace common
