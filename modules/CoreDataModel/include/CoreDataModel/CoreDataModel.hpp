#pragma once

#include <platform/errors/CodedException.hpp>
#include <platform/objectstore/Context.hpp>
#include <platform/objectstore/Store.hpp>
#include <platform/objectstore/ValueTransformer.hpp>

#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace core_data_model {

// Why the store could not be opened; the detail reads "Unresolved error <error>, <details>".
enum class StoreLoadError { applicationSupportUnavailable, storeNotOpened };

[[nodiscard]] std::string describe(StoreLoadError error);

using StoreLoadException = platform::errors::CodedException<StoreLoadError>;

// One open store of the model: "<Application Support>/<name>.sqlite" (with its "-wal" and "-shm" files), and
// its main-thread context. The main store is named "plumo3"; temporary stores are named by UUID text.
class CoreDataModel {
public:
    static constexpr const char* defaultName = "plumo3";

    // Opens (or creates) the store `name`, or "plumo3" when none is given, in Application Support with the
    // store model's transformers. Never returns without a loaded store: throws StoreLoadException when
    // Application Support is unavailable, the name is refused, or the file cannot be opened.
    explicit CoreDataModel(const std::optional<QString>& name = std::nullopt);
    // The same in a given folder with given transformers, locked as told.
    CoreDataModel(const QString& directory, const std::optional<QString>& name,
        std::shared_ptr<const platform::objectstore::ValueTransformerRegistry> transformers,
        platform::objectstore::StoreLocking locking = platform::objectstore::StoreLocking::shared);

    // Closes the store, dropping unsaved changes, and deletes exactly its three files. Throws
    // platform::objectstore::ObjectStoreException (storeRemovalFailed) naming a file that could not be deleted.
    static void remove(std::unique_ptr<CoreDataModel> model);

    CoreDataModel(const CoreDataModel&) = delete;
    CoreDataModel& operator=(const CoreDataModel&) = delete;

    // The context every record of this store lives in; main thread only.
    [[nodiscard]] platform::objectstore::Context& viewContext() { return container_->context(); }
    // Fixed for the life of the store (it is kept inside the file).
    [[nodiscard]] const QString& storeIdentifier() const { return container_->identifier(); }
    [[nodiscard]] const QString& name() const { return container_->name(); }
    [[nodiscard]] platform::objectstore::Store& container() { return *container_; }

private:
    std::unique_ptr<platform::objectstore::Store> container_;
};

} // namespace core_data_model
