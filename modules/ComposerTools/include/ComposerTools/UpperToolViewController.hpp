#pragma once

#include <ComposerTools/ControllerStore.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QRectF>

#include <optional>
#include <vector>

namespace composer_tools {

// Where the bar's five buttons stand on a bar of a given size: hidden spacers s1...s4 share the width left over,
// in proportions that depend on whether the window is compact in width and regular in height.
struct UpperToolbarLayout {
    double spacerWidths[4] = {};
    QRectF reset;
    QRectF undo;
    QRectF redo;
    QRectF help;
    QRectF done;
};
[[nodiscard]] UpperToolbarLayout upperToolbarLayout(double width, double height, bool isCompactRegular);

// The element tools screen's top bar: reset view, undo, redo, help and Done. Reset becomes a store reducer, help
// opens the tools' help page; the host wires undo, redo and Done. Main thread.
class UpperToolViewController : public platform::ui::ViewController {
public:
    UpperToolViewController();
    ~UpperToolViewController() override;

    // The reset button's reducers for the store.
    [[nodiscard]] const std::vector<ControllerMutationStream>& stateObservables();

    [[nodiscard]] platform::ui::Button* resetViewButton() { return resetViewButton_; }
    [[nodiscard]] platform::ui::Button* undoButton() { return undoButton_; }
    [[nodiscard]] platform::ui::Button* redoButton() { return redoButton_; }
    [[nodiscard]] platform::ui::Button* helpButton() { return helpButton_; }
    [[nodiscard]] platform::ui::Button* doneButton() { return doneButton_; }
    [[nodiscard]] bool usesCompactRegularSpacers() const { return compactRegularSpacers_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySpacers(const platform::ui::TraitCollection& traits);
    void applyColors(platform::ui::Appearance appearance);
    void layoutButtons();
    void presentHelp();

    QPointer<platform::ui::Button> resetViewButton_;
    QPointer<platform::ui::Button> undoButton_;
    QPointer<platform::ui::Button> redoButton_;
    QPointer<platform::ui::Button> helpButton_;
    QPointer<platform::ui::Button> doneButton_;
    bool compactRegularSpacers_ = false;
    std::optional<std::vector<ControllerMutationStream>> stateObservables_;
    platform::reactive::DisposeBag disposeBag_;
};

} // namespace composer_tools
