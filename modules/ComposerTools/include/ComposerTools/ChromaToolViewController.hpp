#pragma once

#include <ComposerTools/ChromaModel.hpp>
#include <ComposerTools/ChromaSlider.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/Traits.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace composer_tools {

// The chroma-key tool's panel: the Enabled switch, the sensitivity slider with its percentage and the key
// colour's sample beside the hue slider. One row, except on a narrow upright window, where the colour row goes
// under the others. Mirrors every state of the tool's store and turns the user's input into its reducers.
class ChromaToolViewController : public platform::ui::ViewController {
public:
    ChromaToolViewController();

    // Built on first use: the switch, the hue slider's touches, the sensitivity slider's touches.
    const std::vector<platform::reactive::Observable<ChromaMutation>>& stateObservables();
    // Follows the store's states from now on.
    void setStore(std::shared_ptr<ChromaStore> store);

    [[nodiscard]] bool isCompactLayout() const { return isCompactLayout_; }
    [[nodiscard]] platform::ui::Switch* enabledSwitch() const { return enabledSwitch_; }
    [[nodiscard]] platform::ui::Slider* sensitivitySlider() const { return sensitivitySlider_; }
    [[nodiscard]] platform::ui::Label* sensitivityValueLabel() const { return sensitivityValueLabel_; }
    [[nodiscard]] QWidget* sampleView() const { return sampleView_; }
    [[nodiscard]] ChromaSlider* colorSlider() const { return colorSlider_; }
    [[nodiscard]] QColor sampleColor() const { return sampleColor_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh(const ChromaStoreState& state);
    void setSampleColor(const QColor& color);
    void applySizeClass(const platform::ui::TraitCollection& traits);
    void layoutViews();

    platform::reactive::DisposeBag disposeBag_;
    QPointer<platform::ui::Label> enabledLabel_;
    QPointer<platform::ui::Switch> enabledSwitch_;
    QPointer<platform::ui::Label> sensitivityLabel_;
    QPointer<platform::ui::Label> sensitivityValueLabel_;
    QPointer<platform::ui::Slider> sensitivitySlider_;
    QPointer<platform::ui::Label> chromaLabel_;
    QPointer<QWidget> chromaContainerView_;
    QPointer<QWidget> sampleView_;
    QPointer<ChromaSlider> colorSlider_;
    bool isCompactLayout_ = false;
    QColor sampleColor_;
    std::optional<std::vector<platform::reactive::Observable<ChromaMutation>>> stateObservables_;
    std::shared_ptr<ChromaStore> store_;
};

} // namespace composer_tools
