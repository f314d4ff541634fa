// The project screen's expanded layout and the exchange of its toolbar (playback, recordings, previews).
#include "ProjectView/ProjectViewController.hpp"

#include "ProjectView/ProjectLayout.hpp"
#include "ProjectView/ProjectViewError.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPalette>

#include <chrono>

namespace project_view {

namespace {

using platform::async::Promise;
using platform::ui::Animator;
using platform::ui::Easing;
using platform::ui::Timing;

Timing expansionTiming()
{
    return Timing { std::chrono::milliseconds(ProjectViewController::expansionMilliseconds), Easing::easeInOut, {},
        std::chrono::milliseconds(0) };
}

// The widget's opacity through an effect that lives only while it is below one, so that fully shown views
// (GPU views among them) draw without it.
void setOpacity(QWidget& widget, double opacity)
{
    if (opacity >= 1) {
        widget.setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

Promise<void> ProjectViewController::setExpanded(bool expanded,
    std::shared_ptr<platform::ui::ViewController> toolbarViewController,
    std::shared_ptr<platform::ui::ViewController> canvasViewController, std::optional<QColor> backgroundColor,
    bool flash)
{
    const std::optional<bool> current = isViewLoaded() ? std::optional<bool>(isExpanded_) : std::nullopt;
    const ExpansionPlan plan = planExpansion(current, expanded, toolbarViewController != nullptr, _isFullscreen);
    if (plan.fullscreenChoice) {
        _isFullscreen = *plan.fullscreenChoice;
    }
    const QPointer<ProjectViewController> weakSelf(this);
    Promise<void> chain = Promise<void>::resolved();
    for (const ExpansionStep step : plan.steps) {
        chain = chain.then([weakSelf, step, toolbarViewController, canvasViewController, backgroundColor, flash] {
            if (!weakSelf) {
                return Promise<void>::rejected(ProjectViewException(ProjectViewError::nilSelf));
            }
            switch (step) {
            case ExpansionStep::expand:
                return weakSelf->animateExpanded(true);
            case ExpansionStep::collapse:
                return weakSelf->animateExpanded(false);
            case ExpansionStep::swapToolbar:
                break;
            }
            return weakSelf->swapToolbar(toolbarViewController, canvasViewController, flash, backgroundColor);
        });
    }
    return chain;
}

void ProjectViewController::toggleFullscreen()
{
    if (!isViewLoaded()) {
        return;
    }
    const bool target = !isExpanded_;
    _isFullscreen = target;
    const QPointer<ProjectViewController> weakSelf(this);
    platform::async::MainQueue::async([weakSelf, target] {
        if (weakSelf) {
            weakSelf->animateExpanded(target).catchError([](std::exception_ptr) {});
        }
    });
}

Promise<void> ProjectViewController::animateExpanded(bool expanded)
{
    if (!isViewLoaded()) {
        return Promise<void>::rejected(ProjectViewException(ProjectViewError::nilUpperToolViewTopConstraint));
    }
    isExpanded_ = expanded;
    // Collapsing brings the bar and the title area back before they slide and fade in.
    _upperToolView->show();
    _secondaryContainerView->show();
    const double from = expansion_;
    const double to = expanded ? 1 : 0;
    auto [promise, resolver] = Promise<void>::pending();
    const QPointer<ProjectViewController> weakSelf(this);
    Animator::animate(
        expansionTiming(),
        [weakSelf, from, to](double progress) {
            if (weakSelf) {
                weakSelf->expansion_ = from + (to - from) * progress;
                weakSelf->layOut();
            }
        },
        [weakSelf, expanded, resolver = resolver](bool) {
            if (!weakSelf) {
                resolver.reject(ProjectViewException(ProjectViewError::nilSelf));
                return;
            }
            weakSelf->expansion_ = expanded ? 1 : 0;
            weakSelf->layOut();
            weakSelf->_fullscreenButton->setChecked(expanded);
            weakSelf->_fullscreenButton->setImage(platform::ui::namedImage(expanded
                    ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                    : QStringLiteral("arrow.up.left.and.arrow.down.right")));
            resolver.fulfill();
        },
        &expansion_);
    return promise;
}

Promise<void> ProjectViewController::swapToolbar(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
    std::shared_ptr<platform::ui::ViewController> canvasViewController, bool flash,
    std::optional<QColor> backgroundColor)
{
    _fullscreenButton->hide();
    _playButton->hide();
    _scrubberContainerView->hide();

    // Children appear and disappear with the flip only while this screen is on screen.
    const bool onScreen = appearanceState() == AppearanceState::appeared;
    const std::shared_ptr<platform::ui::ViewController> oldToolbar = _toolbarViewController;
    const std::shared_ptr<platform::ui::ViewController> oldCanvas = _canvasViewController;
    // Keys go to the screen, not to whatever the focus chain offers when the old toolbar goes (the title).
    if (oldToolbar && oldToolbar->isViewLoaded() && oldToolbar->view()->isAncestorOf(QApplication::focusWidget())) {
        view()->setFocus(Qt::OtherFocusReason);
    }

    // The new toolbar comes in hidden behind the old one; the flip shows it.
    addChild(toolbarViewController);
    QWidget* newToolbarView = toolbarViewController->view();
    newToolbarView->setParent(_toolbarContainerView);
    newToolbarView->setGeometry(_toolbarContainerView->rect());
    newToolbarView->hide();
    _toolbarViewController = toolbarViewController;

    if (canvasViewController) {
        addChild(canvasViewController);
        QWidget* canvasView = canvasViewController->view();
        canvasView->setParent(_canvasContainerView);
        canvasView->setGeometry(_canvasContainerView->rect());
        setOpacity(*canvasView, 0);
        canvasView->show();
        canvasView->raise();
        if (onScreen) {
            canvasViewController->beginAppearanceTransition(true, true);
        }
        _canvasViewController = canvasViewController;
    }

    QPointer<QWidget> flashView;
    if (flash) {
        flashView = new QWidget(_canvasContainerView);
        flashView->setAttribute(Qt::WA_TransparentForMouseEvents);
        flashView->setAutoFillBackground(true);
        QPalette palette = flashView->palette();
        palette.setColor(QPalette::Window, Qt::white);
        flashView->setPalette(palette);
        flashView->setGeometry(_canvasContainerView->rect());
        setOpacity(*flashView, flashOpacity);
        flashView->show();
        flashView->raise();
    }
    if (backgroundColor) {
        setContainerBackground(*backgroundColor);
    }
    if (onScreen) {
        if (oldToolbar && oldToolbar->isViewLoaded()) {
            oldToolbar->beginAppearanceTransition(false, true);
        }
        toolbarViewController->beginAppearanceTransition(true, true);
    }

    const QPointer<QWidget> oldToolbarView
        = oldToolbar && oldToolbar->isViewLoaded() ? QPointer<QWidget>(oldToolbar->view()) : nullptr;
    const QPointer<QWidget> oldCanvasView = !canvasViewController && oldCanvas && oldCanvas->isViewLoaded()
        ? QPointer<QWidget>(oldCanvas->view())
        : nullptr;
    const QPointer<QWidget> newCanvasView
        = canvasViewController ? QPointer<QWidget>(canvasViewController->view()) : nullptr;
    const QPointer<QWidget> container = _toolbarContainerView;
    const QPointer<QWidget> newToolbar = newToolbarView;

    auto [promise, resolver] = Promise<void>::pending();
    const QPointer<ProjectViewController> weakSelf(this);
    Animator::animate(
        Timing { std::chrono::milliseconds(expansionMilliseconds), Easing::linear, {}, std::chrono::milliseconds(0) },
        [=](double progress) {
            if (!container) {
                return;
            }
            // A flip about the horizontal middle: the old toolbar folds away, then the new one unfolds.
            const QRect full = container->rect();
            const double fold = progress < 0.5 ? 1 - progress * 2 : progress * 2 - 1;
            const int height = std::max(1, static_cast<int>(full.height() * fold));
            const QRect folded(0, (full.height() - height) / 2, full.width(), height);
            if (oldToolbarView) {
                oldToolbarView->setVisible(progress < 0.5);
                oldToolbarView->setGeometry(folded);
            }
            if (newToolbar) {
                newToolbar->setVisible(progress >= 0.5);
                newToolbar->setGeometry(folded);
            }
            if (newCanvasView) {
                setOpacity(*newCanvasView, progress);
            }
            if (oldCanvasView) {
                setOpacity(*oldCanvasView, 1 - progress);
            }
            if (flashView) {
                setOpacity(*flashView, flashOpacity * (1 - progress));
            }
        },
        [=, resolver = resolver](bool) {
            if (flashView) {
                flashView->deleteLater();
            }
            if (!weakSelf) {
                resolver.reject(ProjectViewException(ProjectViewError::nilSelf));
                return;
            }
            ProjectViewController& self = *weakSelf;
            if (newToolbar) {
                newToolbar->setGeometry(self._toolbarContainerView->rect());
                newToolbar->show();
            }
            if (onScreen) {
                toolbarViewController->endAppearanceTransition();
            }
            if (toolbarViewController == self._projectToolbarViewController) {
                self._fullscreenButton->show();
                self._playButton->setVisible(!self._runner);
                self._scrubberContainerView->setVisible(!self._runner);
            }
            if (newCanvasView) {
                setOpacity(*newCanvasView, 1);
                if (onScreen) {
                    canvasViewController->endAppearanceTransition();
                }
            }
            if (oldCanvas && oldCanvas != canvasViewController) {
                if (oldCanvas->isViewLoaded()) {
                    oldCanvas->beginAppearanceTransition(false, true);
                    oldCanvas->view()->hide();
                    oldCanvas->view()->setParent(nullptr);
                    oldCanvas->endAppearanceTransition();
                }
                oldCanvas->removeFromParent();
                if (self._canvasViewController == oldCanvas) {
                    self._canvasViewController.reset();
                }
            }
            if (oldToolbar && oldToolbar != toolbarViewController) {
                if (oldToolbar->isViewLoaded()) {
                    oldToolbar->view()->hide();
                    oldToolbar->view()->setParent(nullptr);
                    if (onScreen) {
                        oldToolbar->endAppearanceTransition();
                    }
                }
                oldToolbar->removeFromParent();
            }
            self.layOut();
            resolver.fulfill();
        },
        &_toolbarViewController);
    return promise;
}

void ProjectViewController::setContainerBackground(const QColor& colour)
{
    for (QWidget* widget : { view(), _containerView.data() }) {
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
    }
}

} // namespace project_view
