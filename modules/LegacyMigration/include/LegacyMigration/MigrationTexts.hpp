#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace legacy_migration {

// The earlier generation's default image duration as whole seconds of the current choices: the next choice up
// to 30 seconds; longer, or no number, gives 0 (image layers then last the whole project).
[[nodiscard]] std::int64_t migratedImageDuration(std::optional<double> storedSeconds);

// The text that names the projects the run could not convert (by their titles, none for one without) and tells
// the folder where they are kept, in the earlier store with the media it names.
[[nodiscard]] QString lostProjectsMessage(
    const std::vector<std::optional<QString>>& titles, const QString& setAsideFolder);

// The text for an earlier store that could not be moved into `setAsideFolder` and stays in `documentsFolder`.
[[nodiscard]] QString setAsideFailureMessage(const QString& setAsideFolder, const QString& documentsFolder);

} // namespace legacy_migration
