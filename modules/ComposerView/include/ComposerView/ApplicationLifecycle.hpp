#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace composer_view {

// Where the application stands for the editor: in front, behind another window (inactive), or minimised
// (background: out of sight, its resources may go).
enum class ApplicationPhase { active, inactive, background };

enum class LifecycleEvent { resignActive, enterBackground, enterForeground, becomeActive };

[[nodiscard]] ApplicationPhase applicationPhase(Qt::ApplicationState state, bool isWindowMinimized);

// The events of a move between phases, in the order they happen.
[[nodiscard]] std::vector<LifecycleEvent> lifecycleEvents(ApplicationPhase from, ApplicationPhase to);

// Follows the application's state and whether one window is minimised, and reports each move as its events.
class ApplicationLifecycle final : public QObject {
    Q_OBJECT

public:
    explicit ApplicationLifecycle(QWindow* window, QObject* parent = nullptr);

    [[nodiscard]] ApplicationPhase phase() const { return phase_; }

signals:
    void event(composer_view::LifecycleEvent event);

private:
    void update();

    QPointer<QWindow> window_;
    ApplicationPhase phase_;
};

} // namespace composer_view
