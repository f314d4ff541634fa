#pragma once

#include <Model/ComposerCapabilities.hpp>
#include <Model/ExportFormat.hpp>

#include <QString>

#include <optional>

namespace app_settings_view {

// "v 3.2 (145)": the version and the last non-empty piece of the build split at dots; empty without a version,
// a build or such a piece.
[[nodiscard]] QString versionText(const std::optional<QString>& version, const std::optional<QString>& build);

// What a video format row shows ("MOV") and how the list offers it ("H.264 (.mov)").
[[nodiscard]] QString videoFormatRowText(model::VideoFileFormat format);
[[nodiscard]] QString videoFormatOptionText(model::VideoFileFormat format);

// The state a pathing row shows ("Enabled for all elements") and the command the list offers ("Enable for all
// elements").
[[nodiscard]] QString pathingRowText(model::PathingPermission permission);
[[nodiscard]] QString pathingOptionText(model::PathingPermission permission);

} // namespace app_settings_view
