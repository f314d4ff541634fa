#include <AnimatedTransitioning/ComposerAnimatedTransitioning.hpp>

#include <AnimatedTransitioning/AnimatedTransitionSequence.hpp>
#include "ComposerAnimatedTransitioningView.hpp"
#include "TextElementAnimatedTransitioningView.hpp"

#include "TargetFade.hpp"

#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>

#include <platform/media/HostClock.hpp>
#include <platform/ui/ViewController.hpp>

#include <QApplication>
#include <QDebug>
#include <QLayout>

namespace animated_transitioning {

namespace {

// Lays a screen's views out now, so that what it reports of its geometry is final.
void layOutNow(QWidget* view)
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* each = view; each != nullptr; each = each->parentWidget()) {
        if (each->layout() != nullptr) {
            each->layout()->activate();
        }
    }
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A text flies only into a screen that lays the same text out itself, and then glyph by glyph.
ComposerAnimatedTransitioningView* transitionView(const std::optional<model::ComposedElement>& layer,
    const AnimatedTransitionSequence::Placement& placement, platform::ui::ViewController* target, QWidget* container)
{
    if (!layer || container == nullptr) {
        return nullptr;
    }
    if (!layer->element.isTextElement()) {
        return new ComposerAnimatedTransitioningView(
            *layer, placement.sourceTransform, placement.targetTransform, container->rect(), container);
    }
    const auto* textTarget = dynamic_cast<const TextTransitioningTarget*>(target);
    const TransitionTextView* textView = textTarget != nullptr ? textTarget->transitionTextView() : nullptr;
    if (textView == nullptr || !placement.element || placement.element->asComposableElement() == nullptr) {
        return nullptr;
    }
    return new TextElementAnimatedTransitioningView(*layer, placement.sourceTransform, placement.targetTransform,
        *textView, container->rect(), container);
}

} // namespace

// What one running transition shares between its frame step and its completion.
struct ComposerAnimatedTransitioning::Run {
    Run(AnimatedTransitionSequence sequence, platform::ui::TransitionContext& context)
        : sequence(std::move(sequence))
        , context(&context)
    {
    }

    AnimatedTransitionSequence sequence;
    platform::ui::TransitionContext* context;
    double startTime = 0;
    bool isFirstFrame = true;
    QPointer<QWidget> targetView;
    std::unique_ptr<TargetFade> fade;
    QPointer<ComposerAnimatedTransitioningView> view;

    bool frame(double timestamp)
    {
        const double elapsed = timestamp - startTime;
        const double progress = sequence.progress(elapsed);
        fade->setAlpha(progress);
        if (isFirstFrame) {
            isFirstFrame = false;
            if (view) {
                // The sides hide their own copies only once the flying one is on screen.
                view->render(progress, [this] { sequence.firstFrameDrawn(true); });
            } else {
                sequence.firstFrameDrawn(false);
            }
        } else if (view) {
            view->render(progress);
        }
        if (view) {
            fade->frameDrawn();
        }
        return !AnimatedTransitionSequence::isFinished(elapsed);
    }

    void complete()
    {
        const QPointer<ComposerAnimatedTransitioningView> flying = view;
        sequence.finish(
            [this] {
                if (targetView) {
                    targetView->hide();
                }
            },
            [flying] {
                if (flying) {
                    flying->waitForDraw();
                }
            },
            [this] {
                fade.reset();
                if (context != nullptr) {
                    context->completeTransition(true);
                }
            },
            [flying] {
                if (flying) {
                    flying->hide();
                    flying->setParent(nullptr);
                    flying->deleteLater();
                }
            });
    }
};

ComposerAnimatedTransitioning::ComposerAnimatedTransitioning(bool isPresenting)
    : ComposerAnimatedTransitioning(
        isPresenting, std::make_unique<display_link::DisplayLinkRunner>(60), platform::media::hostTimeNow)
{
}

ComposerAnimatedTransitioning::ComposerAnimatedTransitioning(
    bool isPresenting, std::unique_ptr<display_link::DisplayLinkRunner> displayLinkRunner, Clock clock)
    : isPresenting_(isPresenting)
    , displayLinkRunner_(std::move(displayLinkRunner))
    , clock_(std::move(clock))
{
}

ComposerAnimatedTransitioning::~ComposerAnimatedTransitioning()
{
    // The platform lets go of the context together with this object: a run ending now completes nothing.
    if (run_) {
        run_->context = nullptr;
    }
}

std::chrono::milliseconds ComposerAnimatedTransitioning::transitionDuration(
    const platform::ui::TransitionContext&) const
{
    return std::chrono::milliseconds(static_cast<int>(duration * 1000));
}

void ComposerAnimatedTransitioning::animateTransition(platform::ui::TransitionContext& context)
{
    platform::ui::ViewController* from = context.fromViewController();
    platform::ui::ViewController* to = context.toViewController();
    auto sequence = AnimatedTransitionSequence::make(isPresenting_, from, to);
    if (!sequence) {
        // Nothing to fly between: the screen changes at once.
        context.completeTransition(true);
        return;
    }
    auto run = std::make_shared<Run>(std::move(*sequence), context);
    run_ = run;
    QWidget* container = context.containerView();
    run->targetView = (isPresenting_ ? to : from)->view();
    if (isPresenting_) {
        layOutNow(run->targetView);
    }

    const auto placement = run->sequence.readPlacement();
    std::optional<model::ComposedElement> layer;
    if (placement.element) {
        if (const auto* composed = placement.element->asComposedElement()) {
            layer = *composed;
        } else {
            layer = temporaryLayer(*placement.element->asComposableElement());
        }
    }
    run->view = transitionView(layer, placement, isPresenting_ ? to : from, container);
    if (run->view) {
        run->view->show();
        run->view->raise();
    }
    run->fade = std::make_unique<TargetFade>(run->targetView, run->view);
    run->fade->setAlpha(isPresenting_ ? 0 : 1);
    if (run->view) {
        // A new GPU view makes its drawables on its first paint; painted now, before the clock starts, the
        // flight's frames only draw.
        QCoreApplication::sendPostedEvents(container->window(), QEvent::UpdateRequest);
    }

    run->startTime = clock_();
    displayLinkRunner_->start([run](const display_link::DisplayLinkRunner& runner) { return run->frame(runner.timestamp()); })
        .finally([run] { run->complete(); });
}

model::ComposedElement ComposerAnimatedTransitioning::temporaryLayer(const model::ComposableElementWrapper& element)
{
    auto worker = worker::WorkerDispatch::shared()->makeWorker(element);
    model::LoadableMap loadables;
    worker->addLoadables(0, loadables);
    for (const auto& [id, loadable] : loadables) {
        try {
            loadable->loadSync();
        } catch (const std::exception& error) {
            qWarning().noquote() << error.what();
        }
    }
    return model::ComposedElement(0, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, std::make_shared<rendering_model::SegmentedRenderingModel>(1, QTransform(), QPointF(0, 0)), 0,
        std::nullopt, 0, std::move(worker));
}

} // namespace animated_transitioning
