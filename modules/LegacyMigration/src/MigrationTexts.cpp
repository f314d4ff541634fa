#include <LegacyMigration/MigrationError.hpp>
#include <LegacyMigration/MigrationTexts.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/errors/CaseTable.hpp>

#include <QStringList>

#include <array>
#include <cmath>

namespace legacy_migration {

namespace {

// Enough to tell the projects apart while the message stays readable on its screen.
constexpr qsizetype namedProjectsShown = 3;
constexpr qsizetype titleCharactersShown = 40;

namespace migration_keys {
inline constexpr const char* lostOne = "migration.lost-one.message";
inline constexpr const char* lostMany = "migration.lost-many.message";
inline constexpr const char* projectName = "migration.lost-project.name";
inline constexpr const char* unnamedProject = "migration.unnamed-project.name";
inline constexpr const char* lastOfList = "migration.last-project.list";
inline constexpr const char* moreProjects = "migration.more-projects.list";
inline constexpr const char* setAsideFailure = "migration.set-aside-failure.message";
} // namespace migration_keys

QString nameOf(const std::optional<QString>& title)
{
    const QString shown = title.value_or(QString()).trimmed();
    if (shown.isEmpty()) {
        return common::localizedString(migration_keys::unnamedProject);
    }
    return common::localizedString(migration_keys::projectName)
        .arg(shown.size() > titleCharactersShown ? shown.left(titleCharactersShown - 1) + QChar(0x2026) : shown);
}

} // namespace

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

QString lostProjectsMessage(const std::vector<std::optional<QString>>& titles, const QString& setAsideFolder)
{
    if (titles.empty()) {
        return {};
    }
    QStringList names;
    for (const std::optional<QString>& title : titles) {
        if (names.size() == namedProjectsShown) {
            break;
        }
        names.append(nameOf(title));
    }
    QString list = names.takeLast();
    if (const auto more = static_cast<qsizetype>(titles.size()) - namedProjectsShown; more > 0) {
        names.append(list);
        list = common::localizedString(migration_keys::moreProjects)
                   .arg(names.join(QStringLiteral(", ")), QString::number(more));
    } else if (!names.isEmpty()) {
        list = common::localizedString(migration_keys::lastOfList).arg(names.join(QStringLiteral(", ")), list);
    }
    if (titles.size() == 1) {
        return common::localizedString(migration_keys::lostOne).arg(list, setAsideFolder);
    }
    return common::localizedString(migration_keys::lostMany).arg(QString::number(titles.size()), list, setAsideFolder);
}

QString setAsideFailureMessage(const QString& setAsideFolder, const QString& documentsFolder)
{
    return common::localizedString(migration_keys::setAsideFailure).arg(setAsideFolder, documentsFolder);
}

} // namespace legacy_migration
