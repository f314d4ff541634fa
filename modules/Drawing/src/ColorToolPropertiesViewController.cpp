#include "Drawing/ColorToolPropertiesViewController.hpp"

#include "Drawing/SharedControlReducers.hpp"

#include <QVBoxLayout>

namespace drawing {

namespace {

bool& collapsedChooser()
{
    static bool collapsed = false;
    return collapsed;
}

QSize panelSize(bool collapsed)
{
    return QSize(color_view::ColorViewController::width,
        collapsed ? color_view::ColorViewController::collapsedHeight : color_view::ColorViewController::expandedHeight);
}

} // namespace

ColorToolPropertiesViewController::ColorToolPropertiesViewController(
    std::optional<QColor> color, common::ColorSettingsProvider& settings)
    : DrawingToolPropertiesViewController(panelSize(collapsedChooser()))
    , colorViewController_(std::make_shared<color_view::ColorViewController>(
          color, false, settings, color_view::ColorViewController::Options { true, collapsedChooser() }))
    , stateObservable_(colorViewController_->pickerObservable().flatMap(
          [](const color_view::ColorChooserEvent& event) { return colorChooserEventReducers(event); }))
{
}

bool ColorToolPropertiesViewController::isColorChooserCollapsed()
{
    return collapsedChooser();
}

platform::async::Promise<void> ColorToolPropertiesViewController::hide()
{
    collapsedChooser() = colorViewController_->isCollapsed();
    return DrawingToolPropertiesViewController::hide();
}

void ColorToolPropertiesViewController::viewDidLoad()
{
    DrawingToolPropertiesViewController::viewDidLoad();
    // The chooser fills the panel as it grows and shrinks.
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    embedChild(colorViewController_, contentView());
}

bool ColorToolPropertiesViewController::refreshes(const DrawingState& state) const
{
    return state.action == DrawingAction::fillColorModified || state.action == DrawingAction::fillColorPicked;
}

void ColorToolPropertiesViewController::refresh(const DrawingModel& model)
{
    colorViewController_->setCurrentColor(model.document.fillColor);
}

} // namespace drawing
