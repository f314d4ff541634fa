#pragma once

#include "Drawing/DrawingStore.hpp"

#include <Model/ToolType.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/LayoutAnchor.hpp>
#include <platform/ui/Traits.hpp>
#include <platform/ui/ViewController.hpp>

#include <QImage>
#include <QRect>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace drawing {

// Where a tool's panel stands: centred on its button, its bottom on the button's top.
struct DrawingToolButtonAnchors {
    platform::ui::XAxisAnchor centerXAnchor;
    platform::ui::YAxisAnchor topAnchor;
};

// The bar's three arrangements: one row on regular-width screens (the timeline toggle just beyond the leading
// edge); two rows on compact-width, regular-height screens, the tools above, the colour and play buttons spread
// below; one row with the toggle on every other screen.
enum class LowerToolBarArrangement { regularWidth, compactWidthRegularHeight, compact };
[[nodiscard]] LowerToolBarArrangement lowerToolBarArrangement(const platform::ui::TraitCollection& traits);
// 88 for two rows, 44 otherwise.
[[nodiscard]] int lowerToolBarHeight(LowerToolBarArrangement arrangement);

struct LowerToolBarLayout {
    QRect toggle;
    QRect shapeTools;
    // Empty without the advanced tools.
    QRect modifyTools;
    QRect colorButton;
    QRect playButton;
};
// The frames in a bar of that width (and the arrangement's height). The gaps share the free width: the lead,
// middle and end gaps alike, the group and tools gaps a third of them (two rows: the tools between two equal
// gaps, the colour and play buttons between three). A bar too narrow for the tool groups shrinks them.
[[nodiscard]] LowerToolBarLayout lowerToolBarLayout(
    int width, LowerToolBarArrangement arrangement, bool isAdvancedDrawingToolsEnabled);

// Selects the tool, clearing the scratch and tool state; nothing when it is already selected.
[[nodiscard]] DrawingReducer toolSelectionReducer(model::DrawingToolType toolType);

// The colour button's picture: a disc of 32 points in the colour (grey for a gradient or clear) with a light
// grey rim one point wide, at the screen's scale.
[[nodiscard]] QImage colorDiscImage(const model::Color& color, qreal scale);

// The strip under the drawing canvas: timeline toggle, the tool buttons in tool-bar order (the transform and
// node tools only with the advanced tools on screen), the colour button and the play button. Its taps select
// tools; a tap on the selected tool asks for its panel instead. The colour, play and toggle buttons are wired by
// the editor.
class LowerToolViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    explicit LowerToolViewController(bool isAdvancedDrawingToolsEnabled);
    ~LowerToolViewController() override;

    [[nodiscard]] std::shared_ptr<DrawingStore> store() const { return store_.lock(); }
    // Replaces the subscription to the earlier store; nil leaves none.
    void setStore(const std::shared_ptr<DrawingStore>& store);

    // One stream per tool button in tool-bar order, each tap selecting its tool.
    [[nodiscard]] const std::vector<platform::reactive::Observable<DrawingReducer>>& stateObservables() const
    {
        return stateObservables_;
    }
    // One stream per tool button: its tool, when tapped while it is the store's selected tool. Subscribe before
    // the store subscribes to `stateObservables`, so that the test sees the model before the tap's selection.
    [[nodiscard]] const std::vector<platform::reactive::Observable<model::DrawingToolType>>&
    toggleToolPanelObservables() const
    {
        return toggleToolPanelObservables_;
    }
    [[nodiscard]] const std::map<model::DrawingToolType, DrawingToolButtonAnchors>& toolButtonAnchorMap() const
    {
        return toolButtonAnchorMap_;
    }

    [[nodiscard]] const std::array<platform::ui::Button*, 9>& toolButtons() const { return toolButtons_; }
    [[nodiscard]] platform::ui::Button* colorButton() const { return colorButton_; }
    [[nodiscard]] platform::ui::Button* playButton() const { return playButton_; }
    [[nodiscard]] platform::ui::Button* toggleTimelineButton() const { return toggleTimelineButton_; }
    [[nodiscard]] LowerToolBarArrangement arrangement() const { return arrangement_; }

    // The tool keys B, R, O, P, W, G, E, V and A on `host`, each clicking its button.
    void addShortcuts(QWidget& host);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleStoreUpdate(const DrawingState& state);
    void updateToolButtons(model::DrawingToolType selectedTool);
    // The selected tool's button in the standard tint, the others in the unselected one.
    void tintToolButtons(platform::ui::Appearance appearance);
    void applyColors(platform::ui::Appearance appearance);
    void setColorButtonImage(const model::Color& color);
    void activateArrangement(const platform::ui::TraitCollection& traits);
    void layOut();

    bool isAdvancedDrawingToolsEnabled_;
    std::array<platform::ui::Button*, 9> toolButtons_ {};
    platform::ui::Button* colorButton_ = nullptr;
    platform::ui::Button* playButton_ = nullptr;
    platform::ui::Button* toggleTimelineButton_ = nullptr;
    // The bar's controls until its view takes them.
    std::unique_ptr<QWidget> containerView_;
    QWidget* shapeToolsView_ = nullptr;
    QWidget* modifyToolsView_ = nullptr;
    LowerToolBarArrangement arrangement_ = LowerToolBarArrangement::regularWidth;
    std::weak_ptr<DrawingStore> store_;
    platform::reactive::Disposable storeDisposable_;
    std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables_;
    std::vector<platform::reactive::Observable<model::DrawingToolType>> toggleToolPanelObservables_;
    std::map<model::DrawingToolType, DrawingToolButtonAnchors> toolButtonAnchorMap_;
};

} // namespace drawing
