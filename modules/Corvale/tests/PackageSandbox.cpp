#include "PackageSandbox.hpp"

#include "MediaTestClips.hpp"

#include <CoreDataModel/ValueTransformers.hpp>
#include <Graphics/DrawingElementSerializer.hpp>
#include <Model/DrawingElementWrapper.hpp>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstring>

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
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

PackageSandbox::PackageSandbox()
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

QString PackageSandbox::path(const QString& relative) const
{
    return folder_.filePath(relative);
}

corvale::PackageServices PackageSandbox::services()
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
        [](const model::DrawingSequenceDocument&) { return QByteArray(); },
        {},
    };
}

QStringList PackageSandbox::mediaFiles() const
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

std::size_t PackageSandbox::projectCount()
{
    return store_->galleryDocuments(store_->mainStoreIdentifier()).size();
}

QString PackageSandbox::writeAsset(const QUuid& elementId, const QString& fileName, const QByteArray& bytes) const
{
    const QString file = directories_->assetsDirectoryURL(
        elementId.toString(QUuid::WithoutBraces).toUpper(), fileName, true)->toLocalFile();
    writeFile(file, bytes);
    return file;
}

std::shared_ptr<model::MaskLoadable> PackageSandbox::writeMask(const QUuid& layerId, const QImage& mask) const
{
    const QUrl url = *directories_->maskImageURL(layerId.toString(QUuid::WithoutBraces).toUpper(), true);
    writeFile(url.toLocalFile(), pngBytes(mask));
    return model::MaskLoadable::create(url, layerId);
}

platform::photos::PhotoAsset PackageSandbox::addPhoto(const QString& fileName, const QByteArray& bytes)
{
    writeFile(path(QStringLiteral("Pictures/") + fileName), bytes);
    for (const platform::photos::PhotoAsset& asset : photos_->assets()) {
        if (QFileInfo(asset.path).fileName() == fileName) {
            return asset;
        }
    }
    ADD_FAILURE() << "the library does not list " << fileName.toStdString();
    return {};
}

platform::photos::PhotoAsset PackageSandbox::addMovie(const QString& fileName)
{
    media_test::ClipSpec spec;
    spec.withTone = true;
    media_test::writeClip(path(QStringLiteral("Pictures/") + fileName).toStdString(), spec);
    for (const platform::photos::PhotoAsset& asset : photos_->assets()) {
        if (QFileInfo(asset.path).fileName() == fileName) {
            return asset;
        }
    }
    ADD_FAILURE() << "the library does not list " << fileName.toStdString();
    return {};
}

persistent_store::DrawingStoreDataProvider PackageSandbox::drawingData()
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

model::GalleryDocument PackageSandbox::storeProject(const model::CompositionDocument& document,
    const std::map<QUuid, model::DataLocator>& locators, const std::set<QUuid>& masked,
    std::optional<QByteArray> thumbnail)
{
    model::GalleryDocument gallery(QUuid::createUuid(), false, QDateTime::currentDateTime(), document.tags,
        std::move(thumbnail), document.title);
    store_->insertGalleryDocument(
        gallery, document, persistent_store::RecordCreationInputs { locators, masked, drawingData() },
        store_->mainStoreIdentifier());
    return gallery;
}

model::CompositionDocument PackageSandbox::storedProject(const model::GalleryDocument& gallery)
{
    return store_->compositionDocument(
        *gallery.elementDocumentPersistentStoreId(), [](const model::ComposableElementWrapper&) { return nullptr; });
}

Outcome<QString> PackageSandbox::exportPackage(
    const model::CompositionDocument& document, std::optional<QByteArray> thumbnail)
{
    return await(corvale::exportProjectPackage(services(), model::makeElementDocument(document), std::move(thumbnail)));
}

Outcome<model::GalleryDocument> PackageSandbox::import(const QString& packagePath)
{
    return await(corvale::importProjectPackage(services(), packagePath));
}

} // namespace corvale_test
