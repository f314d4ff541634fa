#include "Sandbox.hpp"

#include <CoreDataModel/ValueTransformers.hpp>
#include <Graphics/DrawingElementSerializer.hpp>
#include <Model/DrawingElementWrapper.hpp>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <stdexcept>

namespace corvale_test {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

QImage greyPattern(int seed, QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 7 + y * 13 + seed * 31) % 256, 0, 0));
        }
    }
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Sandbox::Sandbox()
    : Sandbox(QString())
{
}

Sandbox::Sandbox(const QString& root)
    : ownFolder_(root.isEmpty() ? std::optional<QTemporaryDir>(std::in_place) : std::nullopt)
    , root_(ownFolder_ ? ownFolder_->path() : root)
{
    const QString support = path(QStringLiteral("Application Support"));
    directories_ = std::make_unique<common::Directories>(common::DirectorySource {
        [support] { return support; },
        [this] { return path(QStringLiteral("Caches")); },
        [support] { return support + QStringLiteral("/Documents"); },
    });
    QDir().mkpath(path(QStringLiteral("Pictures")));
    photos_ = std::make_shared<platform::photos::FolderPhotoLibrary>(
        QStringList { path(QStringLiteral("Pictures")) }, path(QStringLiteral("photo-index.json")));
    persistent_store::PersistentStoreConfiguration configuration;
    configuration.applicationSupportDirectory = support;
    configuration.transformers = core_data_model::valueTransformers();
    configuration.photoLibrary = photos_;
    configuration.sampleResource = [this](const QString& name) -> std::optional<QString> {
        const QString file = path(QStringLiteral("Samples/") + name);
        return QFileInfo(file).isFile() ? std::optional(file) : std::nullopt;
    };
    configuration.clipboardLayerUuid = [] { return std::optional<QString>(); };
    configuration.screenScale = [] { return 1.0; };
    store_ = std::make_unique<persistent_store::PersistentStore>(std::move(configuration));
}

QString Sandbox::path(const QString& relative) const
{
    return QDir(root_).filePath(relative);
}

corvale::PackageServices Sandbox::services()
{
    return corvale::PackageServices {
        *store_,
        *directories_,
        dispatch_,
        photos_,
        [this](const QString& name) -> std::optional<QString> {
            const QString file = path(QStringLiteral("Samples/") + name);
            return QFileInfo(file).isFile() ? std::optional(file) : std::nullopt;
        },
        path(QStringLiteral("tmp")),
        [this](const model::CompositionDocument&) {
            if (!renderedThumbnail) {
                return platform::async::Promise<QByteArray>::rejected(std::runtime_error("no picture"));
            }
            return platform::async::Promise<QByteArray>::resolved(*renderedThumbnail);
        },
        {},
    };
}

QStringList Sandbox::mediaFiles() const
{
    QStringList files;
    const QDir support(path(QStringLiteral("Application Support")));
    for (const QString& folder : { QStringLiteral("Assets"), QStringLiteral("Masks") }) {
        QDirIterator iterator(support.filePath(folder), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (iterator.hasNext()) {
            files.append(support.relativeFilePath(iterator.next()));
        }
    }
    files.sort();
    return files;
}

std::size_t Sandbox::projectCount()
{
    return store_->galleryDocuments(store_->mainStoreIdentifier()).size();
}

QString Sandbox::writeAsset(const QUuid& elementId, const QString& fileName, const QByteArray& bytes) const
{
    const QString file = directories_->assetsDirectoryURL(
        elementId.toString(QUuid::WithoutBraces).toUpper(), fileName, true)->toLocalFile();
    writeFile(file, bytes);
    return file;
}

std::shared_ptr<model::MaskLoadable> Sandbox::writeMask(const QUuid& layerId, const QImage& mask) const
{
    const QUrl url = *directories_->maskImageURL(layerId.toString(QUuid::WithoutBraces).toUpper(), true);
    writeFile(url.toLocalFile(), pngBytes(mask));
    return model::MaskLoadable::create(url, layerId);
}

platform::photos::PhotoAsset Sandbox::addPhoto(const QString& fileName, const QByteArray& bytes)
{
    writeFile(path(QStringLiteral("Pictures/") + fileName), bytes);
    return libraryItem(fileName);
}

platform::photos::PhotoAsset Sandbox::libraryItem(const QString& fileName)
{
    for (const platform::photos::PhotoAsset& asset : photos_->assets()) {
        if (QFileInfo(asset.path).fileName() == fileName) {
            return asset;
        }
    }
    throw std::runtime_error("the library does not list " + fileName.toStdString());
}

persistent_store::DrawingStoreDataProvider Sandbox::drawingData()
{
    return [this](const model::Drawing& drawing) {
        // One triangle over three vertices; the colour word tells drawings apart.
        const std::uint16_t indices[3] = { 0, 1, 2 };
        QByteArray vertices;
        for (int corner = 0; corner < 3; ++corner) {
            const float position[2] = { static_cast<float>(corner), static_cast<float>(drawing.version) };
            const std::uint32_t colour = drawing.id.data1;
            vertices.append(reinterpret_cast<const char*>(position), sizeof(position));
            vertices.append(reinterpret_cast<const char*>(&colour), sizeof(colour));
        }
        StoredDrawing stored;
        stored.graphics = { drawing.version, graphics::DrawingElementSerializer::archivedElements({}),
            pngBytes(QImage(4, 4, QImage::Format_ARGB32)) };
        stored.rendering.indexType = common::RenderingIndexType::uint16;
        stored.rendering.indexData = QByteArray(reinterpret_cast<const char*>(indices), sizeof(indices));
        stored.rendering.vertexData = vertices;
        drawings[drawing.id] = stored;
        return std::pair(stored.graphics, stored.rendering);
    };
}

model::GalleryDocument Sandbox::storeProject(const model::CompositionDocument& document,
    const std::map<QUuid, model::DataLocator>& locators, const std::set<QUuid>& masked,
    std::optional<QByteArray> thumbnail)
{
    // Projects stored one after another get distinct dates even within one millisecond, so "newest first" is
    // one order.
    const QDateTime now = QDateTime::currentDateTime();
    lastStoredDate_ = lastStoredDate_.isValid() && now <= lastStoredDate_ ? lastStoredDate_.addMSecs(1) : now;
    model::GalleryDocument gallery(QUuid::createUuid(), false, lastStoredDate_, document.tags,
        std::move(thumbnail), document.title);
    store_->insertGalleryDocument(
        gallery, document, persistent_store::RecordCreationInputs { locators, masked, drawingData() },
        store_->mainStoreIdentifier());
    return gallery;
}

model::CompositionDocument Sandbox::storedProject(const model::GalleryDocument& gallery)
{
    return store_->compositionDocument(
        *gallery.elementDocumentPersistentStoreId(), [](const model::ComposableElementWrapper&) { return nullptr; });
}

} // namespace corvale_test
