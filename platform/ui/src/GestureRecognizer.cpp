#include <platform/ui/GestureRecognizer.hpp>
#include <platform/ui/SignalStream.hpp>

#include "GestureRouter.hpp"

#include <algorithm>

namespace platform::ui {

namespace {

bool isTerminal(GestureState state)
{
    return state == GestureState::ended || state == GestureState::cancelled || state == GestureState::failed;
}

bool isActive(GestureState state)
{
    return state == GestureState::began || state == GestureState::changed;
}

QPointF centroid(const std::vector<Touch>& touches)
{
    QPointF sum;
    for (const Touch& touch : touches) {
        sum += touch.globalPosition;
    }
    return touches.empty() ? sum : sum / static_cast<double>(touches.size());
}

// The touches that a recognizer holds, brought up to date with their new state there; the others belong to
// other recognizers and are left out.
std::vector<Touch> updateHeldTouches(std::vector<Touch>& held, const std::vector<Touch>& touches)
{
    std::vector<Touch> own;
    for (const Touch& touch : touches) {
        const auto found
            = std::find_if(held.begin(), held.end(), [&](const Touch& heldTouch) { return heldTouch.id == touch.id; });
        if (found != held.end()) {
            *found = touch;
            own.push_back(touch);
        }
    }
    return own;
}

void releaseTouches(std::vector<Touch>& held, const std::vector<Touch>& released)
{
    for (const Touch& touch : released) {
        std::erase_if(held, [&](const Touch& heldTouch) { return heldTouch.id == touch.id; });
    }
}

} // namespace

GestureRecognizer::GestureRecognizer(QObject* parent)
    : QObject(parent)
{
}

GestureRecognizer::~GestureRecognizer()
{
    GestureRouter::shared().detach(this);
}

void GestureRecognizer::attach(QWidget* view)
{
    detach();
    view_ = view;
    if (view != nullptr) {
        view->setAttribute(Qt::WA_AcceptTouchEvents);
        GestureRouter::shared().attach(this, view);
    }
}

void GestureRecognizer::detach()
{
    GestureRouter::shared().detach(this);
    view_.clear();
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    if (!enabled) {
        if (isActive(state_)) {
            setState(GestureState::cancelled);
        } else if (state_ == GestureState::possible && (!touches_.empty() || pending_)) {
            setState(GestureState::failed);
        }
    }
    enabled_ = enabled;
}

void GestureRecognizer::requireToFail(GestureRecognizer* other)
{
    if (other != nullptr && other != this) {
        requiredToFail_.emplace_back(other);
    }
}

QPointF GestureRecognizer::location(const QWidget* view) const
{
    const QPointF global = touches_.empty() ? lastLocation_ : centroid(touches_);
    return view != nullptr ? view->mapFromGlobal(global) : global;
}

reactive::Observable<GestureState> GestureRecognizer::actions() const
{
    return signalStream<GestureState>(
        const_cast<GestureRecognizer*>(this), &GestureRecognizer::action, [](GestureState state) { return state; });
}

void GestureRecognizer::touchesCancelled(const std::vector<Touch>&)
{
    if (isActive(state_)) {
        setState(GestureState::cancelled);
    } else if (state_ == GestureState::possible) {
        setState(GestureState::failed);
    }
}

bool GestureRecognizer::mayRecognizeWith(GestureRecognizer& other)
{
    return (shouldRecognizeSimultaneously_ && shouldRecognizeSimultaneously_(*this, other))
        || (other.shouldRecognizeSimultaneously_ && other.shouldRecognizeSimultaneously_(other, *this));
}

void GestureRecognizer::setState(GestureState state)
{
    if (isTerminal(state_)) {
        return;
    }
    auto& router = GestureRouter::shared();
    const bool recognizing
        = state_ == GestureState::possible && (state == GestureState::began || state == GestureState::ended);
    if (recognizing) {
        if (shouldBegin_ && !shouldBegin_(*this)) {
            setState(GestureState::failed);
            return;
        }
        for (const auto& required : requiredToFail_) {
            if (required.isNull() || !router.isParticipating(required.data())) {
                continue;
            }
            if (required->state_ == GestureState::possible) {
                pending_ = state;
                return;
            }
            if (required->state_ != GestureState::failed) {
                setState(GestureState::failed);
                return;
            }
        }
        for (GestureRecognizer* other : router.arenaMembers()) {
            if (other != this && isActive(other->state_) && !mayRecognizeWith(*other)) {
                setState(GestureState::failed);
                return;
            }
        }
        pending_.reset();
        state_ = state;
        router.deferSettling();
        router.recognized(this);
        emit action(state);
        router.resumeSettling();
        return;
    }
    switch (state) {
    case GestureState::possible:
        return;
    case GestureState::began:
        return;
    case GestureState::changed:
        if (isActive(state_)) {
            state_ = GestureState::changed;
            emit action(state);
        }
        return;
    case GestureState::ended:
    case GestureState::cancelled:
        if (isActive(state_)) {
            state_ = state;
            emit action(state);
            router.settleLater();
        } else if (state == GestureState::cancelled) {
            setState(GestureState::failed);
        }
        return;
    case GestureState::failed:
        state_ = GestureState::failed;
        pending_.reset();
        router.failed(this);
        return;
    }
}

void GestureRecognizer::resetToPossible()
{
    state_ = GestureState::possible;
    pending_.reset();
    if (!touches_.empty()) {
        lastLocation_ = centroid(touches_);
    }
    touches_.clear();
    reset();
}

void GestureRecognizer::deliverBegan(const std::vector<Touch>& touches)
{
    for (const Touch& touch : touches) {
        touches_.push_back(touch);
    }
    lastLocation_ = centroid(touches_);
    if (!isTerminal(state_)) {
        touchesBegan(touches);
    }
}

void GestureRecognizer::deliverMoved(const std::vector<Touch>& touches)
{
    const std::vector<Touch> own = updateHeldTouches(touches_, touches);
    if (own.empty()) {
        return;
    }
    lastLocation_ = centroid(touches_);
    if (!isTerminal(state_)) {
        touchesMoved(own);
    }
}

void GestureRecognizer::deliverEnded(const std::vector<Touch>& touches)
{
    const std::vector<Touch> own = updateHeldTouches(touches_, touches);
    if (own.empty()) {
        return;
    }
    lastLocation_ = centroid(touches_);
    if (!isTerminal(state_)) {
        touchesEnded(own);
    }
    releaseTouches(touches_, own);
}

void GestureRecognizer::deliverCancelled(const std::vector<Touch>& touches)
{
    std::vector<Touch> own;
    for (const Touch& touch : touches) {
        if (std::any_of(touches_.begin(), touches_.end(), [&](const Touch& held) { return held.id == touch.id; })) {
            own.push_back(touch);
        }
    }
    if (own.empty()) {
        return;
    }
    if (!isTerminal(state_)) {
        touchesCancelled(own);
    }
    releaseTouches(touches_, own);
}

ZoomStep zoomStep(ZoomPhase phase, double scale, double factor)
{
    switch (phase) {
    case ZoomPhase::begin:
        return { GestureState::began, factor };
    case ZoomPhase::update:
        return { GestureState::changed, scale * factor };
    case ZoomPhase::end:
        break;
    }
    return { GestureState::ended, scale };
}

std::vector<GestureRecognizer*> gestureRecognizers(const QWidget* view)
{
    return GestureRouter::shared().recognizersOf(view);
}

} // namespace platform::ui
