#include <PersistentStore/DrawingRecords.hpp>

#include <PersistentStore/PersistentStore.hpp>

#include "RecordSupport.hpp"

#include <CoreDataModel/CodedAttributes.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyListError.hpp>
#include <platform/async/MainQueue.hpp>
#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace persistent_store {

namespace objectstore = platform::objectstore;
namespace archive = platform::archive;
using namespace core_data_model;
using detail::fail;

std::optional<QString> mainBundleResource(const QString& name)
{
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/plumo3"));
    for (const QString& folder : { installed, QStringLiteral(":/plumo3") }) {
        try {
            const QString path = platform::files::checkedJoin(folder, name);
            if (QFile::exists(path)) {
                return path;
            }
        } catch (const platform::files::FilesException&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

namespace {

void writeGraphicsData(ManagedGraphicsData& record, const DrawingGraphicsData& graphicsData)
{
    record.setValue(
        "shapesData", graphicsData.shapesData ? objectstore::Value(*graphicsData.shapesData) : objectstore::Value());
    record.setValue("thumbnailData",
        graphicsData.thumbnailData ? objectstore::Value(*graphicsData.thumbnailData) : objectstore::Value());
}

std::optional<QUuid> recordUuid(const ManagedDrawing& record)
{
    return detail::uuidFromText(record.string("uuid"));
}

void requireMatchingUuid(const ManagedDrawing& record, const model::Drawing& drawing)
{
    const std::optional<QString> uuid = record.string("uuid");
    if (!uuid || *uuid != detail::uuidText(drawing.id)) {
        fail(ManagedModelError::uuidNotMatched);
    }
}

std::optional<QByteArray> optionalData(const objectstore::ManagedObject& record, std::string_view key)
{
    return record.data(key);
}

} // namespace

std::shared_ptr<ManagedDrawing> insertDrawing(
    const model::Drawing& drawing, const DrawingStoreDataProvider& storeDataProvider, objectstore::Context& context)
{
    if (auto stored = PersistentStore::fetchDrawing(detail::uuidText(drawing.id), context)) {
        return stored;
    }
    auto record = detail::insertRecord<ManagedDrawing>(context, ManagedModelError::downcastFailed);
    auto graphics = detail::insertRecord<ManagedGraphicsData>(context, ManagedModelError::downcastFailed);
    auto rendering = detail::insertRecord<ManagedRenderingData>(context, ManagedModelError::downcastFailed);
    const auto [graphicsData, renderingData] = storeDataProvider(drawing);
    writeGraphicsData(*graphics, graphicsData);
    updateRenderingData(*rendering, renderingData);
    record->setValue("uuid", detail::uuidText(drawing.id));
    record->setValue("version", drawing.version);
    record->setBounds(drawing.bounds);
    record->setValue("byteCount", dataByteCount(*rendering));
    record->setDataLocator(std::nullopt);
    record->setToOne("graphicsData", graphics);
    record->setToOne("renderingData", rendering);
    return record;
}

std::shared_ptr<ManagedDrawing> insertEmptyDrawing(objectstore::Context& context)
{
    context.save();
    auto record = detail::insertRecordOrRollBack<ManagedDrawing>(context, ManagedModelError::downcastFailed);
    auto graphics = detail::insertRecordOrRollBack<ManagedGraphicsData>(context, ManagedModelError::downcastFailed);
    auto rendering = detail::insertRecordOrRollBack<ManagedRenderingData>(context, ManagedModelError::downcastFailed);
    record->setValue("version", 0);
    record->setBounds(coded::nullRect());
    record->setValue("byteCount", 0);
    record->setDataLocator(std::nullopt);
    record->setToOne("graphicsData", graphics);
    record->setToOne("renderingData", rendering);
    detail::saveOrRollBack(context);
    return record;
}

void bindPersistentStoreIds(const ManagedDrawing& record, const model::Drawing& drawing)
{
    requireMatchingUuid(record, drawing);
    detail::bindObjectId(*drawing.persistentStoreId, record.objectId());
}

void updateDrawing(
    ManagedDrawing& record, const model::Drawing& drawing, const DrawingStoreDataProvider* storeDataProvider)
{
    if (!drawing.elements) {
        return;
    }
    if (recordUuid(record) != drawing.id) {
        fail(ManagedModelError::uuidNotMatched);
    }
    const QRectF stored = record.bounds();
    const bool sameBounds = coded::isNullRect(stored)
        ? coded::isNullRect(drawing.bounds)
        : (stored.x() == drawing.bounds.x() && stored.y() == drawing.bounds.y()
            && stored.width() == drawing.bounds.width() && stored.height() == drawing.bounds.height());
    if (!sameBounds) {
        record.setBounds(drawing.bounds);
    }
    if (record.integer("version") == drawing.version || storeDataProvider == nullptr || !*storeDataProvider) {
        return;
    }
    record.setValue("version", drawing.version);
    const auto [graphicsData, renderingData] = (*storeDataProvider)(drawing);
    if (const auto graphics = std::dynamic_pointer_cast<ManagedGraphicsData>(record.toOne("graphicsData"))) {
        writeGraphicsData(*graphics, graphicsData);
    }
    const auto rendering = std::dynamic_pointer_cast<ManagedRenderingData>(record.toOne("renderingData"));
    if (rendering) {
        updateRenderingData(*rendering, renderingData);
    }
    record.setValue("byteCount", rendering ? dataByteCount(*rendering) : 0);
}

model::Drawing readDrawing(const ManagedDrawing& record, ElementCache* elementCache)
{
    const std::optional<QUuid> id = recordUuid(record);
    if (!id) {
        fail(ManagedModelError::uuidNotFound);
    }
    if (elementCache != nullptr) {
        if (const auto found = elementCache->find(*id); found != elementCache->end()) {
            if (const auto* cached = std::get_if<model::Drawing>(&found->second)) {
                return *cached;
            }
        }
    }
    model::Drawing drawing(
        *id, record.bounds(), std::nullopt, static_cast<std::int32_t>(record.integer("version").value_or(0)));
    drawing.persistentStoreId->setObjectIdentifier(record.objectId());
    if (elementCache != nullptr) {
        (*elementCache).insert_or_assign(*id, drawing);
    }
    return drawing;
}

DrawingGraphicsData graphicsDataValue(const ManagedDrawing& record)
{
    const auto graphics = record.toOne("graphicsData");
    if (graphics == nullptr) {
        fail(ManagedModelError::graphicsDataNotFound);
    }
    DrawingGraphicsData value { static_cast<std::int32_t>(record.integer("version").value_or(0)),
        optionalData(*graphics, "shapesData"), optionalData(*graphics, "thumbnailData") };
    scheduleRefault(graphics);
    return value;
}

namespace {

DrawingRenderingData renderingDataFromRecord(const ManagedDrawing& record)
{
    const auto rendering = record.toOne("renderingData");
    if (rendering == nullptr) {
        fail(ManagedModelError::renderingDataNotFound);
    }
    DrawingRenderingData value;
    value.indexData = optionalData(*rendering, "indexData");
    value.vertexData = optionalData(*rendering, "vertexData");
    const std::optional<std::int64_t> indexType = rendering->integer("indexType");
    if (indexType == 1) {
        value.indexType = common::RenderingIndexType::uint32;
    } else if (indexType != 0 && (value.indexData || value.vertexData)) {
        scheduleRefault(rendering);
        fail(ManagedModelError::renderingDataIndexTypeNotFound);
    }
    scheduleRefault(rendering);
    return value;
}

const QByteArray* dataEntry(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* entry = dictionary.find(key);
    return entry != nullptr ? entry->get<QByteArray>() : nullptr;
}

DrawingRenderingData renderingDataFromResource(const QString& name, const ResourceLocator& resources)
{
    const std::optional<QString> path = resources ? resources(name) : std::nullopt;
    QFile file(path.value_or(QString()));
    if (!path || !file.open(QIODevice::ReadOnly)) {
        fail(ManagedModelError::resourceError);
    }
    namespace n = archive::class_names;
    archive::ArchiveObject root;
    try {
        root = archive::unarchivedObject(file.readAll(), { n::array, n::data, n::dictionary, n::string, n::value });
    } catch (const archive::ArchiveException&) {
        fail(ManagedModelError::resourceError);
    } catch (const archive::PropertyListException&) {
        fail(ManagedModelError::resourceError);
    }
    const archive::ObjectDictionary* dictionary = root.asDictionary();
    if (dictionary == nullptr) {
        fail(ManagedModelError::resourceError);
    }
    const archive::ArchiveObject* indexTypeEntry = dictionary->find(u"indexType");
    const archive::Number* indexType = indexTypeEntry != nullptr ? indexTypeEntry->get<archive::Number>() : nullptr;
    const QByteArray* indexData = dataEntry(*dictionary, u"indexData");
    const QByteArray* vertexData = dataEntry(*dictionary, u"vertexData");
    if (indexType == nullptr || std::holds_alternative<bool>(indexType->value) || indexData == nullptr
        || vertexData == nullptr) {
        fail(ManagedModelError::resourceError);
    }
    const double code = indexType->toDouble();
    if (code != 0 && code != 1) {
        fail(ManagedModelError::resourceError);
    }
    return { code == 1 ? common::RenderingIndexType::uint32 : common::RenderingIndexType::uint16, *indexData,
        *vertexData };
}

} // namespace

DrawingRenderingData renderingDataValue(const ManagedDrawing& record, const ResourceLocator& resources)
{
    const std::optional<model::DataLocator> locator = record.dataLocator();
    if (!locator) {
        return renderingDataFromRecord(record);
    }
    if (locator->kind() != model::DataLocator::Kind::resourceName) {
        fail(ManagedModelError::locatorTypeInvalid);
    }
    return renderingDataFromResource(locator->value(), resources);
}

void updateRenderingData(ManagedRenderingData& record, const DrawingRenderingData& renderingData)
{
    record.setValue("indexCount", renderingData.indexCount());
    record.setValue(
        "indexData", renderingData.indexData ? objectstore::Value(*renderingData.indexData) : objectstore::Value());
    record.setValue("indexType", renderingData.indexType == common::RenderingIndexType::uint32 ? 1 : 0);
    record.setValue(
        "vertexData", renderingData.vertexData ? objectstore::Value(*renderingData.vertexData) : objectstore::Value());
}

std::int64_t dataByteCount(const ManagedRenderingData& record)
{
    return record.data("indexData").value_or(QByteArray()).size()
        + record.data("vertexData").value_or(QByteArray()).size();
}

void scheduleRefault(const std::shared_ptr<objectstore::ManagedObject>& record)
{
    platform::async::MainQueue::async(
        [weak = std::weak_ptr<objectstore::ManagedObject>(record)] { refaultIfUnchanged(weak.lock()); });
}

void refaultIfUnchanged(const std::shared_ptr<objectstore::ManagedObject>& record)
{
    if (record == nullptr || record->hasChanges() || record->context() == nullptr) {
        return;
    }
    record->context()->refresh(record);
}

} // namespace persistent_store
