#include "ProjectValues.hpp"

#include <Model/ComposedElement.hpp>
#include <Model/DrawingElementWrapper.hpp>

#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

namespace persistent_store_test {

using namespace rendering_model;

std::shared_ptr<const model::RenderingModel> segmentedMotion(double x)
{
    platform::geometry::Path path;
    path.moveTo({ x, 0 });
    path.cubicTo({ x + 10, 5 }, { x + 20, 15 }, { x + 30, 30 });
    return std::make_shared<const SegmentedRenderingModel>(QPointF(0.5, 0.5), false,
        std::vector<SegmentedNodePointer> {
            SegmentedRenderingModelNode::make(0, { x, 0 }, 0.25, { 1, 1 }, 1, path),
            SegmentedRenderingModelNode::make(90, { x + 30, 30 }, 0.5, { 2, 1.5 }, 0.5),
        });
}

std::shared_ptr<const model::RenderingModel> keyframeMotion(double x)
{
    return std::make_shared<const KeyframeRenderingModel>(std::vector<KeyframePointer> {
        Keyframe::make(0, { x, 0 }, 0, { 1, 1 }, 1, std::nullopt, KeyframeRotationStyle::defaultStyle, 0, 1),
        Keyframe::make(60, { x, 40 }, 1, { 2, 2 }, 0.5F, std::nullopt, KeyframeRotationStyle::defaultStyle, 0, 1),
    });
}

model::ComposedElement layerOf(model::ComposableElementWrapper element, std::int64_t layerIndex,
    std::shared_ptr<const model::RenderingModel> motion, QUuid id)
{
    return model::ComposedElement(0.75F, std::nullopt, std::nullopt, std::move(element), id, false, layerIndex, nullptr,
        nullptr, motion ? std::move(motion) : segmentedMotion(static_cast<double>(layerIndex)), layerIndex * 10,
        std::nullopt, 0, nullptr);
}

model::ComposedElement imageLayer(std::int64_t layerIndex, QUuid id)
{
    return layerOf(model::ImageElement(QUuid::createUuid(), { -200, -150, 400, 300 }), layerIndex, nullptr, id);
}

model::TextElement textElementValue()
{
    model::FontAtlas atlas;
    atlas.glyphDescriptorMap.emplace(42, model::GlyphDescriptor { { 0, 0 }, { 0.5, 0.25 } });
    atlas.fontSize = 24;
    atlas.margin = 2;
    atlas.textureWidth = 256;
    atlas.textureHeight = 128;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(24);
    return model::TextElement(QUuid::createUuid(), model::TextAlignment::center, QColor(Qt::yellow), atlas, font,
        { 10, 20, 300, 80 }, 4, QStringLiteral("Hello"), QColor(Qt::red));
}

model::Composition compositionOf(std::vector<model::ComposedElement> layers, QUuid id)
{
    return model::Composition({ 0, 0, 1920, 1080 }, std::move(layers), id);
}

model::CompositionDocument documentOf(model::Composition composition)
{
    return model::CompositionDocument(std::move(composition), model::AspectRatio::ar16x9,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        QStringLiteral("file"), model::GifFrameRate::cs10, model::ImageFormat::png, 0.8, false, false, 8,
        model::Orientation::landscape, model::OutputResolution::high, 30, std::nullopt, 0, QStringLiteral("tag"),
        QStringLiteral("Project"), model::VideoCameraResolution::res1080p, model::VideoFileFormat::mp4, { 12, 34 },
        1.5);
}

model::CompositionDocument everyKindProject()
{
    const model::CameraElement camera(QUuid::createUuid());
    const model::Drawing drawing(QUuid::createUuid(), { 0, 0, 10, 10 }, std::vector<model::DrawingElementWrapper> {}, 1);
    model::ComposedElement chromaLayer = imageLayer(2);
    chromaLayer.chromaFilter = common::ChromaFilter(true, QColor(Qt::blue), QColor(Qt::white), 0.3F, 0.2F);
    chromaLayer.cropInsets = platform::geometry::EdgeInsets { 0.125, 0.25, 0.5, 0.0625 };
    chromaLayer.toolDocument = model::ToolDocument { model::CropDocument { true }, std::nullopt };
    std::vector<model::ComposedElement> layers {
        layerOf(camera, 0),
        layerOf(camera, 1, keyframeMotion()),
        std::move(chromaLayer),
        layerOf(model::PDFElement(QUuid::createUuid(), { -306, -396, 612, 792 }, 3,
                    std::vector<model::PDFPageTick> { { 0, 0 }, { 60, 2 } }),
            3),
        layerOf(model::VideoElement(QUuid::createUuid(), { -960, -540, 1920, 1080 }, 150, QTransform(0, 1, -1, 0, 1080, 0)),
            4),
        layerOf(textElementValue(), 5),
        layerOf(model::DrawingSequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, { 1, 2 }), 6),
        layerOf(compositionOf({ imageLayer(0) }), 7),
    };
    return documentOf(compositionOf(std::move(layers)));
}

persistent_store::DrawingStoreDataProvider emptyDrawingData()
{
    return [](const model::Drawing&) {
        return std::pair { core_data_model::DrawingGraphicsData {}, core_data_model::DrawingRenderingData {} };
    };
}

namespace {

void collectLocators(const model::Composition& composition, std::map<QUuid, model::DataLocator>& locators)
{
    for (const model::ComposedElement& layer : composition.composedElements) {
        if (layer.element.isComposition()) {
            collectLocators(*layer.element.composition(), locators);
        } else if (layer.element.isImageElement() || layer.element.isPDFElement() || layer.element.isVideoElement()) {
            locators.emplace(layer.element.id(),
                model::DataLocator::assetDirectoryFilename(layer.element.id().toString(QUuid::WithoutBraces) + ".bin"));
        }
    }
}

} // namespace

persistent_store::RecordCreationInputs inputsFor(const model::Composition& composition)
{
    persistent_store::RecordCreationInputs inputs;
    collectLocators(composition, inputs.dataLocators);
    inputs.storeDataProvider = emptyDrawingData();
    return inputs;
}

} // namespace persistent_store_test
