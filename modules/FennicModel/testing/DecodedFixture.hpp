#pragma once

#include "TestArchives.hpp"

#include <FennicModel/FennicModelClasses.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <memory>

namespace fennic_model::testing {

// The object a fixture decodes to; nullptr when it does not decode (as the root, or as an element or value
// inside it, which fails the whole archive).
template <typename T> std::shared_ptr<const T> decoded(const Fixture& fixture)
{
    try {
        return platform::archive::unarchivedObject(
            platform::archive::archivedData(fixture.object()), documentClasses())
            .asCodable<T>();
    } catch (const platform::archive::ArchiveException& error) {
        if (error.code() != platform::archive::ArchiveError::invalidObject) {
            throw;
        }
        return nullptr;
    }
}

} // namespace fennic_model::testing
