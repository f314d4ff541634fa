#pragma once

#include <LegacyMigration/LegacyConversionContext.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace legacy_migration::testing {

// Application folders and an earlier Documents folder of the test's own.
struct Sandbox {
    QTemporaryDir root;
    common::Directories directories { common::DirectorySource {
        [this] { return root.filePath(QStringLiteral("Support")); },
        [this] { return root.filePath(QStringLiteral("Caches")); },
        [this] { return root.filePath(QStringLiteral("Documents")); },
    } };
    std::map<QUuid, model::DataLocator> dataLocatorMap;
    std::set<QUuid> maskedElementIds;

    Sandbox() { QDir(root.path()).mkpath(QStringLiteral("Documents")); }

    [[nodiscard]] QString documents() const { return root.filePath(QStringLiteral("Documents")); }

    LegacyConversionContext context(std::optional<QString> fileDirectory)
    {
        return { directories, std::move(fileDirectory), dataLocatorMap, maskedElementIds };
    }
    LegacyConversionContext context() { return context(documents()); }
};

} // namespace legacy_migration::testing
