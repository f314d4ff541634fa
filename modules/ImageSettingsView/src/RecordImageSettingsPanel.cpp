#include <ImageSettingsView/RecordImageSettingsPanel.hpp>

namespace image_settings_view {

RecordImageSettingsPanel::RecordImageSettingsPanel(std::shared_ptr<ImageSettingsViewController> panel)
    : panel_(std::move(panel))
{
}

void RecordImageSettingsPanel::configure(model::ImageFormat format, double quality)
{
    panel_->configure(format, quality);
}

std::optional<platform::reactive::Observable<record::ImageSettings>> RecordImageSettingsPanel::observable()
{
    const auto& choices = panel_->observable();
    if (!choices) {
        return std::nullopt;
    }
    return choices->map([](const ImageSettings& settings) { return record::ImageSettings { settings.format, settings.quality }; });
}

void RecordImageSettingsPanel::setFileSize(std::int64_t bytes)
{
    panel_->setFileSize(bytes);
}

record::ImageSettingsPanelFactory recordImageSettingsPanelFactory()
{
    return []() -> std::shared_ptr<record::ImageSettingsPanel> {
        return std::make_shared<RecordImageSettingsPanel>(ImageSettingsViewController::instantiate());
    };
}

} // namespace image_settings_view
