#include "ScreenActivityEntries.hpp"

#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <ProjectView/ProjectViewController.hpp>

#include <Common/DebugLog.hpp>
#include <Common/Names.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/objectstore/ObjectId.hpp>

#include <QUrl>

namespace app_feature {

namespace {

namespace keys = common::StateRestorationKey;

// The URI of the document's stored record; none before it has been saved.
std::optional<QUrl> documentUri(const model::CompositionDocument& document)
{
    const auto& id = document.persistentStoreId();
    const auto* objectId = id ? id->objectIdentifier<platform::objectstore::ObjectId>() : nullptr;
    if (objectId == nullptr || objectId->isTemporary()) {
        return std::nullopt;
    }
    return QUrl(objectId->uriRepresentation());
}

void addEditorEntries(
    const composer_view::ComposerViewController& editor, persistent_store::PersistentStore& store, QVariantMap& userInfo)
{
    const std::optional<QUrl> uri = documentUri(editor.viewModel()->document());
    if (!uri) {
        return;
    }
    try {
        const QString container = store.containerName(editor.storeIdentifier());
        userInfo.insert(QString(keys::compositionDocumentURI), *uri);
        userInfo.insert(QString(keys::persistentContainerName), container);
    } catch (const std::exception& error) {
        common::debugLog(common::DLogWarningLevel::error, QString::fromUtf8(error.what()));
    }
}

} // namespace

void addActivityEntries(
    const platform::ui::ViewController& screen, persistent_store::PersistentStore& store, QVariantMap& userInfo)
{
    if (const auto* gallery = dynamic_cast<const gallery_view::GalleryViewController*>(&screen)) {
        gallery->updateUserActivityState(userInfo);
    } else if (const auto* editor = dynamic_cast<const composer_view::ComposerViewController*>(&screen)) {
        addEditorEntries(*editor, store, userInfo);
    } else if (const auto* projectView = dynamic_cast<const project_view::ProjectViewController*>(&screen)) {
        projectView->updateUserActivityState(userInfo);
    }
}

} // namespace app_feature
