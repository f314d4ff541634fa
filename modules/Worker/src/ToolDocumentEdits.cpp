#include <Worker/ToolDocumentEdits.hpp>

#include <utility>

namespace worker {

namespace {

template <typename Document, typename Field, typename Value>
Document withField(const Document& document, Field Document::*field, Value&& value)
{
    Document copy = document;
    copy.*field = std::forward<Value>(value);
    return copy;
}

} // namespace

const model::CropDocument& defaultCropDocument()
{
    static const model::CropDocument document { false };
    return document;
}

const model::MaskDocument& defaultMaskDocument()
{
    static const model::MaskDocument document { 1, false, 1, 40, false, 1, 40, 1, model::MaskToolType::wand, 0.2f };
    return document;
}

const model::ToolDocument& defaultToolDocument()
{
    static const model::ToolDocument document { defaultCropDocument(), defaultMaskDocument() };
    return document;
}

model::CropDocument settingIsConstrained(const model::CropDocument& document, bool isConstrained)
{
    return withField(document, &model::CropDocument::isConstrained, isConstrained);
}

model::MaskDocument settingEllipseOpacity(const model::MaskDocument& document, float opacity)
{
    return withField(document, &model::MaskDocument::ellipseOpacity, opacity);
}

model::MaskDocument settingEraseInset(const model::MaskDocument& document, bool inset)
{
    return withField(document, &model::MaskDocument::eraseInset, inset);
}

model::MaskDocument settingEraseOpacity(const model::MaskDocument& document, float opacity)
{
    return withField(document, &model::MaskDocument::eraseOpacity, opacity);
}

model::MaskDocument settingEraseSize(const model::MaskDocument& document, float size)
{
    return withField(document, &model::MaskDocument::eraseSize, size);
}

model::MaskDocument settingPaintInset(const model::MaskDocument& document, bool inset)
{
    return withField(document, &model::MaskDocument::paintInset, inset);
}

model::MaskDocument settingPaintOpacity(const model::MaskDocument& document, float opacity)
{
    return withField(document, &model::MaskDocument::paintOpacity, opacity);
}

model::MaskDocument settingPaintSize(const model::MaskDocument& document, float size)
{
    return withField(document, &model::MaskDocument::paintSize, size);
}

model::MaskDocument settingRectangleOpacity(const model::MaskDocument& document, float opacity)
{
    return withField(document, &model::MaskDocument::rectangleOpacity, opacity);
}

model::MaskDocument settingSelectedTool(const model::MaskDocument& document, model::MaskToolType tool)
{
    return withField(document, &model::MaskDocument::selectedTool, tool);
}

model::MaskDocument settingWandSensitivity(const model::MaskDocument& document, float sensitivity)
{
    return withField(document, &model::MaskDocument::wandSensitivity, sensitivity);
}

model::ToolDocument settingCropDocument(
    const model::ToolDocument& document, std::optional<model::CropDocument> cropDocument)
{
    return withField(document, &model::ToolDocument::cropDocument, std::move(cropDocument));
}

model::ToolDocument settingMaskDocument(
    const model::ToolDocument& document, std::optional<model::MaskDocument> maskDocument)
{
    return withField(document, &model::ToolDocument::maskDocument, std::move(maskDocument));
}

} // namespace worker
