#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ToolDocumentDictionary.hpp>

#include "IdRecording.hpp"
#include "ValueForms.hpp"

namespace dictionary_representable {

namespace {

const QString constrainedKey = QStringLiteral("constrained");
const QString cropDocumentKey = QStringLiteral("cropDocument");
const QString maskDocumentKey = QStringLiteral("maskDocument");
const QString ellipseOpacityKey = QStringLiteral("ellipseOpacity");
const QString eraseInsetKey = QStringLiteral("eraseInset");
const QString eraseOpacityKey = QStringLiteral("eraseOpacity");
const QString eraseSizeKey = QStringLiteral("eraseSize");
const QString paintInsetKey = QStringLiteral("paintInset");
const QString paintOpacityKey = QStringLiteral("paintOpacity");
const QString paintSizeKey = QStringLiteral("paintSize");
const QString rectangleOpacityKey = QStringLiteral("rectangleOpacity");
const QString selectedToolKey = QStringLiteral("selectedTool");
const QString wandSensitivityKey = QStringLiteral("wandSensitivity");

} // namespace

Dictionary dictionary(const model::CropDocument& document)
{
    return forms::Builder().boolean(constrainedKey, document.isConstrained).build();
}

model::CropDocument cropDocumentFromDictionary(const Dictionary& dictionary)
{
    return model::CropDocument { requireValue<CropDocumentException>(
        forms::boolean(dictionary, constrainedKey), CropDocumentError::nilConstrained) };
}

Dictionary dictionary(const model::MaskDocument& document)
{
    return forms::Builder()
        .float32(ellipseOpacityKey, document.ellipseOpacity)
        .boolean(eraseInsetKey, document.eraseInset)
        .float32(eraseOpacityKey, document.eraseOpacity)
        .float32(eraseSizeKey, document.eraseSize)
        .boolean(paintInsetKey, document.paintInset)
        .float32(paintOpacityKey, document.paintOpacity)
        .float32(paintSizeKey, document.paintSize)
        .float32(rectangleOpacityKey, document.rectangleOpacity)
        .integer(selectedToolKey, model::rawValue(document.selectedTool))
        .float32(wandSensitivityKey, document.wandSensitivity)
        .build();
}

model::MaskDocument maskDocumentFromDictionary(const Dictionary& dictionary)
{
    using E = MaskDocumentError;
    using X = MaskDocumentException;
    model::MaskDocument document {};
    document.ellipseOpacity = requireValue<X>(forms::float32(dictionary, ellipseOpacityKey), E::nilEllipseOpacity);
    document.eraseInset = requireValue<X>(forms::boolean(dictionary, eraseInsetKey), E::nilEraseInset);
    document.eraseOpacity = requireValue<X>(forms::float32(dictionary, eraseOpacityKey), E::nilEraseOpacity);
    document.eraseSize = requireValue<X>(forms::float32(dictionary, eraseSizeKey), E::nilEraseSize);
    document.paintInset = requireValue<X>(forms::boolean(dictionary, paintInsetKey), E::nilPaintInset);
    document.paintOpacity = requireValue<X>(forms::float32(dictionary, paintOpacityKey), E::nilPaintOpacity);
    document.paintSize = requireValue<X>(forms::float32(dictionary, paintSizeKey), E::nilPaintSize);
    document.rectangleOpacity
        = requireValue<X>(forms::float32(dictionary, rectangleOpacityKey), E::nilRectangleOpacity);
    const std::int64_t tool = requireValue<X>(forms::integer(dictionary, selectedToolKey), E::nilSelectedToolValue);
    document.selectedTool = requireValue<X>(model::maskToolTypeFromRawValue(tool), E::illegalSelectedTool);
    document.wandSensitivity = requireValue<X>(forms::float32(dictionary, wandSensitivityKey), E::nilWandSensitivity);
    return document;
}

Dictionary dictionary(const model::ToolDocument& document)
{
    forms::Builder builder;
    if (document.cropDocument) {
        builder.dictionary(cropDocumentKey, dictionary(*document.cropDocument));
    }
    if (document.maskDocument) {
        builder.dictionary(maskDocumentKey, dictionary(*document.maskDocument));
    }
    return builder.build();
}

model::ToolDocument toolDocumentFromDictionary(const Dictionary& dictionary)
{
    model::ToolDocument document;
    if (const Dictionary* crop = forms::dictionary(dictionary, cropDocumentKey)) {
        document.cropDocument = cropDocumentFromDictionary(*crop);
    }
    if (const Dictionary* mask = forms::dictionary(dictionary, maskDocumentKey)) {
        document.maskDocument = maskDocumentFromDictionary(*mask);
    }
    return document;
}

} // namespace dictionary_representable
