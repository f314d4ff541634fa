// What the restored application needs to reopen the open project: its stored record and the container holding it.
#include <ComposerView/ComposerViewController.hpp>

#include <Common/DebugLog.hpp>
#include <Common/Names.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <QUrl>

namespace composer_view {

void ComposerViewController::updateUserActivityState(QVariantMap& userInfo) const
{
    namespace keys = common::StateRestorationKey;
    const std::optional<QString> uri
        = persistent_store::PersistentStore::uriRepresentation(viewModel_->document().persistentStoreId());
    if (!uri) {
        return;
    }
    QString container;
    try {
        container = persistent_store::PersistentStore::shared().containerName(storeIdentifier_);
    } catch (const std::exception& error) {
        common::debugLog(common::DLogWarningLevel::error, QString::fromUtf8(error.what()));
        return;
    }
    userInfo.insert(QString(keys::compositionDocumentURI), QUrl(*uri));
    userInfo.insert(QString(keys::persistentContainerName), container);
}

} // namespace composer_view
