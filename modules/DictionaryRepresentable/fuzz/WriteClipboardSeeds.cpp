// Writes copied layers of several kinds as seeds for the clipboard fuzz target.
#include <DictionaryRepresentable/LayerClipboard.hpp>

#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/testing/SeedWriter.hpp>

namespace {

model::ComposedElement layer(
    model::ComposableElementWrapper element, std::shared_ptr<const model::RenderingModel> motion)
{
    return model::ComposedElement(0.5f, common::ChromaFilter(true, QColor(0, 255, 0), 0.4f, 0.1f),
        platform::geometry::EdgeInsets { 0.1, 0, 0.2, 0 }, std::move(element), QUuid::createUuid(), true, 1, nullptr,
        nullptr, std::move(motion), 30, model::ToolDocument { model::CropDocument { true }, std::nullopt }, 0, nullptr);
}

std::shared_ptr<const model::RenderingModel> segmented()
{
    return std::make_shared<const rendering_model::SegmentedRenderingModel>(QPointF(0.5, 0.5), false,
        std::vector { rendering_model::SegmentedRenderingModelNode::make(0, { 1, 2 }, 0, { 1, 1 }, 1, {}),
            rendering_model::SegmentedRenderingModelNode::make(60, { 3, 4 }, 1, { 2, 2 }, 0.5f, {}) });
}

std::shared_ptr<const model::RenderingModel> keyframes()
{
    return std::make_shared<const rendering_model::KeyframeRenderingModel>(
        std::vector { rendering_model::Keyframe::make(0, { 0.5, 0.5 }, 0, { 1, 1 }, 1, {}, {}, 0, 1) });
}

} // namespace

int main(int argc, char** argv)
{
    namespace dr = dictionary_representable;
    model::FontAtlas atlas;
    atlas.glyphDescriptorMap.emplace(36, model::GlyphDescriptor { { 0, 0 }, { 0.5, 0.5 } });
    atlas.fontSize = 32;
    const model::TextElement text(QUuid::createUuid(), model::TextAlignment::left, QColor(255, 255, 255), atlas,
        QFont(QStringLiteral("DejaVu Sans")), QRectF(0, 0, 200, 50), 4, QStringLiteral("seed"), QColor(0, 0, 0));
    const model::PDFElement pdf(
        QUuid::createUuid(), QRectF(0, 0, 612, 792), 2, std::vector<model::PDFPageTick> { { 0, 1 } });
    const model::Composition nested(
        QRectF(0, 0, 320, 240), { layer(model::CameraElement(QUuid::createUuid()), keyframes()) }, QUuid::createUuid());
    const std::vector<model::Drawing> drawings { model::Drawing(
        QUuid::createUuid(), QRectF(0, 0, 10, 10), std::nullopt, 1) };
    const model::DrawingSequence sequence(QUuid::createUuid(), drawings, 12, std::nullopt, { 0, 0 });
    return platform::testing::writeSeeds(argc, argv,
        {
            { "image-layer",
                dr::layerClipboardData(
                    layer(model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 64, 48)), segmented()),
                    model::DataLocator::assetDirectoryFilename(QStringLiteral("IMG_0001.png"))) },
            { "video-layer",
                dr::layerClipboardData(layer(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 90,
                                                 QTransform(0, 1, -1, 0, 48, 0)),
                                           keyframes()),
                    model::DataLocator::applicationSupport(QStringLiteral("Assets/A/clip.mov"))) },
            { "text-layer", dr::layerClipboardData(layer(text, segmented()), std::nullopt) },
            { "pdf-layer",
                dr::layerClipboardData(
                    layer(pdf, keyframes()), model::DataLocator::resourceName(QStringLiteral("doc.pdf"))) },
            { "composition-layer", dr::layerClipboardData(layer(nested, segmented()), std::nullopt) },
            { "drawing-layer", dr::layerClipboardData(layer(sequence, keyframes()), std::nullopt) },
        });
}
