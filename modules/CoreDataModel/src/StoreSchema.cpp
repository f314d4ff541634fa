#include <CoreDataModel/StoreSchema.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>
#include <CoreDataModel/ManagedElementDocument.hpp>
#include <CoreDataModel/ValueTransformers.hpp>

#include <platform/objectstore/ObjectStoreError.hpp>

#include <QtGlobal>

#include <string>

namespace core_data_model {

namespace objectstore = platform::objectstore;

namespace {

using objectstore::AttributeType;
using objectstore::DeleteRule;
using objectstore::EntityDescription;

// Delete rules. Elements (every ComposableElement kind) may be shown by several layers, so nothing cascades
// into an element: deleting a project or a layer only unlinks its elements, and the store's orphan clean-up
// removes the ones no layer uses and no gallery entry lists. Cascade is chosen where the target belongs to
// the source alone: a gallery entry and its document go together, a composition takes its layers, a layer
// its filter and tool settings, tool settings their crop and mask parts, a sequence its drawings and a
// drawing its data. Every other side nullifies.

std::string name(std::string_view text)
{
    return std::string(text);
}

EntityDescription composableElementEntity()
{
    return EntityDescription(name(ManagedComposableElement::entityName))
        .indexedAttribute("uuid", AttributeType::string)
        .attribute("propGuid", AttributeType::string)
        .toMany("referringComposedElements", "ComposedElement", "element")
        .objectClass<ManagedComposableElement>();
}

std::vector<EntityDescription> elementEntities()
{
    const std::string parent = name(ManagedComposableElement::entityName);
    const std::string value = name(transformer_names::value);
    return {
        composableElementEntity(),
        EntityDescription(name(ManagedCameraElement::entityName), parent).objectClass<ManagedCameraElement>(),
        EntityDescription(name(ManagedComposition::entityName), parent)
            .transformable("canvasFrameValue", value)
            .attribute("isGraphics", AttributeType::boolean)
            .orderedToMany("composedElements", "ComposedElement", "referringComposition", DeleteRule::cascade)
            .toOne("compositionDocument", "CompositionDocument", "composition")
            .objectClass<ManagedComposition>(),
        EntityDescription(name(ManagedDrawingSequence::entityName), parent)
            .attribute("framesPerSecond", AttributeType::integer16)
            .transformable("strideValue", value)
            .orderedToMany("drawings", "Drawing", "drawingSequence", DeleteRule::cascade)
            .toOne("drawingSequenceDocument", "DrawingSequenceDocument", "drawingSequence")
            .objectClass<ManagedDrawingSequence>(),
        EntityDescription(name(ManagedImageElement::entityName), parent)
            .transformable("boundsValue", value)
            .attribute("locator", AttributeType::string)
            .attribute("locatorType", AttributeType::integer16)
            .objectClass<ManagedImageElement>(),
        EntityDescription(name(ManagedPDFElement::entityName), parent)
            .transformable("boundsValue", value)
            .attribute("locator", AttributeType::string)
            .attribute("locatorType", AttributeType::integer16)
            .attribute("pageCount", AttributeType::integer32)
            .transformable("pageTicksObj", name(transformer_names::pdfPageTick))
            .objectClass<ManagedPDFElement>(),
        EntityDescription(name(ManagedTextElement::entityName), parent)
            .attribute("text", AttributeType::string)
            .attribute("alignmentValue", AttributeType::integer16)
            .attribute("margin", AttributeType::float32)
            .transformable("layoutRectValue", value)
            .transformable("fillColorObj", name(transformer_names::color))
            .transformable("textColorObj", name(transformer_names::color))
            .transformable("fontDescriptorObj", name(transformer_names::fontDescriptor))
            .attribute("fontAtlasData", AttributeType::binary)
            .attribute("fontAtlasHash", AttributeType::integer64)
            .attribute("fontAtlasObj", AttributeType::transient)
            .objectClass<ManagedTextElement>(),
        EntityDescription(name(ManagedVideoElement::entityName), parent)
            .transformable("boundsValue", value)
            .attribute("locator", AttributeType::string)
            .attribute("locatorType", AttributeType::integer16)
            .attribute("duration", AttributeType::float64)
            .transformable("transformValue", value)
            .objectClass<ManagedVideoElement>(),
    };
}

std::vector<EntityDescription> documentEntities()
{
    const std::string parent = name(ManagedElementDocument::entityName);
    const std::string value = name(transformer_names::value);
    return {
        EntityDescription(parent)
            .attribute("title", AttributeType::string)
            .attribute("tags", AttributeType::string)
            .attribute("filename", AttributeType::string)
            .attribute("locked", AttributeType::boolean)
            .attribute("imageFormatStr", AttributeType::string)
            .attribute("imageQualityValue", AttributeType::float64)
            .attribute("videoFormatStr", AttributeType::string)
            .transformable("viewCenterValue", value)
            .attribute("viewScale", AttributeType::float64)
            .toOne("galleryDocument", "GalleryDocument", "elementDocument", DeleteRule::cascade)
            .objectClass<ManagedElementDocument>(),
        EntityDescription(name(ManagedCompositionDocument::entityName), parent)
            .attribute("aspectRatioStr", AttributeType::string)
            .attribute("cameraDeviceStr", AttributeType::string)
            .attribute("cameraPosition", AttributeType::integer16)
            .attribute("captureType", AttributeType::integer16)
            .attribute("gifFrameDelay", AttributeType::integer16)
            .attribute("maxLayerCount", AttributeType::integer16)
            .attribute("orientationStr", AttributeType::string)
            .attribute("outputResolutionStr", AttributeType::string)
            .attribute("videoCameraResolutionStr", AttributeType::string)
            .attribute("playheadTick", AttributeType::integer32)
            .attribute("selectedLayerIndex", AttributeType::integer32)
            .attribute("selectedElementIndex", AttributeType::integer32)
            .transformable("videoResolutionValue", value)
            .attribute("thumbnailData", AttributeType::binary)
            .toOne("composition", "Composition", "compositionDocument")
            .objectClass<ManagedCompositionDocument>(),
        EntityDescription(name(ManagedDrawingSequenceDocument::entityName), parent)
            .attribute("brushSize", AttributeType::float32)
            .attribute("eraserSize", AttributeType::float32)
            .transformable("fillColorObj", name(transformer_names::colorSerializer))
            .attribute("flowerNumberOfPoints", AttributeType::integer16)
            .attribute("polygonNumberOfPoints", AttributeType::integer16)
            .attribute("flowerInnerCurvePercent", AttributeType::float32)
            .attribute("flowerInnerRadiusPercent", AttributeType::float32)
            .attribute("flowerOuterCurvePercent", AttributeType::float32)
            .attribute("polygonInnerRadiusPercent", AttributeType::float32)
            .attribute("ghostBefore", AttributeType::integer16)
            .attribute("ghostAfter", AttributeType::integer16)
            .attribute("isPressureEnabled", AttributeType::boolean)
            .attribute("selectedDrawingIndex", AttributeType::integer32)
            .attribute("selectedToolStr", AttributeType::string)
            .toOne("drawingSequence", "DrawingSequence", "drawingSequenceDocument")
            .objectClass<ManagedDrawingSequenceDocument>(),
        EntityDescription(name(ManagedGalleryDocument::entityName))
            .indexedAttribute("uuid", AttributeType::uuid)
            .attribute("lastEditedDate", AttributeType::date)
            .attribute("thumbnailData", AttributeType::binary)
            .attribute("tutorial", AttributeType::boolean)
            .toOne("elementDocument", "ElementDocument", "galleryDocument", DeleteRule::cascade)
            .objectClass<ManagedGalleryDocument>(),
    };
}

std::vector<EntityDescription> layerEntities()
{
    const std::string value = name(transformer_names::value);
    const std::string color = name(transformer_names::color);
    return {
        EntityDescription(name(ManagedComposedElement::entityName))
            .indexedAttribute("uuid", AttributeType::string)
            .attribute("audioLevel", AttributeType::float32)
            .transformable("cropInsetsValue", value)
            .attribute("isMasked", AttributeType::boolean)
            .attribute("isPersonSegmented", AttributeType::boolean)
            .attribute("layerIndex", AttributeType::integer32)
            .attribute("startTick", AttributeType::integer32)
            .attribute("trimTick", AttributeType::integer32)
            .attribute("modelData", AttributeType::binary)
            .attribute("modelVersion", AttributeType::integer32)
            // The motion value the archive stands for in this run, so that reading a layer marks nothing changed.
            .attribute("renderingModelObj", AttributeType::transient)
            .toOne("element", "ComposableElement", "referringComposedElements")
            .toOne("referringComposition", "Composition", "composedElements")
            .toOne("chromaFilter", "ChromaFilter", "composedElement", DeleteRule::cascade)
            .toOne("toolDocument", "ToolDocument", "composedElement", DeleteRule::cascade)
            .objectClass<ManagedComposedElement>(),
        EntityDescription(name(ManagedChromaFilter::entityName))
            .attribute("enabled", AttributeType::boolean)
            .transformable("chromaColorObj", color)
            .transformable("outputColorObj", color)
            .attribute("threshold", AttributeType::float32)
            .attribute("smoothing", AttributeType::float32)
            .toOne("composedElement", "ComposedElement", "chromaFilter")
            .objectClass<ManagedChromaFilter>(),
        EntityDescription(name(ManagedToolDocument::entityName))
            .toOne("composedElement", "ComposedElement", "toolDocument")
            .toOne("cropDocument", "CropDocument", "toolDocument", DeleteRule::cascade)
            .toOne("maskDocument", "MaskDocument", "toolDocument", DeleteRule::cascade)
            .objectClass<ManagedToolDocument>(),
        EntityDescription(name(ManagedCropDocument::entityName))
            .attribute("constrained", AttributeType::boolean)
            .toOne("toolDocument", "ToolDocument", "cropDocument")
            .objectClass<ManagedCropDocument>(),
        EntityDescription(name(ManagedMaskDocument::entityName))
            .attribute("selectedTool", AttributeType::integer16)
            .attribute("paintSize", AttributeType::float32)
            .attribute("paintOpacity", AttributeType::float32)
            .attribute("eraseSize", AttributeType::float32)
            .attribute("eraseOpacity", AttributeType::float32)
            .attribute("rectangleOpacity", AttributeType::float32)
            .attribute("ellipseOpacity", AttributeType::float32)
            .attribute("wandSensitivity", AttributeType::float32)
            .attribute("paintInset", AttributeType::boolean)
            .attribute("eraseInset", AttributeType::boolean)
            .toOne("toolDocument", "ToolDocument", "maskDocument")
            .objectClass<ManagedMaskDocument>(),
    };
}

std::vector<EntityDescription> drawingEntities()
{
    return {
        EntityDescription(name(ManagedDrawing::entityName))
            .indexedAttribute("uuid", AttributeType::string)
            .attribute("version", AttributeType::integer32)
            .transformable("boundsValue", name(transformer_names::value))
            .attribute("locator", AttributeType::string)
            .attribute("locatorType", AttributeType::integer16)
            .attribute("byteCount", AttributeType::integer32)
            .toOne("drawingSequence", "DrawingSequence", "drawings")
            .toOne("graphicsData", "GraphicsData", "drawing", DeleteRule::cascade)
            .toOne("renderingData", "RenderingData", "drawing", DeleteRule::cascade)
            .objectClass<ManagedDrawing>(),
        EntityDescription(name(ManagedGraphicsData::entityName))
            .attribute("shapesData", AttributeType::binary)
            .attribute("thumbnailData", AttributeType::binary)
            .toOne("drawing", "Drawing", "graphicsData")
            .objectClass<ManagedGraphicsData>(),
        EntityDescription(name(ManagedRenderingData::entityName))
            .attribute("vertexData", AttributeType::binary)
            .attribute("indexData", AttributeType::binary)
            .attribute("indexCount", AttributeType::integer32)
            .attribute("indexType", AttributeType::integer16)
            .toOne("drawing", "Drawing", "renderingData")
            .objectClass<ManagedRenderingData>(),
    };
}

std::shared_ptr<const objectstore::Schema> buildSchema()
{
    std::vector<EntityDescription> descriptions;
    for (auto part : { elementEntities(), documentEntities(), layerEntities(), drawingEntities() }) {
        for (auto& description : part) {
            descriptions.push_back(std::move(description));
        }
    }
    try {
        return objectstore::Schema::build(std::move(descriptions));
    } catch (const objectstore::ObjectStoreException& exception) {
        qFatal("Unable to create managed object model. %s", exception.what());
    }
}

} // namespace

std::shared_ptr<const objectstore::Schema> storeSchema()
{
    static const std::shared_ptr<const objectstore::Schema> schema = buildSchema();
    return schema;
}

} // namespace core_data_model
