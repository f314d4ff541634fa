// The add-asset menu in the editor: a side panel in a window regular both ways, presented in a compact one; and
// what a picked asset becomes.
#include <ComposerView/ComposerViewController.hpp>

#include <ComposerView/AddAssetLayers.hpp>
#include <ComposerView/AddFailureAlert.hpp>
#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerError.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/PickedDocument.hpp>
#include <ComposerView/ProjectLockManager.hpp>

#include "EditorColors.hpp"


#include <AppSettings/AppSettings.hpp>
#include <Common/Alert.hpp>
#include <Common/LocalizedString.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/ui/FileDrops.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>

#include <QMessageBox>

namespace composer_view {

namespace {

using composer_view_model::ComposerStateAction;
using platform::reactive::Observable;

constexpr double chooserSlideDuration = 0.25;
// A drag that starts this close to the right edge pulls the panel in.
constexpr double edgePanWidth = 20;

bool showsTutorialAssets()
{
    return help_view::FloatingViewController::isOnboardingTutorialShown()
        || app_settings::AppSettings::shared().isDemoMode();
}

} // namespace

void ComposerViewController::updateEmbeddedChooser()
{
    if (!isViewLoaded()) {
        return;
    }
    const bool wanted = traitCollection().isRegularRegular();
    if (wanted && !embeddedChooserNavigation_) {
        chooserPanel_ = new QWidget(view());
        const auto weak = self_;
        embeddedChooserTableViewController_ = std::make_shared<ChooserTableViewController>(
            addAssetSubject_, showsTutorialAssets(), [weak]() -> platform::async::Promise<void> {
                const auto self = weak->lock();
                return self ? self->hideEmbeddedChooser() : platform::async::Promise<void>::resolved();
            });
        embeddedChooserNavigation_ = std::make_shared<platform::ui::NavigationController>(embeddedChooserTableViewController_);
        embedChild(embeddedChooserNavigation_, chooserPanel_);
        auto* separator = new QWidget(chooserPanel_);
        separator->setObjectName(QStringLiteral("chooserSeparator"));
        applyChooserColors(platform::ui::currentAppearance());
        chooserPanel_->show();
        metrics_.hasEmbeddedChooser = true;
        metrics_.chooserWidth = embeddedChooserWidth(view()->width());
        metrics_.chooserOffset = metrics_.chooserWidth;
    } else if (!wanted && embeddedChooserNavigation_) {
        embeddedChooserNavigation_->unembedFromParent();
        embeddedChooserNavigation_.reset();
        embeddedChooserTableViewController_.reset();
        delete chooserPanel_.data();
        metrics_.hasEmbeddedChooser = false;
        metrics_.chooserWidth = 0;
        metrics_.chooserOffset = 0;
    }
    layOutViews();
}

void ComposerViewController::applyChooserColors(platform::ui::Appearance appearance)
{
    if (!chooserPanel_) {
        return;
    }
    fillBackground(chooserPanel_, requiredColor("standardBackground", appearance));
    if (auto* separator = chooserPanel_->findChild<QWidget*>(QStringLiteral("chooserSeparator"))) {
        fillBackground(separator, requiredColor("opaqueSeparatorColor", appearance));
    }
}

void ComposerViewController::layOutChooser()
{
    if (!chooserPanel_) {
        return;
    }
    const double width = embeddedChooserWidth(view()->width());
    if (metrics_.chooserWidth != width) {
        // A hidden panel stays just beyond the edge.
        if (metrics_.chooserOffset > 0) {
            metrics_.chooserOffset = width;
        }
        metrics_.chooserWidth = width;
        layout_ = composerScreenLayout(metrics_);
    }
    chooserPanel_->setGeometry(layout_.chooserView.toRect());
    chooserPanel_->raise();
    embeddedChooserNavigation_->view()->setGeometry(QRect(QPoint(0, 0), chooserPanel_->size()));
    if (auto* separator = chooserPanel_->findChild<QWidget*>(QStringLiteral("chooserSeparator"))) {
        separator->setGeometry(0, 0, 1, chooserPanel_->height());
        separator->raise();
    }
}

bool ComposerViewController::isEmbeddedChooserShown() const
{
    return embeddedChooserNavigation_ && metrics_.chooserOffset < metrics_.chooserWidth;
}

void ComposerViewController::showEmbeddedChooser()
{
    if (!embeddedChooserNavigation_) {
        return;
    }
    const double start = metrics_.chooserOffset;
    const auto weak = weak_from_this();
    viewModel_->animate(chooserSlideDuration, [weak, start](double progress) {
        if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
            self->upperToolViewController_->hidePropertiesView(progress);
            self->metrics_.chooserOffset = (1 - progress) * start;
            self->layOutViews();
        }
    });
}

platform::async::Promise<void> ComposerViewController::hideEmbeddedChooser()
{
    if (!isEmbeddedChooserShown()) {
        return platform::async::Promise<void>::resolved();
    }
    auto pending = platform::async::Promise<void>::pending();
    const platform::async::Promise<void> promise = pending.first;
    const platform::async::Resolver<void> resolver = pending.second;
    const double width = metrics_.chooserWidth;
    const auto weak = weak_from_this();
    viewModel_->animate(
        chooserSlideDuration,
        [weak, width](double progress) {
            if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                self->upperToolViewController_->showPropertiesView(progress);
                self->metrics_.chooserOffset = progress * width;
                self->layOutViews();
            }
        },
        [weak, resolver] {
            const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
            if (!self) {
                resolver.reject(ComposerException(ComposerError::nilSelf));
                return;
            }
            if (self->embeddedChooserNavigation_) {
                self->embeddedChooserNavigation_->popToRootViewController(false);
            }
            resolver.fulfill();
        });
    return promise;
}

void ComposerViewController::showChooser()
{
    if (!projectLockManager_ || projectLockManager_->locked()) {
        return;
    }
    const platform::ui::TraitCollection traits = traitCollection();
    if (traits.horizontalSizeClass == platform::ui::SizeClass::compact
        || traits.verticalSizeClass == platform::ui::SizeClass::compact || !embeddedChooserNavigation_) {
        auto chooser = std::make_shared<ChooserTableViewController>(addAssetSubject_, showsTutorialAssets(),
            ChooserCloseCallback {});
        present(std::make_shared<platform::ui::NavigationController>(chooser), true);
        return;
    }
    showEmbeddedChooser();
}

void ComposerViewController::addEdgePan()
{
    auto* pan = new platform::ui::PanGestureRecognizer(view());
    pan->setShouldBegin([this](platform::ui::GestureRecognizer& recognizer) {
        return recognizer.location(view()).x() >= view()->width() - edgePanWidth;
    });
    pan->attach(view());
    const auto weak = weak_from_this();
    QObject::connect(pan, &platform::ui::GestureRecognizer::action, this, [weak](platform::ui::GestureState state) {
        const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
        if (self && state == platform::ui::GestureState::began && self->canvasViewManager_->isEnabled()
            && self->embeddedChooserNavigation_ && self->metrics_.chooserOffset == self->metrics_.chooserWidth) {
            self->showEmbeddedChooser();
        }
    });
}

ComposerViewController::ActionStream ComposerViewController::makeAddAssetAction(const asset_info::AssetInfo& asset)
{
    using asset_info::AssetType;
    using AddLayer = std::optional<composer_view_model::ComposerState> (*)(const composer_view_model::ComposerState&,
        const asset_info::AssetInfo&, const QString&, bool, const AddAssetServices&);
    const auto adding = [this, &asset](AddLayer add) {
        return Observable<ComposerStateAction>::just(ComposerStateAction {
            [add, asset, store = storeIdentifier_, simple = isSimpleUIStyle_, services = resolvedAddServices()](
                const composer_view_model::ComposerState& state) {
                return add(state, asset, store, simple, services);
            } });
    };
    switch (asset.assetType) {
    case AssetType::camera:
        // Without a camera the layer could not be made: say why instead of doing nothing.
        if (!project_settings::resolvedVideoCameraResolution(
                project_settings::CompositionDocumentSettings(viewModel_->document()), nullptr)) {
            showNoCameraAlert();
            return Observable<ComposerStateAction>::empty();
        }
        return adding(&addMediaLayer);
    case AssetType::video:
    case AssetType::image:
    case AssetType::pdf:
        return adding(&addMediaLayer);
    case AssetType::propLibrary:
        return adding(&addPropLayer);
    case AssetType::fnCanvasClip:
        return adding(&addCanvasClipLayer);
    case AssetType::text:
        return addTextAsset();
    case AssetType::drawingSequence:
        return addDrawingSequenceAsset();
    }
    return Observable<ComposerStateAction>::empty();
}

void ComposerViewController::acceptDroppedFiles()
{
    // A dropped file is added as the add-asset menu's file picker adds it.
    platform::ui::acceptFileDrops(*view(), [weak = weak_from_this()](const QStringList& files) {
        const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
        if (!self || (self->projectLockManager_ && self->projectLockManager_->alertIfLocked())) {
            return;
        }
        const QString folder = ChooserEnvironment::standardTemporaryFolder();
        for (const QString& file : files) {
            if (!publishPickedFile(file, folder, self->addAssetSubject_)) {
                openAlert(unreadableFileAlert(file), self->alertParent());
            }
        }
    });
}

AddAssetServices ComposerViewController::resolvedAddServices()
{
    AddAssetServices services = addAssetServices.resolved();
    if (!services.reportFailure) {
        services.reportFailure = [weak = weak_from_this()](const std::exception_ptr& failure) {
            std::unique_ptr<QMessageBox> alert = addFailureAlert(failure);
            if (const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock())) {
                openAlert(std::move(alert), self->alertParent());
            }
        };
    }
    return services;
}

QWidget* ComposerViewController::alertParent()
{
    return view()->window() != nullptr ? view()->window() : view();
}

void ComposerViewController::showNoCameraAlert()
{
    openAlert(common::noticeAlert(common::localizedString(QString::fromLatin1(noCameraMessageKey),
                  QStringLiteral("Message for an alert that there is no camera to add to the project"))),
        view()->window() != nullptr ? view()->window() : view());
}

} // namespace composer_view
