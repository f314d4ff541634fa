#pragma once

#include "Drawing/DrawingToolPropertiesViewController.hpp"

#include <ColorView/ColorViewController.hpp>

#include <QColor>

#include <optional>

namespace drawing {

// Marks, as the scratch state, the colour chooser open in a popover, so that the colours chosen meanwhile are
// not undo steps of their own.
struct ColorModalScratchState { };

// The fill-colour panel over the colour button: the colour chooser, whose events become reducers, showing the
// document's fill colour as it changes. It stands above no tool button. Whether the user left the chooser
// collapsed is remembered for the next panel of the run.
class ColorToolPropertiesViewController final : public DrawingToolPropertiesViewController {
    Q_OBJECT

public:
    // The settings must outlive the panel.
    ColorToolPropertiesViewController(std::optional<QColor> color, common::ColorSettingsProvider& settings);

    // Whether the last colour panel hidden had its chooser collapsed; false at start.
    [[nodiscard]] static bool isColorChooserCollapsed();

    [[nodiscard]] std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables() const override
    {
        return { stateObservable_ };
    }
    [[nodiscard]] std::optional<model::DrawingToolType> toolType() const override { return std::nullopt; }

    [[nodiscard]] color_view::ColorViewController& colorViewController() const { return *colorViewController_; }

    platform::async::Promise<void> hide() override;

protected:
    void viewDidLoad() override;
    [[nodiscard]] bool refreshes(const DrawingState& state) const override;
    void refresh(const DrawingModel& model) override;

private:
    std::shared_ptr<color_view::ColorViewController> colorViewController_;
    platform::reactive::Observable<DrawingReducer> stateObservable_;
};

} // namespace drawing
