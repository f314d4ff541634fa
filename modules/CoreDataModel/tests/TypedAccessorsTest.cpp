#include "StoreTestSupport.hpp"

#include <CoreDataModel/CodedAttributes.hpp>
#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>
#include <CoreDataModel/ManagedElementDocument.hpp>

#include <Model/ColorSerializer.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace core_data_model_test {
namespace {

using namespace core_data_model;
using platform::archive::ArchiveObject;
using platform::objectstore::ManagedObject;
using platform::objectstore::Value;

template <typename T> T& as(ManagedObject& object)
{
    return dynamic_cast<T&>(object);
}

// What one accessor reads when its attribute holds `stored` (nothing for an absent attribute).
struct DefaultCase {
    std::string description;
    const char* entity;
    std::function<void(ManagedObject&)> stored;
    std::function<void(ManagedObject&)> expectRead;
};

void PrintTo(const DefaultCase& c, std::ostream* os)
{
    *os << c.description;
}

auto absent()
{
    return [](ManagedObject&) {};
}
auto text(const char* key, const char* value)
{
    return [=](ManagedObject& object) { object.setValue(key, value); };
}
auto number(const char* key, std::int64_t value)
{
    return [=](ManagedObject& object) { object.setValue(key, value); };
}
auto archived(const char* key, ArchiveObject value)
{
    return [=](ManagedObject& object) { object.setObject(key, value); };
}
auto locator(std::int64_t type, std::optional<QString> value)
{
    return [=](ManagedObject& object) {
        object.setValue("locatorType", type);
        object.setValue("locator", value ? Value(*value) : Value());
    };
}

template <typename T, typename Read, typename Expected> auto reads(Read read, Expected expected)
{
    return [=](ManagedObject& object) { EXPECT_EQ((as<T>(object).*read)(), expected); };
}
template <typename T, typename Read> auto readsNullRect(Read read)
{
    return [=](ManagedObject& object) { EXPECT_TRUE(coded::isNullRect((as<T>(object).*read)())); };
}

const QColor green = QColor::fromRgbF(0, 1, 0, 1);
const QColor blue = QColor::fromRgb(0, 122, 255);
const std::optional<model::DataLocator> noLocator;
const QRectF rect(1, 2, 30, 40);

class AccessorDefaults : public ModelStoreTest, public ::testing::WithParamInterface<DefaultCase> { };

TEST_P(AccessorDefaults, ReadWhatTheTableSays)
{
    const DefaultCase& c = GetParam();
    auto model = open();
    auto object = model->viewContext().insert(c.entity);
    c.stored(*object);
    c.expectRead(*object);
}

using CD = ManagedCompositionDocument;
using DSD = ManagedDrawingSequenceDocument;
using ED = ManagedElementDocument;

INSTANTIATE_TEST_SUITE_P(TypedAccessors, AccessorDefaults,
    ::testing::Values(
        // Colours of the chroma filter.
        DefaultCase { "chromaColorAbsent", "ChromaFilter", absent(),
            reads<ManagedChromaFilter>(&ManagedChromaFilter::chromaColor, green) },
        DefaultCase { "chromaColorOtherClass", "ChromaFilter", archived("chromaColorObj", ArchiveObject::real(1)),
            reads<ManagedChromaFilter>(&ManagedChromaFilter::chromaColor, green) },
        DefaultCase { "chromaColorStored", "ChromaFilter", archived("chromaColorObj", ArchiveObject::color(Qt::red)),
            reads<ManagedChromaFilter>(&ManagedChromaFilter::chromaColor, QColor(Qt::red)) },
        DefaultCase { "outputColorAbsent", "ChromaFilter", absent(),
            reads<ManagedChromaFilter>(&ManagedChromaFilter::outputColor, std::optional<QColor>()) },
        DefaultCase { "outputColorOtherClass", "ChromaFilter",
            archived("outputColorObj", ArchiveObject::boxed(QPointF())),
            reads<ManagedChromaFilter>(&ManagedChromaFilter::outputColor, std::optional<QColor>()) },
        // Geometry in value objects.
        DefaultCase { "cropInsetsAbsent", "ComposedElement", absent(),
            reads<ManagedComposedElement>(
                &ManagedComposedElement::cropInsets, std::optional<platform::geometry::EdgeInsets>()) },
        DefaultCase { "cropInsetsOtherGeometry", "ComposedElement",
            archived("cropInsetsValue", ArchiveObject::boxed(rect)),
            reads<ManagedComposedElement>(
                &ManagedComposedElement::cropInsets, std::optional<platform::geometry::EdgeInsets>()) },
        DefaultCase { "canvasFrameAbsent", "Composition", absent(),
            readsNullRect<ManagedComposition>(&ManagedComposition::canvasFrame) },
        DefaultCase { "canvasFrameOtherGeometry", "Composition",
            archived("canvasFrameValue", ArchiveObject::boxed(QSizeF(1, 1))),
            readsNullRect<ManagedComposition>(&ManagedComposition::canvasFrame) },
        DefaultCase { "canvasFrameStored", "Composition", archived("canvasFrameValue", ArchiveObject::boxed(rect)),
            reads<ManagedComposition>(&ManagedComposition::canvasFrame, rect) },
        DefaultCase {
            "drawingBoundsAbsent", "Drawing", absent(), readsNullRect<ManagedDrawing>(&ManagedDrawing::bounds) },
        DefaultCase { "imageBoundsOtherClass", "ImageElement", archived("boundsValue", ArchiveObject::color(Qt::red)),
            readsNullRect<ManagedImageElement>(&ManagedImageElement::bounds) },
        DefaultCase {
            "pdfBoundsAbsent", "PDFElement", absent(), readsNullRect<ManagedPDFElement>(&ManagedPDFElement::bounds) },
        DefaultCase { "videoBoundsStored", "VideoElement", archived("boundsValue", ArchiveObject::boxed(rect)),
            reads<ManagedVideoElement>(&ManagedVideoElement::bounds, rect) },
        DefaultCase { "viewCenterAbsent", "CompositionDocument", absent(), reads<ED>(&ED::viewCenter, QPointF(0, 0)) },
        DefaultCase { "viewCenterOtherGeometry", "DrawingSequenceDocument",
            archived("viewCenterValue", ArchiveObject::boxed(QSizeF(3, 4))), reads<ED>(&ED::viewCenter, QPointF()) },
        DefaultCase { "transformAbsent", "VideoElement", absent(),
            reads<ManagedVideoElement>(&ManagedVideoElement::transform, QTransform()) },
        DefaultCase { "transformOtherGeometry", "VideoElement", archived("transformValue", ArchiveObject::boxed(rect)),
            reads<ManagedVideoElement>(&ManagedVideoElement::transform, QTransform()) },
        // Settings codes of a project.
        DefaultCase { "aspectRatioAbsent", "CompositionDocument", absent(),
            reads<CD>(&CD::aspectRatio, std::optional<model::AspectRatio>()) },
        DefaultCase { "aspectRatioOtherCase", "CompositionDocument", text("aspectRatioStr", "AR16x9"),
            reads<CD>(&CD::aspectRatio, std::optional<model::AspectRatio>()) },
        DefaultCase { "aspectRatioCode", "CompositionDocument", text("aspectRatioStr", "ar4x3"),
            reads<CD>(&CD::aspectRatio, std::optional(model::AspectRatio::ar4x3)) },
        DefaultCase { "cameraDeviceAbsent", "CompositionDocument", absent(),
            reads<CD>(&CD::cameraDevice, model::CameraDevice::wideAngleCamera) },
        DefaultCase { "cameraDeviceNoCode", "CompositionDocument", text("cameraDeviceStr", "frontCamera"),
            reads<CD>(&CD::cameraDevice, model::CameraDevice::wideAngleCamera) },
        DefaultCase { "cameraDeviceCode", "CompositionDocument", text("cameraDeviceStr", "ultraWideCamera"),
            reads<CD>(&CD::cameraDevice, model::CameraDevice::ultraWideCamera) },
        DefaultCase { "gifDelayNeverWritten", "CompositionDocument", absent(),
            reads<CD>(&CD::gifFrameRate, model::GifFrameRate::cs8) },
        DefaultCase { "gifDelayZero", "CompositionDocument", number("gifFrameDelay", 0),
            reads<CD>(&CD::gifFrameRate, model::GifFrameRate::cs8) },
        DefaultCase { "gifDelaySeven", "CompositionDocument", number("gifFrameDelay", 7),
            reads<CD>(&CD::gifFrameRate, model::GifFrameRate::cs8) },
        DefaultCase { "gifDelay101", "CompositionDocument", number("gifFrameDelay", 101),
            reads<CD>(&CD::gifFrameRate, model::GifFrameRate::cs8) },
        DefaultCase { "gifDelayNegative", "CompositionDocument", number("gifFrameDelay", -4),
            reads<CD>(&CD::gifFrameRate, model::GifFrameRate::cs8) },
        DefaultCase { "gifDelay33", "CompositionDocument", number("gifFrameDelay", 33),
            reads<CD>(&CD::gifFrameRate, model::GifFrameRate::cs33) },
        DefaultCase { "orientationAbsent", "CompositionDocument", absent(),
            reads<CD>(&CD::orientation, model::Orientation::landscape) },
        DefaultCase { "orientationLandscape", "CompositionDocument", text("orientationStr", "landscape"),
            reads<CD>(&CD::orientation, model::Orientation::landscape) },
        DefaultCase { "orientationCapitalPortrait", "CompositionDocument", text("orientationStr", "Portrait"),
            reads<CD>(&CD::orientation, model::Orientation::landscape) },
        DefaultCase { "orientationPortrait", "CompositionDocument", text("orientationStr", "portrait"),
            reads<CD>(&CD::orientation, model::Orientation::portrait) },
        DefaultCase { "outputResolutionAbsent", "CompositionDocument", absent(),
            reads<CD>(&CD::outputResolution, model::OutputResolution::medium) },
        DefaultCase { "outputResolutionNoCode", "CompositionDocument", text("outputResolutionStr", "ultra"),
            reads<CD>(&CD::outputResolution, model::OutputResolution::medium) },
        DefaultCase { "outputResolutionCode", "CompositionDocument", text("outputResolutionStr", "low"),
            reads<CD>(&CD::outputResolution, model::OutputResolution::low) },
        DefaultCase { "cameraResolutionAbsent", "CompositionDocument", absent(),
            reads<CD>(&CD::videoCameraResolution, std::optional<model::VideoCameraResolution>()) },
        DefaultCase { "cameraResolutionNoCode", "CompositionDocument", text("videoCameraResolutionStr", "res4k"),
            reads<CD>(&CD::videoCameraResolution, std::optional<model::VideoCameraResolution>()) },
        DefaultCase { "cameraResolutionCode", "CompositionDocument", text("videoCameraResolutionStr", "res720p"),
            reads<CD>(&CD::videoCameraResolution, std::optional(model::VideoCameraResolution::res720p)) },
        // Export settings of both document kinds.
        DefaultCase { "imageFormatAbsent", "CompositionDocument", absent(),
            reads<ED>(&ED::imageFormat, std::optional<model::ImageFormat>()) },
        DefaultCase { "imageFormatOtherCase", "DrawingSequenceDocument", text("imageFormatStr", "HEIC"),
            reads<ED>(&ED::imageFormat, std::optional<model::ImageFormat>()) },
        DefaultCase { "imageFormatCode", "DrawingSequenceDocument", text("imageFormatStr", "png"),
            reads<ED>(&ED::imageFormat, std::optional(model::ImageFormat::png)) },
        DefaultCase { "imageQualityAbsent", "CompositionDocument", absent(),
            reads<ED>(&ED::imageQuality, std::optional<double>()) },
        DefaultCase { "imageQualityZero", "CompositionDocument",
            [](ManagedObject& object) { object.setValue("imageQualityValue", 0.0); },
            reads<ED>(&ED::imageQuality, std::optional(0.0)) },
        DefaultCase { "videoFormatAbsent", "CompositionDocument", absent(),
            reads<ED>(&ED::videoFileFormat, std::optional<model::VideoFileFormat>()) },
        DefaultCase { "videoFormatCode", "CompositionDocument", text("videoFormatStr", "hevcWithAlpha"),
            reads<ED>(&ED::videoFileFormat, std::optional(model::VideoFileFormat::hevcWithAlpha)) },
        // The drawing editor's document.
        DefaultCase { "fillColorAbsent", "DrawingSequenceDocument", absent(),
            reads<DSD>(&DSD::fillColor, model::Color::solid(blue)) },
        DefaultCase { "fillColorPlainColourObject", "DrawingSequenceDocument",
            archived("fillColorObj", ArchiveObject::color(Qt::red)),
            reads<DSD>(&DSD::fillColor, model::Color::solid(blue)) },
        DefaultCase { "fillColorSerializer", "DrawingSequenceDocument",
            archived("fillColorObj",
                ArchiveObject::codable(std::make_shared<model::ColorSerializer>(model::Color::clear()))),
            reads<DSD>(&DSD::fillColor, model::Color::clear()) },
        DefaultCase { "selectedToolAbsent", "DrawingSequenceDocument", absent(),
            reads<DSD>(&DSD::selectedTool, model::DrawingToolType::brush) },
        DefaultCase { "selectedToolOtherCase", "DrawingSequenceDocument", text("selectedToolStr", "PI"),
            reads<DSD>(&DSD::selectedTool, model::DrawingToolType::brush) },
        DefaultCase { "selectedToolCode", "DrawingSequenceDocument", text("selectedToolStr", "pi"),
            reads<DSD>(&DSD::selectedTool, model::DrawingToolType::picker) },
        // Data locators.
        DefaultCase { "locatorNeverWritten", "ImageElement", absent(),
            reads<ManagedImageElement>(&ManagedImageElement::dataLocator, noLocator) },
        DefaultCase { "locatorAssetFile", "VideoElement", locator(3, QStringLiteral("clip.mov")),
            reads<ManagedVideoElement>(&ManagedVideoElement::dataLocator,
                std::optional(model::DataLocator::assetDirectoryFilename(QStringLiteral("clip.mov")))) },
        DefaultCase { "locatorCodeZeroWithText", "ImageElement", locator(0, QStringLiteral("x")),
            reads<ManagedImageElement>(&ManagedImageElement::dataLocator, noLocator) },
        DefaultCase { "locatorCodeSix", "PDFElement", locator(6, QStringLiteral("x")),
            reads<ManagedPDFElement>(&ManagedPDFElement::dataLocator, noLocator) },
        DefaultCase { "locatorNegativeCode", "Drawing", locator(-1, QStringLiteral("x")),
            reads<ManagedDrawing>(&ManagedDrawing::dataLocator, noLocator) },
        DefaultCase { "locatorWithoutText", "ImageElement", locator(1, std::nullopt),
            reads<ManagedImageElement>(&ManagedImageElement::dataLocator, noLocator) },
        DefaultCase { "locatorCloud", "Drawing", locator(5, QStringLiteral("{}")),
            reads<ManagedDrawing>(
                &ManagedDrawing::dataLocator, std::optional(model::DataLocator::cloudIdentifier("{}"))) }),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return info.param.description; });

// Each setter writes the exact code of its case, and the getter reads it back.
TEST_F(ModelStoreTest, SettersWriteTheCodesOfEveryCase)
{
    auto model = open();
    auto& context = model->viewContext();
    auto project = insert<CD>(context);
    auto editor = insert<DSD>(context);
    auto check = [](ManagedObject& object, const char* key, auto set, auto get, auto value, const Value& code) {
        set(value);
        EXPECT_EQ(object.value(key), code) << key;
        EXPECT_EQ(get(), value) << key;
    };
    const std::pair<model::AspectRatio, const char*> ratios[] = { { model::AspectRatio::ar16x9, "ar16x9" },
        { model::AspectRatio::ar8x5, "ar8x5" }, { model::AspectRatio::ar4x3, "ar4x3" },
        { model::AspectRatio::ar5x4, "ar5x4" }, { model::AspectRatio::ar1x1, "ar1x1" } };
    for (const auto& [value, code] : ratios) {
        check(
            *project, "aspectRatioStr", [&](auto v) { project->setAspectRatio(v); },
            [&] { return project->aspectRatio(); }, std::optional(value), code);
    }
    const std::pair<model::CameraDevice, const char*> devices[]
        = { { model::CameraDevice::wideAngleCamera, "wideAngleCamera" },
              { model::CameraDevice::telephotoCamera, "telephotoCamera" },
              { model::CameraDevice::ultraWideCamera, "ultraWideCamera" } };
    for (const auto& [value, code] : devices) {
        check(
            *project, "cameraDeviceStr", [&](auto v) { project->setCameraDevice(v); },
            [&] { return project->cameraDevice(); }, value, code);
    }
    const std::pair<model::Orientation, const char*> orientations[]
        = { { model::Orientation::landscape, "landscape" }, { model::Orientation::portrait, "portrait" } };
    for (const auto& [value, code] : orientations) {
        check(
            *project, "orientationStr", [&](auto v) { project->setOrientation(v); },
            [&] { return project->orientation(); }, value, code);
    }
    const std::pair<model::OutputResolution, const char*> resolutions[]
        = { { model::OutputResolution::highest, "highest" }, { model::OutputResolution::high, "high" },
              { model::OutputResolution::medium, "medium" }, { model::OutputResolution::low, "low" } };
    for (const auto& [value, code] : resolutions) {
        check(
            *project, "outputResolutionStr", [&](auto v) { project->setOutputResolution(v); },
            [&] { return project->outputResolution(); }, value, code);
    }
    const std::pair<model::VideoCameraResolution, const char*> cameraResolutions[]
        = { { model::VideoCameraResolution::res4K, "res4K" }, { model::VideoCameraResolution::res1080p, "res1080p" },
              { model::VideoCameraResolution::res720p, "res720p" },
              { model::VideoCameraResolution::resVGA, "resVGA" } };
    for (const auto& [value, code] : cameraResolutions) {
        check(
            *project, "videoCameraResolutionStr", [&](auto v) { project->setVideoCameraResolution(v); },
            [&] { return project->videoCameraResolution(); }, std::optional(value), code);
    }
    const std::pair<model::ImageFormat, const char*> imageFormats[] = { { model::ImageFormat::heic, "heic" },
        { model::ImageFormat::jpeg, "jpeg" }, { model::ImageFormat::png, "png" } };
    for (const auto& [value, code] : imageFormats) {
        check(
            *editor, "imageFormatStr", [&](auto v) { editor->setImageFormat(v); },
            [&] { return editor->imageFormat(); }, std::optional(value), code);
    }
    const std::pair<model::VideoFileFormat, const char*> videoFormats[]
        = { { model::VideoFileFormat::mov, "mov" }, { model::VideoFileFormat::mp4, "mp4" },
              { model::VideoFileFormat::hevc, "hevc" }, { model::VideoFileFormat::hevcWithAlpha, "hevcWithAlpha" } };
    for (const auto& [value, code] : videoFormats) {
        check(
            *project, "videoFormatStr", [&](auto v) { project->setVideoFileFormat(v); },
            [&] { return project->videoFileFormat(); }, std::optional(value), code);
    }
    const std::pair<model::DrawingToolType, const char*> tools[]
        = { { model::DrawingToolType::transform, "tr" }, { model::DrawingToolType::modify, "mo" },
              { model::DrawingToolType::brush, "br" }, { model::DrawingToolType::fill, "fi" },
              { model::DrawingToolType::rectangle, "re" }, { model::DrawingToolType::ellipse, "el" },
              { model::DrawingToolType::polygon, "po" }, { model::DrawingToolType::flower, "fl" },
              { model::DrawingToolType::eraser, "er" }, { model::DrawingToolType::picker, "pi" } };
    for (const auto& [value, code] : tools) {
        check(
            *editor, "selectedToolStr", [&](auto v) { editor->setSelectedTool(v); },
            [&] { return editor->selectedTool(); }, value, code);
    }
    const std::pair<model::GifFrameRate, int> rates[] = { { model::GifFrameRate::cs4, 4 },
        { model::GifFrameRate::cs5, 5 }, { model::GifFrameRate::cs6, 6 }, { model::GifFrameRate::cs8, 8 },
        { model::GifFrameRate::cs10, 10 }, { model::GifFrameRate::cs12, 12 }, { model::GifFrameRate::cs16, 16 },
        { model::GifFrameRate::cs20, 20 }, { model::GifFrameRate::cs25, 25 }, { model::GifFrameRate::cs33, 33 },
        { model::GifFrameRate::cs50, 50 }, { model::GifFrameRate::cs100, 100 } };
    for (const auto& [value, delay] : rates) {
        check(
            *project, "gifFrameDelay", [&](auto v) { project->setGifFrameRate(v); },
            [&] { return project->gifFrameRate(); }, value, Value(delay));
    }
}

TEST_F(ModelStoreTest, SettersOfOptionalValuesClearTheAttributeForNone)
{
    auto model = open();
    auto& context = model->viewContext();
    auto project = insert<CD>(context);
    project->setAspectRatio(model::AspectRatio::ar1x1);
    project->setAspectRatio(std::nullopt);
    project->setVideoCameraResolution(model::VideoCameraResolution::resVGA);
    project->setVideoCameraResolution(std::nullopt);
    project->setImageFormat(model::ImageFormat::jpeg);
    project->setImageFormat(std::nullopt);
    project->setVideoFileFormat(model::VideoFileFormat::mp4);
    project->setVideoFileFormat(std::nullopt);
    for (const char* key : { "aspectRatioStr", "videoCameraResolutionStr", "imageFormatStr", "videoFormatStr" }) {
        EXPECT_TRUE(project->value(key).isNull()) << key;
    }
    project->setImageQuality(0.0);
    EXPECT_EQ(project->value("imageQualityValue"), Value(0.0));
    project->setImageQuality(std::nullopt);
    EXPECT_TRUE(project->value("imageQualityValue").isNull());

    auto filter = insert<ManagedChromaFilter>(context);
    filter->setOutputColor(QColor(Qt::white));
    EXPECT_EQ(filter->outputColor(), QColor(Qt::white));
    filter->setOutputColor(std::nullopt);
    EXPECT_FALSE(filter->object("outputColorObj").has_value());

    auto layer = insert<ManagedComposedElement>(context);
    layer->setCropInsets(platform::geometry::EdgeInsets { 1, 2, 3, 4 });
    EXPECT_EQ(layer->cropInsets(), (platform::geometry::EdgeInsets { 1, 2, 3, 4 }));
    layer->setCropInsets(std::nullopt);
    EXPECT_FALSE(layer->object("cropInsetsValue").has_value());
}

TEST_F(ModelStoreTest, VideoTransformIdentityClearsTheAttribute)
{
    auto model = open();
    auto video = insert<ManagedVideoElement>(model->viewContext());
    QTransform rotation;
    rotation.rotate(90);
    video->setTransform(rotation);
    EXPECT_TRUE(video->object("transformValue").has_value());
    EXPECT_EQ(video->transform(), rotation);
    video->setTransform(QTransform());
    EXPECT_FALSE(video->object("transformValue").has_value());
    EXPECT_TRUE(video->transform().isIdentity());
}

TEST_F(ModelStoreTest, DataLocatorsAreWrittenAsPositionPlusOneAndText)
{
    auto model = open();
    auto image = insert<ManagedImageElement>(model->viewContext());
    const std::pair<model::DataLocator, int> cases[] = {
        { model::DataLocator::localIdentifier("L/1"), 1 },
        { model::DataLocator::resourceName("intro"), 2 },
        { model::DataLocator::assetDirectoryFilename("a.png"), 3 },
        { model::DataLocator::applicationSupport("x/y.pdf"), 4 },
        { model::DataLocator::cloudIdentifier("{\"cloudIdentifier\":\"c\"}"), 5 },
    };
    for (const auto& [locator, code] : cases) {
        image->setDataLocator(locator);
        EXPECT_EQ(image->value("locatorType"), Value(code));
        EXPECT_EQ(image->value("locator"), Value(locator.value()));
        EXPECT_EQ(image->dataLocator(), locator);
    }
    image->setDataLocator(std::nullopt);
    EXPECT_EQ(image->value("locatorType"), Value(0));
    EXPECT_TRUE(image->value("locator").isNull());
}

// Typed values survive saving and opening the store again, the null rectangle included.
TEST_F(ModelStoreTest, TypedValuesReadBackFromTheFile)
{
    QTransform transform(0, 1, -1, 0, 100, 50);
    const model::Color gradient = model::Color::gradient(
        { { { Qt::yellow, 0.0F }, { QColor(0, 0, 0, 0), 1.0F } }, QPointF(0, 0), QPointF(1, 1) });
    {
        auto model = open();
        auto& context = model->viewContext();
        auto composition = insert<ManagedComposition>(context);
        composition->setCanvasFrame(coded::nullRect());
        EXPECT_TRUE(composition->object("canvasFrameValue").has_value());
        auto video = insert<ManagedVideoElement>(context);
        video->setValue("uuid", "11111111-1111-4111-8111-111111111111");
        video->setBounds(rect);
        video->setTransform(transform);
        auto filter = insert<ManagedChromaFilter>(context);
        filter->setChromaColor(QColor(12, 34, 56));
        filter->setOutputColor(QColor(1, 2, 3, 4));
        auto editor = insert<DSD>(context);
        editor->setFillColor(gradient);
        editor->setViewCenter(QPointF(-3, 4.5));
        auto layer = insert<ManagedComposedElement>(context);
        layer->setCropInsets(platform::geometry::EdgeInsets { 0.5, 0, 0, 0.25 });
        context.save();
    }
    auto model = open();
    auto& context = model->viewContext();
    auto first = [&](auto request) { return context.fetch(request).front(); };
    EXPECT_TRUE(coded::isNullRect(as<ManagedComposition>(*first(ManagedComposition::fetchRequest())).canvasFrame()));
    auto& video = as<ManagedVideoElement>(*first(ManagedVideoElement::fetchRequest()));
    EXPECT_EQ(video.bounds(), rect);
    EXPECT_EQ(video.transform(), transform);
    auto& filter = as<ManagedChromaFilter>(*first(ManagedChromaFilter::fetchRequest()));
    EXPECT_EQ(filter.chromaColor(), QColor(12, 34, 56));
    EXPECT_EQ(filter.outputColor(), QColor(1, 2, 3, 4));
    auto& editor = as<DSD>(*first(DSD::fetchRequest()));
    EXPECT_EQ(editor.fillColor(), gradient);
    EXPECT_EQ(editor.viewCenter(), QPointF(-3, 4.5));
    EXPECT_EQ(as<ManagedComposedElement>(*first(ManagedComposedElement::fetchRequest())).cropInsets(),
        (platform::geometry::EdgeInsets { 0.5, 0, 0, 0.25 }));
}

} // namespace
} // namespace core_data_model_test
