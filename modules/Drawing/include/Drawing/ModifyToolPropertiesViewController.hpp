#pragma once

#include "Drawing/DrawingToolPropertiesViewController.hpp"

#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>

namespace drawing {

// The node tool's panel: the selected nodes made smooth or corners, or deleted. The buttons are enabled while
// nodes are selected.
class ModifyToolPropertiesViewController final : public DrawingToolPropertiesViewController {
    Q_OBJECT

public:
    static constexpr QSize panelSize { 168, 74 };

    ModifyToolPropertiesViewController();
    ~ModifyToolPropertiesViewController() override;

    [[nodiscard]] std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables() const override
    {
        return stateObservables_;
    }
    [[nodiscard]] std::optional<model::DrawingToolType> toolType() const override
    {
        return model::DrawingToolType::modify;
    }

    [[nodiscard]] platform::ui::Button* smoothButton() const { return smoothButton_; }
    [[nodiscard]] platform::ui::Button* cornerButton() const { return cornerButton_; }
    [[nodiscard]] platform::ui::Button* deleteButton() const { return deleteButton_; }

    // Delete clicks the delete button, so that it does nothing while no node is selected.
    void addShortcuts(QWidget& host) override;

protected:
    void viewDidLoad() override;
    [[nodiscard]] bool refreshes(const DrawingState&) const override { return true; }
    void refresh(const DrawingModel& model) override;

private:
    // Owned here until the panel's view takes them.
    std::unique_ptr<platform::ui::Label> nodeToolsLabel_;
    std::unique_ptr<QWidget> nodeToolsView_;
    std::unique_ptr<QWidget> deleteToolView_;
    platform::ui::Button* smoothButton_;
    platform::ui::Button* cornerButton_;
    platform::ui::Button* deleteButton_;
    std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables_;
};

} // namespace drawing
