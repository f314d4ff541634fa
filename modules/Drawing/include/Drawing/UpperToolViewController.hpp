#pragma once

#include "Drawing/DrawingStore.hpp"

#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Traits.hpp>
#include <platform/ui/ViewController.hpp>

#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace drawing {

// Where the upper bar's buttons sit in a bar of that size: four spacers share the free width, in a fixed
// proportion on compact-width, regular-height screens and in another everywhere else.
struct UpperToolBarLayout {
    QRect resetView, undo, redo, settings, help, done;
};
[[nodiscard]] UpperToolBarLayout upperToolBarLayout(QSize bar, const platform::ui::TraitCollection& traits);

// Puts the view back to its home centre and scale, clearing the scratch and tool state; nothing when it is home.
[[nodiscard]] DrawingReducer resetViewReducer();

// The strip above the drawing canvas: reset view, undo, redo, settings, help and done. It handles reset view (a
// reducer) and help (the drawing help page in a page sheet) itself; the editor binds the others.
class UpperToolViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    UpperToolViewController();
    ~UpperToolViewController() override;

    // One stream: the reset taps' reducers.
    [[nodiscard]] const std::vector<platform::reactive::Observable<DrawingReducer>>& stateObservables() const
    {
        return stateObservables_;
    }

    [[nodiscard]] platform::ui::Button* resetViewButton() const { return resetViewButton_; }
    [[nodiscard]] platform::ui::Button* undoButton() const { return undoButton_; }
    [[nodiscard]] platform::ui::Button* redoButton() const { return redoButton_; }
    [[nodiscard]] platform::ui::Button* helpButton() const { return helpButton_; }
    [[nodiscard]] platform::ui::Button* settingsButton() const { return settingsButton_; }
    [[nodiscard]] platform::ui::Button* doneButton() const { return doneButton_; }

    // Presents, then runs the completion and brings the floating tutorial player, if one is shown, to the front.
    void present(const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
        std::function<void()> completion = {});

    // Ctrl+Z, Shift+Ctrl+Z and Ctrl+Y, Ctrl+0 and F1 on `host`, each clicking its button.
    void addShortcuts(QWidget& host);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void presentHelp();
    void layOut();
    void applyColors(platform::ui::Appearance appearance);

    // The bar's buttons until its view takes them.
    std::unique_ptr<QWidget> barView_;
    platform::ui::Button* resetViewButton_;
    platform::ui::Button* undoButton_;
    platform::ui::Button* redoButton_;
    platform::ui::Button* helpButton_;
    platform::ui::Button* settingsButton_;
    platform::ui::Button* doneButton_;
    std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables_;
};

} // namespace drawing
