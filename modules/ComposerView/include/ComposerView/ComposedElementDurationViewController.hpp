#pragma once

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <Common/LabeledSlider.hpp>
#include <Common/ToolPropertiesViewController.hpp>
#include <Common/TouchReportingView.hpp>

#include <Model/ComposableElementType.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <QPointer>
#include <QUuid>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace app_settings {
class AppSettings;
}

namespace composer_view {

// The slider's value label: "1 second", "N seconds", "1 minute", "N minutes".
class DurationLabeledSlider final : public common::LabeledSlider {
    Q_OBJECT

public:
    using LabeledSlider::LabeledSlider;
    [[nodiscard]] QString valueText(float value) const override;
};

// The small panel that gives the selected layer one of 19 durations from 1 second to 60 minutes. It acts only
// on the layer it was opened for and closes when the selection moves to another layer or that layer is gone, a
// touch lands outside it, it is swiped down or Escape is pressed; on closing the duration becomes the default of
// that layer's kind.
class ComposedElementDurationViewController final : public common::ToolPropertiesViewController {
    Q_OBJECT

public:
    using StateAction = composer_view_model::ComposerStateAction;
    using ActionStream = platform::reactive::Observable<StateAction>;

    // Seconds of each slider position.
    static constexpr std::array<std::int64_t, 19> durations { 1, 2, 3, 4, 5, 10, 15, 20, 30, 60, 120, 180, 240, 300,
        600, 900, 1200, 1800, 3600 };
    static constexpr std::size_t fallbackIndex = 4;

    // `settings` receives the default durations; the application's by default.
    explicit ComposedElementDurationViewController(app_settings::AppSettings* settings = nullptr);
    ~ComposedElementDurationViewController() override;

    // The slider drag, the minus taps and the plus taps, in that order.
    [[nodiscard]] const std::vector<ActionStream>& stateObservables() const { return stateObservables_; }
    [[nodiscard]] DurationLabeledSlider& durationLabeledSlider() const { return *durationLabeledSlider_; }
    [[nodiscard]] const common::TouchReportingView* touchReportingView() const { return touchReportingView_.data(); }

    // The position for a layer of this many ticks: its whole seconds when the table has them, else 5 seconds.
    [[nodiscard]] static std::size_t openingIndex(std::int64_t durationTicks);
    [[nodiscard]] static QString durationText(std::int64_t seconds);
    // The slider's position, its value rounded half away from zero.
    [[nodiscard]] std::size_t sliderIndex() const;

    // Opens the panel for `layer` (the selected one): the slider at its duration, its kind remembered.
    void show(const model::ComposedElement& layer, platform::ui::ViewController& parent, QWidget* above,
        platform::ui::XAxisAnchor centerX, platform::ui::YAxisAnchor bottom);
    platform::async::Promise<void> hide() override;

    // Each published state: a selection that left the layer, or a document without it, closes the panel.
    void documentChanged(const model::CompositionDocument& document);

    // The document with its selected layer lasting durations[index] seconds from the same start, its trim
    // reset and its row re-placed; none when the layer's motion is not a two-node path.
    [[nodiscard]] static std::optional<model::CompositionDocument> retiming(const model::CompositionDocument& document,
        const model::ComposedElement& layer, const std::vector<model::ComposedElement>& othersOnLayer,
        std::size_t index);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class OutsideTouch;

    [[nodiscard]] std::optional<model::ComposedElement> targetLayer(const model::CompositionDocument& document) const;
    [[nodiscard]] ActionStream dragActions();
    [[nodiscard]] StateAction stepAction(std::size_t index) const;
    void step(int direction);

    app_settings::AppSettings* settings_;
    DurationLabeledSlider* durationLabeledSlider_;
    std::unique_ptr<DurationLabeledSlider> sliderUntilLoaded_;
    QPointer<common::TouchReportingView> touchReportingView_;
    std::shared_ptr<OutsideTouch> outsideTouch_;
    std::vector<ActionStream> stateObservables_;
    platform::reactive::PublishSubject<StateAction> minusActions_;
    platform::reactive::PublishSubject<StateAction> plusActions_;
    // The layer the panel was opened for and its kind; none while hidden.
    std::optional<QUuid> layerId_;
    std::optional<model::ComposableElementType> elementType_;
};

} // namespace composer_view
