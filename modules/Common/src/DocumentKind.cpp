#include <Common/DocumentKind.hpp>

#include <platform/media/AssetProbe.hpp>

#include <QByteArray>
#include <QFile>
#include <QImageReader>

namespace common {

namespace {

// PDF readers accept a header this far into the file.
constexpr qint64 pdfHeaderReach = 1024;

// The leading signatures of the pictures and movies the readers behind the probes take. Such a file is what its
// signature says, even when its metadata (a JPEG's XMP, a PNG's text) mentions "%PDF-" within the first kilobyte.
bool startsAsPictureOrMovie(const QByteArray& head)
{
    static const QByteArray leadingSignatures[] = {
        QByteArray("\xFF\xD8\xFF", 3), // JPEG
        QByteArray("\x89PNG\r\n\x1A\n", 8), // PNG
        QByteArray("GIF87a"), // GIF
        QByteArray("GIF89a"), // GIF
        QByteArray("\x1A\x45\xDF\xA3", 4), // Matroska and WebM
    };
    for (const QByteArray& signature : leadingSignatures) {
        if (head.startsWith(signature)) {
            return true;
        }
    }
    // An ISO base media or QuickTime file starts with a box whose type follows its 32-bit size.
    static const QByteArray leadingBoxTypes[] = { "ftyp", "moov", "mdat", "wide", "free" };
    const QByteArray firstBoxType = head.mid(4, 4);
    for (const QByteArray& type : leadingBoxTypes) {
        if (firstBoxType == type) {
            return true;
        }
    }
    return head.startsWith("RIFF") && head.mid(8, 4) == "AVI ";
}

std::optional<DocumentKind> kindBySignature(const QByteArray& head)
{
    // "ZQfn" read as a little-endian word: the drawing product's disguise of the zip signature.
    if (head.startsWith("PK\x03\x04") || head.startsWith("nfQZ")) {
        return DocumentKind::drawingDocument;
    }
    if (!startsAsPictureOrMovie(head) && head.contains("%PDF-")) {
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
