#include <PersistentStore/CompositionRecords.hpp>

#include <PersistentStore/LayerRecords.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include "RecordSupport.hpp"

#include <CoreDataModel/ManagedComposedElement.hpp>
#include <CoreDataModel/ManagedElementDocument.hpp>

#include <platform/objectstore/ObjectStoreError.hpp>

#include <set>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;
using detail::fail;

namespace {

using LayerRecords = std::vector<std::shared_ptr<ManagedComposedElement>>;

// The ordered layer records; none when a member is something else.
std::optional<LayerRecords> layerRecords(const ManagedComposition& record)
{
    LayerRecords layers;
    for (const auto& member : record.toMany("composedElements")) {
        auto layer = std::dynamic_pointer_cast<ManagedComposedElement>(member);
        if (layer == nullptr) {
            return std::nullopt;
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

LayerRecords storedLayers(const ManagedComposition& record)
{
    std::optional<LayerRecords> layers = layerRecords(record);
    if (!layers) {
        fail(ManagedModelError::elementTypeInvalid);
    }
    return std::move(*layers);
}

bool mayReuse(const ManagedComposition& stored, CompositionReuse reuse)
{
    if (stored.toOne("compositionDocument") != nullptr) {
        return false;
    }
    return reuse == CompositionReuse::unlessProjectComposition || stored.toMany("referringComposedElements").empty();
}

// The record a value's persistent-store id names in this context, when it is of the class.
template <typename Record>
std::shared_ptr<Record> recordNamedBy(const model::PersistentStoreId& persistentStoreId, objectstore::Context& context)
{
    const auto* objectId = persistentStoreId.objectIdentifier<objectstore::ObjectId>();
    if (objectId == nullptr || objectId->owningStoreIdentifier() != context.storeIdentifier()) {
        return nullptr;
    }
    try {
        auto record = std::dynamic_pointer_cast<Record>(context.object(*objectId));
        return record != nullptr && !record->isDeleted() ? record : nullptr;
    } catch (const objectstore::ObjectStoreException&) {
        return nullptr;
    }
}

// A record for a layer the composition does not hold yet: the layer's own record when it belongs to no
// composition, else a new layer record for the layer's stored element. False, with the layer entered in `pending`
// as left out, when the store no longer has its element (an undo brought back a layer whose records were deleted):
// the rest of the project is still stored.
bool attachLayer(ManagedComposition& record, const model::ComposedElement& layer, objectstore::Context& context,
    PendingObjectIds& pending)
{
    const std::shared_ptr<ManagedComposition> self = std::static_pointer_cast<ManagedComposition>(
        record.shared_from_this());
    if (auto own = recordNamedBy<ManagedComposedElement>(*layer.persistentStoreId(), context);
        own != nullptr && own->toOne("referringComposition") == nullptr) {
        own->setToOne("referringComposition", self);
        return true;
    }
    const auto element = recordNamedBy<ManagedComposableElement>(*layer.element.persistentStoreId(), context);
    if (element == nullptr) {
        pending.leaveOut(layer.id);
        return false;
    }
    auto created = insertComposedElement(layer, element);
    created->setToOne("referringComposition", self);
    pending.add(layer.persistentStoreId(), created);
    return true;
}

} // namespace

model::Composition readComposition(
    const ManagedComposition& record, ElementCache* elementCache, const MakeWorker& makeWorker)
{
    const std::optional<QUuid> id = detail::uuidFromText(record.string("uuid"));
    if (!id) {
        fail(ManagedModelError::uuidNotFound);
    }
    std::vector<model::ComposedElement> layers;
    for (const auto& layer : layerRecords(record).value_or(LayerRecords {})) {
        layers.push_back(readComposedElement(*layer, elementCache, makeWorker));
    }
    model::Composition composition(record.canvasFrame(), std::move(layers), *id, record.string("propGuid"));
    composition.persistentStoreId()->setObjectIdentifier(record.objectId());
    if (elementCache != nullptr) {
        elementCache->insert_or_assign(*id, model::ComposableElementWrapper(composition));
    }
    return composition;
}

std::shared_ptr<ManagedComposition> insertComposition(const model::Composition& composition,
    const RecordCreationInputs& inputs, objectstore::Context& context, CompositionReuse reuse)
{
    if (const auto stored = PersistentStore::fetchComposableElement(detail::uuidText(composition.id()), context)) {
        auto storedComposition = std::dynamic_pointer_cast<ManagedComposition>(stored);
        if (storedComposition == nullptr) {
            fail(ManagedModelError::composableElementTypeDoesNotMatch);
        }
        if (mayReuse(*storedComposition, reuse)) {
            return storedComposition;
        }
    }
    std::vector<std::shared_ptr<objectstore::ManagedObject>> layers;
    layers.reserve(composition.composedElements.size());
    for (const model::ComposedElement& layer : composition.composedElements) {
        layers.push_back(insertComposedElement(layer, inputs, context));
    }
    auto record = detail::insertRecord<ManagedComposition>(context, ManagedModelError::downcastFailed);
    record->setCanvasFrame(composition.canvasFrame);
    record->setToMany("composedElements", layers);
    record->setValue("uuid", detail::uuidText(composition.id()));
    record->setValue(
        "propGuid", composition.propGuid ? objectstore::Value(*composition.propGuid) : objectstore::Value());
    composition.persistentStoreId()->setId({});
    return record;
}

void bindPersistentStoreIds(const ManagedComposition& record, const model::Composition& composition)
{
    const std::optional<QString> uuid = record.string("uuid");
    if (!uuid || *uuid != detail::uuidText(composition.id())) {
        fail(ManagedModelError::uuidNotMatched);
    }
    detail::bindSavedObjectId(*composition.persistentStoreId(), record.objectId());
    const LayerRecords layers = storedLayers(record);
    if (layers.size() != composition.composedElements.size()) {
        fail(ManagedModelError::composedElementCountsNotEqual);
    }
    for (std::size_t index = 0; index < layers.size(); ++index) {
        bindPersistentStoreIds(*layers[index], composition.composedElements[index]);
    }
}

void updateComposition(ManagedComposition& record, const model::Composition& composition, PendingObjectIds& pending)
{
    objectstore::Context& context = detail::contextOf(record);
    if (detail::uuidFromText(record.string("uuid")) != composition.id()) {
        fail(ManagedModelError::uuidNotMatched);
    }
    if (!detail::sameRect(record.canvasFrame(), composition.canvasFrame)) {
        record.setCanvasFrame(composition.canvasFrame);
    }

    std::set<QString> wanted;
    for (const model::ComposedElement& layer : composition.composedElements) {
        wanted.insert(detail::uuidText(layer.id));
    }

    for (const auto& layer : storedLayers(record)) {
        const std::optional<QString> uuid = layer->string("uuid");
        if (!uuid) {
            fail(ManagedModelError::uuidNotFound);
        }
        if (!wanted.contains(*uuid)) {
            layer->setToOne("referringComposition", nullptr);
        }
    }
    std::set<QString> present;
    for (const auto& layer : storedLayers(record)) {
        present.insert(layer->string("uuid").value_or(QString()));
    }
    // The value's layers that have a record once attached, in the value's order.
    std::vector<const model::ComposedElement*> kept;
    std::vector<QString> keptUuids;
    for (const model::ComposedElement& layer : composition.composedElements) {
        const QString uuid = detail::uuidText(layer.id);
        if (present.contains(uuid) || attachLayer(record, layer, context, pending)) {
            kept.push_back(&layer);
            keptUuids.push_back(uuid);
        }
    }

    const LayerRecords stored = storedLayers(record);
    if (stored.size() != kept.size()) {
        fail(ManagedModelError::composedElementCountsNotEqual);
    }
    if (stored.empty()) {
        return;
    }
    const LayerRecords ordered = detail::recordsInValueOrder(stored, keptUuids, ManagedModelError::uuidNotMatched);
    if (ordered != stored) {
        record.setToMany(
            "composedElements", std::vector<std::shared_ptr<objectstore::ManagedObject>>(ordered.begin(), ordered.end()));
    }
    for (std::size_t index = 0; index < ordered.size(); ++index) {
        updateComposedElement(*ordered[index], *kept[index], pending);
    }
}

} // namespace persistent_store
