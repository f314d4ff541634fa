#pragma once

#include <ComposerTools/CropModel.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace composer_tools {

// The crop tool's panel: the Constrain switch and the button that removes the crop, centred in 200 x 56.
class CropToolViewController : public platform::ui::ViewController {
public:
    explicit CropToolViewController(const CropGeometry& geometry);

    // Built on first use: the switch's changes, then the reset button's clicks.
    const std::vector<platform::reactive::Observable<CropMutation>>& stateObservables();
    void setStore(std::shared_ptr<CropStore> store);

    [[nodiscard]] platform::ui::Switch* constrainSwitch() const { return constrainSwitch_; }
    [[nodiscard]] platform::ui::Button* resetButton() const { return resetButton_; }
    [[nodiscard]] QWidget* innerView() const { return innerView_; }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutViews();

    platform::reactive::DisposeBag disposeBag_;
    CropGeometry geometry_;
    QPointer<QWidget> innerView_;
    QPointer<platform::ui::Label> constrainLabel_;
    QPointer<platform::ui::Switch> constrainSwitch_;
    QPointer<platform::ui::Button> resetButton_;
    std::optional<std::vector<platform::reactive::Observable<CropMutation>>> stateObservables_;
    std::shared_ptr<CropStore> store_;
};

} // namespace composer_tools
