#pragma once

#include <LegacyMigration/LegacyConversionContext.hpp>
#include <LegacyMigration/NullWorker.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace legacy_migration::testing {

// Workers that do nothing: the conversion only places elements.
class NullDispatch final : public codable::ElementKindDispatch {
public:
    [[nodiscard]] std::shared_ptr<model::Worker> makeWorker(const model::ComposableElementWrapper&) const override
    {
        return std::make_shared<NullWorker>();
    }
    void setPersonSegmentationEnabled(model::Worker&, bool) const override { }
};

// Application folders and an earlier Documents folder of the test's own.
struct Sandbox {
    QTemporaryDir root;
    common::Directories directories { common::DirectorySource {
        [this] { return root.filePath(QStringLiteral("Support")); },
        [this] { return root.filePath(QStringLiteral("Caches")); },
        [this] { return root.filePath(QStringLiteral("Documents")); },
    } };
    NullDispatch dispatch;
    std::shared_ptr<platform::photos::PhotoLibrary> photoLibrary;
    QUuid cameraElementId = QUuid::createUuid();
    model::CameraPosition cameraPosition = model::CameraPosition::front;
    std::map<QUuid, model::DataLocator> dataLocatorMap;
    std::set<QUuid> maskedElementIds;

    Sandbox() { QDir(root.path()).mkpath(QStringLiteral("Documents")); }

    [[nodiscard]] QString documents() const { return root.filePath(QStringLiteral("Documents")); }

    LegacyConversionContext context(std::optional<QString> fileDirectory)
    {
        return { directories, photoLibrary, dispatch, cameraElementId, cameraPosition, std::move(fileDirectory),
            dataLocatorMap, maskedElementIds };
    }
    LegacyConversionContext context() { return context(documents()); }
};

} // namespace legacy_migration::testing
