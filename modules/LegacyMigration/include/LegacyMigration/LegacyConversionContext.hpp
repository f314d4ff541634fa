#pragma once

#include <Codable/ElementKindDispatch.hpp>
#include <Common/Directories.hpp>
#include <Model/CaptureSettings.hpp>
#include <Model/DataLocator.hpp>

#include <platform/photos/PhotoLibrary.hpp>

#include <QString>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace legacy_migration {

// What one conversion works against and fills for the store insert.
struct LegacyConversionContext {
    const common::Directories& directories;
    // Old photo identifiers are looked up here; none: they never resolve.
    std::shared_ptr<platform::photos::PhotoLibrary> photoLibrary;
    // Workers for the elements of converted drawing-product documents.
    const codable::ElementKindDispatch& dispatch;
    // The store's one camera element, shared by every camera layer.
    QUuid cameraElementId;
    // The application's camera side, which converted projects start with.
    model::CameraPosition cameraPosition = model::CameraPosition::front;
    // The folder the earlier relative media paths and mask names resolve in; none: they do not resolve.
    std::optional<QString> fileDirectory;
    // Where each converted image and video element's media lies, by element id.
    std::map<QUuid, model::DataLocator>& dataLocatorMap;
    // The layers that received a mask file.
    std::set<QUuid>& maskedElementIds;
};

} // namespace legacy_migration
