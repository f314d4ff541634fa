// The editor's presentations: the element tools screen and its round trip, the project settings popover, the
// transitions it flies its layers on, and how its popovers adapt.
#include <ComposerView/ComposerViewController.hpp>

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/ComposerTransformTool.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/GlobalRenderer.hpp>
#include <ComposerView/OverlayView.hpp>
#include <ComposerView/ProjectLockManager.hpp>

#include <AnimatedTransitioning/ComposerAnimatedTransitioning.hpp>
#include <Camera/Camera.hpp>
#include <ComposedElementToolsView/ComposedElementToolsViewController.hpp>
#include <ComposerTools/ComposedElementTools.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <HelpView/HelpViewController.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <ProjectSettingsView/ProjectSettingsTableViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/CompositionPlacement.hpp>
#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QDebug>

namespace composer_view {

namespace {

using composer_view_model::ComposerStateAction;
using platform::reactive::Observable;
using platform::ui::PresentationStyle;
using platform::ui::SizeClass;

// Animators for the screens that take part in the flight; the platform's own transition for any other.
class EditorTransitions final : public platform::ui::TransitioningDelegate {
public:
    std::shared_ptr<platform::ui::AnimatedTransitioning> animationControllerForPresented(
        platform::ui::ViewController& presented, platform::ui::ViewController&) override
    {
        return make(presented, true);
    }
    std::shared_ptr<platform::ui::AnimatedTransitioning> animationControllerForDismissed(
        platform::ui::ViewController& dismissed) override
    {
        return make(dismissed, false);
    }

private:
    static std::shared_ptr<platform::ui::AnimatedTransitioning> make(
        platform::ui::ViewController& controller, bool isPresenting)
    {
        if (dynamic_cast<animated_transitioning::AnimatedTransitioningTarget*>(&controller) == nullptr) {
            return nullptr;
        }
        return std::make_shared<animated_transitioning::ComposerAnimatedTransitioning>(isPresenting);
    }
};

void bringFloatingPlayerToFront()
{
    if (const auto player = help_view::FloatingViewController::current()) {
        player->bringToFront();
    }
}

void startCamera()
{
    try {
        camera::Camera::shared().startRunning();
    } catch (const std::exception& error) {
        qWarning().noquote() << "The camera did not start again:" << error.what();
    }
}

} // namespace

PresentationStyle ComposerViewController::preferredAdaptiveStyle(
    platform::ui::ViewController& presented, const platform::ui::TraitCollection& traits)
{
    platform::ui::ViewController* shown = &presented;
    if (auto* navigation = dynamic_cast<platform::ui::NavigationController*>(shown);
        navigation != nullptr && navigation->topViewController() != nullptr) {
        shown = navigation->topViewController();
    }
    if (dynamic_cast<composed_element_tools_view::ComposedElementToolsViewController*>(shown) != nullptr) {
        return PresentationStyle::none;
    }
    if (traits.horizontalSizeClass != SizeClass::compact && traits.verticalSizeClass != SizeClass::compact) {
        return PresentationStyle::none;
    }
    if (auto* help = dynamic_cast<help_view::HelpViewController*>(shown)) {
        return help->popoverPresentationStyle();
    }
    return PresentationStyle::fullScreen;
}

void ComposerViewController::adoptPopoverRule(platform::ui::ViewController& controller)
{
    controller.popoverOptions().adaptivePresentationStyle
        = [weak = controller.weak_from_this()](
              const platform::ui::TraitCollection& traits) -> std::optional<PresentationStyle> {
        const auto presented = weak.lock();
        return presented ? std::optional(preferredAdaptiveStyle(*presented, traits)) : std::nullopt;
    };
}

void ComposerViewController::presentScreen(
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    if (controller->modalPresentationStyle() == PresentationStyle::popover) {
        adoptPopoverRule(*controller);
    }
    present(controller, animated, [completion = std::move(completion)] {
        if (completion) {
            completion();
        }
        bringFloatingPlayerToFront();
    });
}

const std::shared_ptr<platform::ui::TransitioningDelegate>& ComposerViewController::transitions()
{
    if (!transitions_) {
        transitions_ = std::make_shared<EditorTransitions>();
    }
    return transitions_;
}

bool ComposerViewController::canOpenElementTool()
{
    if (isPresentingComposerTool_ || !projectLockManager_) {
        return false;
    }
    return !projectLockManager_->alertIfLocked();
}

ComposerViewController::ActionStream ComposerViewController::toolButtonStateActions()
{
    const auto weak = self_;
    return Observable<composer_tools::ComposedElementToolType>::merge(lowerToolViewController_->toolButtonObservables())
        .filter([weak](composer_tools::ComposedElementToolType) {
            const auto self = weak->lock();
            return self && self->canOpenElementTool();
        })
        .flatMap([weak](composer_tools::ComposedElementToolType toolType) {
            const auto self = weak->lock();
            if (!self) {
                return Observable<ComposerStateAction>::empty();
            }
            return self->presentComposerTools(toolType).map(
                [](const std::optional<model::ComposedElement>& layer) { return elementToolsResultAction(layer); });
        });
}

Observable<std::optional<model::ComposedElement>> ComposerViewController::presentComposerTools(
    composer_tools::ComposedElementToolType toolType)
{
    using Result = std::optional<model::ComposedElement>;
    const model::CompositionDocument document = viewModel_->document();
    if (!document.selectedComposedElement) {
        return Observable<Result>::empty();
    }
    const model::ComposedElement original = *document.selectedComposedElement;
    const QSizeF canvasSize = document.composition.canvasFrame.size();
    auto tools = std::make_shared<composer_tools::ComposerToolsViewController>(toolType, layerForElementTools(original),
        document.playheadTick - original.startTick, std::make_shared<GlobalRenderer>(document), canvasSize,
        &composer_tools::makeComposedElementTools);
    tools->setModalPresentationStyle(PresentationStyle::custom);
    tools->setTransitioningDelegate(transitions());

    camera::Camera& camera = camera::Camera::shared();
    auto* metalView = canvasViewController_->metalView();
    const bool stopsCamera = worker::containsCameraElement(document.composition) && !original.element.isCameraElement();
    const bool wasAttached = camera.isRenderableViewAttached(metalView);
    const auto weak = weak_from_this();
    const std::weak_ptr<composer_tools::ComposerToolsViewController> weakTools = tools;
    isPresentingComposerTool_ = true;
    present(tools, true, [weak, weakTools, stopsCamera, wasAttached] {
        const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
        if (stopsCamera) {
            camera::Camera::shared().stopRunning();
        }
        if (self && wasAttached) {
            auto* view = self->canvasViewController_->metalView();
            if (camera::Camera::shared().isRenderableViewAttached(view)) {
                camera::Camera::shared().detachRenderableView(view);
            }
        }
        if (const auto screen = weakTools.lock()) {
            screen->didPresent();
        }
    });

    const Observable<Result> results = tools->observable();
    return Observable<Result>::create([results, original, weak, weakTools, stopsCamera, wasAttached](
                                          platform::reactive::Observer<Result> observer) {
        return results.subscribe(
            [observer, original, weak, weakTools, stopsCamera, wasAttached](const Result& edited) {
                observer.onNext(edited ? Result(layerFromElementTools(original, *edited)) : std::nullopt);
                // The tools screen finishes its own emission before it is taken down.
                platform::async::MainQueue::async(
                    [weak, weakTools, stopsCamera, wasAttached, changed = edited.has_value()] {
                        closeComposerTools(weak, weakTools, stopsCamera, wasAttached);
                        // Untouched, the project publishes no state, but the tools' timeline may have sought the layers
                        // elsewhere: the canvas is drawn again at the playhead.
                        const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
                        if (!changed && self) {
                            self->renderCurrentState();
                        }
                    });
            },
            [observer](std::exception_ptr error) { observer.onError(error); }, [observer] { observer.onCompleted(); });
    });
}

void ComposerViewController::closeComposerTools(const std::weak_ptr<platform::ui::ViewController>& editor,
    const std::weak_ptr<composer_tools::ComposerToolsViewController>& weakTools, bool stopsCamera, bool wasAttached)
{
    const auto weak = editor;
    const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
    if (!self) {
        return;
    }
    if (stopsCamera) {
        startCamera();
    }
    auto* view = self->canvasViewController_->metalView();
    if (wasAttached && !camera::Camera::shared().isRenderableViewAttached(view)) {
        camera::Camera::shared().attachRenderableView(view);
    }
    const auto screen = weakTools.lock();
    if (!screen) {
        self->isPresentingComposerTool_ = false;
        return;
    }
    screen->dismiss(true, [weak] {
        const auto editor = std::static_pointer_cast<ComposerViewController>(weak.lock());
        if (!editor) {
            return;
        }
        editor->isPresentingComposerTool_ = false;
        if (const auto player = help_view::FloatingViewController::current()) {
            player->setReferenceView(editor->sizingView_);
        }
    });
}

ComposerViewController::ActionStream ComposerViewController::projectSettingsStateActions()
{
    const auto weak = self_;
    return upperToolViewController_->projectSettingsButtonObservable()
        .flatMap([weak](platform::reactive::Unit) {
            const auto self = weak->lock();
            return self ? self->presentProjectSettings()
                        : Observable<std::shared_ptr<platform::ui::ViewController>>::empty();
        })
        .flatMap([](const std::shared_ptr<platform::ui::ViewController>& screen) {
            auto* settings = dynamic_cast<project_settings_view::ProjectSettingsTableViewController*>(screen.get());
            if (settings == nullptr || !settings->stateObservable()) {
                return Observable<ComposerStateAction>::empty();
            }
            return *settings->stateObservable();
        });
}

Observable<std::shared_ptr<platform::ui::ViewController>> ComposerViewController::presentProjectSettings()
{
    using Screen = std::shared_ptr<platform::ui::ViewController>;
    const auto navigation = project_settings_view::ProjectSettingsTableViewController::makeNavigationController();
    auto* top = navigation ? navigation->topViewController() : nullptr;
    auto* settings = dynamic_cast<project_settings_view::ProjectSettingsTableViewController*>(top);
    if (settings == nullptr) {
        return Observable<Screen>::empty();
    }
    navigation->setModalPresentationStyle(PresentationStyle::popover);
    // The popover points at the button that opened it.
    navigation->popoverOptions().sourceView = upperToolViewController_->settingsButton();
    settings->viewModel = viewModel_;
    const Screen screen = settings->shared_from_this();
    const auto weak = weak_from_this();
    return Observable<Screen>::create([weak, navigation, screen](platform::reactive::Observer<Screen> observer) {
        const auto self = std::static_pointer_cast<ComposerViewController>(weak.lock());
        if (!self) {
            observer.onCompleted();
            return platform::reactive::Disposable::empty();
        }
        // The panel's stream is made when its view loads, so it is emitted once the panel shows.
        self->presentScreen(navigation, true, [observer, screen] {
            observer.onNext(screen);
            observer.onCompleted();
        });
        return platform::reactive::Disposable::empty();
    });
}

QTransform ComposerViewController::animatedTransitioningTransform() const
{
    const model::CompositionDocument document = viewModel_->document();
    const auto& selected = document.selectedComposedElement;
    if (!selected || !selected->renderingModel) {
        return {};
    }
    const QTransform motion
        = selected->renderingModel->transform(static_cast<double>(document.playheadTick - selected->startTick));
    const QPointF origin = canvasContainerView_ ? QPointF(canvasContainerView_->pos()) : QPointF();
    return motion * canvasViewManager_->canvasToViewTransform() * QTransform::fromTranslate(origin.x(), origin.y());
}

void ComposerViewController::renderCompositionWithout(const std::optional<QUuid>& layerId)
{
    const model::CompositionDocument document = viewModel_->document();
    std::optional<model::Composition> composition = document.composition;
    if (layerId) {
        composition = worker::removingComposedElement(document.composition, *layerId);
    }
    if (!composition) {
        return;
    }
    canvasViewController_->presentFrame(
        *composition, static_cast<double>(document.playheadTick), *canvasViewManager_, {}, true);
}

void ComposerViewController::animatedTransitioningWillBegin(
    bool isPresenting, const std::optional<model::ComposableElementWrapper>& element)
{
    const model::CompositionDocument document = viewModel_->document();
    auto* metalView = canvasViewController_->metalView();
    if (isPresenting) {
        canvasViewController_->overlayView()->hide();
    } else if (worker::containsCameraElement(document.composition)
        && !camera::Camera::shared().isRenderableViewAttached(metalView)) {
        camera::Camera::shared().attachRenderableView(metalView);
    }
    const auto& selected = document.selectedComposedElement;
    if (selected && element && element->id() == selected->element.id()) {
        renderCompositionWithout(selected->id);
    }
}

void ComposerViewController::animatedTransitioningDidEnd(
    bool isPresenting, bool isNewAsset, const std::optional<model::ComposableElementWrapper>&)
{
    auto* metalView = canvasViewController_->metalView();
    if (isPresenting) {
        if (camera::Camera::shared().isRenderableViewAttached(metalView)) {
            camera::Camera::shared().detachRenderableView(metalView);
        }
        return;
    }
    renderCompositionWithout(std::nullopt);
    canvasViewController_->overlayView()->show();
    const model::CompositionDocument document = viewModel_->document();
    if (isNewAsset && document.selectedComposedElement) {
        showDurationPanel(*document.selectedComposedElement);
    }
}

} // namespace composer_view
