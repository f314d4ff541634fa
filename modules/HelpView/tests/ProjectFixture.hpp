#pragma once

#include <CoreDataModel/ValueTransformers.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/KeyedArchiver.hpp>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace help_view::testing {

using platform::archive::ArchiveObject;
using platform::archive::ObjectDictionary;

inline const QString drawingId = QStringLiteral("D0000000-0000-4000-8000-000000000001");

// A transfer document holding a picture layer and a one-drawing sequence; the asset names are given.
inline QByteArray projectJson(
    const QString& pictureName, const QString& drawingName, bool drawingSequenceDocument = false)
{
    if (drawingSequenceDocument) {
        QFile fixture(
            QStringLiteral(QT_TESTCASE_SOURCEDIR "/../Codable/tests/fixtures/drawing_sequence_document.json"));
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        return QByteArrayLiteral("{\"assetMap\": [], \"drawingSequenceDocument\": ") + fixture.readAll() + "}";
    }
    return QStringLiteral(R"({"assetMap": ["E0000000-0000-4000-8000-000000000021", "%1", "%3", "%2"],
        "compositionDocument": {"cameraDevice": "ultraWideCamera", "cameraPosition": "front", "captureType": "image",
        "gifFrameRate": 100, "isLocked": false, "isTutorial": true, "maxLayerCount": 4, "orientation": "portrait",
        "outputResolution": "medium", "playheadTick": 0, "selectedLayerIndex": 0, "viewCenter": [0, 0], "viewScale": 1,
        "composition": {"canvasFrame": [[0, 0], [640, 480]], "id": "C0000000-0000-4000-8000-000000000020",
        "composedElements": [
          {"audioLevel": 1, "element": {"imageElement": {"bounds": [[0, 0], [64, 48]],
           "id": "E0000000-0000-4000-8000-000000000021"}}, "id": "A0000000-0000-4000-8000-000000000021",
           "isMasked": false, "isPersonSegmentationEnabled": false, "layerIndex": 0,
           "segmentedRenderingModel": {"anchor": [32, 24], "mirrored": false, "nodes": [{"location": [320, 240],
           "opacity": 1, "rotation": 0, "scale": [1, 1], "tick": 0}]}, "startTick": 0, "trimTick": 0},
          {"audioLevel": 1, "element": {"drawingSequence": {"drawings": [{"bounds": [[0, 0], [100, 80]],
           "id": "%3"}], "framesPerSecond": 12, "id": "E0000000-0000-4000-8000-000000000003", "stride": [0, 0]}},
           "id": "A0000000-0000-4000-8000-000000000004", "isMasked": false, "isPersonSegmentationEnabled": false,
           "layerIndex": 1, "segmentedRenderingModel": {"anchor": [50, 40], "mirrored": false, "nodes": [{"location":
           [100, 100], "opacity": 1, "rotation": 0, "scale": [1, 1], "tick": 0}]}, "startTick": 0, "trimTick": 0}]}}})")
        .arg(pictureName, drawingName, drawingId)
        .toUtf8();
}

inline ArchiveObject entries(std::vector<std::pair<QString, ArchiveObject>> values)
{
    ObjectDictionary dictionary;
    for (auto& [key, value] : values) {
        dictionary.entries.emplace_back(ArchiveObject::string(key), std::move(value));
    }
    return ArchiveObject::dictionary(std::move(dictionary));
}

// A persistent store over its own Application Support folder.
inline std::unique_ptr<persistent_store::PersistentStore> makeStore(const QString& applicationSupport)
{
    persistent_store::PersistentStoreConfiguration configuration;
    configuration.applicationSupportDirectory = applicationSupport;
    configuration.transformers = core_data_model::valueTransformers();
    configuration.screenScale = [] { return 1.0; };
    configuration.clipboardLayerUuid = [] { return std::optional<QString>(); };
    return std::make_unique<persistent_store::PersistentStore>(std::move(configuration));
}

// A drawing-data archive with 16-bit indices.
inline QByteArray drawingData()
{
    return platform::archive::archivedData(
        entries({ { "indexType", ArchiveObject::integer(0) }, { "indexData", ArchiveObject::data(QByteArray(6, 0)) },
            { "vertexData", ArchiveObject::data(QByteArray(36, 0)) } }));
}

} // namespace help_view::testing
