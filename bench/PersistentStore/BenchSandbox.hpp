#pragma once

#include <PersistentStore/PersistentStore.hpp>

#include <CoreDataModel/ValueTransformers.hpp>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace persistent_store_bench {

// The store is used on the main thread: the benchmark thread holds the application object. Deleted
// elements remove asset folders under Application Support, so it points at a temporary folder.
inline void ensureApplication()
{
    static QTemporaryDir dataHome;
    static int argc = 1;
    static char name[] = "PersistentStore_bench";
    static char* argv[] = { name, nullptr };
    static std::unique_ptr<QCoreApplication> application = [] {
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        return QCoreApplication::instance() != nullptr ? nullptr : std::make_unique<QCoreApplication>(argc, argv);
    }();
}

// A facade over its own Application Support folder.
struct Sandbox {
    QTemporaryDir folder;
    std::unique_ptr<persistent_store::PersistentStore> store;

    Sandbox() { open(); }

    void open()
    {
        ensureApplication();
        store.reset();
        persistent_store::PersistentStoreConfiguration configuration;
        configuration.applicationSupportDirectory = folder.path();
        configuration.transformers = core_data_model::valueTransformers();
        configuration.clipboardLayerUuid = [] { return std::optional<QString>(); };
        store = std::make_unique<persistent_store::PersistentStore>(std::move(configuration));
    }

    platform::objectstore::Context& context() { return store->mainCoreDataModel().viewContext(); }
};

} // namespace persistent_store_bench
