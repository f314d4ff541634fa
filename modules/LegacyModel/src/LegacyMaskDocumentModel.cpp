#include <LegacyModel/LegacyMaskDocumentModel.hpp>

#include "ValueReading.hpp"

namespace legacy_model {

LegacyMaskDocumentModel LegacyMaskDocumentModel::fromRecord(const LegacyRecord& record)
{
    const auto floatOf = [&record](const char* key, float initial) {
        return detail::floatValue(record.attribute(QString::fromLatin1(key))).value_or(initial);
    };
    const auto boolOf = [&record](const char* key, bool initial) {
        return detail::boolValue(record.attribute(QString::fromLatin1(key))).value_or(initial);
    };
    LegacyMaskDocumentModel model;
    model.ellipseOpacity_ = floatOf("ellipseOpacity", model.ellipseOpacity_);
    model.eraseOpacity_ = floatOf("eraseOpacity", model.eraseOpacity_);
    model.eraseSize_ = floatOf("eraseSize", model.eraseSize_);
    model.eraseZoomed_ = boolOf("eraseZoomed", model.eraseZoomed_);
    model.paintOpacity_ = floatOf("paintOpacity", model.paintOpacity_);
    model.paintSize_ = floatOf("paintSize", model.paintSize_);
    model.paintZoomed_ = boolOf("paintZoomed", model.paintZoomed_);
    model.rectangleOpacity_ = floatOf("rectangleOpacity", model.rectangleOpacity_);
    model.selectedTool_ = detail::integerValue(record.attribute(QStringLiteral("selectedTool"))).value_or(0);
    model.wandSensitivity_ = floatOf("wandSensitivity", model.wandSensitivity_);
    return model;
}

} // namespace legacy_model
