#include <Model/MaskToolBuffers.hpp>

#include <platform/gpu/PixelBuffer.hpp>

#include <platform/files/CheckedPath.hpp>
#include <platform/files/ExtendedAttributes.hpp>
#include <platform/files/FileRemoval.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QUuid>
#include <QtEndian>

#include <cstring>
#include <mutex>

namespace model {

using namespace Qt::StringLiterals;

namespace {

const QString widthAttribute = u"zq_w"_s;
const QString heightAttribute = u"zq_h"_s;

struct RememberedFolder {
    std::mutex mutex;
    std::optional<QString> path;
};

RememberedFolder& rememberedFolder()
{
    static RememberedFolder folder;
    return folder;
}

QByteArray littleEndian(std::int32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A file system without extended attributes still keeps the file; readers then decode the image for its size.
void setSizeAttributes(const QString& path, const common::IntSize& size)
{
    for (const auto& [name, value] :
        { std::pair { widthAttribute, size.width }, std::pair { heightAttribute, size.height } }) {
        try {
            platform::files::setExtendedAttribute(path, name, littleEndian(static_cast<std::int32_t>(value)));
        } catch (const platform::files::FilesException&) {
        }
    }
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        return false;
    }
    return file.commit();
}

// The picture's colour, its alpha ignored.
QImage withoutAlpha(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return image;
    }
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    return QImage(
        straight.constBits(), straight.width(), straight.height(), straight.bytesPerLine(), QImage::Format_RGB32)
        .copy();
}

} // namespace

void setSavedMaskBufferSize(const QString& path, const common::IntSize& size)
{
    setSizeAttributes(path, size);
}

std::optional<common::IntSize> savedMaskBufferSize(const QString& path)
{
    try {
        const std::optional<QByteArray> width = platform::files::extendedAttribute(path, widthAttribute);
        const std::optional<QByteArray> height = platform::files::extendedAttribute(path, heightAttribute);
        if (!width || !height || width->size() != 4 || height->size() != 4) {
            return std::nullopt;
        }
        const auto w = qFromLittleEndian<std::int32_t>(width->constData());
        const auto h = qFromLittleEndian<std::int32_t>(height->constData());
        if (w < 0 || h < 0) {
            return std::nullopt;
        }
        return common::IntSize(w, h);
    } catch (const platform::files::FilesException&) {
        return std::nullopt;
    }
}

std::optional<QString> MaskToolMaskBuffer::savedBuffersDirectory()
{
    RememberedFolder& folder = rememberedFolder();
    const std::lock_guard lock(folder.mutex);
    if (folder.path) {
        return folder.path;
    }
    try {
        const QString path = platform::files::cachesFolder() + u"/MaskToolBuffers"_s;
        platform::files::createFolder(path);
        folder.path = path;
        return path;
    } catch (const platform::files::FilesException&) {
        return std::nullopt;
    }
}

void MaskToolMaskBuffer::removeSavedBuffersDirectory()
{
    RememberedFolder& folder = rememberedFolder();
    const std::lock_guard lock(folder.mutex);
    if (folder.path) {
        std::ignore = platform::files::removeItemIfExists(*folder.path);
        folder.path.reset();
    }
}

void MaskToolMaskBuffer::deleteSavedBuffer(const QString& uuidString)
{
    const std::optional<QString> folder = savedBuffersDirectory();
    if (!folder) {
        return;
    }
    try {
        std::ignore = platform::files::removeItemIfExists(platform::files::checkedJoin(*folder, uuidString));
    } catch (const platform::files::FilesException&) {
    }
}

std::optional<QByteArray> MaskToolMaskBuffer::pngData()
{
    const auto pixels = pixelBuffer();
    if (!pixels) {
        return std::nullopt;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(pixels->toImage())) {
        return std::nullopt;
    }
    return data;
}

bool MaskToolMaskBuffer::write(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return false;
    }
    const std::optional<QByteArray> data = pngData();
    const QString path = url.toLocalFile();
    if (!data || !writeFile(path, *data)) {
        return false;
    }
    setSizeAttributes(path, size_);
    return true;
}

bool MaskToolMaskBuffer::save()
{
    if (url_ && url_->isLocalFile() && QFileInfo::exists(url_->toLocalFile())) {
        return true;
    }
    // Without a caches folder there is no sound place for the file: the save fails and can be retried.
    const std::optional<QString> folder = savedBuffersDirectory();
    if (!folder) {
        return false;
    }
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString path = platform::files::checkedJoin(*folder, name);
    const std::optional<QByteArray> data = pngData();
    if (!data || !writeFile(path, *data)) {
        return false;
    }
    setSizeAttributes(path, size_);
    url_ = QUrl::fromLocalFile(path);
    return true;
}

bool MaskToolMaskBuffer::load(const QUrl& url)
{
    const auto pixels = pixelBuffer();
    if (!pixels || !url.isLocalFile()) {
        return false;
    }
    QImageReader reader(url.toLocalFile());
    QImage image = reader.read();
    if (image.isNull()) {
        return false;
    }
    image = withoutAlpha(image);
    if (image.width() != pixels->width() || image.height() != pixels->height()) {
        image = image.scaled(pixels->width(), pixels->height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < pixels->height(); ++y) {
        std::memcpy(reinterpret_cast<std::uint8_t*>(pixels->baseAddress()) + std::ptrdiff_t(y) * pixels->bytesPerRow(),
            grey.constScanLine(y), static_cast<std::size_t>(pixels->width()));
    }
    url_ = url;
    return true;
}

} // namespace model
