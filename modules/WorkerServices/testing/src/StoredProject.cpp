#include "StoredProject/StoredProject.hpp"

#include <Worker/PdfElementWorker.hpp>
#include <Worker/StoredSources.hpp>

#include <Common/Constants.hpp>
#include <Common/Directories.hpp>
#include <CoreDataModel/ValueTransformers.hpp>
#include <FontAtlas/FontAtlasBuilder.hpp>
#include <MetalGlobals/GpuLayouts.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/pdf/PdfDocument.hpp>
#include <platform/text/Fonts.hpp>

#include <MediaTestClips.hpp>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <map>

namespace stored_project {

namespace {

const QString pictureFile = QStringLiteral("picture.png");
const QString pagesFile = QStringLiteral("pages.pdf");
const QString movieFile = QStringLiteral("clip.mov");

const QColor orange(255, 128, 0);
const QColor yellow(255, 255, 0);
const QColor magenta(255, 0, 255);

// Cell centres in canvas coordinates (origin at the canvas centre, y down).
const QPointF imageCell(-120, -55);
const QPointF pdfCell(-40, -55);
const QPointF videoCell(40, -55);
const QPointF textCell(120, -55);
const QPointF drawingCell(-120, 45);
const QPointF cameraCell(-40, 45);
const QPointF nestedCell(40, 45);

QPoint pixelOf(QPointF canvasPoint)
{
    return QPoint(
        static_cast<int>(canvasPoint.x()) + canvasWidth / 2, static_cast<int>(canvasPoint.y()) + canvasHeight / 2);
}

QRectF canvas()
{
    return { -canvasWidth / 2.0, -canvasHeight / 2.0, static_cast<double>(canvasWidth),
        static_cast<double>(canvasHeight) };
}

// A square of one colour as stored tessellated geometry.
core_data_model::DrawingRenderingData square(float half, const QColor& colour)
{
    const std::uint32_t rgba = metal_globals::Vertex::packColor(colour);
    const metal_globals::Vertex corners[]
        = { { -half, -half, rgba }, { half, -half, rgba }, { half, half, rgba }, { -half, half, rgba } };
    const std::uint16_t indices[] = { 0, 1, 2, 0, 2, 3 };
    core_data_model::DrawingRenderingData data;
    data.indexType = common::RenderingIndexType::uint16;
    data.vertexData = QByteArray(reinterpret_cast<const char*>(corners), sizeof(corners));
    data.indexData = QByteArray(reinterpret_cast<const char*>(indices), sizeof(indices));
    return data;
}

std::shared_ptr<const model::RenderingModel> placedAt(QPointF centre, double scale = 1)
{
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(scale, scale);
    return std::make_shared<const rendering_model::SegmentedRenderingModel>(projectTicks, transform, QPointF());
}

model::ComposedElement layer(model::ComposableElementWrapper element, std::int64_t row,
    std::shared_ptr<const model::RenderingModel> motion, const persistent_store::MakeWorker& makeWorker)
{
    std::shared_ptr<model::Worker> worker = makeWorker ? makeWorker(element) : nullptr;
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, row,
        nullptr, nullptr, std::move(motion), 0, std::nullopt, 0, std::move(worker));
}

model::VideoElement clip()
{
    return model::VideoElement(QUuid::createUuid(), QRectF(-32, -18, 64, 36), static_cast<double>(projectTicks), {});
}

void collectMedia(const model::Composition& composition, const ProjectMedia& media,
    std::map<QUuid, model::DataLocator>& locators, std::map<QUuid, core_data_model::DrawingRenderingData>& drawings)
{
    for (const model::ComposedElement& each : composition.composedElements) {
        if (const auto* nested = each.element.composition()) {
            collectMedia(*nested, media, locators, drawings);
        } else if (each.element.isImageElement()) {
            locators.emplace(
                each.element.id(), model::DataLocator::applicationSupport(media.relativeFolder + '/' + pictureFile));
        } else if (each.element.isPDFElement()) {
            // Stored PDFs live in their element's asset folder.
            locators.emplace(each.element.id(), model::DataLocator::assetDirectoryFilename(pagesFile));
        } else if (each.element.isVideoElement()) {
            locators.emplace(
                each.element.id(), model::DataLocator::applicationSupport(media.relativeFolder + '/' + movieFile));
        } else if (const auto* sequence = each.element.drawingSequence()) {
            drawings.emplace(sequence->drawings.at(0).id, square(25, yellow));
            drawings.emplace(sequence->drawings.at(1).id, square(25, magenta));
        }
    }
}

class FolderImages final : public worker::StoredImageSource {
public:
    explicit FolderImages(QString path)
        : path_(std::move(path))
    {
    }
    platform::async::Promise<QImage> loadImage(const model::ImageElement&) override
    {
        return platform::async::Promise<QImage>::resolved(QImage(path_));
    }

private:
    QString path_;
};

class FolderVideos final : public worker::StoredVideoSource {
public:
    explicit FolderVideos(std::filesystem::path path)
        : path_(std::move(path))
    {
    }
    platform::async::Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
    {
        return platform::async::Promise<std::filesystem::path>::resolved(path_);
    }

private:
    std::filesystem::path path_;
};

class FolderPdfPages final : public worker::StoredPdfPageSource {
public:
    explicit FolderPdfPages(const QString& path)
        : document_(path)
    {
    }
    QImage pdfPageImage(const model::PDFElement&, int pageIndex) override
    {
        const QSizeF size = document_.pageSize(pageIndex).value_or(QSizeF(1, 1));
        return document_.render(pageIndex, size.toSize());
    }

private:
    platform::pdf::PdfDocument document_;
};

// The drawings' geometry by the values' own store identifiers (empty handles, one per drawing).
class MemoryDrawings final : public worker::StoredDrawingSource {
public:
    explicit MemoryDrawings(std::map<const model::PersistentStoreId*, core_data_model::DrawingRenderingData> geometry)
        : geometry_(std::move(geometry))
    {
    }
    core_data_model::DrawingRenderingData drawingRenderingData(const model::PersistentStoreId& drawingId) override
    {
        return geometry_.at(&drawingId);
    }
    std::int32_t drawingVersion(const model::PersistentStoreId&) override { return 1; }

private:
    std::map<const model::PersistentStoreId*, core_data_model::DrawingRenderingData> geometry_;
};

void collectDrawingIds(const model::Composition& composition,
    std::map<const model::PersistentStoreId*, core_data_model::DrawingRenderingData>& geometry)
{
    for (const model::ComposedElement& each : composition.composedElements) {
        if (const auto* nested = each.element.composition()) {
            collectDrawingIds(*nested, geometry);
        } else if (const auto* sequence = each.element.drawingSequence()) {
            geometry.emplace(sequence->drawings.at(0).persistentStoreId.get(), square(25, yellow));
            geometry.emplace(sequence->drawings.at(1).persistentStoreId.get(), square(25, magenta));
        }
    }
}

// Pages of one colour each: blue, red, green.
class ColouredPages final : public worker::StoredPdfPageSource {
public:
    QImage pdfPageImage(const model::PDFElement&, int pageIndex) override
    {
        QImage page(60, 40, QImage::Format_ARGB32_Premultiplied);
        page.fill(std::array { QColor(Qt::blue), QColor(Qt::red), QColor(Qt::green) }.at(pageIndex));
        return page;
    }
};

} // namespace

const std::vector<Probe>& probes()
{
    static const std::vector<Probe> all {
        { "image", pixelOf(imageCell), Qt::green, Qt::green },
        { "PDF", pixelOf(pdfCell), Qt::blue, Qt::blue },
        { "video", pixelOf(videoCell), Qt::red, Qt::blue },
        // The fill behind the text, in its margin where no glyph is.
        { "text", pixelOf(textCell + QPointF(-32, -17)), orange, orange },
        { "drawing sequence", pixelOf(drawingCell), yellow, magenta },
        { "nested video", pixelOf(nestedCell), Qt::red, Qt::blue },
    };
    return all;
}

QPoint cameraPixel()
{
    return pixelOf(cameraCell);
}

ProjectMedia writeMedia()
{
    ProjectMedia media;
    media.relativeFolder = QStringLiteral("stored-project-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    media.folder = common::applicationSupportDirectoryURL().value_or(QUrl()).toLocalFile() + '/' + media.relativeFolder;
    QDir().mkpath(media.folder);
    const QDir folder(media.folder);

    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(folder.filePath(pictureFile));

    QPdfWriter writer(folder.filePath(pagesFile));
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(60, 40), QPageSize::Point));
    writer.setPageMargins({});
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 60, 40), Qt::blue);
    painter.end();

    media_test::writeRedThenBlueClip(folder.filePath(movieFile).toStdString(), QSize(64, 36), 3);
    return media;
}

void removeMedia(const ProjectMedia& media, const model::Composition& composition)
{
    QDir(media.folder).removeRecursively();
    for (const model::ComposedElement& each : composition.composedElements) {
        if (each.element.isPDFElement()) {
            if (const auto assetFolder
                = common::assetsDirectoryURL(each.element.id().toString(QUuid::WithoutBraces).toUpper())) {
                QDir(assetFolder->toLocalFile()).removeRecursively();
            }
        }
    }
}

model::CompositionDocument project(const persistent_store::MakeWorker& makeWorker)
{
    const QFont font = platform::text::fontAtSize(QFont(QStringLiteral("DejaVu Sans")), 12);
    const QString words = QStringLiteral("Hi");
    const model::TextElement text(QUuid::createUuid(), model::TextAlignment::left, orange,
        font_atlas::makeFontAtlas(font, words).value_or(model::FontAtlas {}), font, QRectF(-30, -15, 60, 30), 5, words,
        QColor(Qt::black));
    const model::DrawingSequence drawings(QUuid::createUuid(),
        { model::Drawing(QUuid::createUuid(), QRectF(-25, -25, 50, 50), std::nullopt, 1),
            model::Drawing(QUuid::createUuid(), QRectF(-25, -25, 50, 50), std::nullopt, 1) },
        1, std::nullopt, platform::geometry::Offset { 0, 0 });
    const model::Composition nested(
        QRectF(-32, -18, 64, 36), { layer(clip(), 0, placedAt(QPointF()), makeWorker) }, QUuid::createUuid());

    std::vector<model::ComposedElement> layers {
        layer(model::ImageElement(QUuid::createUuid(), QRectF(-30, -20, 60, 40)), 0, placedAt(imageCell), makeWorker),
        layer(model::PDFElement(QUuid::createUuid(), QRectF(-30, -20, 60, 40), 1), 1, placedAt(pdfCell), makeWorker),
        layer(clip(), 2, placedAt(videoCell), makeWorker),
        layer(text, 3, placedAt(textCell), makeWorker),
        layer(drawings, 4, placedAt(drawingCell), makeWorker),
        layer(model::CameraElement(QUuid::createUuid()), 5, placedAt(cameraCell, 0.1), makeWorker),
        layer(nested, 6, placedAt(nestedCell), makeWorker),
    };
    return model::CompositionDocument(model::Composition(canvas(), std::move(layers), QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 1,
        model::Orientation::landscape, model::OutputResolution::high, 0, std::nullopt, 0, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, QPointF(), 1);
}

model::CompositionDocument withThreePagePdf(model::CompositionDocument document)
{
    for (auto& layer : document.composition.composedElements) {
        if (const auto* pdf = layer.element.pdfElement()) {
            const model::PDFElement pages(pdf->id(), pdf->bounds, 3);
            layer = model::ComposedElement(layer.audioLevel, layer.chromaFilter, layer.cropInsets, pages, layer.id,
                false, layer.layerIndex, nullptr, nullptr, layer.renderingModel, layer.startTick, std::nullopt,
                layer.trimTick,
                worker::PdfElementWorker::create(QUuid::createUuid(), pages, std::make_shared<ColouredPages>()));
        }
    }
    return document;
}

model::CompositionDocument withLastingPdf(model::CompositionDocument document)
{
    for (auto& layer : document.composition.composedElements) {
        if (layer.element.isPDFElement()) {
            layer.renderingModel = std::make_shared<const rendering_model::SegmentedRenderingModel>(
                2 * 60 * common::Constants::ticksPerSecondInt, layer.renderingModel->transform(0), QPointF());
        }
    }
    return document;
}

model::Composition withWorkers(const model::Composition& composition,
    const std::function<std::shared_ptr<model::Worker>(const model::ComposableElementWrapper&)>& makeWorker)
{
    model::Composition made = composition;
    for (model::ComposedElement& each : made.composedElements) {
        if (const auto* nested = each.element.composition()) {
            each.element = model::ComposableElementWrapper(withWorkers(*nested, makeWorker));
        }
        each.worker = makeWorker(each.element);
    }
    return made;
}

persistent_store::RecordCreationInputs recordInputs(const model::Composition& composition, const ProjectMedia& media)
{
    persistent_store::RecordCreationInputs inputs;
    for (const model::ComposedElement& each : composition.composedElements) {
        if (each.element.isPDFElement()) {
            const auto assetFile = common::assetsDirectoryURL(
                each.element.id().toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("pages.pdf"), true);
            if (assetFile) {
                QFile::remove(assetFile->toLocalFile());
                QFile::copy(QDir(media.folder).filePath(pagesFile), assetFile->toLocalFile());
            }
        }
    }
    auto drawings = std::make_shared<std::map<QUuid, core_data_model::DrawingRenderingData>>();
    collectMedia(composition, media, inputs.dataLocators, *drawings);
    inputs.storeDataProvider = [drawings](const model::Drawing& drawing) {
        core_data_model::DrawingGraphicsData graphics;
        graphics.drawingVersion = 1;
        return std::pair { graphics, drawings->at(drawing.id) };
    };
    return inputs;
}

persistent_store::PersistentStoreConfiguration storeConfiguration(const QString& storeFolder)
{
    persistent_store::PersistentStoreConfiguration configuration;
    configuration.applicationSupportDirectory = storeFolder;
    configuration.transformers = core_data_model::valueTransformers();
    configuration.clipboardLayerUuid = [] { return std::optional<QString>(); };
    configuration.screenScale = [] { return 1.0; };
    return configuration;
}

worker::StoredSources memorySources(const ProjectMedia& media, const model::Composition& composition)
{
    const QDir folder(media.folder);
    std::map<const model::PersistentStoreId*, core_data_model::DrawingRenderingData> geometry;
    collectDrawingIds(composition, geometry);
    return { std::make_shared<FolderImages>(folder.filePath(pictureFile)),
        std::make_shared<FolderVideos>(folder.filePath(movieFile).toStdString()),
        std::make_shared<FolderPdfPages>(folder.filePath(pagesFile)),
        std::make_shared<MemoryDrawings>(std::move(geometry)), nullptr };
}

} // namespace stored_project
