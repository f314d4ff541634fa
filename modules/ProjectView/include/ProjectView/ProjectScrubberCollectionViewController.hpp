#pragma once

#include <ProjectView/ScrubPair.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace project_view {

class ScrubberStripView;

// The scrubber's strip of one-second cells. The user's scrolling comes out as scrub pairs; an offset set in
// code comes out as nothing.
class ProjectScrubberCollectionViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    // `screenLongerSide` gives the longer side of the screen the strip fills up to (by default the primary
    // screen's).
    explicit ProjectScrubberCollectionViewController(std::function<double()> screenLongerSide = {});
    ~ProjectScrubberCollectionViewController() override;

    [[nodiscard]] double duration() const { return duration_; }
    // Rebuilds the strip for a composition of `duration` ticks.
    void setDuration(double duration);

    [[nodiscard]] int cellCount() const { return _cellCount; }
    [[nodiscard]] double contentWidth() const { return _contentWidth; }
    [[nodiscard]] double tick() const { return _tick; }

    // The raw scrub stream (present once the view has loaded): each pair stores its tick first.
    [[nodiscard]] const std::optional<platform::reactive::Observable<ScrubPair>>& observable() const
    {
        return observable_;
    }

    // Puts the tick (clamped to 0 ... duration) under the cursor without emitting anything.
    void placeTick(double tick);

    // The strip's scrolling, for stopping a running fling and for driving it.
    [[nodiscard]] ScrubberStripView* stripView() const;
    [[nodiscard]] bool isDecelerating() const;
    // Stops a running fling where it is.
    void stopDeceleration();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void adjustInsets();
    std::optional<bool> offsetChangeFlag() const;
    std::optional<bool> dragEndFlag(bool willDecelerate) const;
    double currentTick() const;

    std::function<double()> screenLongerSide_;
    int _cellCount = 0;
    double _contentWidth = 0;
    double _tick = 0;
    std::optional<platform::reactive::Observable<ScrubPair>> observable_;
    double duration_ = 0;
    QPointer<ScrubberStripView> strip_;
};

} // namespace project_view
