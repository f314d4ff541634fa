#pragma once

#include <Model/ExportFormat.hpp>

namespace image_settings_view {

// A still image format with its compression quality (0 to 1, kept to tenths by the panel).
struct ImageSettings {
    model::ImageFormat format = model::ImageFormat::jpeg;
    double quality = 0.8;

    friend bool operator==(const ImageSettings&, const ImageSettings&) = default;
};

} // namespace image_settings_view
