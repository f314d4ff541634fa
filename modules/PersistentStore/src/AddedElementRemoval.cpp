#include <PersistentStore/PersistentStore.hpp>

#include "RecordSupport.hpp"
#include "StoreLog.hpp"

#include <CoreDataModel/ManagedComposedElement.hpp>

#include <platform/objectstore/ObjectStoreError.hpp>

#include <algorithm>
#include <vector>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;

namespace {

bool isUsed(const ManagedComposableElement& element)
{
    const auto layers = element.toMany("referringComposedElements");
    const bool shown = std::any_of(layers.begin(), layers.end(), [](const auto& layer) { return !layer->isDeleted(); });
    return shown || element.elementDocument() != nullptr;
}

// Deletes the element unless a layer or a document uses it; a nested project takes its layers with it (the
// model's cascade), and then each of their elements that nothing else uses.
void deleteUnusedElement(objectstore::Context& context, const std::shared_ptr<ManagedComposableElement>& element)
{
    if (element == nullptr || element->isDeleted() || isUsed(*element)) {
        return;
    }
    std::vector<std::shared_ptr<ManagedComposableElement>> nested;
    if (std::dynamic_pointer_cast<ManagedComposition>(element) != nullptr) {
        for (const auto& layer : element->toMany("composedElements")) {
            nested.push_back(std::dynamic_pointer_cast<ManagedComposableElement>(layer->toOne("element")));
        }
    }
    context.deleteObject(element);
    for (const auto& each : nested) {
        deleteUnusedElement(context, each);
    }
}

} // namespace

bool PersistentStore::deleteAddedElement(const QUuid& elementId, const QString& storeIdentifier)
{
    if (!isOpen(storeIdentifier)) {
        return false;
    }
    objectstore::Context& storeContext = context(storeIdentifier);
    const auto element = fetchComposableElement(detail::uuidText(elementId), storeContext);
    if (element == nullptr) {
        return true;
    }
    storeContext.performAndWait([&] {
        try {
            deleteUnusedElement(storeContext, element);
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(QStringLiteral("deleting the element of a failed add"), exception);
        }
    });
    return saveIfChanged(storeContext);
}

} // namespace persistent_store
