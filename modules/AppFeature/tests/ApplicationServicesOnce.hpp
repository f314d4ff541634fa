#pragma once

#include <Common/LocalizedString.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <WorkerServices/StoreSources.hpp>

#include <QCoreApplication>

namespace app_feature_test {

// The translations and the store's media sources, as the application's start installs them; once per process.
inline void installApplicationServicesOnce()
{
    static const bool ready = [] {
        common::installTranslations(*QCoreApplication::instance());
        worker_services::installStoreSources(persistent_store::PersistentStore::shared());
        return true;
    }();
    static_cast<void>(ready);
}

} // namespace app_feature_test
