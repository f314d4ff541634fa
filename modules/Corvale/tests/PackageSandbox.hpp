#pragma once

#include "ProjectFixture.hpp"

#include <Corvale/CorvaleErrors.hpp>
#include <Corvale/PackageServices.hpp>
#include <Corvale/ProjectPackages.hpp>

#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/photos/FolderPhotoLibrary.hpp>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <optional>

namespace corvale_test {

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

// Runs the main queue until the promise settles (the exports and the import hop to it for the store).
template <typename T> Outcome<T> await(const platform::async::Promise<T>& promise)
{
    auto outcome = std::make_shared<Outcome<T>>();
    auto settled = std::make_shared<bool>(false);
    promise
        .then([outcome, settled](const T& value) {
            outcome->value = value;
            *settled = true;
        })
        .catchError([outcome, settled](std::exception_ptr error) {
            outcome->error = std::move(error);
            *settled = true;
        });
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return *settled; }, std::chrono::minutes(2)));
    return *outcome;
}

// The case of a coded exception, or none (with the error's text in the test log) for anything else.
template <typename Code> std::optional<Code> codeOf(const std::exception_ptr& error)
{
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const platform::errors::CodedException<Code>& coded) {
        return coded.code();
    } catch (const std::exception& other) {
        ADD_FAILURE() << "another error: " << other.what();
    }
    return std::nullopt;
}

// What a stored drawing holds, kept by the test to compare after a round trip.
struct StoredDrawing {
    core_data_model::DrawingGraphicsData graphics;
    core_data_model::DrawingRenderingData rendering;
};

// A store, the application's folders, a photo library and a temporary folder of their own.
class PackageSandbox : public ::testing::Test {
protected:
    PackageSandbox();

    [[nodiscard]] QString path(const QString& relative) const;
    [[nodiscard]] persistent_store::PersistentStore& store() { return *store_; }
    [[nodiscard]] const common::Directories& directories() const { return *directories_; }
    [[nodiscard]] corvale::PackageServices services();
    [[nodiscard]] platform::photos::FolderPhotoLibrary& photos() { return *photos_; }

    // Files under Application Support's Assets and Masks folders, relative to it, sorted.
    [[nodiscard]] QStringList mediaFiles() const;
    [[nodiscard]] std::size_t projectCount();

    // Writes bytes as the element's asset file and gives the file's path.
    QString writeAsset(const QUuid& elementId, const QString& fileName, const QByteArray& bytes) const;
    // Writes a grey mask for the layer and gives its loadable.
    std::shared_ptr<model::MaskLoadable> writeMask(const QUuid& layerId, const QImage& mask) const;
    // A picture or movie in the photo library's folder; gives the library's item.
    platform::photos::PhotoAsset addPhoto(const QString& fileName, const QByteArray& bytes);
    platform::photos::PhotoAsset addMovie(const QString& fileName);

    // Geometry and shapes for a drawing, remembered by its id.
    [[nodiscard]] persistent_store::DrawingStoreDataProvider drawingData();
    // Stores the project with its gallery entry.
    model::GalleryDocument storeProject(const model::CompositionDocument& document,
        const std::map<QUuid, model::DataLocator>& locators, const std::set<QUuid>& masked,
        std::optional<QByteArray> thumbnail = std::nullopt);
    [[nodiscard]] model::CompositionDocument storedProject(const model::GalleryDocument& gallery);
    // A camera, a masked image from the assets folder, a movie and a picture from the photo library, a PDF, a
    // masked text, a drawing sequence of two drawings, and a nested composition holding an image file of the
    // first image's file name and a masked image; stored with a thumbnail.
    [[nodiscard]] RoundTripProject storeRoundTripProject();

    [[nodiscard]] Outcome<QString> exportPackage(const model::CompositionDocument& document,
        std::optional<QByteArray> thumbnail = std::nullopt);
    [[nodiscard]] Outcome<model::GalleryDocument> import(const QString& packagePath);

    std::map<QUuid, StoredDrawing> drawings;
    // The picture rendered for packages without a thumbnail; none makes rendering fail.
    std::optional<QByteArray> renderedThumbnail;

private:
    QTemporaryDir folder_;
    std::unique_ptr<common::Directories> directories_;
    std::shared_ptr<platform::photos::FolderPhotoLibrary> photos_;
    std::unique_ptr<persistent_store::PersistentStore> store_;
    document_test_fixtures::RecordingDispatch dispatch_;
};

[[nodiscard]] QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
[[nodiscard]] QByteArray pngBytes(const QImage& image);

} // namespace corvale_test
