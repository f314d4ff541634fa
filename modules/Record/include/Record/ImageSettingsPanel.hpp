#pragma once

#include <Model/ExportFormat.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/ui/ViewController.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace record {

struct ImageSettings {
    model::ImageFormat format;
    double quality;
    bool operator==(const ImageSettings&) const = default;
};

// The image settings panel of the settings screens, as the image preview uses it: configured with the current
// format and quality, it publishes the user's choices and shows the file size the preview reports.
class ImageSettingsPanel {
public:
    virtual ~ImageSettingsPanel() = default;
    [[nodiscard]] virtual std::shared_ptr<platform::ui::ViewController> viewController() = 0;
    virtual void configure(model::ImageFormat format, double quality) = 0;
    [[nodiscard]] virtual std::optional<platform::reactive::Observable<ImageSettings>> observable() = 0;
    virtual void setFileSize(std::int64_t bytes) = 0;
};

// Makes the panel; none where the settings screens cannot provide one, and then Settings does nothing.
using ImageSettingsPanelFactory = std::function<std::shared_ptr<ImageSettingsPanel>()>;

} // namespace record
