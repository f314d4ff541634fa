#include <ComposerView/ApplicationLifecycle.hpp>

#include <QGuiApplication>

namespace composer_view {

ApplicationPhase applicationPhase(Qt::ApplicationState state, bool isWindowMinimized)
{
    if (isWindowMinimized || state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        return ApplicationPhase::background;
    }
    return state == Qt::ApplicationActive ? ApplicationPhase::active : ApplicationPhase::inactive;
}

std::vector<LifecycleEvent> lifecycleEvents(ApplicationPhase from, ApplicationPhase to)
{
    using Phase = ApplicationPhase;
    std::vector<LifecycleEvent> events;
    if (from == to) {
        return events;
    }
    if (from == Phase::active) {
        events.push_back(LifecycleEvent::resignActive);
    }
    if (to == Phase::background) {
        events.push_back(LifecycleEvent::enterBackground);
    }
    if (from == Phase::background) {
        events.push_back(LifecycleEvent::enterForeground);
    }
    if (to == Phase::active) {
        events.push_back(LifecycleEvent::becomeActive);
    }
    return events;
}

ApplicationLifecycle::ApplicationLifecycle(QWindow* window, QObject* parent)
    : QObject(parent)
    , window_(window)
    , phase_(applicationPhase(QGuiApplication::applicationState(),
          window != nullptr && (window->windowStates() & Qt::WindowMinimized) != 0))
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this] { update(); });
    if (window != nullptr) {
        connect(window, &QWindow::windowStateChanged, this, [this] { update(); });
    }
}

void ApplicationLifecycle::update()
{
    const ApplicationPhase next = applicationPhase(QGuiApplication::applicationState(),
        window_ && (window_->windowStates() & Qt::WindowMinimized) != 0);
    const ApplicationPhase previous = phase_;
    phase_ = next;
    for (const LifecycleEvent each : lifecycleEvents(previous, next)) {
        emit event(each);
    }
}

} // namespace composer_view
