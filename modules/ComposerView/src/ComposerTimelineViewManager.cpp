#include <ComposerView/ComposerTimelineViewManager.hpp>
#include <ComposerView/ProjectLockManager.hpp>
#include <ComposerView/TimelineState.hpp>

#include <ProjectSettingsView/ProjectSettingsChangeType.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>
#include <Worker/CompositionPlacement.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/PdfElementWorker.hpp>

#include <Common/Constants.hpp>

#include <platform/async/MainQueue.hpp>

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace composer_view {

using composer_view_model::ComposerStateMutation;
using platform::ui::GestureState;
using platform::ui::ScrollEvent;
namespace Constants = common::Constants;

namespace {

constexpr double pointsPerTick = Constants::timelinePointsPerTick;
constexpr double oneRow = Constants::timelineThumbnailHeight;
// Screen height less the status bar, halved.
constexpr double screenChrome = 44;

const rendering_model::SegmentedRenderingModel* segmentedModel(const model::ComposedElement& layer)
{
    return dynamic_cast<const rendering_model::SegmentedRenderingModel*>(layer.renderingModel.get());
}

composer_view_model::ComposerStateAction scrollingEndedAction()
{
    return { [](const ComposerTimelineViewManager::State& state) -> std::optional<ComposerTimelineViewManager::State> {
        return ComposerTimelineViewManager::State { state.document, ComposerStateMutation::timelineScrollingEnded, {}, {} };
    } };
}

} // namespace

TimelineScrollScratchState TimelineScrollScratchState::make(const model::CompositionDocument& document)
{
    TimelineScrollScratchState scratch;
    scratch.feedbackGenerator = std::make_shared<ImpactFeedbackGenerator>();
    const auto& layer = document.selectedComposedElement;
    if (layer) {
        if (const auto* motion = segmentedModel(*layer)) {
            const std::int64_t local = document.playheadTick - layer->startTick;
            const auto distance = static_cast<double>(
                std::abs(document.playheadTick - (layer->startTick + motion->nearestNodeTick(static_cast<double>(local)))));
            scratch.isAtDetent = distance == 0;
            scratch.prevDetentDist = pointsPerTick * distance;
        }
    }
    return scratch;
}

ComposerTimelineViewManager::ComposerTimelineViewManager(
    std::shared_ptr<TimelineViewController> timelineViewController, TimelineHeight timelineHeight, bool isSimpleUIStyle)
    : timelineViewController_(std::move(timelineViewController))
    , timelineHeight_(std::move(timelineHeight))
    , isSimpleUIStyle_(isSimpleUIStyle)
    , isSingleLayerMode_(!isSimpleUIStyle)
{
    timelineViewController_->view();
    stateObservables_ = { scrollActions_.asObservable(), tapActions_.asObservable(), gestureActions_.asObservable() };
    auto& strip = timelineViewController_->scrollView();
    const QPointer<ComposerTimelineViewManager> self(this);
    subscriptions_.push_back(strip.scrollModel().events().subscribe([self](const ScrollEvent& event) {
        if (self) {
            self->onScrollEvent(event);
        }
    }));
    connect(&strip, &TimelineStripView::wheelScrollEnded, this,
        [this] { scrollActions_.onNext(scrollingEndedAction()); });

    auto& tap = timelineViewController_->tapGestureRecognizer();
    connect(&tap, &platform::ui::GestureRecognizer::action, this, [this, &tap](GestureState state) {
        if (state != GestureState::ended || !projectLockManager_ || projectLockManager_->alertIfLocked()) {
            return;
        }
        auto& strip = timelineViewController_->scrollView();
        const QPointF location = tap.location(&strip) + strip.contentOffset();
        const QPointer<ComposerTimelineViewManager> weak(this);
        tapActions_.onNext(StateAction { [weak, location](const State& current) -> std::optional<State> {
            return weak ? weak->applyTap(current, location) : std::nullopt;
        } });
    });

    auto& drag = timelineViewController_->timelineGestureRecognizer();
    connect(&drag, &platform::ui::GestureRecognizer::action, this, [this, &drag](GestureState state) {
        if (!acceptsTimelineGesture(state)) {
            // A drag dropped because the project was locked meanwhile still gives the strip its scrolling back.
            if (state == GestureState::ended || state == GestureState::cancelled) {
                timelineViewController_->scrollView().setScrollEnabled(true);
            }
            return;
        }
        gestureActions_.onNext(timelineTrackAction(timelineGestureRecognizerInfo(drag), isSimpleUIStyle_));
    });
}

ComposerTimelineViewManager::~ComposerTimelineViewManager()
{
    for (auto& subscription : subscriptions_) {
        subscription.dispose();
    }
}

bool ComposerTimelineViewManager::acceptsTimelineGesture(GestureState state) const
{
    if (!projectLockManager_) {
        return false;
    }
    switch (state) {
    case GestureState::began:
        return !projectLockManager_->alertIfLocked();
    case GestureState::changed:
    case GestureState::ended:
    case GestureState::cancelled:
        return !projectLockManager_->locked();
    default:
        return false;
    }
}

void ComposerTimelineViewManager::setViewModel(const std::shared_ptr<ViewModel>& viewModel)
{
    if (hasViewModel_ || !viewModel) {
        qFatal("ERROR: SET VIEW MODEL");
    }
    hasViewModel_ = true;
    viewModel_ = viewModel;
    timelineViewController_->timelineGestureRecognizer().setViewModel(viewModel);
    const QPointer<ComposerTimelineViewManager> self(this);
    subscriptions_.push_back(viewModel->stateObservable().subscribe([self](const State& state) {
        if (self) {
            self->handleState(state);
        }
    }));
}

TimelineLayout ComposerTimelineViewManager::layoutFor(
    const model::CompositionDocument& document, const TimelineState* drag) const
{
    return makeLayout(document, drag, timelineViewController_->scrollView().boundsSize(), isSimpleUIStyle_,
        isSingleLayerMode_);
}

double ComposerTimelineViewManager::maximumHeight() const
{
    return (timelineHeight_.screenHeight() - screenChrome) * 0.5;
}

void ComposerTimelineViewManager::handleState(const State& state)
{
    const auto& document = state.document;
    const auto* drag = std::any_cast<TimelineState>(&state.scratchState);
    const TimelineLayout layout = layoutFor(document, drag);
    auto& controller = *timelineViewController_;
    const auto selectedId = document.selectedComposedElement ? std::optional<QUuid>(document.selectedComposedElement->id)
                                                             : std::nullopt;
    const auto highlightSelectedRow = [&] {
        if (isSimpleUIStyle_) {
            controller.backgroundView().setHighlightedIndex(
                simpleStyleRowCount(document) - 1 - document.selectedLayerIndex);
        }
    };
    refreshTurnedPdfThumbnails(document);
    switch (state.lastMutation) {
    case ComposerStateMutation::editorReady:
    case ComposerStateMutation::undo:
        controller.updateContentInsetAndPlayhead(document);
        controller.updateLayout(document, layout, ThumbnailRefresh::all);
        highlightSelectedRow();
        controller.updateSelectedComposedElementView(document, drag);
        controller.scrollToSelectedComposedElement(document, false);
        break;
    case ComposerStateMutation::pulse:
    case ComposerStateMutation::provisional:
    case ComposerStateMutation::composedElementMoved:
    case ComposerStateMutation::composedElementOpEnded:
    case ComposerStateMutation::composedElementSplit:
    case ComposerStateMutation::timelineScrolled:
        controller.updateLayout(document, layout, ThumbnailRefresh::none);
        controller.updateSelectedComposedElementView(document, drag);
        break;
    case ComposerStateMutation::addAsset:
    case ComposerStateMutation::deleteSelectedElement:
        controller.updateLayout(document, layout, ThumbnailRefresh::none);
        controller.hideOthersOnSelectedLayer(document);
        controller.updateSelectedComposedElementView(document, drag);
        controller.scrollToSelectedComposedElement(document, true);
        break;
    case ComposerStateMutation::composedElementSelected:
        controller.updateDimming(selectedId);
        controller.hideOthersOnSelectedLayer(document);
        controller.updateSelectedComposedElementView(document, drag);
        controller.scrollToSelectedComposedElement(document, true);
        highlightSelectedRow();
        if (isSimpleUIStyle_ && controller.scrollView().boundsSize().height() < Constants::timelineExpandedHeight) {
            controller.updateLayout(document, layout, ThumbnailRefresh::none);
        }
        break;
    case ComposerStateMutation::composedElementTrimmed:
        controller.updateLayout(document, layout, ThumbnailRefresh::selected);
        controller.updateSelectedComposedElementView(document, drag);
        break;
    case ComposerStateMutation::elementEdited:
        if (document.selectedComposedElement) {
            const auto& source = controller.thumbnailSource();
            if (source.cache != nullptr) {
                if (const auto provider = source.provider(document.selectedComposedElement->element)) {
                    source.cache->createThumbnails(provider);
                }
            }
        }
        controller.updateLayout(document, layout, ThumbnailRefresh::selected);
        controller.updateSelectedComposedElementView(document, drag);
        controller.scrollToSelectedComposedElement(document, true);
        break;
    case ComposerStateMutation::projectSettingsModified: {
        const auto* change = std::any_cast<project_settings_view::ProjectSettingsChangeType>(&state.scratchState);
        if (change != nullptr && *change == project_settings_view::ProjectSettingsChangeType::locked
            && document.isLocked && hideComposedElementTools) {
            hideComposedElementTools();
        }
        break;
    }
    case ComposerStateMutation::renderingModel:
        controller.updateSelectedComposedElementView(document, drag);
        break;
    case ComposerStateMutation::renderingModelEnded:
        controller.updateLayout(document, layout, ThumbnailRefresh::selected);
        break;
    case ComposerStateMutation::setPlayheadTick: {
        controller.stopScrollAnimation();
        auto& strip = controller.scrollView();
        const double y = strip.contentOffset().y();
        const bool wasEnabled = strip.isScrollEnabled();
        strip.setScrollEnabled(false);
        strip.setContentOffset(QPointF(pointsPerTick * static_cast<double>(document.playheadTick), y));
        strip.setScrollEnabled(wasEnabled);
        controller.updateLayout(document, layout, ThumbnailRefresh::none);
        if (!state.hasScratchState()) {
            controller.updateDimming(selectedId);
            controller.updateSelectedComposedElementView(document, drag);
        }
        break;
    }
    case ComposerStateMutation::timelineScrollingEnded:
        controller.updateLayout(document, layout, ThumbnailRefresh::none);
        break;
    default:
        break;
    }
}

void ComposerTimelineViewManager::refreshTurnedPdfThumbnails(const model::CompositionDocument& document)
{
    const auto& source = timelineViewController_->thumbnailSource();
    for (const auto& layer : document.composition.composedElements) {
        const model::PDFElement* pdf = layer.element.pdfElement();
        if (pdf == nullptr) {
            continue;
        }
        const std::int64_t page = worker::startingPage(*pdf);
        const auto [shown, isFirstSeen] = pdfThumbnailPages_.try_emplace(pdf->id(), page);
        if (isFirstSeen || shown->second == page || source.cache == nullptr || !source.provider) {
            continue;
        }
        shown->second = page;
        if (const auto provider = source.provider(layer.element)) {
            source.cache->replaceThumbnails(provider);
        }
    }
}

void ComposerTimelineViewManager::onScrollEvent(const ScrollEvent& event)
{
    auto& strip = timelineViewController_->scrollView();
    auto& model = strip.scrollModel();
    switch (event.kind) {
    case ScrollEvent::Kind::didScroll: {
        // The stripes follow every move, also one the timeline makes itself with scrolling off.
        syncBackgroundToScroll();
        if (!strip.isScrollEnabled()) {
            return;
        }
        if (!model.isDragging() && !model.isDecelerating() && !strip.isWheelScrolling()) {
            return;
        }
        const double x = event.contentOffset.x();
        if (previousScrollX_ == x) {
            return;
        }
        previousScrollX_ = x;
        const QPointer<ComposerTimelineViewManager> weak(this);
        scrollActions_.onNext(StateAction { [weak, x](const State& state) -> std::optional<State> {
            return weak ? weak->applyScroll(state, x) : std::nullopt;
        } });
        break;
    }
    case ScrollEvent::Kind::willEndDragging:
        if (event.targetContentOffset) {
            *event.targetContentOffset = adjustedScrollTarget(*event.targetContentOffset);
        }
        break;
    case ScrollEvent::Kind::didEndDragging:
        if (!event.willDecelerate && !model.isDecelerating()) {
            releaseDetent();
            scrollActions_.onNext(scrollingEndedAction());
        }
        break;
    case ScrollEvent::Kind::didEndDecelerating:
        scrollActions_.onNext(scrollingEndedAction());
        break;
    case ScrollEvent::Kind::didEndScrollingAnimation:
        scrollingAnimationEnded();
        scrollActions_.onNext(scrollingEndedAction());
        break;
    default:
        break;
    }
}

void ComposerTimelineViewManager::syncBackgroundToScroll()
{
    timelineViewController_->backgroundView().setYOffset(timelineViewController_->scrollView().contentOffset().y());
}

std::optional<ComposerTimelineViewManager::State> ComposerTimelineViewManager::applyScroll(
    const State& state, double contentOffsetX)
{
    const auto* existing = std::any_cast<TimelineScrollScratchState>(&state.scratchState);
    TimelineScrollScratchState scratch = existing != nullptr ? *existing : TimelineScrollScratchState::make(state.document);
    const double x = contentOffsetX;
    double tick = x / pointsPerTick;
    double shift = 0;
    double distance = std::numeric_limits<double>::infinity();
    bool isAtDetent = false;
    const auto& layer = state.document.selectedComposedElement;
    const auto* motion = layer ? segmentedModel(*layer) : nullptr;
    if (timelineViewController_->scrollView().scrollModel().isTracking() && motion != nullptr) {
        const auto node = layer->startTick
            + motion->nearestNodeTick(static_cast<double>(state.document.playheadTick - layer->startTick));
        const double nodeX = pointsPerTick * static_cast<double>(node);
        distance = std::abs(x - nodeX);
        if (std::max(0.0, nodeX - detentHalfWidth) <= x && x <= std::max(0.0, nodeX + detentHalfWidth)) {
            if (!scratch.isAtDetent) {
                scratch.feedbackGenerator->impactOccurred();
            }
            isAtDetent = true;
            tick = static_cast<double>(node);
            shift = x - nodeX;
        } else if (distance < detentPrepareDistance && scratch.prevDetentDist >= detentPrepareDistance) {
            scratch.feedbackGenerator->prepare();
        }
    }
    if (shift != detentOffset_) {
        detentOffset_ = shift;
        timelineViewController_->scrollView().setContentShift(shift);
    }
    model::CompositionDocument document = state.document;
    document.playheadTick = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::round(tick)));
    if (isSimpleUIStyle_) {
        document = worker::selectingLayerIndex(document, state.document.selectedLayerIndex);
    }
    scratch.isAtDetent = isAtDetent;
    scratch.prevDetentDist = distance;
    return State { std::move(document), ComposerStateMutation::timelineScrolled, std::move(scratch), {} };
}

QPointF ComposerTimelineViewManager::adjustedScrollTarget(const QPointF& target) const
{
    QPointF adjusted = target;
    const auto viewModel = viewModel_.lock();
    if (viewModel) {
        const auto document = viewModel->document();
        const auto& layer = document.selectedComposedElement;
        const auto* motion = layer ? segmentedModel(*layer) : nullptr;
        if (motion != nullptr) {
            std::int64_t nearest = 0;
            double nearestDistance = std::numeric_limits<double>::infinity();
            for (const auto& node : motion->nodes()) {
                const std::int64_t tick = layer->startTick + node->tick();
                const double d = std::abs(static_cast<double>(tick) - adjusted.x() / pointsPerTick);
                if (d < nearestDistance) {
                    nearest = tick;
                    nearestDistance = d;
                }
            }
            const double nodeX = pointsPerTick * static_cast<double>(nearest);
            const double low = std::max(0.0, nodeX - snapHalfWidth);
            const double high = std::max(0.0, nodeX + snapHalfWidth);
            const double current = timelineViewController_->scrollView().contentOffset().x();
            // Only a fling that comes from outside the node's window snaps to it.
            if (low <= adjusted.x() && adjusted.x() <= high && (current < low || current > high)) {
                adjusted.setX(nodeX);
            }
        }
    }
    if (detentOffset_ == 0) {
        adjusted.setX(std::round(adjusted.x() / pointsPerTick) * pointsPerTick);
    }
    return adjusted;
}

void ComposerTimelineViewManager::releaseDetent()
{
    if (detentOffset_ == 0) {
        return;
    }
    auto& strip = timelineViewController_->scrollView();
    const QPointF offset = strip.contentOffset();
    const double shift = detentOffset_;
    detentOffset_ = 0;
    strip.setContentShift(0);
    timelineViewController_->stopScrollAnimation();
    strip.setContentOffset(QPointF(offset.x() - shift, offset.y()));
}

void ComposerTimelineViewManager::scrollingAnimationEnded()
{
    timelineViewController_->scrollView().setScrollEnabled(true);
    const QPointer<ComposerTimelineViewManager> self(this);
    platform::async::MainQueue::async([self] {
        if (!self || !self->timelineViewController_->isAnimatingVertically) {
            return;
        }
        self->timelineViewController_->isAnimatingVertically = false;
        auto& strip = self->timelineViewController_->scrollView();
        auto inset = strip.scrollModel().contentInset();
        const double top = strip.boundsSize().height() == oneRow ? -strip.contentOffset().y() : 0;
        if (inset.top != top) {
            inset.top = top;
            strip.scrollModel().setContentInset(inset);
        }
    });
}

std::optional<ComposerTimelineViewManager::State> ComposerTimelineViewManager::applyTap(
    const State& state, const QPointF& location) const
{
    const auto& document = state.document;
    const QSizeF size = timelineViewController_->scrollView().boundsSize();
    const auto* drag = std::any_cast<TimelineState>(&state.scratchState);
    const double cursorX = std::round(size.width() * (drag != nullptr ? drag->cursorPos : 0.25));
    const double tick = (location.x() - cursorX) / pointsPerTick;
    const auto top = topLayerIndex(document, isSimpleUIStyle_);
    if (!top) {
        return std::nullopt;
    }
    const auto spans = [tick](const model::ComposedElement& layer) {
        return static_cast<double>(layer.startTick) <= tick
            && tick <= static_cast<double>(layer.startTick + layer.duration());
    };
    const auto& selected = document.selectedComposedElement;
    const auto toggleTools = [this] {
        if (toggleComposedElementTools) {
            toggleComposedElementTools();
        }
    };
    std::int64_t layerIndex = 0;
    if (size.height() <= oneRow) {
        if (selected && spans(*selected)) {
            toggleTools();
        }
        return std::nullopt;
    }
    if (!isSimpleUIStyle_ || size.height() == Constants::timelineExpandedHeight) {
        const auto row = std::max<std::int64_t>(0,
            static_cast<std::int64_t>(std::floor((location.y() + 0.5) / Constants::timelineRowPitch)));
        layerIndex = *top - row;
    } else {
        const double rowTop = (collapsedRowHeight(size.height()) + Constants::timelineRowSpacing)
            * static_cast<double>(*top - document.selectedLayerIndex);
        if (location.y() < rowTop || location.y() >= rowTop + oneRow) {
            return std::nullopt;
        }
        layerIndex = document.selectedLayerIndex;
    }
    const auto& layers = document.composition.composedElements;
    const auto hit = std::find_if(layers.begin(), layers.end(),
        [&](const model::ComposedElement& layer) { return layer.layerIndex == layerIndex && spans(layer); });
    if (hit != layers.end()) {
        if (selected && selected->id == hit->id) {
            toggleTools();
            return std::nullopt;
        }
        model::CompositionDocument next = document;
        if (next.playheadTick <= hit->startTick - 1) {
            next.playheadTick = hit->startTick;
        } else if (next.playheadTick > hit->startTick + hit->duration()) {
            next.playheadTick = hit->startTick + hit->duration();
        }
        next = worker::selectingComposedElement(next, hit->id);
        return State { std::move(next), ComposerStateMutation::composedElementSelected, {}, {} };
    }
    if (!isSimpleUIStyle_) {
        return std::nullopt;
    }
    auto next = worker::selectingLayerIndex(document, layerIndex);
    if (next == document) {
        toggleTools();
        return std::nullopt;
    }
    return State { std::move(next), ComposerStateMutation::composedElementSelected, {}, {} };
}

void ComposerTimelineViewManager::setVerticalOffset(double offset, double height)
{
    auto& strip = timelineViewController_->scrollView();
    const double content = strip.scrollModel().contentSize().height();
    const double y = std::min(std::max(0.0, content - height), std::max(0.0, offset));
    strip.setContentOffset(QPointF(strip.contentOffset().x(), y));
    auto inset = strip.scrollModel().contentInset();
    inset.top = height == oneRow ? -y : 0;
    strip.scrollModel().setContentInset(inset);
}

void ComposerTimelineViewManager::pulse()
{
    if (const auto viewModel = viewModel_.lock()) {
        viewModel->undoSubject().onNext(composer_view_model::UndoOperation::pulse);
    }
}

void ComposerTimelineViewManager::toggleSingleLayerMode()
{
    const auto viewModel = viewModel_.lock();
    if (!viewModel) {
        return;
    }
    const bool wasSingle = isSingleLayerMode_;
    isSingleLayerMode_ = false;
    const auto document = viewModel->document();
    const std::int64_t layerIndex = document.selectedComposedElement ? document.selectedComposedElement->layerIndex : 0;
    const std::int64_t top = topLayerIndex(document, isSimpleUIStyle_).value_or(0);
    auto& strip = timelineViewController_->scrollView();
    const double h0 = strip.boundsSize().height();
    const double y0 = strip.contentOffset().y();
    double targetHeight = oneRow;
    double targetOffset = Constants::timelineRowPitch * static_cast<double>(top - layerIndex);
    if (wasSingle) {
        targetHeight = std::min(maximumHeight(),
            cursorHandlePrevHeight_ > oneRow ? cursorHandlePrevHeight_ : expandedHandleHeight);
        timelineViewController_->updateLayout(document, layoutFor(document, nullptr), ThumbnailRefresh::all);
        targetOffset = y0 - (targetHeight - h0) / 2;
    }
    const QPointer<ComposerTimelineViewManager> self(this);
    viewModel->animate(
        0.25,
        [self, h0, y0, targetHeight, targetOffset](double progress) {
            if (!self) {
                return;
            }
            const double height = h0 + (targetHeight - h0) * progress;
            self->timelineHeight_.set(height);
            self->setVerticalOffset(y0 + (targetOffset - y0) * progress, height);
        },
        [self, wasSingle] {
            if (self) {
                self->isSingleLayerMode_ = !wasSingle;
                self->pulse();
            }
        });
}

void ComposerTimelineViewManager::handleCursorHandlePan(GestureState state, double windowY)
{
    const auto viewModel = viewModel_.lock();
    if (!viewModel) {
        return;
    }
    auto& strip = timelineViewController_->scrollView();
    const double maximum = maximumHeight();
    switch (state) {
    case GestureState::began: {
        const double height = timelineHeight_.get();
        cursorHandleDelta_ = windowY + height;
        cursorHandleStartOffset_ = strip.contentOffset().y();
        cursorHandleStartPercent_ = (height - oneRow) / (maximum - oneRow);
        const auto document = viewModel->document();
        if (isSingleLayerMode_) {
            isSingleLayerMode_ = false;
            timelineViewController_->updateLayout(document, layoutFor(document, nullptr), ThumbnailRefresh::all);
        }
        const auto top = topLayerIndex(document, isSimpleUIStyle_);
        if (document.selectedComposedElement && top) {
            cursorHandleOffset0_
                = Constants::timelineRowPitch * static_cast<double>(*top - document.selectedComposedElement->layerIndex);
            cursorHandleOffset1_ = cursorHandleStartOffset_ - (maximum - height) / 2;
        } else {
            cursorHandleOffset0_ = cursorHandleOffset1_ = cursorHandleStartOffset_;
        }
        break;
    }
    case GestureState::changed: {
        double height = std::clamp(cursorHandleDelta_ - windowY, oneRow, maximum);
        if (height < handleSnapHeight) {
            height = oneRow;
        }
        if (height == timelineHeight_.get()) {
            return;
        }
        timelineHeight_.set(height);
        const double p = (height - oneRow) / (maximum - oneRow);
        const double s = cursorHandleStartPercent_;
        const double target = p <= s && s > 0
            ? cursorHandleOffset0_ + (p / s) * (cursorHandleStartOffset_ - cursorHandleOffset0_)
            : cursorHandleStartOffset_ + (p - s) / (1 - s) * (cursorHandleOffset1_ - cursorHandleStartOffset_);
        setVerticalOffset(target, height);
        pulse();
        break;
    }
    case GestureState::ended:
        if (strip.boundsSize().height() > oneRow) {
            cursorHandlePrevHeight_ = strip.boundsSize().height();
        } else {
            isSingleLayerMode_ = true;
            pulse();
        }
        break;
    default:
        break;
    }
}

} // namespace composer_view
