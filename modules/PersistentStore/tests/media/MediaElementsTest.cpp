#include "StoreSandbox.hpp"

#include <PersistentStore/MediaAssets.hpp>
#include <PersistentStore/MediaElementErrors.hpp>
#include <PersistentStore/PdfPageRendering.hpp>
#include <PersistentStore/MediaElementRecords.hpp>
#include <PersistentStore/PhotoLocators.hpp>

#include <AssetInfo/AssetParameter.hpp>

#include <Common/Directories.hpp>

#include <Model/DataLocatorCloudIdentifier.hpp>

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/MovieWriter.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include <functional>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
using asset_info::AssetInfo;
using asset_info::AssetParameter;
using asset_info::AssetType;
namespace async = platform::async;

// Waits for the promise on the main queue; the value, or the exception it was rejected with.
template <typename T> std::pair<std::optional<T>, std::exception_ptr> settle(const async::Promise<T>& promise)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    promise
        .then([&](T result) {
            value = std::move(result);
            done = true;
        })
        .catchError([&](const std::exception_ptr& failure) {
            error = failure;
            done = true;
        });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(done) << "the promise never settled";
    return { std::move(value), error };
}

template <typename Error> std::optional<std::pair<Error, std::string>> codeOf(const std::exception_ptr& error)
{
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const platform::errors::CodedException<Error>& exception) {
        return std::pair { exception.code(), exception.detail() };
    } catch (...) {
    }
    return std::nullopt;
}

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    return image;
}

class MediaElements : public StoreSandbox {
protected:
    QString write(const QString& name, const QImage& image) const
    {
        const QString path = QDir(scratch.path()).filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // A PDF with one page of each size, each filled with its colour.
    QString writePdf(const QString& name, const std::vector<std::pair<QSizeF, QColor>>& pages) const
    {
        const QString path = QDir(scratch.path()).filePath(name);
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageMargins({});
        writer.setPageSize(QPageSize(pages.front().first, QPageSize::Point));
        QPainter painter(&writer);
        for (std::size_t index = 0; index < pages.size(); ++index) {
            if (index > 0) {
                writer.setPageSize(QPageSize(pages[index].first, QPageSize::Point));
                writer.newPage();
            }
            painter.fillRect(QRectF(QPointF(), pages[index].first), pages[index].second);
        }
        return path;
    }

    // A letter page in red, then a 50 by 40 one in blue.
    QString writePdf() const
    {
        return writePdf(QStringLiteral("pages.pdf"), { { { 612, 792 }, Qt::red }, { { 50, 40 }, Qt::blue } });
    }

    model::PDFElement insertPdf(const QString& path)
    {
        auto document = std::make_shared<QPdfDocument>();
        EXPECT_EQ(document->load(path), QPdfDocument::Error::None);
        return store().insertPDFElement(AssetInfo { AssetType::pdf,
                                            { AssetParameter::pdfDocument(document),
                                                AssetParameter::url(QUrl::fromLocalFile(path)) } },
            store().mainStoreIdentifier());
    }

    // 75 frames at 30 per second: 2.5 s.
    QString writeClip() const
    {
        const QString path = QDir(scratch.path()).filePath(QStringLiteral("clip.mov"));
        platform::media::MovieWriterSettings settings;
        settings.outputPath = path.toStdString();
        settings.size = { 64, 48 };
        settings.frameRate = 30;
        settings.preset = "ultrafast";
        platform::media::MovieWriter writer(settings);
        for (int frame = 0; frame < 75; ++frame) {
            auto buffer = writer.pixelBufferPool()->createPixelBuffer().buffer;
            std::memset(buffer->baseAddress(), frame * 3, static_cast<std::size_t>(buffer->bytesPerRow()) * 48);
            EXPECT_TRUE(writer.appendVideoFrameRetrying(buffer, frame / 30.0, 1000));
        }
        return QString::fromStdString(writer.finish().string());
    }

    static QString assetFile(const QUuid& id, const QString& name)
    {
        return common::assetsDirectoryURL(id.toString(QUuid::WithoutBraces).toUpper(), name, false)->toLocalFile();
    }

    QTemporaryDir scratch;
};

TEST_F(MediaElements, ImagesAreStoredAsPngsCopiesOrPhotoLocators)
{
    const QString source = write(QStringLiteral("holiday.png"), picture(400, 300));
    photoLibrary->add({ QStringLiteral("photo-1"), platform::photos::MediaType::image, { 400, 300 }, {}, {} },
        picture(400, 300));
    const auto image = std::make_shared<const QImage>(picture(400, 300));
    const auto photo = std::make_shared<const PhotoAssetObject>(
        platform::photos::PhotoAsset { QStringLiteral("photo-1"), platform::photos::MediaType::image, {}, {}, {} });

    const model::ImageElement written = store().insertImageElement(
        AssetInfo { AssetType::image, { AssetParameter::image(image) } }, store().mainStoreIdentifier());
    const model::ImageElement copied = store().insertImageElement(
        AssetInfo { AssetType::image, { AssetParameter::image(image), AssetParameter::url(QUrl::fromLocalFile(source)) } },
        store().mainStoreIdentifier());
    const model::ImageElement fromLibrary = store().insertImageElement(
        AssetInfo { AssetType::image, { AssetParameter::image(image), AssetParameter::phAsset(photo) } },
        store().mainStoreIdentifier());

    for (const model::ImageElement* element : { &written, &copied, &fromLibrary }) {
        EXPECT_EQ(element->bounds, QRectF(-200, -150, 400, 300));
        const auto [loaded, error] = settle(store().loadImage(*element, false));
        ASSERT_TRUE(loaded) << "loads back";
        EXPECT_EQ(loaded->size(), QSize(400, 300));
    }
    const std::optional<model::DataLocator> writtenLocator = store().dataLocator(written);
    ASSERT_TRUE(writtenLocator);
    EXPECT_TRUE(writtenLocator->value().endsWith(QLatin1String(".png")));
    EXPECT_TRUE(QFile::exists(assetFile(written.id(), writtenLocator->value())));
    EXPECT_EQ(store().dataLocator(copied), model::DataLocator::assetDirectoryFilename(QStringLiteral("holiday.png")));
    EXPECT_EQ(store().dataLocator(fromLibrary), model::DataLocator::localIdentifier(QStringLiteral("photo-1")));

    // A thumbnail covers the timeline box; the library is asked for 144 x 108 at scale 2.
    const auto [thumbnail, error] = settle(store().loadImage(fromLibrary, true));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), QSize(72, 54));
    EXPECT_EQ(photoLibrary->imageRequests().back(), QSize(144, 108));
}

TEST_F(MediaElements, PdfPagesRenderNoLargerThanTheLargestTextureAspectKept)
{
    const QString path
        = writePdf(QStringLiteral("large.pdf"), { { { 2000, 1000 }, Qt::red }, { { 100, 400 }, Qt::blue } });
    largestTextureSide = 512;
    reopen();
    const model::PDFElement element = insertPdf(path);
    const struct {
        int page;
        QSize pixels;
        double pixelsPerPoint;
    } cases[] = {
        { 0, { 512, 256 }, 512.0 / 2000 }, // 4000 x 2000 at the screen's scale
        { 1, { 128, 512 }, 512.0 / 400 }, // 200 x 800
    };
    for (const auto& c : cases) {
        const QImage image = store().pdfPageImage(element, c.page, false);
        EXPECT_EQ(image.size(), c.pixels) << c.page;
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.pixelsPerPoint) << c.page;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), c.page == 0 ? QColor(Qt::red) : QColor(Qt::blue));
    }
}

TEST_F(MediaElements, HugePdfPagesRenderWithinThePixelBudgetAspectKept)
{
    const std::vector<std::pair<QSizeF, QColor>> pages { { { 14400, 14400 }, Qt::green }, { { 6000, 1000 }, Qt::green },
        { { 700, 5000 }, Qt::green }, { { 1500, 1000 }, Qt::green } };
    const QString path = writePdf(QStringLiteral("huge.pdf"), pages);
    largestTextureSide = 16384; // llvmpipe's
    reopen();
    const model::PDFElement element = insertPdf(path);

    for (std::size_t index = 0; index < pages.size(); ++index) {
        const QSizeF points = pages[index].first;
        const QImage image = store().pdfPageImage(element, static_cast<int>(index), false);
        const qint64 pixels = qint64(image.width()) * image.height();
        EXPECT_LE(pixels, largestPdfPagePixels) << points.width() << " x " << points.height();
        const double wanted = points.width() * points.height() * screenScale * screenScale;
        EXPECT_GE(pixels, std::min(wanted, double(largestPdfPagePixels)) * 0.99)
            << "no smaller than the budget needs";
        EXPECT_NEAR(image.width() / double(image.height()), points.width() / points.height(),
            points.width() / points.height() / std::min(image.width(), image.height()) * 1.5)
            << "the aspect, to a pixel";
        EXPECT_NEAR(image.devicePixelRatio(), image.width() / points.width(), 1e-2);
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::green));
    }
}

TEST_F(MediaElements, APdfKeepsItsFirstPageBoxAndPageCountAndRendersPages)
{
    const model::PDFElement element = insertPdf(writePdf());
    EXPECT_EQ(element.bounds, QRectF(-306, -396, 612, 792));
    EXPECT_EQ(element.pageCount, 2);
    EXPECT_EQ(element.pageTicks, std::nullopt);
    EXPECT_TRUE(QFile::exists(assetFile(element.id(), QStringLiteral("pages.pdf"))));

    const struct {
        int page;
        bool thumbnail;
        QSize pixels;
    } cases[] = { { 0, false, { 1224, 1584 } }, { 0, true, { 144, 186 } }, { 1, true, { 100, 80 } } };
    for (const auto& c : cases) {
        const QImage image = store().pdfPageImage(element, c.page, c.thumbnail);
        EXPECT_EQ(image.size(), c.pixels) << c.page << c.thumbnail;
        EXPECT_EQ(image.devicePixelRatio(), 2);
    }
    // The page index is checked before the locator, so an unusable locator still reports it.
    const model::PDFElement elsewhere(QUuid::createUuid(), { 0, 0, 10, 10 }, 2);
    store().insertPDFElement(elsewhere, model::DataLocator::applicationSupport(QStringLiteral("pages.pdf")),
        store().mainStoreIdentifier());
    const struct {
        const model::PDFElement* element;
        int page;
        PDFElementPersistentStoreError error;
    } failures[] = {
        { &element, -1, PDFElementPersistentStoreError::pageIndexOutOfRange },
        { &element, 2, PDFElementPersistentStoreError::pageIndexOutOfRange },
        { &elsewhere, 2, PDFElementPersistentStoreError::pageIndexOutOfRange },
        { &elsewhere, 0, PDFElementPersistentStoreError::unimplementedLocatorType },
    };
    for (const auto& c : failures) {
        try {
            std::ignore = store().pdfPageImage(*c.element, c.page, false);
            ADD_FAILURE() << "page " << c.page << " rendered";
        } catch (const PDFElementPersistentStoreException& exception) {
            EXPECT_EQ(exception.code(), c.error) << c.page;
        }
    }
}

TEST_F(MediaElements, AVideoKeepsItsSizeDurationAndTransform)
{
    const QString source = writeClip();
    const model::VideoElement element = store().insertVideoElement(
        AssetInfo { AssetType::video,
            { AssetParameter::url(QUrl::fromLocalFile(source)),
                AssetParameter::avAsset(std::make_shared<const MovieAssetObject>(source)) } },
        store().mainStoreIdentifier());
    EXPECT_EQ(element.bounds, QRectF(-32, -24, 64, 48));
    EXPECT_NEAR(element.duration, 150, 1);
    EXPECT_TRUE(element.transform.isIdentity());
    const auto [asset, error] = settle(store().loadVideoAsset(element));
    ASSERT_TRUE(asset);
    EXPECT_EQ(QString::fromStdString(asset->path.string()), assetFile(element.id(), QStringLiteral("clip.mov")));

    const auto missingMovie = [&] {
        try {
            std::ignore = store().insertVideoElement(
                AssetInfo { AssetType::video, { AssetParameter::url(QUrl::fromLocalFile(source)) } },
                store().mainStoreIdentifier());
        } catch (const ManagedVideoElementException& exception) {
            return std::optional(exception.code());
        }
        return std::optional<ManagedVideoElementError>();
    };
    EXPECT_EQ(missingMovie(), ManagedVideoElementError::avAssetRequired);
}

// A file that cannot be copied into the store fails the add after its asset folder was made: the folder goes with
// the record, so that nothing is left that no record names.
TEST_F(MediaElements, AFailedCopyLeavesNoRecordAndNoAssetFolder)
{
    const QString missing = QDir(scratch.path()).filePath(QStringLiteral("gone.mov"));
    const QString clip = writeClip();
    auto pdf = std::make_shared<QPdfDocument>();
    ASSERT_EQ(pdf->load(writePdf()), QPdfDocument::Error::None);
    const QDir assetsFolder(
        QDir::cleanPath(common::assetsDirectoryURL(QStringLiteral("X"))->toLocalFile() + QStringLiteral("/..")));
    const auto assets = [&assetsFolder] {
        return assetsFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(QStringLiteral(", ")).toStdString();
    };
    const struct {
        const char* name;
        std::function<void()> add;
    } cases[] = {
        { "a picture",
            [&] {
                std::ignore = store().insertImageElement(
                    AssetInfo { AssetType::image,
                        { AssetParameter::image(std::make_shared<const QImage>(picture(8, 8))),
                            AssetParameter::url(QUrl::fromLocalFile(missing)) } },
                    store().mainStoreIdentifier());
            } },
        { "a PDF",
            [&] {
                std::ignore = store().insertPDFElement(
                    AssetInfo { AssetType::pdf,
                        { AssetParameter::pdfDocument(pdf), AssetParameter::url(QUrl::fromLocalFile(missing)) } },
                    store().mainStoreIdentifier());
            } },
        { "a movie",
            [&] {
                std::ignore = store().insertVideoElement(
                    AssetInfo { AssetType::video,
                        { AssetParameter::url(QUrl::fromLocalFile(missing)),
                            AssetParameter::avAsset(std::make_shared<const MovieAssetObject>(clip)) } },
                    store().mainStoreIdentifier());
            } },
    };
    for (const auto& each : cases) {
        const std::string before = assets();
        try {
            each.add();
            ADD_FAILURE() << each.name << ": added without its file";
        } catch (const MediaFileException& exception) {
            EXPECT_EQ(exception.code(), MediaFileError::copyFailed) << each.name;
        }
        EXPECT_EQ(assets(), before) << each.name << ": an asset folder stays";
        EXPECT_FALSE(context().hasChanges()) << each.name;
        EXPECT_EQ(context().count(ManagedComposableElement::fetchRequest()), 0U) << each.name;
    }
}

TEST_F(MediaElements, HostileLocatorsAreRefused)
{
    const QString source = write(QStringLiteral("a.png"), picture(4, 4));
    const struct {
        model::DataLocator locator;
        ImageElementPersistentStoreError error;
    } cases[] = {
        { model::DataLocator::assetDirectoryFilename(QStringLiteral("../../a.png")), ImageElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::assetDirectoryFilename(source), ImageElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::assetDirectoryFilename(QStringLiteral("x/a.png")), ImageElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::assetDirectoryFilename(QString()), ImageElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::applicationSupport(QStringLiteral("../../../etc/passwd")), ImageElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::applicationSupport(source), ImageElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::applicationSupport(QString()), ImageElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::resourceName(QStringLiteral("../../etc/passwd")), ImageElementPersistentStoreError::nilResourceURL },
        { model::DataLocator::applicationSupport(QStringLiteral("Masks/none.png")), ImageElementPersistentStoreError::nilImage },
    };
    for (const auto& c : cases) {
        const model::ImageElement element(QUuid::createUuid(), { 0, 0, 4, 4 });
        store().insertImageElement(element, c.locator, store().mainStoreIdentifier());
        const auto [image, error] = settle(store().loadImage(element, false));
        EXPECT_FALSE(image) << c.locator.value().toStdString();
        const auto code = codeOf<ImageElementPersistentStoreError>(error);
        ASSERT_TRUE(code) << c.locator.value().toStdString();
        EXPECT_EQ(code->first, c.error) << c.locator.value().toStdString();
    }
    const struct {
        model::DataLocator locator;
        VideoElementPersistentStoreError error;
    } videoCases[] = {
        { model::DataLocator::assetDirectoryFilename(QStringLiteral("../clip.mov")), VideoElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::assetDirectoryFilename(QString()), VideoElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::applicationSupport(QStringLiteral("Assets/../../clip.mov")), VideoElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::applicationSupport(QStringLiteral("/tmp/clip.mov")), VideoElementPersistentStoreError::nilAssetURL },
        { model::DataLocator::resourceName(QStringLiteral("../clip")), VideoElementPersistentStoreError::nilResourceURL },
    };
    for (const auto& c : videoCases) {
        const model::VideoElement element(QUuid::createUuid(), { 0, 0, 4, 4 }, 60, {});
        store().insertVideoElement(element, c.locator, store().mainStoreIdentifier());
        const auto [asset, error] = settle(store().loadVideoAsset(element));
        EXPECT_FALSE(asset) << c.locator.value().toStdString();
        const auto code = codeOf<VideoElementPersistentStoreError>(error);
        ASSERT_TRUE(code) << c.locator.value().toStdString();
        EXPECT_EQ(code->first, c.error) << c.locator.value().toStdString();
    }

    // A copied file named by a URL's last component never leaves the asset folder either.
    const auto image = std::make_shared<const QImage>(picture(4, 4));
    try {
        std::ignore = store().insertImageElement(
            AssetInfo { AssetType::image,
                { AssetParameter::image(image), AssetParameter::url(QUrl::fromLocalFile(scratch.path() + "/..")) } },
            store().mainStoreIdentifier());
        ADD_FAILURE() << "a file name of \"..\" was accepted";
    } catch (const ManagedImageElementException& exception) {
        EXPECT_EQ(exception.code(), ManagedImageElementError::nilAssetURL);
    }
    EXPECT_FALSE(context().hasChanges()) << "rolled back";

    const QUrl parentFolder = QUrl::fromLocalFile(scratch.path() + "/..");
    auto document = std::make_shared<QPdfDocument>();
    ASSERT_EQ(document->load(writePdf()), QPdfDocument::Error::None);
    EXPECT_EQ(modelErrorOf([&] {
        std::ignore = store().insertPDFElement(
            AssetInfo { AssetType::pdf, { AssetParameter::pdfDocument(document), AssetParameter::url(parentFolder) } },
            store().mainStoreIdentifier());
    }),
        ManagedModelError::assetURLError);
    try {
        std::ignore = store().insertVideoElement(
            AssetInfo { AssetType::video,
                { AssetParameter::url(parentFolder),
                    AssetParameter::avAsset(std::make_shared<const MovieAssetObject>(writeClip())) } },
            store().mainStoreIdentifier());
        ADD_FAILURE() << "a movie named \"..\" was accepted";
    } catch (const ManagedVideoElementException& exception) {
        EXPECT_EQ(exception.code(), ManagedVideoElementError::nilAssetURL);
    }
    EXPECT_FALSE(context().hasChanges()) << "rolled back";
    EXPECT_EQ(context().count(ManagedComposableElement::fetchRequest()), std::size(cases) + std::size(videoCases));
}

class PhotoLibraryLoading : public MediaElements {
protected:
    PhotoLibraryLoading()
    {
        photoLibrary = std::make_shared<FakePhotoLibrary>(true);
        reopen();
    }

    model::ImageElement storedWith(const model::DataLocator& locator)
    {
        const model::ImageElement element(QUuid::createUuid(), { 0, 0, 8, 6 });
        store().insertImageElement(element, locator, store().mainStoreIdentifier());
        return element;
    }

    static model::DataLocator cloudLocator(const QString& cloud, const QString& local)
    {
        return model::DataLocator::cloudIdentifier(*model::DataLocatorCloudIdentifier { cloud, local }.jsonString());
    }
};

TEST_F(PhotoLibraryLoading, CallSiteCodesAndTheRetryThroughTheCloudIdentifier)
{
    photoLibrary->add({ QStringLiteral("L-new"), platform::photos::MediaType::image, { 8, 6 }, {}, {} }, picture(8, 6));
    photoLibrary->mapCloud(QStringLiteral("C-1"), QStringLiteral("L-new"));

    // The stored local identifier is gone: code 21 fails, the refresh finds the new one (22) and rewrites it.
    const model::ImageElement moved = storedWith(cloudLocator(QStringLiteral("C-1"), QStringLiteral("L-old")));
    const auto [image, error] = settle(store().loadImage(moved, false));
    EXPECT_TRUE(image);
    EXPECT_EQ(localIdentifierOf(*store().dataLocator(moved)), QStringLiteral("L-new"));

    const struct {
        const char* name;
        model::DataLocator locator;
        ImageElementPersistentStoreError error;
        std::string code;
    } failures[] = {
        { "a local identifier not in the library", model::DataLocator::localIdentifier(QStringLiteral("L-gone")),
            ImageElementPersistentStoreError::fetchAssetsFailed, "11" },
        { "a cloud identifier that maps nowhere", cloudLocator(QStringLiteral("C-unknown"), QStringLiteral("L-gone")),
            ImageElementPersistentStoreError::fetchAssetsFailed, "21" },
        { "a record that does not decode", model::DataLocator::cloudIdentifier(QStringLiteral("{not json")),
            ImageElementPersistentStoreError::cloudIdentifierLocalIdentifierNotFound, "" },
    };
    for (const auto& c : failures) {
        const auto [none, failure] = settle(store().loadImage(storedWith(c.locator), false));
        const auto code = codeOf<ImageElementPersistentStoreError>(failure);
        ASSERT_TRUE(code) << c.name;
        EXPECT_EQ(code->first, c.error) << c.name;
        EXPECT_EQ(code->second, c.code) << c.name;
    }
}

TEST_F(PhotoLibraryLoading, ALocalIdentifierIsUpgradedToACloudRecordWhenLoaded)
{
    photoLibrary->add({ QStringLiteral("L-1"), platform::photos::MediaType::image, { 8, 6 }, {}, {} }, picture(8, 6));
    photoLibrary->mapCloud(QStringLiteral("C-1"), QStringLiteral("L-1"));
    const model::ImageElement element = storedWith(model::DataLocator::localIdentifier(QStringLiteral("L-1")));
    const auto [image, error] = settle(store().loadImage(element, false));
    EXPECT_TRUE(image);
    const std::optional<model::DataLocator> locator = store().dataLocator(element);
    EXPECT_EQ(photoCloudIdentifierOf(*locator), QStringLiteral("C-1"));
    EXPECT_EQ(localIdentifierOf(*locator), QStringLiteral("L-1"));
    EXPECT_TRUE(context().hasChanges()) << "left for the next save";
    EXPECT_EQ(photoLibraryLocator(QStringLiteral("L-1"), *photoLibrary), *locator);
    FakePhotoLibrary withoutCloud(false);
    EXPECT_EQ(photoLibraryLocator(QStringLiteral("L-1"), withoutCloud),
        model::DataLocator::localIdentifier(QStringLiteral("L-1")));
}

TEST_F(PhotoLibraryLoading, VideosComeFromTheLibraryOverTheNetworkOnlyWhenNotOnThisMachine)
{
    using platform::photos::MediaType;
    photoLibrary->add({ QStringLiteral("V-here"), MediaType::video, { 64, 48 }, {}, QStringLiteral("/v/here.mov") }, {});
    photoLibrary->add({ QStringLiteral("V-away"), MediaType::video, { 64, 48 }, {}, QStringLiteral("/v/away.mov") }, {});
    photoLibrary->keepInCloud(QStringLiteral("V-away"));
    photoLibrary->add({ QStringLiteral("V-new"), MediaType::video, { 64, 48 }, {}, QStringLiteral("/v/new.mov") }, {});
    photoLibrary->mapCloud(QStringLiteral("C-v"), QStringLiteral("V-new"));
    photoLibrary->add({ QStringLiteral("V-lost"), MediaType::video, { 64, 48 }, {}, {} }, {});

    const struct {
        const char* name;
        model::DataLocator locator;
        std::optional<QString> file;
        std::vector<bool> networkFlags;
        std::optional<std::pair<VideoElementPersistentStoreError, std::string>> error;
    } cases[] = {
        { "on this machine", model::DataLocator::localIdentifier(QStringLiteral("V-here")), QStringLiteral("/v/here.mov"),
            { false }, std::nullopt },
        { "only in the cloud", model::DataLocator::localIdentifier(QStringLiteral("V-away")),
            QStringLiteral("/v/away.mov"), { false, true }, std::nullopt },
        { "stored local identifier gone, found again through the cloud identifier",
            cloudLocator(QStringLiteral("C-v"), QStringLiteral("V-old")), QStringLiteral("/v/new.mov"), { false },
            std::nullopt },
        { "nowhere at all", model::DataLocator::localIdentifier(QStringLiteral("V-lost")), std::nullopt,
            { false, true }, std::pair { VideoElementPersistentStoreError::requestVideoFailed, std::string() } },
        { "not in the library", model::DataLocator::localIdentifier(QStringLiteral("V-gone")), std::nullopt, {},
            std::pair { VideoElementPersistentStoreError::fetchAssetsFailed, std::string("11") } },
        { "a cloud identifier that maps nowhere", cloudLocator(QStringLiteral("C-none"), QStringLiteral("V-gone")),
            std::nullopt, {}, std::pair { VideoElementPersistentStoreError::fetchAssetsFailed, std::string("21") } },
        { "a record that does not decode", model::DataLocator::cloudIdentifier(QStringLiteral("{not json")),
            std::nullopt, {},
            std::pair { VideoElementPersistentStoreError::cloudIdentifierLocalIdentifierNotFound, std::string() } },
    };
    for (const auto& c : cases) {
        const model::VideoElement element(QUuid::createUuid(), { -32, -24, 64, 48 }, 60, {});
        store().insertVideoElement(element, c.locator, store().mainStoreIdentifier());
        const std::size_t before = photoLibrary->videoRequests().size();
        const auto [asset, error] = settle(store().loadVideoAsset(element));
        if (c.file) {
            ASSERT_TRUE(asset) << c.name;
            EXPECT_EQ(QString::fromStdString(asset->path.string()), *c.file) << c.name;
        } else {
            EXPECT_EQ(codeOf<VideoElementPersistentStoreError>(error), c.error) << c.name;
        }
        const std::vector<bool> flags = photoLibrary->videoRequests();
        EXPECT_EQ(std::vector<bool>(flags.begin() + static_cast<std::ptrdiff_t>(before), flags.end()), c.networkFlags)
            << c.name;
    }
}

TEST_F(PhotoLibraryLoading, OnlyPhotoLocatorsNameLibraryItems)
{
    photoLibrary->mapCloud(QStringLiteral("C-1"), QStringLiteral("L-1"));
    const struct {
        const char* name;
        model::DataLocator locator;
        std::optional<QString> local;
        std::optional<QString> cloud;
    } cases[] = {
        { "local identifier", model::DataLocator::localIdentifier(QStringLiteral("L-1")), QStringLiteral("L-1"),
            std::nullopt },
        { "cloud record", cloudLocator(QStringLiteral("C-1"), QStringLiteral("L-1")), QStringLiteral("L-1"),
            QStringLiteral("C-1") },
        { "cloud record that does not decode", model::DataLocator::cloudIdentifier(QStringLiteral("{")), std::nullopt,
            std::nullopt },
        { "resource", model::DataLocator::resourceName(QStringLiteral("L-1")), std::nullopt, std::nullopt },
        { "asset file", model::DataLocator::assetDirectoryFilename(QStringLiteral("L-1")), std::nullopt, std::nullopt },
        { "application support", model::DataLocator::applicationSupport(QStringLiteral("L-1")), std::nullopt,
            std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localIdentifierOf(c.locator), c.local) << c.name;
        EXPECT_EQ(photoCloudIdentifierOf(c.locator), c.cloud) << c.name;
    }

    // A record whose locator names a file is never turned into a library locator, though the library knows a
    // cloud identifier for the same text.
    const model::ImageElement file(QUuid::createUuid(), { 0, 0, 8, 6 });
    store().insertImageElement(
        file, model::DataLocator::assetDirectoryFilename(QStringLiteral("L-1")), store().mainStoreIdentifier());
    auto record = std::dynamic_pointer_cast<ManagedMediaElement>(store().managedObject(*file.persistentStoreId()));
    ASSERT_NE(record, nullptr);
    storeCloudIdentifier(*record, *photoLibrary);
    EXPECT_EQ(refreshLocalIdentifier(*record, *photoLibrary), std::nullopt);
    EXPECT_EQ(record->dataLocator(), model::DataLocator::assetDirectoryFilename(QStringLiteral("L-1")));
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(MediaElements, ACloudRecordWithoutCloudIdentifiersUsesItsLocalIdentifier)
{
    photoLibrary->add({ QStringLiteral("L-1"), platform::photos::MediaType::image, { 8, 6 }, {}, {} }, picture(8, 6));
    const struct {
        const char* name;
        model::DataLocator locator;
        std::optional<ImageElementPersistentStoreError> error;
    } cases[] = {
        { "its local identifier", model::DataLocator::cloudIdentifier(
              *model::DataLocatorCloudIdentifier { QStringLiteral("C"), QStringLiteral("L-1") }.jsonString()),
            std::nullopt },
        { "none to use", model::DataLocator::cloudIdentifier(QStringLiteral("[]")),
            ImageElementPersistentStoreError::localIdentifierNotFound },
        { "a resource that does not exist", model::DataLocator::resourceName(QStringLiteral("missing-resource")),
            ImageElementPersistentStoreError::nilResourceURL },
    };
    for (const auto& c : cases) {
        const model::ImageElement element(QUuid::createUuid(), { 0, 0, 8, 6 });
        store().insertImageElement(element, c.locator, store().mainStoreIdentifier());
        const auto [image, error] = settle(store().loadImage(element, false));
        EXPECT_EQ(image.has_value(), !c.error) << c.name;
        if (c.error) {
            EXPECT_EQ(codeOf<ImageElementPersistentStoreError>(error)->first, *c.error) << c.name;
        }
    }
}

} // namespace
} // namespace persistent_store_test
