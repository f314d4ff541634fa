#include <GalleryView/DamagedProject.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <CoreDataModel/ManagedModelError.hpp>
#include <PersistentStore/PersistentStore.hpp>

namespace gallery_view {

model::CompositionDocument readStoredProject(persistent_store::PersistentStore& store,
    const codable::ElementKindDispatch& dispatch, const model::GalleryDocument& document)
{
    try {
        return store.compositionDocument(*document.elementDocumentPersistentStoreId(),
            [&dispatch](const model::ComposableElementWrapper& element) { return dispatch.makeWorker(element); });
    } catch (const core_data_model::ManagedModelException& error) {
        throw DamagedProjectException(error.what());
    }
}

bool isDamagedProject(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DamagedProjectException&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace gallery_view
