#include <AppFeature/MainNavigationController.hpp>

#include "ScreenActivityEntries.hpp"

#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <ProjectView/ProjectViewController.hpp>

#include <Common/Alert.hpp>
#include <Common/DebugLog.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/Names.hpp>
#include <CoreDataModel/ManagedModelError.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <QUrl>

#include <algorithm>

namespace app_feature {

namespace {

namespace keys = common::StateRestorationKey;

namespace navigation_keys {
inline constexpr const char* openFailure = "gallery.open-failure.message";
} // namespace navigation_keys

void logError(const std::exception& error)
{
    common::debugLog(common::DLogWarningLevel::error, QString::fromUtf8(error.what()));
}

// A flag counts only when it holds a Boolean.
bool flag(const QVariantMap& userInfo, QLatin1StringView key)
{
    const QVariant value = userInfo.value(QString(key));
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

template <typename Screen> bool holds(const std::vector<std::shared_ptr<platform::ui::ViewController>>& stack)
{
    return std::any_of(stack.begin(), stack.end(),
        [](const auto& screen) { return dynamic_cast<const Screen*>(screen.get()) != nullptr; });
}

} // namespace

MainNavigationController::MainNavigationController(ApplicationEnvironment environment)
    : NavigationController(std::make_shared<gallery_view::GalleryViewController>(environment.gallery))
    , environment_(std::move(environment))
    , gallery_(std::static_pointer_cast<gallery_view::GalleryViewController>(viewControllers().front()))
{
    setNavigationBarHidden(true);
}

MainNavigationController::~MainNavigationController() = default;

std::shared_ptr<MainNavigationController> MainNavigationController::make(ApplicationEnvironment environment)
{
    auto controller = std::make_shared<MainNavigationController>(std::move(environment));
    controller->gallery_->appNavigationManager = controller;
    return controller;
}

std::shared_ptr<platform::ui::ViewController> MainNavigationController::makeComposer(
    const model::CompositionDocument& document, const QString& storeIdentifier) const
{
    return std::make_shared<composer_view::ComposerViewController>(document, storeIdentifier, environment_.recording);
}

std::shared_ptr<platform::ui::ViewController> MainNavigationController::makeProjectView(
    const model::CompositionDocument& document)
{
    auto projectView = std::make_shared<project_view::ProjectViewController>(document, environment_.recording);
    projectView->appNavigationManager
        = std::static_pointer_cast<MainNavigationController>(shared_from_this());
    return projectView;
}

void MainNavigationController::openComposer(const model::CompositionDocument& document)
{
    QString storeIdentifier;
    try {
        if (!document.persistentStoreId()) {
            throw core_data_model::ManagedModelException(
                core_data_model::ManagedModelError::persistentStoreIdNotFound);
        }
        storeIdentifier = persistent_store::PersistentStore::storeIdentifier(*document.persistentStoreId());
        if (!environment_.gallery.packageServices().store.isOpen(storeIdentifier)) {
            throw core_data_model::ManagedModelException(core_data_model::ManagedModelError::persistentStoreIdInvalid);
        }
    } catch (...) {
        showFailure(common::failureAlert(
            navigation_keys::openFailure, QStringLiteral("Opening the editor failed"), std::current_exception()));
        return;
    }
    pushViewController(makeComposer(document, storeIdentifier), true);
}

void MainNavigationController::openProjectView(const model::CompositionDocument& document)
{
    pushViewController(makeProjectView(document), true);
}

void MainNavigationController::restore(const UserActivity& activity)
{
    if (topViewController() == gallery_.get()) {
        gallery_->view(); // its search field is made with its view
        gallery_->restoreSearch(activity.userInfo);
    }
    if (!activity.userInfo) {
        return;
    }
    const QVariantMap& userInfo = *activity.userInfo;
    const bool isComposerViewOpen = flag(userInfo, keys::isComposerViewOpen);
    const bool isProjectViewOpen = flag(userInfo, keys::isProjectViewOpen);
    if (!isComposerViewOpen && !isProjectViewOpen) {
        return;
    }
    const QVariant uri = userInfo.value(QString(keys::compositionDocumentURI));
    if (uri.metaType() != QMetaType::fromType<QUrl>()) {
        return;
    }

    persistent_store::PersistentStore& store = environment_.gallery.packageServices().store;
    QString storeIdentifier = store.mainStoreIdentifier();
    // A container opened only for this restore goes again when its project cannot be read from it.
    bool openedHere = false;
    const QVariant containerName = userInfo.value(QString(keys::persistentContainerName));
    if (containerName.metaType() == QMetaType::fromType<QString>()) {
        try {
            openedHere = !store.openStoreIdentifier(containerName.toString()).has_value();
            storeIdentifier = store.openStore(containerName.toString());
        } catch (const std::exception& error) {
            // Names that are neither the main container's nor UUID text are refused by the store.
            logError(error);
            return;
        }
    }

    std::optional<model::CompositionDocument> document;
    try {
        const auto id = store.persistentStoreId(uri.toUrl().toString(), storeIdentifier);
        const codable::ElementKindDispatch& dispatch = environment_.gallery.packageServices().dispatch;
        document = store.compositionDocument(
            *id, [&dispatch](const model::ComposableElementWrapper& element) { return dispatch.makeWorker(element); });
    } catch (const std::exception& error) {
        logError(error);
        if (openedHere) {
            try {
                store.removeStore(storeIdentifier);
            } catch (const std::exception& removal) {
                logError(removal);
            }
        }
        return;
    }

    std::vector<std::shared_ptr<platform::ui::ViewController>> stack = viewControllers();
    if (isProjectViewOpen) {
        stack.push_back(makeProjectView(*document));
    }
    if (isComposerViewOpen) {
        stack.push_back(makeComposer(*document, storeIdentifier));
    }
    setViewControllers(std::move(stack), false);
}

void MainNavigationController::updateUserActivityState(QVariantMap& userInfo) const
{
    userInfo.insert(QString(keys::isComposerViewOpen), holds<composer_view::ComposerViewController>(viewControllers()));
    userInfo.insert(QString(keys::isProjectViewOpen), holds<project_view::ProjectViewController>(viewControllers()));
}

UserActivity MainNavigationController::stateRestorationActivity() const
{
    UserActivity activity;
    QVariantMap userInfo;
    updateUserActivityState(userInfo);
    for (const auto& screen : viewControllers()) {
        addActivityEntries(*screen, userInfo);
    }
    activity.userInfo = std::move(userInfo);
    return activity;
}

void MainNavigationController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    NavigationController::traitCollectionDidChange(previous);
    if (const auto player = help_view::FloatingViewController::current()) {
        player->updateLayout();
    }
}

void MainNavigationController::showFailure(std::unique_ptr<QMessageBox> alert)
{
    QMessageBox* shown = alert.release();
    shown->setParent(view(), Qt::Dialog);
    shown->setWindowModality(Qt::WindowModal);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    presentedAlert_ = shown;
    shown->open();
}

} // namespace app_feature
