#pragma once

#include <ProjectView/ProjectScrubberCollectionViewController.hpp>
#include <ProjectView/ScrubPair.hpp>

#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace project_view {

// The project screen's time ruler: a strip of one-second cells scrolling under a fixed red cursor, with the
// time under the cursor shown above it. The user's scrolling comes out as scrub pairs on `observable`;
// `setTick` places the strip without emitting.
class ProjectScrubberViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr int timeLabelWidth = 160;
    static constexpr int timeLabelHeight = 44;
    // The time label rises this far above the scrubber's top.
    static constexpr int timeLabelRise = 4;

    explicit ProjectScrubberViewController(std::function<double()> screenLongerSide = {});
    ~ProjectScrubberViewController() override;

    // Present once the view has loaded; shared among its subscribers, each pair showing in the time label
    // first. Nothing is stored or shown while nobody listens.
    [[nodiscard]] const std::optional<platform::reactive::Observable<ScrubPair>>& observable() const
    {
        return observable_;
    }

    // Places the strip on `tick` (clamped to 0 ... duration) and shows it; emits nothing.
    void setTick(double tick);

    [[nodiscard]] const std::shared_ptr<ProjectScrubberCollectionViewController>& scrubberCollectionViewController()
        const
    {
        return _scrubberCollectionViewController;
    }
    [[nodiscard]] time_label_view::TimeLabelView* timeLabelView() const { return _timeLabelView; }
    [[nodiscard]] QWidget* cursorView() const { return _cursorView; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();

    // Made with the scrubber; its view takes them over when it loads.
    QPointer<QWidget> _cursorView;
    std::shared_ptr<ProjectScrubberCollectionViewController> _scrubberCollectionViewController;
    QPointer<time_label_view::TimeLabelView> _timeLabelView;
    std::optional<platform::reactive::Observable<ScrubPair>> observable_;
};

} // namespace project_view
