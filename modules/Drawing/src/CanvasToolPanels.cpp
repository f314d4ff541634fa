// The canvas's tool panels, the colour button's chooser and its colour-picker drag.
#include "Drawing/CanvasViewController.hpp"

#include "Drawing/CanvasTransforms.hpp"

#include "Drawing/ColorPicker.hpp"
#include "Drawing/ColorToolPropertiesViewController.hpp"
#include "Drawing/SharedControlReducers.hpp"

#include <ColorView/ColorViewController.hpp>

#include <HelpView/FloatingPlayerPresentation.hpp>

#include <platform/ui/NavigationController.hpp>

namespace drawing {

namespace {

// Marks, as the scratch state, the time the modal colour chooser is up.
struct ColorModalScratchState { };

platform::async::Promise<void> hideCurrentPanel()
{
    if (auto* current = DrawingToolPropertiesViewController::current()) {
        return current->hide();
    }
    return platform::async::Promise<void>::resolved();
}

// The modal chooser, telling when it has gone.
class ModalColorViewController final : public color_view::ColorViewController {
public:
    ModalColorViewController(const QColor& color, common::ColorSettingsProvider& settings)
        : ColorViewController(color, false, settings, Options { true, false })
    {
    }

    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> didDisappear() const
    {
        return didDisappear_.asObservable();
    }

protected:
    void viewDidDisappear(bool animated) override
    {
        ColorViewController::viewDidDisappear(animated);
        didDisappear_.onNext(platform::reactive::Unit {});
    }

private:
    platform::reactive::PublishSubject<platform::reactive::Unit> didDisappear_;
};

DrawingReducer fillColorModalReducer(bool isUp)
{
    return [isUp](const DrawingModel& model) -> std::optional<DrawingState> {
        DrawingModel next { model.document, std::any(), std::nullopt };
        if (isUp) {
            next.scratchState = ColorModalScratchState {};
        }
        return DrawingState { std::move(next), DrawingAction::fillColorModified };
    };
}

} // namespace

void CanvasViewController::showToolPropertiesPanel(DrawingToolPropertiesViewController& panel)
{
    auto* parent = parentViewController();
    if (!parent) {
        return;
    }
    std::optional<DrawingToolButtonAnchors> anchors;
    if (const auto type = panel.toolType()) {
        if (const auto found = toolButtonAnchorMap_.find(*type); found != toolButtonAnchorMap_.end()) {
            anchors = found->second;
        }
    } else if (dynamic_cast<ColorToolPropertiesViewController*>(&panel) && colorButton_) {
        anchors = DrawingToolButtonAnchors { platform::ui::XAxisAnchor { colorButton_.data() },
            platform::ui::YAxisAnchor { colorButton_.data(), platform::ui::YAxisAnchor::Edge::top } };
    }
    if (!anchors) {
        return;
    }
    panel.show(*parent, view(), anchors->centerXAnchor, anchors->topAnchor);
}

void CanvasViewController::toggleToolPropertiesPanel(model::DrawingToolType type)
{
    auto* panel = toolPropertiesViewController(type);
    if (!panel) {
        return;
    }
    if (panel->isVisible()) {
        panel->hide();
        return;
    }
    hideCurrentPanel().then([weak = QPointer(this), type] {
        if (!weak) {
            return;
        }
        if (auto* shown = weak->toolPropertiesViewController(type)) {
            weak->showToolPropertiesPanel(*shown);
        }
    });
}

void CanvasViewController::showToolPropertiesPanelForSelectedTool(const model::DrawingSequenceDocument& document)
{
    auto* panel = toolPropertiesViewController(document.selectedTool);
    if (!panel) {
        hideCurrentPanel();
        return;
    }
    const bool wasVisible = panel->isVisible();
    hideCurrentPanel().then([weak = QPointer(this), type = document.selectedTool, wasVisible] {
        if (!weak || wasVisible) {
            return;
        }
        if (auto* shown = weak->toolPropertiesViewController(type)) {
            weak->showToolPropertiesPanel(*shown);
        }
    });
}

void CanvasViewController::syncColorChooser(const model::DrawingSequenceDocument& document)
{
    auto* presented = presentedViewController();
    auto* chooser = dynamic_cast<color_view::ColorViewController*>(presented);
    if (auto* navigation = dynamic_cast<platform::ui::NavigationController*>(presented); navigation && !chooser) {
        chooser = dynamic_cast<color_view::ColorViewController*>(navigation->topViewController());
    }
    if (chooser) {
        chooser->setCurrentColor(document.fillColor);
    }
}

platform::reactive::Observable<DrawingReducer> CanvasViewController::colorButtonObservable()
{
    using platform::reactive::Observable;
    auto* parent = parentViewController();
    if (!store_ || !parent) {
        return Observable<DrawingReducer>::empty();
    }
    const auto document = store_->model().document;
    const QColor start = document.fillColor.solidColor().value_or(QColor(255, 0, 0));
    const auto traits = parent->traitCollection();
    const bool compact = traits.horizontalSizeClass == platform::ui::SizeClass::compact
        || traits.verticalSizeClass == platform::ui::SizeClass::compact;
    if (compact) {
        auto chooser = std::make_shared<ModalColorViewController>(start, colorSettingsProvider_);
        auto events = chooser->pickerObservable().flatMap(
            [](const color_view::ColorChooserEvent& event) { return colorChooserEventReducers(event); });
        auto gone = chooser->didDisappear().take(1).map(
            [](platform::reactive::Unit) { return fillColorModalReducer(false); });
        help_view::presentRaisingFloatingPlayer(*parent, chooser, true);
        return Observable<DrawingReducer>::merge(
            { std::move(events), Observable<DrawingReducer>::just(fillColorModalReducer(true)), std::move(gone) });
    }
    auto panel = std::make_shared<ColorToolPropertiesViewController>(start, colorSettingsProvider_);
    panel->setStore(store_);
    colorPanel_ = panel;
    hideCurrentPanel().then([weak = QPointer(this), panel] {
        if (weak) {
            weak->showToolPropertiesPanel(*panel);
        }
    });
    return Observable<DrawingReducer>::merge(panel->stateObservables());
}

DrawingReducer CanvasViewController::colorPickerReducer(platform::ui::GestureState state)
{
    using platform::ui::GestureState;
    const QPointF location = colorPickerGestureRecognizer_.location(view());
    const auto restorePanel = [this] {
        if (auto* panel = panelHiddenForPick_.data()) {
            if (panel->isVisible()) {
                panel->detach();
            }
            showToolPropertiesPanel(*panel);
        }
        panelHiddenForPick_.clear();
        drawToolBlock_ = nullptr;
    };
    switch (state) {
    case GestureState::began: {
        panelHiddenForPick_ = DrawingToolPropertiesViewController::current();
        if (panelHiddenForPick_) {
            panelHiddenForPick_->hide();
        }
        drawToolBlock_ = drawPickerOverlay;
        const CanvasTransforms snapshot(*this);
        return [snapshot, location](const DrawingModel& model) {
            return std::optional(handlePickerBegan(model, snapshot, location));
        };
    }
    case GestureState::changed:
        return [location](const DrawingModel& model) { return handlePickerChanged(model, location); };
    case GestureState::ended:
        restorePanel();
        return handlePickerEnded;
    case GestureState::cancelled:
        restorePanel();
        return [](const DrawingModel& model) { return std::optional(handlePickerCancelled(model)); };
    default:
        return noChangeReducer();
    }
}

} // namespace drawing
