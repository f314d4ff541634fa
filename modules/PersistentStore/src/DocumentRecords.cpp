#include <PersistentStore/DocumentRecords.hpp>

#include <PersistentStore/DrawingSequenceRecords.hpp>

#include "RecordSupport.hpp"

#include <platform/objectstore/ObjectStoreError.hpp>

#include <QDateTime>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;
using detail::fail;

namespace {

// The stored settings of a drawing-sequence document, everything but the sequence.
struct DocumentSettings {
    float brushSize = 16;
    float eraserSize = 16;
    model::Color fillColor = model::Color::solid(ManagedDrawingSequenceDocument::systemBlue());
    float flowerInnerCurvePercent = 1;
    float flowerInnerRadiusPercent = 0.25F;
    std::int64_t flowerNumberOfPoints = 8;
    float flowerOuterCurvePercent = 1;
    std::int64_t ghostAfter = 0;
    std::int64_t ghostBefore = 3;
    bool isPressureEnabled = false;
    float polygonInnerRadiusPercent = 1;
    std::int64_t polygonNumberOfPoints = 5;
    std::int64_t selectedDrawingIndex = 0;
    model::DrawingToolType selectedTool = model::DrawingToolType::brush;
    std::optional<model::ImageFormat> imageFormat;
    std::optional<double> imageQuality;
    bool locked = false;
    std::optional<QString> tags;
    std::optional<QString> title;
    std::optional<model::VideoFileFormat> videoFileFormat;
    QPointF viewCenter;
    double viewScale = 1;

    static DocumentSettings of(const model::DrawingSequenceDocument& document)
    {
        return { document.brushSize, document.eraserSize, document.fillColor, document.flowerInnerCurvePercent,
            document.flowerInnerRadiusPercent, document.flowerNumberOfPoints, document.flowerOuterCurvePercent,
            document.ghostAfter, document.ghostBefore, document.isPressureEnabled, document.polygonInnerRadiusPercent,
            document.polygonNumberOfPoints, document.selectedDrawingIndex, document.selectedTool, document.imageFormat,
            document.imageQuality, document.locked, document.tags, document.title, document.videoFileFormat,
            document.viewCenter, document.viewScale };
    }

    static DocumentSettings read(const ManagedDrawingSequenceDocument& record)
    {
        const auto real = [&record](std::string_view key) { return static_cast<float>(record.real(key).value_or(0)); };
        const auto integer = [&record](std::string_view key) { return record.integer(key).value_or(0); };
        return { real("brushSize"), real("eraserSize"), record.fillColor(), real("flowerInnerCurvePercent"),
            real("flowerInnerRadiusPercent"), integer("flowerNumberOfPoints"), real("flowerOuterCurvePercent"),
            integer("ghostAfter"), integer("ghostBefore"), record.boolean("isPressureEnabled").value_or(false),
            real("polygonInnerRadiusPercent"), integer("polygonNumberOfPoints"), integer("selectedDrawingIndex"),
            record.selectedTool(), record.imageFormat(), record.imageQuality(),
            record.boolean("locked").value_or(false), record.string("tags"), record.string("title"),
            record.videoFileFormat(), record.viewCenter(), record.real("viewScale").value_or(0) };
    }
};

objectstore::Value optionalText(const std::optional<QString>& text)
{
    return text ? objectstore::Value(*text) : objectstore::Value();
}

// Writes each setting that differs from `stored`, or every one when nothing is stored yet.
void writeSettings(
    ManagedDrawingSequenceDocument& record, const DocumentSettings& settings, const DocumentSettings* stored)
{
    const auto changed = [stored](auto member, const DocumentSettings& wanted) {
        return stored == nullptr || !(stored->*member == wanted.*member);
    };
    const auto writeFloat = [&](float DocumentSettings::*member, std::string_view key) {
        if (changed(member, settings)) {
            record.setValue(key, static_cast<double>(settings.*member));
        }
    };
    const auto writeInteger = [&](std::int64_t DocumentSettings::*member, std::string_view key) {
        if (changed(member, settings)) {
            record.setValue(key, settings.*member);
        }
    };
    const auto writeBoolean = [&](bool DocumentSettings::*member, std::string_view key) {
        if (changed(member, settings)) {
            record.setValue(key, settings.*member);
        }
    };
    const auto writeText = [&](std::optional<QString> DocumentSettings::*member, std::string_view key) {
        if (changed(member, settings)) {
            record.setValue(key, optionalText(settings.*member));
        }
    };
    writeFloat(&DocumentSettings::brushSize, "brushSize");
    writeFloat(&DocumentSettings::eraserSize, "eraserSize");
    if (changed(&DocumentSettings::fillColor, settings)) {
        record.setFillColor(settings.fillColor);
    }
    writeFloat(&DocumentSettings::flowerInnerCurvePercent, "flowerInnerCurvePercent");
    writeFloat(&DocumentSettings::flowerInnerRadiusPercent, "flowerInnerRadiusPercent");
    writeInteger(&DocumentSettings::flowerNumberOfPoints, "flowerNumberOfPoints");
    writeFloat(&DocumentSettings::flowerOuterCurvePercent, "flowerOuterCurvePercent");
    writeInteger(&DocumentSettings::ghostAfter, "ghostAfter");
    writeInteger(&DocumentSettings::ghostBefore, "ghostBefore");
    writeBoolean(&DocumentSettings::isPressureEnabled, "isPressureEnabled");
    writeFloat(&DocumentSettings::polygonInnerRadiusPercent, "polygonInnerRadiusPercent");
    writeInteger(&DocumentSettings::polygonNumberOfPoints, "polygonNumberOfPoints");
    writeInteger(&DocumentSettings::selectedDrawingIndex, "selectedDrawingIndex");
    if (changed(&DocumentSettings::selectedTool, settings)) {
        record.setSelectedTool(settings.selectedTool);
    }
    if (changed(&DocumentSettings::imageFormat, settings)) {
        record.setImageFormat(settings.imageFormat);
    }
    if (changed(&DocumentSettings::imageQuality, settings)) {
        record.setImageQuality(settings.imageQuality);
    }
    writeBoolean(&DocumentSettings::locked, "locked");
    writeText(&DocumentSettings::tags, "tags");
    writeText(&DocumentSettings::title, "title");
    if (changed(&DocumentSettings::videoFileFormat, settings)) {
        record.setVideoFileFormat(settings.videoFileFormat);
    }
    if (changed(&DocumentSettings::viewCenter, settings)) {
        record.setViewCenter(settings.viewCenter);
    }
    if (changed(&DocumentSettings::viewScale, settings)) {
        record.setValue("viewScale", settings.viewScale);
    }
}

} // namespace

model::DrawingSequenceDocument readDrawingSequenceDocument(
    const ManagedDrawingSequenceDocument& record, model::DrawingSequence drawingSequence)
{
    const DocumentSettings settings = DocumentSettings::read(record);
    if (!model::DrawingSequenceDocument::isViewScaleWithinBounds(settings.viewScale)) {
        fail(ManagedModelError::elementDocumentInvalid);
    }
    model::DrawingSequenceDocument document(std::move(drawingSequence), settings.brushSize, settings.eraserSize,
        settings.fillColor, settings.flowerInnerCurvePercent, settings.flowerInnerRadiusPercent,
        settings.flowerNumberOfPoints, settings.flowerOuterCurvePercent, settings.ghostAfter, settings.ghostBefore,
        settings.imageFormat, settings.imageQuality, settings.isPressureEnabled, settings.locked,
        settings.polygonInnerRadiusPercent, settings.polygonNumberOfPoints, settings.selectedDrawingIndex, std::nullopt,
        std::nullopt, settings.selectedTool, settings.tags, settings.title, settings.videoFileFormat,
        settings.viewCenter, settings.viewScale);
    document.persistentStoreId()->setObjectIdentifier(record.objectId());
    return document;
}

void updateDrawingSequenceDocument(ManagedDrawingSequenceDocument& record,
    const model::DrawingSequenceDocument& document, const DrawingStoreDataProvider* storeDataProvider)
{
    objectstore::Context& context = detail::contextOf(record);
    try {
        const DocumentSettings stored = DocumentSettings::read(record);
        writeSettings(record, DocumentSettings::of(document), &stored);
        const auto sequence = std::dynamic_pointer_cast<ManagedDrawingSequence>(record.toOne("drawingSequence"));
        if (sequence == nullptr) {
            fail(ManagedModelError::drawingSequenceNotFound);
        }
        updateDrawingSequence(*sequence, document.drawingSequence, storeDataProvider);
        context.save();
    } catch (...) {
        context.rollback();
        throw;
    }
}

std::shared_ptr<ManagedDrawingSequenceDocument> insertDrawingSequenceDocument(
    const std::optional<model::DrawingSequenceDocument>& document,
    const std::shared_ptr<ManagedDrawingSequence>& drawingSequence)
{
    objectstore::Context& context = detail::contextOf(*drawingSequence);
    context.save();
    auto record
        = detail::insertRecordOrRollBack<ManagedDrawingSequenceDocument>(context, ManagedModelError::downcastFailed);
    writeSettings(*record, document ? DocumentSettings::of(*document) : DocumentSettings {}, nullptr);
    record->setToOne("drawingSequence", drawingSequence);
    detail::saveOrRollBack(context);
    return record;
}

model::GalleryDocument readGalleryDocument(ManagedGalleryDocument& record)
{
    const auto elementDocument = record.toOne("elementDocument");
    if (elementDocument == nullptr) {
        fail(ManagedModelError::elementDocumentNotFound);
    }
    std::optional<QUuid> id = record.uuid("uuid");
    if (!id) {
        id = QUuid::createUuid();
        record.setValue("uuid", *id);
        if (objectstore::Context* context = record.context()) {
            context->save();
        }
    }
    model::GalleryDocument document(*id, record.boolean("tutorial").value_or(false),
        record.date("lastEditedDate").value_or(QDateTime::currentDateTimeUtc()), elementDocument->string("tags"),
        record.data("thumbnailData"), elementDocument->string("title"));
    document.persistentStoreId()->setObjectIdentifier(record.objectId());
    document.elementDocumentPersistentStoreId()->setObjectIdentifier(elementDocument->objectId());
    return document;
}

void updateGalleryDocument(ManagedGalleryDocument& record, const model::GalleryDocument& document)
{
    if (record.date("lastEditedDate") != document.lastEditedDate) {
        record.setValue("lastEditedDate", document.lastEditedDate);
    }
    if (record.data("thumbnailData") != document.thumbnailData) {
        record.setValue("thumbnailData",
            document.thumbnailData ? objectstore::Value(*document.thumbnailData) : objectstore::Value());
    }
}

std::shared_ptr<ManagedGalleryDocument> insertGalleryDocument(
    const model::GalleryDocument& document, const std::shared_ptr<ManagedElementDocument>& elementDocument)
{
    objectstore::Context& context = detail::contextOf(*elementDocument);
    auto record = detail::insertRecord<ManagedGalleryDocument>(context, ManagedModelError::downcastFailed);
    record->setValue("uuid", document.id());
    record->setToOne("elementDocument", elementDocument);
    record->setValue("lastEditedDate", document.lastEditedDate);
    record->setValue(
        "thumbnailData", document.thumbnailData ? objectstore::Value(*document.thumbnailData) : objectstore::Value());
    record->setValue("tutorial", document.isTutorial);
    return record;
}

void bindPersistentStoreId(const ManagedGalleryDocument& record, const model::GalleryDocument& document)
{
    if (document.persistentStoreId()->isEmpty() && record.objectId().isTemporary()) {
        fail(ManagedModelError::temporaryObjectId);
    }
    detail::bindObjectId(*document.persistentStoreId(), record.objectId());
}

} // namespace persistent_store
