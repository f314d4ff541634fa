// Keeping the open project safe: saving when the application goes inactive, releasing and reloading resources
// around a minimised window, and saving, handing over or removing the project when the user leaves the editor.
#include <ComposerView/ComposerViewController.hpp>

#include <ComposerView/ApplicationLifecycle.hpp>
#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerError.hpp>
#include <ComposerView/ProjectSaving.hpp>

#include <Camera/Camera.hpp>
#include <Common/Alert.hpp>
#include <Common/Cancellation.hpp>
#include <Common/LocalizedString.hpp>
#include <CompositionLoader/CompositionLoader.hpp>
#include <Drawing/DrawingVersionManager.hpp>
#include <Drawing/DrawingViewController.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/ElementDocument.hpp>
#include <ProjectView/ProjectViewController.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>

#include <platform/ui/NavigationController.hpp>

#include <Common/AlertTexts.hpp>

#include <QAbstractButton>
#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace composer_view {

namespace {

namespace saving_keys {
inline constexpr const char* saveFailure = "project.save-failure.message";
inline constexpr const char* saveFailureInEditor = "editor.save-failure.message";
inline constexpr const char* tryAgain = "editor.save-failure.try-again.button";
inline constexpr const char* keepEditing = "editor.save-failure.keep-editing.button";
inline constexpr const char* leave = "editor.save-failure.leave.button";
} // namespace saving_keys

// Names every alert that a save failed, so that a repeated failure finds the one already open.
const QString saveFailureAlertName = QStringLiteral("projectSaveFailureAlert");

// Opens the alert over the widget unless a save failure alert is open over it already.
void openUnlessOneIsOpen(std::unique_ptr<QMessageBox> alert, QWidget* over)
{
    for (const auto* open : over->findChildren<QMessageBox*>(saveFailureAlertName, Qt::FindDirectChildrenOnly)) {
        if (open->isVisible()) {
            return;
        }
    }
    alert->setObjectName(saveFailureAlertName);
    alert->setParent(over, alert->windowFlags());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert.release()->open();
}

using composer_view_model::UndoOperation;

std::shared_ptr<ComposerViewController> lockEditor(const std::weak_ptr<platform::ui::ViewController>& weak)
{
    return std::static_pointer_cast<ComposerViewController>(weak.lock());
}

void detachCanvas(QWidget* metalView)
{
    auto* view = qobject_cast<metal_globals::RenderableMTKView*>(metalView);
    camera::Camera& camera = camera::Camera::shared();
    if (view != nullptr && camera.isRenderableViewAttached(view)) {
        camera.detachRenderableView(view);
    }
}

} // namespace

void ComposerViewController::watchApplication()
{
    QWidget* window = view()->window();
    if (lifecycle_ || window == nullptr || window->windowHandle() == nullptr) {
        return;
    }
    lifecycle_ = new ApplicationLifecycle(window->windowHandle(), this);
    const auto weak = weak_from_this();
    QObject::connect(lifecycle_, &ApplicationLifecycle::event, this, [weak](LifecycleEvent event) {
        const auto self = lockEditor(weak);
        if (!self) {
            return;
        }
        switch (event) {
        case LifecycleEvent::resignActive:
            self->saveOnResignActive();
            break;
        case LifecycleEvent::enterBackground:
            self->unloadOnEnterBackground();
            break;
        case LifecycleEvent::enterForeground:
            self->reloadOnEnterForeground();
            break;
        case LifecycleEvent::becomeActive:
            self->resumeAfterReload();
            break;
        }
    });
}

void ComposerViewController::saveOnResignActive()
{
    // Going inactive happens whenever another window takes the focus: the camera keeps running.
    if (auto* drawingEditor = dynamic_cast<drawing::DrawingViewController*>(presentedViewController())) {
        try {
            resetDrawingSequenceAnchorSubject_.onNext(drawingEditor->saveDrawingSequence());
        } catch (const std::exception& error) {
            qWarning().noquote() << "The drawing could not be saved:" << error.what();
        }
    }
    if (hasLeft_ || isLeavingUnsaved_) {
        return;
    }
    saveCurrentDocument(SaveAsker::editor);
}

void ComposerViewController::watchAutosaves()
{
    const auto weak = weak_from_this();
    viewModel_->autosaveOutcomes()
        .subscribe([weak](const composer_view_model::AutosaveOutcome<model::CompositionDocument>& outcome) {
            if (const auto self = lockEditor(weak)) {
                self->noteSaveOutcome(outcome.document, outcome.failure);
            }
        })
        .disposed(disposeBag_);
}

void ComposerViewController::noteSaveOutcome(
    const model::CompositionDocument& document, const std::optional<QString>& failure)
{
    if (!failure) {
        lastSavedDocument_ = document;
        isSaveFailureTold_ = false;
        return;
    }
    // The edit stays here and the view model tries again: one word of it is enough until a save holds.
    if (isSaveFailureTold_ || hasLeft_ || isLeavingUnsaved_) {
        return;
    }
    showSaveFailure(*failure, FailedSave::whileEditing);
}

void ComposerViewController::saveWhileEditing()
{
    if (hasLeft_ || isLeavingUnsaved_) {
        return;
    }
    saveCurrentDocument(SaveAsker::user);
}

void ComposerViewController::saveCurrentDocument(SaveAsker asker)
{
    const auto weak = weak_from_this();
    const model::CompositionDocument document = viewModel_->document();
    saveProject(document, storeIdentifier_, false, savingServices.resolved())
        .then([weak, document, asker](const std::optional<QString>& failure) {
            const auto self = lockEditor(weak);
            if (!self) {
                return;
            }
            if (failure && asker == SaveAsker::user) {
                self->showSaveFailure(*failure, FailedSave::whileEditing);
                return;
            }
            self->noteSaveOutcome(document, failure);
        });
}

void ComposerViewController::leaveWithLastSaved()
{
    auto* navigation = navigationController();
    if (navigation == nullptr || hasLeft_ || navigation->topViewController() != this) {
        return;
    }
    isLeavingUnsaved_ = true;
    viewModel_->stopAutosave();
    savingServices.resolved().discardChanges(storeIdentifier_);
    navigation->popViewController(true);
}

void ComposerViewController::unloadOnEnterBackground()
{
    memoryManager_->unloadAll();
    detachCanvas(canvasViewController_->metalView());
    camera::Camera::shared().stopRunning();
}

void ComposerViewController::reloadOnEnterForeground()
{
    auto canceler = std::make_shared<common::Canceler>();
    loadCanceler_ = canceler;
    const auto weak = weak_from_this();
    const model::CompositionDocument document = viewModel_->document();
    const double tick = static_cast<double>(document.playheadTick);
    composition_loader::CompositionLoader::standard()
        .load(document, *view(), canceler)
        .then([weak, tick] {
            const auto self = lockEditor(weak);
            if (!self) {
                return platform::async::Promise<std::vector<model::LoadResult>>::rejected(
                    ComposerException(ComposerError::nilSelf));
            }
            return self->memoryManager_->prepare(tick);
        })
        .then([weak](const std::vector<model::LoadResult>&) {
            if (const auto self = lockEditor(weak)) {
                self->resumeAfterReload();
            }
        })
        .catchError([](std::exception_ptr) {})
        .then([weak, canceler] {
            if (const auto self = lockEditor(weak); self && self->loadCanceler_ == canceler) {
                self->loadCanceler_.reset();
            }
        });
}

void ComposerViewController::resumeAfterReload()
{
    const model::CompositionDocument document = viewModel_->document();
    if (presentedViewController() != nullptr) {
        const auto& selected = document.selectedComposedElement;
        if (selected && selected->element.isCameraElement()) {
            try {
                camera::Camera::shared().startRunning();
            } catch (const std::exception& error) {
                qWarning().noquote() << "The camera did not start again:" << error.what();
            }
        }
        return;
    }
    updateCamera(document);
    updateCameraAttachment(document);
    viewModel_->undoSubject().onNext(UndoOperation::pulse);
}

void ComposerViewController::goBack()
{
    auto* navigation = navigationController();
    if (navigation == nullptr || isSavingToLeave_) {
        return;
    }
    if (isProjectTemporary_) {
        navigation->popViewController(true);
        return;
    }
    // Saved before the editor goes: a failure is told while the edit is still here to retry or export.
    isSavingToLeave_ = true;
    const model::CompositionDocument document = viewModel_->document();
    const auto weak = weak_from_this();
    saveProject(document, storeIdentifier_, true, savingServices.resolved())
        .then([weak, document](const std::optional<QString>& failure) {
            const auto self = lockEditor(weak);
            if (!self) {
                return;
            }
            self->isSavingToLeave_ = false;
            if (failure) {
                self->showSaveFailure(*failure, FailedSave::leaving);
                return;
            }
            auto* navigation = self->navigationController();
            if (navigation == nullptr || self->hasLeft_ || navigation->topViewController() != self.get()) {
                return;
            }
            self->savedForLeaving_ = document;
            navigation->popViewController(true);
        });
}

bool ComposerViewController::isLeaving() const
{
    auto* navigation = navigationController();
    if (navigation == nullptr) {
        return parentViewController() == nullptr;
    }
    const auto& stack = navigation->viewControllers();
    return std::none_of(stack.begin(), stack.end(), [this](const auto& controller) { return controller.get() == this; });
}

void ComposerViewController::viewWillDisappear(bool animated)
{
    platform::ui::ViewController::viewWillDisappear(animated);
    if (!isLeaving() || hasLeft_) {
        return;
    }
    hasLeft_ = true;
    navigationOnLeave_ = navigationController();
    saveOnLeave();
}

void ComposerViewController::saveOnLeave()
{
    // What leaving saves is the last write of this editor.
    viewModel_->stopAutosave();
    detachCanvas(canvasViewController_->metalView());
    camera::Camera::shared().stopRunning();
    if (const auto player = help_view::FloatingViewController::current()) {
        player->close();
    }
    if (loadCanceler_) {
        loadCanceler_->cancel();
    }
    canvasViewManager_->setEnabled(false);
    // Left without the changes no save held: the screen below shows the project as last saved.
    const model::CompositionDocument document = isLeavingUnsaved_ ? *lastSavedDocument_ : viewModel_->document();
    platform::ui::ViewController* revealed = navigationOnLeave_ ? navigationOnLeave_->topViewController() : nullptr;
    isReturningToGalleryView_ = revealed != nullptr && revealed->inherits("gallery_view::GalleryViewController");
    if (auto* projectView = dynamic_cast<project_view::ProjectViewController*>(revealed)) {
        projectView->setElementDocument(
            std::make_shared<model::ElementDocumentValue<model::CompositionDocument>>(document));
    }
    const ProjectSavingServices services = savingServices.resolved();
    if (isProjectTemporary_) {
        try {
            services.removeStore(storeIdentifier_);
        } catch (const std::exception& error) {
            qWarning().noquote() << "The temporary project's store could not be removed:" << error.what();
        }
        return;
    }
    if (isLeavingUnsaved_ || savedForLeaving_ == document) {
        return;
    }
    // Left another way than Back, or edited while Back saved: the alert goes over whatever the window shows next.
    QPointer<QWidget> window = view()->window();
    saveProject(document, storeIdentifier_, true, services).then([window](const std::optional<QString>& failure) {
        if (failure && window) {
            showSaveFailure(*failure, window);
        }
    });
}

void ComposerViewController::viewDidDisappear(bool animated)
{
    platform::ui::ViewController::viewDidDisappear(animated);
    if (!hasLeft_ || hasCleanedUp_) {
        return;
    }
    hasCleanedUp_ = true;
    metal_globals::MetalGlobals::shared().purgeUniformsBufferCaches();
    drawing::DrawingVersionManager::shared().reset();
    if (isReturningToGalleryView_) {
        metal_globals::ImageCacheManager::shared().flushTextureCache();
        thumbnail_cache::ThumbnailCache::shared().clear();
    }
}

void ComposerViewController::showSaveFailure(const QString& failure, FailedSave failed)
{
    common::logFailure(QStringLiteral("Saving the project failed"), failure);
    isSaveFailureTold_ = true;
    auto alert = std::make_unique<QMessageBox>();
    alert->setIcon(QMessageBox::NoIcon);
    alert->setTextFormat(Qt::PlainText);
    alert->setWindowTitle(common::localizedString(common::alert_keys::failureTitle));
    alert->setText(common::localizedString(saving_keys::saveFailureInEditor));
    common::fitAlertToTitle(*alert);
    QPushButton* tryAgain = alert->addButton(common::localizedString(saving_keys::tryAgain), QMessageBox::AcceptRole);
    QPushButton* keepEditing
        = alert->addButton(common::localizedString(saving_keys::keepEditing), QMessageBox::RejectRole);
    QPushButton* leave = alert->addButton(common::localizedString(saving_keys::leave), QMessageBox::DestructiveRole);
    alert->setDefaultButton(tryAgain);
    alert->setEscapeButton(keepEditing);
    const auto weak = weak_from_this();
    QObject::connect(alert.get(), &QMessageBox::buttonClicked, alert.get(),
        [weak, failed, tryAgain, leave](QAbstractButton* clicked) {
            const auto self = lockEditor(weak);
            if (!self) {
                return;
            }
            // Later: the alert closes first, so that a failure of the new attempt can open its own.
            const auto act = [weak, failed, retry = clicked == tryAgain, leaving = clicked == leave] {
                const auto editor = lockEditor(weak);
                if (!editor) {
                    return;
                }
                if (leaving) {
                    editor->leaveWithLastSaved();
                } else if (retry && failed == FailedSave::leaving) {
                    editor->goBack();
                } else if (retry) {
                    editor->saveWhileEditing();
                }
            };
            QTimer::singleShot(0, self.get(), act);
        });
    openUnlessOneIsOpen(std::move(alert), view()->window() != nullptr ? view()->window() : view());
}

void ComposerViewController::showSaveFailure(const QString& failure, QWidget* over)
{
    openUnlessOneIsOpen(
        common::failureAlert(saving_keys::saveFailure, QStringLiteral("Saving the project failed"), failure), over);
}

void ComposerViewController::openAlert(std::unique_ptr<QMessageBox> alert, QWidget* over)
{
    alert->setParent(over, alert->windowFlags());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert.release()->open();
}

} // namespace composer_view
