#pragma once

#include <Corvale/PackageServices.hpp>

#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/photos/FolderPhotoLibrary.hpp>

#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace corvale_test {

// What a stored drawing holds, kept to compare after a round trip.
struct StoredDrawing {
    core_data_model::DrawingGraphicsData graphics;
    core_data_model::DrawingRenderingData rendering;
};

// A store, the application's folders, a photo library and a temporary folder of their own, for the tests, the
// fuzz target and its seed writer. Failures to set up throw std::runtime_error.
class Sandbox {
public:
    Sandbox();
    // Over a folder of the caller's, which stays when the sandbox goes: a later sandbox, in this process or
    // another, finds the same store and files there.
    explicit Sandbox(const QString& root);
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    [[nodiscard]] QString path(const QString& relative) const;
    [[nodiscard]] persistent_store::PersistentStore& store() { return *store_; }
    [[nodiscard]] const common::Directories& directories() const { return *directories_; }
    [[nodiscard]] corvale::PackageServices services();
    [[nodiscard]] platform::photos::FolderPhotoLibrary& photos() { return *photos_; }

    // Files and folders under Application Support's Assets and Masks folders, relative to it, sorted.
    [[nodiscard]] QStringList mediaFiles() const;
    [[nodiscard]] std::size_t projectCount();

    // Writes bytes as the element's asset file and gives the file's path.
    QString writeAsset(const QUuid& elementId, const QString& fileName, const QByteArray& bytes) const;
    // Writes a grey mask for the layer and gives its loadable.
    std::shared_ptr<model::MaskLoadable> writeMask(const QUuid& layerId, const QImage& mask) const;
    // A file in the photo library's folder; gives the library's item.
    platform::photos::PhotoAsset addPhoto(const QString& fileName, const QByteArray& bytes);

    // Geometry and shapes for a drawing, remembered by its id.
    [[nodiscard]] persistent_store::DrawingStoreDataProvider drawingData();
    // Stores the project with its gallery entry.
    model::GalleryDocument storeProject(const model::CompositionDocument& document,
        const std::map<QUuid, model::DataLocator>& locators, const std::set<QUuid>& masked,
        std::optional<QByteArray> thumbnail = std::nullopt);
    [[nodiscard]] model::CompositionDocument storedProject(const model::GalleryDocument& gallery);

    std::map<QUuid, StoredDrawing> drawings;
    // The picture rendered for packages without a thumbnail; none makes rendering fail.
    std::optional<QByteArray> renderedThumbnail;

protected:
    [[nodiscard]] platform::photos::PhotoAsset libraryItem(const QString& fileName);

private:
    std::optional<QTemporaryDir> ownFolder_;
    QString root_;
    std::unique_ptr<common::Directories> directories_;
    std::shared_ptr<platform::photos::FolderPhotoLibrary> photos_;
    std::unique_ptr<persistent_store::PersistentStore> store_;
    document_test_fixtures::RecordingDispatch dispatch_;
    QDateTime lastStoredDate_;
};

[[nodiscard]] QByteArray readFile(const QString& path);
// Throws std::runtime_error when the file cannot be written.
void writeFile(const QString& path, const QByteArray& bytes);
[[nodiscard]] QByteArray pngBytes(const QImage& image);
// A grey picture whose pixels differ by position and seed.
[[nodiscard]] QImage greyPattern(int seed, QSize size = QSize(24, 16));

} // namespace corvale_test
