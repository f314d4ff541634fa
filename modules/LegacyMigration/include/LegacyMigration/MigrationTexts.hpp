#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace legacy_migration {

// The earlier generation's default image duration as whole seconds of the current choices: the next choice up
// to 30 seconds; longer, or no number, gives 0 (image layers then last the whole project).
[[nodiscard]] std::int64_t migratedImageDuration(std::optional<double> storedSeconds);

// The text that tells how many projects the run lost and the folder where the earlier store is kept.
[[nodiscard]] QString removedProjectsMessage(std::int64_t count, const QString& setAsideFolder);

} // namespace legacy_migration
