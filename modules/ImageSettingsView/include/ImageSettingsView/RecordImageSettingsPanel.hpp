#pragma once

#include <ImageSettingsView/ImageSettingsViewController.hpp>

#include <Record/ImageSettingsPanel.hpp>

#include <memory>

namespace image_settings_view {

// The image settings panel as the recording screens' image preview uses it.
class RecordImageSettingsPanel final : public record::ImageSettingsPanel {
public:
    explicit RecordImageSettingsPanel(std::shared_ptr<ImageSettingsViewController> panel);

    [[nodiscard]] std::shared_ptr<platform::ui::ViewController> viewController() override { return panel_; }
    void configure(model::ImageFormat format, double quality) override;
    [[nodiscard]] std::optional<platform::reactive::Observable<record::ImageSettings>> observable() override;
    void setFileSize(std::int64_t bytes) override;

private:
    std::shared_ptr<ImageSettingsViewController> panel_;
};

// What the image preview is given to open its Settings: a new panel over the application's settings each time.
[[nodiscard]] record::ImageSettingsPanelFactory recordImageSettingsPanelFactory();

} // namespace image_settings_view
