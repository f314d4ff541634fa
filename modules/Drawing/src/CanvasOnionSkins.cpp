// The ghosts of the frames around the selected one, and playback of the sequence on the GPU view.
#include "Drawing/CanvasViewController.hpp"

#include <Worker/DrawingRenderingBuffers.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <platform/async/MainQueue.hpp>

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace drawing {

namespace {

constexpr int maximumGhostFrames = 3;
const char* const ghostAlphaProperty = "ghostAlpha";

// Over the whole editor while playback runs: any press or key ends it, and nothing under it sees the event.
class TouchCapturingView final : public QWidget {
public:
    TouchCapturingView(QWidget* parent, std::function<void()> touched)
        : QWidget(parent)
        , touched_(std::move(touched))
    {
        setAttribute(Qt::WA_AcceptTouchEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // A key the window has a shortcut for comes here as a key press too, rather than act under playback.
            event->accept();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::KeyPress:
            event->accept();
            if (const auto touched = touched_) {
                touched();
            }
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    std::function<void()> touched_;
};

void drawGhost(metal_globals::RenderableMTKView& view, const std::shared_ptr<worker::DrawingLoadable>& loadable,
    const QTransform& transform)
{
    const double alpha = view.property(ghostAlphaProperty).toDouble();
    auto renderer = loadable && alpha > 0
        ? worker::makeDrawingRenderer(loadable, transform, static_cast<float>(alpha))
        : nullptr;
    if (!renderer) {
        view.hide();
        return;
    }
    view.renderer = std::move(renderer);
    view.show();
    view.draw();
}

} // namespace

metal_globals::RenderableMTKView* CanvasViewController::makeGhostView()
{
    auto* ghost = new metal_globals::RenderableMTKView(view());
    ghost->setAttribute(Qt::WA_AlwaysStackOnTop);
    ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    ghost->setSampleCount(4);
    ghost->setClearColor(platform::gpu::ClearColor { 0, 0, 0, 0 });
    ghost->setGeometry(view()->rect());
    ghost->hide();
    return ghost;
}

void CanvasViewController::updateGhosts(const model::DrawingSequenceDocument& document)
{
    const auto& drawings = document.drawingSequence.drawings;
    const auto count = static_cast<std::int64_t>(drawings.size());
    const std::int64_t selected = document.selectedDrawingIndex;
    const std::int64_t before = std::clamp<std::int64_t>(document.ghostBefore, 0, maximumGhostFrames);
    const std::int64_t after = std::clamp<std::int64_t>(document.ghostAfter, 0, maximumGhostFrames);
    std::map<QUuid, std::int64_t> ghostFrames;
    for (std::int64_t index = std::max<std::int64_t>(0, selected - before); index <= std::min(count - 1, selected + after);
         ++index) {
        if (index != selected && index >= 0) {
            ghostFrames[drawings[static_cast<std::size_t>(index)].id] = index;
        }
    }
    for (auto it = drawingUUIDToGhostViewMap_.begin(); it != drawingUUIDToGhostViewMap_.end();) {
        if (ghostFrames.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second) {
            it->second->hide();
            unusedGhostViews_.push_back(it->second);
        }
        it = drawingUUIDToGhostViewMap_.erase(it);
    }
    std::vector<QUuid> newGhosts;
    for (const auto& [id, index] : ghostFrames) {
        if (drawingUUIDToGhostViewMap_.contains(id)) {
            continue;
        }
        metal_globals::RenderableMTKView* ghost = nullptr;
        while (!ghost && !unusedGhostViews_.empty()) {
            ghost = unusedGhostViews_.back();
            unusedGhostViews_.pop_back();
        }
        if (!ghost) {
            ghost = makeGhostView();
        }
        ghost->hide();
        drawingUUIDToGhostViewMap_[id] = ghost;
        newGhosts.push_back(id);
    }
    for (std::int64_t index = 0; index < count; ++index) {
        const auto found = drawingUUIDToGhostViewMap_.find(drawings[static_cast<std::size_t>(index)].id);
        if (found == drawingUUIDToGhostViewMap_.end() || !found->second) {
            continue;
        }
        const auto distance = std::abs(selected - index);
        const double alpha
            = distance >= 1 && distance <= 3 ? ghostAlphas[static_cast<std::size_t>(distance - 1)] : 0.0;
        const bool changed = found->second->property(ghostAlphaProperty).toDouble() != alpha;
        found->second->setProperty(ghostAlphaProperty, alpha);
        found->second->raise();
        // The alpha lives in the renderer here: a kept ghost whose distance changed is drawn again.
        if (changed && std::find(newGhosts.begin(), newGhosts.end(), found->first) == newGhosts.end()) {
            newGhosts.push_back(found->first);
        }
    }
    overlayView_->raise();
    for (const auto& id : newGhosts) {
        if (const auto& ghost = drawingUUIDToGhostViewMap_[id]) {
            drawGhost(*ghost, loadedFrame(id), transforms_.canvasToViewToRenderer);
        }
    }
}

std::optional<double> CanvasViewController::ghostAlpha(const QUuid& drawingId) const
{
    const auto found = drawingUUIDToGhostViewMap_.find(drawingId);
    if (found == drawingUUIDToGhostViewMap_.end() || !found->second) {
        return std::nullopt;
    }
    return found->second->property(ghostAlphaProperty).toDouble();
}

void CanvasViewController::hideGhosts()
{
    for (const auto& [id, ghost] : drawingUUIDToGhostViewMap_) {
        if (ghost) {
            ghost->setProperty(ghostAlphaProperty, 0.0);
            ghost->hide();
        }
    }
}

void CanvasViewController::rerenderGhosts(const model::DrawingSequenceDocument& document)
{
    for (const auto& drawing : document.drawingSequence.drawings) {
        const auto found = drawingUUIDToGhostViewMap_.find(drawing.id);
        if (found == drawingUUIDToGhostViewMap_.end() || !found->second) {
            continue;
        }
        if (const auto frame = loadedFrame(drawing.id)) {
            drawGhost(*found->second, frame, transforms_.canvasToViewToRenderer);
        }
    }
}

void CanvasViewController::togglePlayback()
{
    if (displayLink_) {
        stopPlayback();
        return;
    }
    platform::async::Promise<void>::resolved().then([weak = QPointer(this)] {
        if (weak) {
            weak->preparePlayback();
            weak->startPlayback();
        }
    });
}

void CanvasViewController::preparePlayback()
{
    if (!store_) {
        return;
    }
    const auto document = store_->model().document;
    const auto& drawings = document.drawingSequence.drawings;
    const std::int64_t index = document.selectedDrawingIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(drawings.size())) {
        return;
    }
    const auto frame = loadable(drawings[static_cast<std::size_t>(index)].id);
    if (!frame) {
        return;
    }
    frame->reloadIfChanged();
    // The other frames are loaded before the first tick, so that ticks only draw.
    for (const auto& drawing : drawings) {
        (void)loadedFrame(drawing.id);
    }
    auto renderer = worker::makeDrawingRenderer(frame, transforms_.canvasToViewToRenderer, 1.0F);
    metalView_->renderer = renderer ? renderer : metal_globals::MetalRenderer::empty();
}

void CanvasViewController::startPlayback()
{
    auto* parent = parentViewController();
    if (!store_ || !parent || displayLink_) {
        return;
    }
    const auto document = store_->model().document;
    const std::int64_t index = document.selectedDrawingIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(document.drawingSequence.drawings.size())) {
        return;
    }
    playDrawingIndex_ = index;
    isPlayingRelay_.accept(true);
    overlayView_->hide();
    drawingView_->hide();
    hideGhosts();
    QWidget* screen = parent->view();
    auto* capture = new TouchCapturingView(screen, [weak = QPointer(this)] {
        if (weak) {
            weak->stopPlayback();
        }
    });
    capture->setGeometry(screen->rect());
    capture->show();
    capture->raise();
    capture->setFocus();
    touchCapturingView_ = capture;

    displayLink_ = displayLinkFactory_ ? displayLinkFactory_() : std::make_unique<metal_globals::TimerDisplayLink>();
    // A rate below one frame a second plays at one.
    displayLink_->setPreferredFramesPerSecond(
        static_cast<int>(std::max<std::int64_t>(1, document.drawingSequence.framesPerSecond)));
    displayLink_->setCallback([weak = QPointer(this)](const metal_globals::DisplayLink&) {
        if (weak) {
            weak->handleDisplayLink();
        }
    });
    metalView_->show();
    metalView_->raise();
    displayLink_->setPaused(false);
}

void CanvasViewController::stopPlayback()
{
    if (!displayLink_) {
        return;
    }
    displayLink_->invalidate();
    // The link may be the one calling: let it return first.
    platform::async::MainQueue::async([link = std::shared_ptr<metal_globals::DisplayLink>(std::move(displayLink_))] {});
    if (touchCapturingView_) {
        touchCapturingView_->hide();
        touchCapturingView_->deleteLater();
    }
    touchCapturingView_.clear();
    metalView_->renderer = nullptr;
    metalView_->hide();
    overlayView_->show();
    drawingView_->show();
    overlayView_->raise();
    isPlayingRelay_.accept(false);
    if (store_) {
        updateGhosts(store_->model().document);
    }
}

void CanvasViewController::handleDisplayLink()
{
    // A tick that finds the previous one still running is skipped.
    if (displayLinkBusy_ || !store_) {
        return;
    }
    displayLinkBusy_ = true;
    const auto document = store_->model().document;
    const auto& drawings = document.drawingSequence.drawings;
    const auto count = static_cast<std::int64_t>(drawings.size());
    if (count == 0 || playDrawingIndex_ < 0 || playDrawingIndex_ >= count) {
        displayLinkBusy_ = false;
        return;
    }
    metalView_->draw();
    const std::int64_t next = (playDrawingIndex_ + 1) % count;
    const auto frame = loadable(drawings[static_cast<std::size_t>(next)].id);
    if (frame) {
        auto renderer = worker::makeDrawingRenderer(frame, transforms_.canvasToViewToRenderer, 1.0F);
        metalView_->renderer = renderer ? renderer : metal_globals::MetalRenderer::empty();
        playDrawingIndex_ = next;
    }
    displayLinkBusy_ = false;
}

} // namespace drawing
