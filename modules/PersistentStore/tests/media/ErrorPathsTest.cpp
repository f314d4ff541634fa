#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/DrawingRecords.hpp>
#include <PersistentStore/MediaAssets.hpp>
#include <PersistentStore/MediaElementErrors.hpp>
#include <PersistentStore/PersistentStoreError.hpp>

#include <AssetInfo/AssetParameter.hpp>

#include <Common/Directories.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include <functional>
#include <typeindex>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
using asset_info::AssetInfo;
using asset_info::AssetParameter;
using asset_info::AssetType;

// One case of one error enumeration.
struct ErrorCase {
    std::type_index type;
    int code;
    friend bool operator==(const ErrorCase&, const ErrorCase&) = default;
    friend void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.type.name() << " case " << c.code; }
};

template <typename Code> ErrorCase errorCase(Code code)
{
    return { typeid(Code), static_cast<int>(code) };
}

template <typename Code> std::optional<ErrorCase> caseIf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const platform::errors::CodedException<Code>& exception) {
        return errorCase(exception.code());
    } catch (...) {
        return std::nullopt;
    }
}

// The case the call threw, of the enumerations the store reports with; nothing when it threw none of them.
std::optional<ErrorCase> caseThrownBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        for (const auto& of :
            { caseIf<ManagedModelError>, caseIf<ManagedImageElementError>, caseIf<ManagedVideoElementError>,
                caseIf<ImageElementPersistentStoreError>, caseIf<PDFElementPersistentStoreError>,
                caseIf<VideoElementPersistentStoreError>, caseIf<PersistentStoreError> }) {
            if (auto found = of(error)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// Throws what the promise was rejected with.
template <typename T> void await(const platform::async::Promise<T>& promise)
{
    std::exception_ptr error;
    bool done = false;
    promise.then([&](const T&) { done = true; }).catchError([&](const std::exception_ptr& failure) {
        error = failure;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(done) << "the promise never settled";
    if (error) {
        std::rethrow_exception(error);
    }
}

class ErrorPaths : public StoreSandbox {
protected:
    QString scratchFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = scratch.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A one-page PDF.
    QByteArray onePagePdf() const
    {
        const QString path = scratch.filePath(QStringLiteral("one.pdf"));
        {
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QSizeF(50, 40), QPageSize::Point));
            QPainter(&writer).fillRect(QRect(0, 0, 10, 10), Qt::blue);
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // A stored PDF element of `pageCount` pages whose file in the asset folder holds `bytes`.
    model::PDFElement storedPdf(std::int64_t pageCount, const QByteArray& bytes)
    {
        const model::PDFElement element(QUuid::createUuid(), { 0, 0, 50, 40 }, pageCount);
        store().insertPDFElement(element, model::DataLocator::assetDirectoryFilename(QStringLiteral("a.pdf")),
            store().mainStoreIdentifier());
        const auto target = common::assetsDirectoryURL(
            element.id().toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("a.pdf"), true);
        QFile file(target->toLocalFile());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return element;
    }

    // One second of silence as a WAV file: a movie without a picture.
    QString soundOnly() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        const quint32 samples = 8000;
        out.writeRawData("RIFF", 4);
        out << quint32(36 + samples * 2);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
            << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(samples * 2);
        bytes.append(QByteArray(static_cast<int>(samples * 2), '\0'));
        return scratchFile(QStringLiteral("sound.wav"), bytes);
    }

    std::shared_ptr<ManagedDrawing> storedDrawing()
    {
        const model::Drawing drawing(
            QUuid::createUuid(), { 0, 0, 10, 10 }, std::vector<model::DrawingElementWrapper> {}, 1);
        auto record = insertDrawing(drawing, emptyDrawingData(), context());
        context().save();
        return record;
    }

    QTemporaryDir scratch;
};

TEST_F(ErrorPaths, EachFailureIsReportedWithItsOwnCase)
{
    const auto videoFrom = [this](const QString& path) {
        std::ignore = store().insertVideoElement(AssetInfo { AssetType::video,
                                                     { AssetParameter::url(QUrl::fromLocalFile(path)),
                                                         AssetParameter::avAsset(std::make_shared<const MovieAssetObject>(path)) } },
            store().mainStoreIdentifier());
    };
    const struct {
        const char* name;
        std::function<void()> call;
        ErrorCase expected;
    } cases[] = {
        // The rest of the project is saved; the layer is left out and named.
        { "a layer whose element is not stored",
            [&] {
                model::CompositionDocument document = documentOf(compositionOf({}));
                store().insertCompositionDocument(document, inputsFor(document.composition), store().mainStoreIdentifier());
                document.composition.composedElements.push_back(imageLayer(0));
                store().updateCompositionDocument(document);
            },
            errorCase(PersistentStoreError::layersNotStored) },
        { "a drawing without its graphics record",
            [&] {
                auto record = storedDrawing();
                record->setToOne("graphicsData", nullptr);
                std::ignore = graphicsDataValue(*record);
            },
            errorCase(ManagedModelError::graphicsDataNotFound) },
        { "a drawing without its rendering record",
            [&] {
                auto record = storedDrawing();
                record->setToOne("renderingData", nullptr);
                std::ignore = renderingDataValue(*record);
            },
            errorCase(ManagedModelError::renderingDataNotFound) },
        { "an image asset without its picture",
            [&] {
                std::ignore = store().insertImageElement(
                    AssetInfo { AssetType::image, {} }, store().mainStoreIdentifier());
            },
            errorCase(ManagedImageElementError::imageNotFound) },
        { "a PDF asset without its document",
            [&] {
                const QString path = scratchFile(QStringLiteral("a.pdf"), onePagePdf());
                std::ignore = store().insertPDFElement(
                    AssetInfo { AssetType::pdf, { AssetParameter::url(QUrl::fromLocalFile(path)) } },
                    store().mainStoreIdentifier());
            },
            errorCase(ManagedModelError::insufficientDictionary) },
        { "a video asset with neither a library item nor a file",
            [&] {
                const QString path = soundOnly();
                std::ignore = store().insertVideoElement(AssetInfo { AssetType::video,
                                                             { AssetParameter::avAsset(
                                                                 std::make_shared<const MovieAssetObject>(path)) } },
                    store().mainStoreIdentifier());
            },
            errorCase(ManagedVideoElementError::phAssetOrUrlRequired) },
        { "a video asset that is sound only", [&] { videoFrom(soundOnly()); },
            errorCase(ManagedVideoElementError::videoTrackNotFound) },
        { "a video asset that is no movie",
            [&] { videoFrom(scratchFile(QStringLiteral("notes.mov"), QByteArray(4096, 'x'))); },
            errorCase(ManagedVideoElementError::videoTrackNotFound) },
        { "a damaged PDF", [&] { std::ignore = store().pdfPageImage(storedPdf(1, QByteArray(4096, 'x')), 0, false); },
            errorCase(PDFElementPersistentStoreError::unableToLoadPDF) },
        { "a PDF with fewer pages than its record",
            [&] { std::ignore = store().pdfPageImage(storedPdf(2, onePagePdf()), 1, false); },
            errorCase(PDFElementPersistentStoreError::unableToLoadPage) },
        { "a library item whose picture cannot be had",
            [&] {
                photoLibrary->add(
                    { QStringLiteral("no-picture"), platform::photos::MediaType::image, { 40, 30 }, {}, {} }, QImage());
                const model::ImageElement element(QUuid::createUuid(), { 0, 0, 40, 30 });
                store().insertImageElement(element, model::DataLocator::localIdentifier(QStringLiteral("no-picture")),
                    store().mainStoreIdentifier());
                await(store().loadImage(element, false));
            },
            errorCase(ImageElementPersistentStoreError::requestImageFailed) },
        { "a camera record whose uuid is no uuid",
            [&] {
                context().insert(ManagedCameraElement::entityName)->setValue("uuid", QStringLiteral("not a uuid"));
                std::ignore = store().cameraElement(store().mainStoreIdentifier());
            },
            errorCase(ManagedModelError::uuidError) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(caseThrownBy(c.call), c.expected) << c.name;
    }
}

} // namespace
} // namespace persistent_store_test
