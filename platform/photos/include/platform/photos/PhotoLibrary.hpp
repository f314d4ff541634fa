#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace platform::photos {

enum class MediaType { unknown, image, video };

// One item of the library.
struct PhotoAsset {
    // Stable across launches and renames.
    QString localIdentifier;
    MediaType mediaType = MediaType::unknown;
    QSize pixelSize;
    QDateTime creationDate;
    // The file that holds it.
    QString path;
};

struct ImageRequest {
    // None: the image's own size. Otherwise the image is scaled, keeping its proportions, to cover the size.
    std::optional<QSize> targetSize;
    // Whether the library may fetch the image over the network; every item of a desktop library is local.
    bool networkAccessAllowed = false;
};

// An image item's file as the library keeps it.
struct ImageData {
    QByteArray bytes;
    // Empty when the type is not known.
    QString mimeType;
};

// The photo library. Requests may be made from any thread.
class PhotoLibrary {
public:
    virtual ~PhotoLibrary() = default;

    [[nodiscard]] virtual std::optional<PhotoAsset> fetchAsset(const QString& localIdentifier) = 0;
    // None when the item is no image or cannot be decoded.
    [[nodiscard]] virtual std::optional<QImage> requestImage(const PhotoAsset& asset, const ImageRequest& request) = 0;
    // The bytes of an image item exactly as stored (JPEG, HEIC, ...); none when it is no image or cannot be read.
    [[nodiscard]] virtual std::optional<ImageData> requestImageData(const PhotoAsset& asset, bool networkAccessAllowed) = 0;
    // The movie file of a video item; none when it is not available.
    [[nodiscard]] virtual std::optional<QString> requestVideoFile(const PhotoAsset& asset, bool networkAccessAllowed) = 0;

    // Whether items carry cloud identifiers that survive a restore on another machine.
    [[nodiscard]] virtual bool supportsCloudIdentifiers() const = 0;
    [[nodiscard]] virtual std::optional<QString> cloudIdentifier(const QString& localIdentifier) = 0;
    [[nodiscard]] virtual std::optional<QString> localIdentifier(const QString& cloudIdentifier) = 0;
};

// The usual file-name extension of a MIME type ("jpg" for image/jpeg); none for a type without one.
[[nodiscard]] std::optional<QString> preferredFilenameExtension(const QString& mimeType);

// The image scaled to cover the size (proportions kept), or itself without a size.
[[nodiscard]] QImage scaledToCover(const QImage& image, const std::optional<QSize>& size);

} // namespace platform::photos
