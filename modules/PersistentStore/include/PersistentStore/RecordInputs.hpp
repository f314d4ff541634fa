#pragma once

#include <PersistentStore/DrawingRecords.hpp>

#include <Model/ComposableElementWrapper.hpp>
#include <Model/DataLocator.hpp>
#include <Model/MaskFiles.hpp>
#include <Model/PersistentStoreId.hpp>
#include <Model/Worker.hpp>

#include <platform/objectstore/ManagedObject.hpp>

#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace persistent_store {

// The caller's factory of the worker of each layer's element; called once per layer read.
using MakeWorker = std::function<std::shared_ptr<model::Worker>(const model::ComposableElementWrapper&)>;

// What inserting new layer records needs besides the values.
struct RecordCreationInputs {
    // The data locator of each image, PDF and video element to insert, by element id.
    std::map<QUuid, model::DataLocator> dataLocators;
    // The layers that have a mask file.
    std::set<QUuid> maskedComposedElementIds;
    DrawingStoreDataProvider storeDataProvider;
};

// Records made during an update whose values learn their object IDs once the one save of the update has
// made those IDs permanent, the layers' mask files that the update writes once that save has committed, and the
// layers it left out.
class PendingObjectIds {
public:
    void add(std::shared_ptr<model::PersistentStoreId> persistentStoreId,
        std::shared_ptr<platform::objectstore::ManagedObject> record)
    {
        entries_.emplace_back(std::move(persistentStoreId), std::move(record));
    }
    // Staged now, put in place by assign(); removed if the update fails before.
    [[nodiscard]] model::PendingMaskFiles& maskFiles() { return maskFiles_; }
    // After the save: every value's id holds its record's object ID, and the staged mask files are in place.
    void assign()
    {
        for (const auto& [persistentStoreId, record] : entries_) {
            persistentStoreId->setObjectIdentifier(record->objectId());
        }
        maskFiles_.commit();
    }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    // A layer the update could not store, its element no longer being in the store.
    void leaveOut(const QUuid& layer) { leftOutLayers_.push_back(layer); }
    [[nodiscard]] const std::vector<QUuid>& leftOutLayers() const { return leftOutLayers_; }

private:
    std::vector<std::pair<std::shared_ptr<model::PersistentStoreId>,
        std::shared_ptr<platform::objectstore::ManagedObject>>>
        entries_;
    model::PendingMaskFiles maskFiles_;
    std::vector<QUuid> leftOutLayers_;
};

} // namespace persistent_store
