#pragma once

#include <AppSettings/AppSettings.hpp>

namespace model {
class CompositionDocument;
}

namespace app_settings {

// Whether the project's export format keeps transparency: a movie written with alpha (the hevcWithAlpha choice,
// written as ProRes 4444 in .mov), a PNG or HEIC still; never a GIF. A document without a format of its own uses
// the application's default.
[[nodiscard]] bool exportSupportsTransparency(
    const model::CompositionDocument& document, const AppSettings& settings = AppSettings::shared());

// Whether an HEVC encoder is available to the movie writer.
[[nodiscard]] bool isHEVCExportPresetAvailable();

} // namespace app_settings
