#include <PersistentStore/ToolDocumentRecords.hpp>

#include "RecordSupport.hpp"

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;

namespace {

// A mask setting and the attribute that stores it.
template <typename T> struct MaskField {
    T model::MaskDocument::*member;
    std::string_view key;
};

constexpr MaskField<float> maskFloats[] = {
    { &model::MaskDocument::ellipseOpacity, "ellipseOpacity" },
    { &model::MaskDocument::eraseOpacity, "eraseOpacity" },
    { &model::MaskDocument::eraseSize, "eraseSize" },
    { &model::MaskDocument::paintOpacity, "paintOpacity" },
    { &model::MaskDocument::paintSize, "paintSize" },
    { &model::MaskDocument::rectangleOpacity, "rectangleOpacity" },
    { &model::MaskDocument::wandSensitivity, "wandSensitivity" },
};

constexpr MaskField<bool> maskFlags[] = {
    { &model::MaskDocument::eraseInset, "eraseInset" },
    { &model::MaskDocument::paintInset, "paintInset" },
};

std::int64_t toolPosition(model::MaskToolType tool)
{
    return static_cast<std::int64_t>(tool);
}

model::MaskToolType toolAt(std::int64_t position)
{
    const bool known
        = position >= toolPosition(model::MaskToolType::wand) && position <= toolPosition(model::MaskToolType::paint);
    return known ? static_cast<model::MaskToolType>(position) : model::MaskToolType::wand;
}

void writeMask(ManagedMaskDocument& record, const model::MaskDocument& mask, bool onlyChanges)
{
    const std::optional<model::MaskDocument> stored
        = onlyChanges ? std::optional<model::MaskDocument>(readMaskDocument(record)) : std::nullopt;
    for (const MaskField<float>& field : maskFloats) {
        if (!stored || (*stored).*field.member != mask.*field.member) {
            record.setValue(field.key, static_cast<double>(mask.*field.member));
        }
    }
    for (const MaskField<bool>& field : maskFlags) {
        if (!stored || (*stored).*field.member != mask.*field.member) {
            record.setValue(field.key, mask.*field.member);
        }
    }
    if (!stored || stored->selectedTool != mask.selectedTool) {
        record.setValue("selectedTool", toolPosition(mask.selectedTool));
    }
}

std::shared_ptr<ManagedCropDocument> insertCropDocument(const model::CropDocument& crop, objectstore::Context& context)
{
    auto record = detail::insertRecord<ManagedCropDocument>(context, ManagedModelError::insertNewObjectType);
    record->setValue("constrained", crop.isConstrained);
    return record;
}

} // namespace

model::ToolDocument readToolDocument(const ManagedToolDocument& record)
{
    model::ToolDocument document;
    if (const auto crop = record.toOne("cropDocument")) {
        document.cropDocument = model::CropDocument { crop->boolean("constrained").value_or(false) };
    }
    if (const auto mask = std::dynamic_pointer_cast<ManagedMaskDocument>(record.toOne("maskDocument"))) {
        document.maskDocument = readMaskDocument(*mask);
    }
    return document;
}

model::MaskDocument readMaskDocument(const ManagedMaskDocument& record)
{
    model::MaskDocument mask {};
    for (const MaskField<float>& field : maskFloats) {
        mask.*field.member = static_cast<float>(record.real(field.key).value_or(0));
    }
    for (const MaskField<bool>& field : maskFlags) {
        mask.*field.member = record.boolean(field.key).value_or(false);
    }
    mask.selectedTool = toolAt(record.integer("selectedTool").value_or(0));
    return mask;
}

void updateToolDocument(ManagedToolDocument& record, const model::ToolDocument& toolDocument)
{
    objectstore::Context& context = detail::contextOf(record);
    if (!toolDocument.cropDocument) {
        if (record.toOne("cropDocument") != nullptr) {
            record.setToOne("cropDocument", nullptr);
        }
    } else if (const auto crop = record.toOne("cropDocument")) {
        if (crop->boolean("constrained") != toolDocument.cropDocument->isConstrained) {
            crop->setValue("constrained", toolDocument.cropDocument->isConstrained);
        }
    } else {
        record.setToOne("cropDocument", insertCropDocument(*toolDocument.cropDocument, context));
    }
    if (!toolDocument.maskDocument) {
        if (record.toOne("maskDocument") != nullptr) {
            record.setToOne("maskDocument", nullptr);
        }
    } else if (const auto mask = std::dynamic_pointer_cast<ManagedMaskDocument>(record.toOne("maskDocument"))) {
        updateMaskDocument(*mask, *toolDocument.maskDocument);
    } else {
        record.setToOne("maskDocument", insertMaskDocument(*toolDocument.maskDocument, context));
    }
}

void updateMaskDocument(ManagedMaskDocument& record, const model::MaskDocument& maskDocument)
{
    writeMask(record, maskDocument, true);
}

std::shared_ptr<ManagedToolDocument> insertToolDocument(
    const std::optional<model::ToolDocument>& toolDocument, objectstore::Context& context)
{
    auto record = detail::insertRecord<ManagedToolDocument>(context, ManagedModelError::insertNewObjectType);
    if (toolDocument && toolDocument->cropDocument) {
        record->setToOne("cropDocument", insertCropDocument(*toolDocument->cropDocument, context));
    }
    if (toolDocument && toolDocument->maskDocument) {
        record->setToOne("maskDocument", insertMaskDocument(*toolDocument->maskDocument, context));
    }
    return record;
}

std::shared_ptr<ManagedMaskDocument> insertMaskDocument(
    const model::MaskDocument& maskDocument, objectstore::Context& context)
{
    auto record = detail::insertRecord<ManagedMaskDocument>(context, ManagedModelError::insertNewObjectType);
    writeMask(*record, maskDocument, false);
    return record;
}

} // namespace persistent_store
