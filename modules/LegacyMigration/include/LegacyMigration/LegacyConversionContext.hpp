#pragma once

#include <Common/Directories.hpp>
#include <Model/DataLocator.hpp>

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <set>

namespace legacy_migration {

// What one conversion works against and fills for the store insert.
struct LegacyConversionContext {
    const common::Directories& directories;
    // The folder the earlier relative media paths and mask names resolve in; none: they do not resolve.
    std::optional<QString> fileDirectory;
    // Where each converted image and video element's media lies, by element id.
    std::map<QUuid, model::DataLocator>& dataLocatorMap;
    // The layers that received a mask file.
    std::set<QUuid>& maskedElementIds;
};

} // namespace legacy_migration
