#include <LegacyMigration/MigrationError.hpp>
#include <LegacyMigration/MigrationTexts.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/errors/CaseTable.hpp>

#include <array>
#include <cmath>

namespace legacy_migration {

PLUMO_DESCRIBED_CASES(MigrationError, applicationNotActive, dataLocatorMapTypeError,
    maskedComposedElementIdSetTypeError, nilContainerURL, nilLegacyContext, nilObjectId)

std::int64_t migratedImageDuration(std::optional<double> storedSeconds)
{
    const double seconds = storedSeconds.value_or(0);
    if (std::isnan(seconds)) {
        return 0;
    }
    constexpr std::array<std::int64_t, 9> choices { 1, 2, 3, 4, 5, 10, 15, 20, 30 };
    for (const std::int64_t choice : choices) {
        if (seconds <= static_cast<double>(choice)) {
            return choice;
        }
    }
    return 0;
}

QString removedProjectsMessage(std::int64_t count, const QString& setAsideFolder)
{
    if (count == 1) {
        return common::localizedString(QStringLiteral("migration.removed-one.message")).arg(setAsideFolder);
    }
    return common::localizedString(QStringLiteral("migration.removed-many.message"))
        .arg(QString::number(count), setAsideFolder);
}

} // namespace legacy_migration
