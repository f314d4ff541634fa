#include "GestureRouter.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr int mouseTouchId = -1;
constexpr int penTouchId = -2;
constexpr std::chrono::milliseconds wheelPinchPause { 200 };

bool isTerminal(GestureState state)
{
    return state == GestureState::ended || state == GestureState::cancelled || state == GestureState::failed;
}

// Mouse events that Qt made from touches or pen input: the originals are handled instead.
bool isSynthesized(const QMouseEvent& event)
{
    const QPointingDevice* device = event.pointingDevice();
    if (device == nullptr) {
        return false;
    }
    const auto type = device->type();
    return type == QInputDevice::DeviceType::TouchScreen || type == QInputDevice::DeviceType::Stylus
        || type == QInputDevice::DeviceType::Airbrush || type == QInputDevice::DeviceType::Puck;
}

double seconds(quint64 timestamp)
{
    return static_cast<double>(timestamp) / 1000.0;
}

double pressure(const QTabletEvent& event)
{
    const QPointingDevice* device = event.pointingDevice();
    return device != nullptr && device->capabilities().testFlag(QInputDevice::Capability::Pressure)
        ? std::clamp(event.pressure(), 0.0, 1.0)
        : 1.0;
}

} // namespace

GestureRouter& GestureRouter::shared()
{
    static GestureRouter router;
    return router;
}

GestureRouter::GestureRouter()
{
    wheelEnd_.setSingleShot(true);
    wheelEnd_.setInterval(static_cast<int>(wheelPinchPause.count()));
    connect(&wheelEnd_, &QTimer::timeout, this, [this] {
        if (GestureRecognizer* target = zoomTarget_.data()) {
            zoomTarget_.clear();
            target->zoom(ZoomPhase::end, 1.0, lastWheelPosition_);
            if (isTerminal(target->state_)) {
                target->resetToPossible();
            }
        }
    });
}

void GestureRouter::attach(GestureRecognizer* recognizer, QWidget* view)
{
    if (byView_.empty() && qApp != nullptr) {
        qApp->installEventFilter(this);
    }
    auto& list = byView_[view];
    if (list.empty()) {
        connect(view, &QObject::destroyed, this, [this, view] { byView_.erase(view); });
    }
    list.emplace_back(recognizer);
}

void GestureRouter::detach(GestureRecognizer* recognizer)
{
    for (auto it = byView_.begin(); it != byView_.end();) {
        std::erase_if(it->second, [&](const auto& held) { return held.isNull() || held.data() == recognizer; });
        it = it->second.empty() ? byView_.erase(it) : std::next(it);
    }
    if (arena_) {
        std::erase_if(arena_->members, [&](const auto& held) { return held.isNull() || held.data() == recognizer; });
    }
    if (zoomTarget_.data() == recognizer) {
        zoomTarget_.clear();
    }
}

std::vector<GestureRecognizer*> GestureRouter::recognizersOf(const QWidget* view) const
{
    std::vector<GestureRecognizer*> result;
    const auto it = byView_.find(const_cast<QWidget*>(view));
    if (it != byView_.end()) {
        for (const auto& held : it->second) {
            if (!held.isNull()) {
                result.push_back(held.data());
            }
        }
    }
    return result;
}

bool GestureRouter::isParticipating(const GestureRecognizer* recognizer) const
{
    return arena_ && std::any_of(arena_->members.begin(), arena_->members.end(), [&](const auto& member) {
        return member.data() == recognizer;
    });
}

std::vector<GestureRecognizer*> GestureRouter::arenaMembers() const
{
    std::vector<GestureRecognizer*> members;
    if (arena_) {
        for (const auto& member : arena_->members) {
            if (!member.isNull()) {
                members.push_back(member.data());
            }
        }
    }
    return members;
}

bool GestureRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (forwarding_ || byView_.empty()) {
        return false;
    }
    bool (GestureRouter::*handle)(QWidget*, QEvent*) = nullptr;
    const bool isKey = event->type() == QEvent::KeyPress;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        handle = &GestureRouter::handleMouse;
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        handle = &GestureRouter::handleTouch;
        break;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        handle = &GestureRouter::handleTablet;
        break;
    case QEvent::Wheel:
    case QEvent::NativeGesture:
        handle = &GestureRouter::handleZoom;
        break;
    default:
        break;
    }
    // Every object's events pass here, those it gets while it is being destroyed too: the object is asked nothing
    // until the event is known to be input, which only a live widget or window receives.
    if ((handle == nullptr && !isKey) || !watched->isWidgetType()) {
        return false;
    }
    return isKey ? handleKey(event) : (this->*handle)(static_cast<QWidget*>(watched), event);
}

namespace {

bool chainHasRecognizers(const QWidget* widget, const GestureRouter& router)
{
    for (const QWidget* current = widget; current != nullptr; current = current->parentWidget()) {
        if (!router.recognizersOf(current).empty()) {
            return true;
        }
        if (current->isWindow()) {
            break;
        }
    }
    return false;
}

} // namespace

void GestureRouter::openArena(QWidget* receiver)
{
    if (!arena_) {
        arena_ = std::make_unique<Arena>();
        arena_->hitView = receiver;
    }
    for (QWidget* current = receiver; current != nullptr; current = current->parentWidget()) {
        for (GestureRecognizer* recognizer : recognizersOf(current)) {
            const bool known = std::any_of(arena_->members.begin(), arena_->members.end(),
                [&](const auto& member) { return member.data() == recognizer; });
            if (!known && recognizer->isEnabled()) {
                if (isTerminal(recognizer->state_)) {
                    recognizer->resetToPossible();
                }
                arena_->members.emplace_back(recognizer);
                arena_->withholding = arena_->withholding || recognizer->delaysTouchesBegan();
            }
        }
        if (current->isWindow()) {
            break;
        }
    }
}

void GestureRouter::feed(QEvent::Type phase, const std::vector<Touch>& touches)
{
    // A member failing at the last touch's end must not close the arena before the members after it have seen
    // that end.
    struct SettlingDeferral {
        GestureRouter& router;
        explicit SettlingDeferral(GestureRouter& deferring)
            : router(deferring)
        {
            router.deferSettling();
        }
        ~SettlingDeferral() { router.resumeSettling(); }
        SettlingDeferral(const SettlingDeferral&) = delete;
        SettlingDeferral& operator=(const SettlingDeferral&) = delete;
    };
    const SettlingDeferral deferral(*this);
    for (GestureRecognizer* member : arenaMembers()) {
        if (!member->isEnabled()) {
            continue;
        }
        std::vector<Touch> accepted;
        std::copy_if(touches.begin(), touches.end(), std::back_inserter(accepted),
            [&](const Touch& touch) { return member->acceptsTouch(touch); });
        if (accepted.empty()) {
            continue;
        }
        switch (phase) {
        case QEvent::TouchBegin:
            member->deliverBegan(accepted);
            break;
        case QEvent::TouchUpdate:
            member->deliverMoved(accepted);
            break;
        case QEvent::TouchEnd:
            member->deliverEnded(accepted);
            break;
        default:
            member->deliverCancelled(accepted);
            break;
        }
    }
}

bool GestureRouter::anyDelaying() const
{
    return arena_ && std::any_of(arena_->members.begin(), arena_->members.end(), [](const auto& member) {
        return !member.isNull() && member->delaysTouchesBegan() && member->state() == GestureState::possible;
    });
}

bool GestureRouter::decideDelivery(QWidget*, QEvent* event)
{
    if (!arena_) {
        return false;
    }
    if (arena_->cancelled) {
        return true;
    }
    if (arena_->withholding) {
        if (anyDelaying()) {
            arena_->withheld.emplace_back(event->clone());
            return true;
        }
        replayWithheld();
    }
    arena_->viewReceivedEvents = true;
    return false;
}

void GestureRouter::replayWithheld()
{
    if (!arena_) {
        return;
    }
    arena_->withholding = false;
    auto withheld = std::move(arena_->withheld);
    QPointer<QWidget> view = arena_->hitView;
    if (view.isNull()) {
        return;
    }
    arena_->viewReceivedEvents = arena_->viewReceivedEvents || !withheld.empty();
    forwarding_ = true;
    for (const auto& event : withheld) {
        if (view.isNull()) {
            break;
        }
        QCoreApplication::sendEvent(view.data(), event.get());
    }
    forwarding_ = false;
}

void GestureRouter::cancelViewTouches()
{
    if (!arena_ || arena_->cancelled) {
        return;
    }
    arena_->cancelled = true;
    arena_->withheld.clear();
    arena_->withholding = false;
    QWidget* view = arena_->hitView.data();
    if (!arena_->viewReceivedEvents || view == nullptr) {
        return;
    }
    forwarding_ = true;
    if (downTouches_.count(mouseTouchId) != 0) {
        // The mouse has no cancel: a release far outside ends the press without a click.
        const QPointF outside(-1.0e6, -1.0e6);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, view->mapToGlobal(outside), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }
    bool touchDown = false;
    for (const auto& [id, touch] : downTouches_) {
        touchDown = touchDown || (touch.type == TouchType::direct);
    }
    if (touchDown) {
        QTouchEvent cancel(QEvent::TouchCancel);
        QCoreApplication::sendEvent(view, &cancel);
    }
    forwarding_ = false;
}

void GestureRouter::recognized(GestureRecognizer* recognizer)
{
    if (!isParticipating(recognizer)) {
        return;
    }
    for (GestureRecognizer* other : arenaMembers()) {
        if (other == recognizer || other->state_ != GestureState::possible) {
            continue;
        }
        const bool waitsForIt = std::any_of(other->requiredToFail_.begin(), other->requiredToFail_.end(),
            [&](const auto& required) { return required.data() == recognizer; });
        if (waitsForIt || !recognizer->mayRecognizeWith(*other)) {
            other->setState(GestureState::failed);
        }
    }
    if (recognizer->cancelsTouchesInView()) {
        cancelViewTouches();
    } else if (arena_ && arena_->withholding && !anyDelaying()) {
        replayWithheld();
    }
}

void GestureRouter::failed(GestureRecognizer* recognizer)
{
    if (!arena_) {
        return;
    }
    for (GestureRecognizer* other : arenaMembers()) {
        if (other == recognizer || !other->pending_) {
            continue;
        }
        const bool waited = std::any_of(other->requiredToFail_.begin(), other->requiredToFail_.end(),
            [&](const auto& required) { return required.data() == recognizer; });
        if (waited) {
            const GestureState target = *other->pending_;
            other->pending_.reset();
            other->setState(target);
        }
    }
    if (arena_ && arena_->withholding && !anyDelaying() && !arena_->cancelled) {
        replayWithheld();
    }
    settleLater();
}

void GestureRouter::settleLater()
{
    if (settlingDeferrals_ > 0) {
        settleDeferred_ = true;
        return;
    }
    if (!settling_) {
        settle();
    }
}

void GestureRouter::deferSettling()
{
    ++settlingDeferrals_;
}

void GestureRouter::resumeSettling()
{
    if (--settlingDeferrals_ == 0 && settleDeferred_) {
        settleDeferred_ = false;
        settleLater();
    }
}

void GestureRouter::settle()
{
    if (!arena_ || !downTouches_.empty() || settling_) {
        return;
    }
    settling_ = true;
    bool waiting = false;
    for (GestureRecognizer* member : arenaMembers()) {
        if (member->state_ == GestureState::possible && !member->pending_ && !member->isAwaitingMoreTouches()
            && member->touches_.empty()) {
            member->setState(GestureState::failed);
        }
    }
    for (GestureRecognizer* member : arenaMembers()) {
        const bool active = member->state_ == GestureState::began || member->state_ == GestureState::changed;
        waiting = waiting || active || member->pending_.has_value() || member->isAwaitingMoreTouches();
    }
    settling_ = false;
    if (waiting) {
        return;
    }
    if (!arena_->cancelled && !arena_->withheld.empty()) {
        replayWithheld();
    }
    const auto members = arenaMembers();
    arena_.reset();
    for (GestureRecognizer* member : members) {
        member->resetToPossible();
    }
}

bool GestureRouter::isDuplicate(QEvent* event, const std::vector<Touch>& touches)
{
    EventKey key;
    key.type = static_cast<int>(event->type());
    key.timestamp = static_cast<QInputEvent*>(event)->timestamp();
    for (const Touch& touch : touches) {
        key.positions.push_back(touch.globalPosition);
    }
    if (key == lastEvent_) {
        return true;
    }
    lastEvent_ = key;
    return false;
}

bool GestureRouter::handleMouse(QWidget* receiver, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (isSynthesized(*mouse)) {
        return false;
    }
    const auto down = downTouches_.find(mouseTouchId);
    const QPointF global = mouse->globalPosition();
    const double time = seconds(mouse->timestamp());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (down != downTouches_.end()) {
            if (isDuplicate(event, { down->second }) || event->type() == QEvent::MouseButtonDblClick
                || mouse->buttons() != mouse->button()) {
                // A copy for a parent widget, the double-click twin of a press, or another button.
                return arena_ && arena_->cancelled;
            }
            // The release of the earlier press never came (the widget was hidden meanwhile): drop it.
            const Touch stale = down->second;
            downTouches_.erase(down);
            feed(QEvent::TouchCancel, { stale });
            settle();
        }
        const Qt::MouseButton button = mouse->button();
        if ((button != Qt::LeftButton && button != Qt::MiddleButton) || !chainHasRecognizers(receiver, *this)) {
            return false;
        }
        const Touch touch { mouseTouchId, button == Qt::MiddleButton ? TouchType::middleButton : TouchType::mouse,
            global, global, time, 1.0, mouse->modifiers() };
        isDuplicate(event, { touch });
        openArena(receiver);
        downTouches_[mouseTouchId] = touch;
        feed(QEvent::TouchBegin, { touch });
        return decideDelivery(receiver, event);
    }
    case QEvent::MouseMove: {
        if (down == downTouches_.end()) {
            return false;
        }
        Touch touch = down->second;
        touch.previousGlobalPosition = touch.globalPosition;
        touch.globalPosition = global;
        touch.timestamp = time;
        if (isDuplicate(event, { touch })) {
            return arena_ && arena_->cancelled;
        }
        down->second = touch;
        feed(QEvent::TouchUpdate, { touch });
        return decideDelivery(receiver, event);
    }
    case QEvent::MouseButtonRelease: {
        if (down == downTouches_.end()) {
            return false;
        }
        const Qt::MouseButton held = down->second.type == TouchType::middleButton ? Qt::MiddleButton : Qt::LeftButton;
        if (mouse->button() != held) {
            return arena_ && arena_->cancelled;
        }
        Touch touch = down->second;
        touch.previousGlobalPosition = touch.globalPosition;
        touch.globalPosition = global;
        touch.timestamp = time;
        downTouches_.erase(down);
        isDuplicate(event, { touch });
        const bool swallowed = decideDelivery(receiver, event);
        feed(QEvent::TouchEnd, { touch });
        settle();
        return swallowed;
    }
    default:
        return false;
    }
}

bool GestureRouter::handleTouch(QWidget* receiver, QEvent* event)
{
    auto* touchEvent = static_cast<QTouchEvent*>(event);
    if (event->type() == QEvent::TouchBegin && !arena_ && !chainHasRecognizers(receiver, *this)) {
        return false;
    }
    if (!arena_ && event->type() != QEvent::TouchBegin) {
        return false;
    }
    std::vector<Touch> began;
    std::vector<Touch> moved;
    std::vector<Touch> ended;
    std::vector<Touch> all;
    const double time = seconds(touchEvent->timestamp());
    for (const QEventPoint& point : touchEvent->points()) {
        Touch touch { point.id(), TouchType::direct, point.globalPosition(), point.globalLastPosition(), time, 1.0,
            touchEvent->modifiers() };
        if (const auto held = downTouches_.find(point.id()); held != downTouches_.end()) {
            touch.previousGlobalPosition = held->second.globalPosition;
        }
        all.push_back(touch);
        switch (point.state()) {
        case QEventPoint::Pressed:
            began.push_back(touch);
            break;
        case QEventPoint::Released:
            ended.push_back(touch);
            break;
        default:
            if (touch.globalPosition != touch.previousGlobalPosition) {
                moved.push_back(touch);
            }
            break;
        }
    }
    if (event->type() != QEvent::TouchCancel && isDuplicate(event, all)) {
        return true;
    }
    if (event->type() == QEvent::TouchBegin) {
        // A new sequence: touches still listed from an earlier one never ended here.
        std::vector<Touch> stale;
        for (const auto& [id, touch] : downTouches_) {
            if (touch.type == TouchType::direct) {
                stale.push_back(touch);
            }
        }
        for (const Touch& touch : stale) {
            downTouches_.erase(touch.id);
        }
        if (!stale.empty()) {
            feed(QEvent::TouchCancel, stale);
            settle();
        }
    }
    if (!began.empty() || event->type() == QEvent::TouchBegin) {
        openArena(receiver);
    }
    bool swallowed = false;
    if (event->type() == QEvent::TouchCancel) {
        std::vector<Touch> cancelled;
        for (const auto& [id, touch] : downTouches_) {
            if (touch.type == TouchType::direct) {
                cancelled.push_back(touch);
            }
        }
        for (const Touch& touch : cancelled) {
            downTouches_.erase(touch.id);
        }
        swallowed = decideDelivery(receiver, event);
        feed(QEvent::TouchCancel, cancelled);
    } else {
        for (const Touch& touch : began) {
            downTouches_[touch.id] = touch;
        }
        for (const Touch& touch : moved) {
            downTouches_[touch.id] = touch;
        }
        for (const Touch& touch : ended) {
            downTouches_.erase(touch.id);
        }
        feed(QEvent::TouchBegin, began);
        feed(QEvent::TouchUpdate, moved);
        swallowed = decideDelivery(receiver, event);
        feed(QEvent::TouchEnd, ended);
    }
    if (!swallowed) {
        forwarding_ = true;
        QCoreApplication::sendEvent(receiver, event);
        forwarding_ = false;
    }
    // Accepting the points (not just the event) keeps their later updates coming to this widget.
    touchEvent->setAccepted(true);
    settle();
    return true;
}

bool GestureRouter::handleTablet(QWidget* receiver, QEvent* event)
{
    auto* tablet = static_cast<QTabletEvent*>(event);
    const QPointF global = tablet->globalPosition();
    const double time = seconds(tablet->timestamp());
    const auto down = downTouches_.find(penTouchId);
    switch (event->type()) {
    case QEvent::TabletPress: {
        if (down != downTouches_.end() || !chainHasRecognizers(receiver, *this)) {
            return false;
        }
        const Touch touch { penTouchId, TouchType::pencil, global, global, time, pressure(*tablet),
            tablet->modifiers() };
        openArena(receiver);
        downTouches_[penTouchId] = touch;
        feed(QEvent::TouchBegin, { touch });
        return decideDelivery(receiver, event);
    }
    case QEvent::TabletMove: {
        if (down == downTouches_.end()) {
            return false;
        }
        Touch touch = down->second;
        touch.previousGlobalPosition = touch.globalPosition;
        touch.globalPosition = global;
        touch.timestamp = time;
        touch.force = pressure(*tablet);
        if (isDuplicate(event, { touch })) {
            return false;
        }
        down->second = touch;
        feed(QEvent::TouchUpdate, { touch });
        return decideDelivery(receiver, event);
    }
    default: {
        if (down == downTouches_.end()) {
            return false;
        }
        Touch touch = down->second;
        touch.previousGlobalPosition = touch.globalPosition;
        touch.globalPosition = global;
        downTouches_.erase(down);
        const bool swallowed = decideDelivery(receiver, event);
        feed(QEvent::TouchEnd, { touch });
        settle();
        return swallowed;
    }
    }
}

bool GestureRouter::handleKey(QEvent* event)
{
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || !arena_ || downTouches_.empty()) {
        return false;
    }
    // Escape takes the touches away as the system does on a phone call: every recognizer of them is cancelled
    // (or fails) and the view's copies are cancelled too; the rest of the drag reaches nobody's gesture.
    cancelViewTouches();
    std::vector<Touch> cancelled;
    for (const auto& [id, touch] : downTouches_) {
        cancelled.push_back(touch);
    }
    downTouches_.clear();
    feed(QEvent::TouchCancel, cancelled);
    settle();
    return true;
}

bool GestureRouter::handleZoom(QWidget* receiver, QEvent* event)
{
    ZoomPhase phase = ZoomPhase::update;
    double factor = 1.0;
    QPointF global;
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!wheel->modifiers().testFlag(Qt::ControlModifier) || wheel->angleDelta().y() == 0) {
            return false;
        }
        // One notch (120) zooms by a fifth.
        factor = std::pow(1.2, wheel->angleDelta().y() / 120.0);
        global = wheel->globalPosition();
    } else {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        global = gesture->globalPosition();
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            return false;
        case Qt::ZoomNativeGesture:
            factor = 1.0 + gesture->value();
            break;
        case Qt::EndNativeGesture:
            phase = ZoomPhase::end;
            break;
        default:
            return false;
        }
    }
    lastWheelPosition_ = global;
    if (phase == ZoomPhase::end) {
        wheelEnd_.stop();
        if (GestureRecognizer* target = zoomTarget_.data()) {
            zoomTarget_.clear();
            target->zoom(ZoomPhase::end, 1.0, global);
            if (isTerminal(target->state_)) {
                target->resetToPossible();
            }
            return true;
        }
        return false;
    }
    if (zoomTarget_.isNull()) {
        for (QWidget* current = receiver; current != nullptr && zoomTarget_.isNull();
             current = current->parentWidget()) {
            for (GestureRecognizer* recognizer : recognizersOf(current)) {
                if (recognizer->isEnabled() && recognizer->handlesZoom()
                    && recognizer->state() == GestureState::possible && recognizer->numberOfTouches() == 0) {
                    zoomTarget_ = recognizer;
                    break;
                }
            }
            if (current->isWindow()) {
                break;
            }
        }
        if (zoomTarget_.isNull()) {
            return false;
        }
        zoomTarget_->zoom(ZoomPhase::begin, factor, global);
    } else {
        zoomTarget_->zoom(ZoomPhase::update, factor, global);
    }
    if (event->type() == QEvent::Wheel) {
        wheelEnd_.start();
    }
    event->accept();
    return true;
}

} // namespace platform::ui
