#pragma once

#include <LegacyModel/LegacyMediaTime.hpp>
#include <LegacyModel/LegacyRecord.hpp>
#include <LegacyModel/LegacySourceModel.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace legacy_model {

// One tag of a project; exists only with its text.
class LegacyTagModel {
public:
    static std::optional<LegacyTagModel> fromDictionary(const platform::archive::ObjectDictionary& dictionary);
    static std::optional<LegacyTagModel> fromRecord(const LegacyRecord& record);

    [[nodiscard]] const QString& tag() const { return tag_; }

private:
    explicit LegacyTagModel(QString tag)
        : tag_(std::move(tag))
    {
    }

    QString tag_;
};

// One layer: its sources in order.
class LegacySourceLayerModel {
public:
    static LegacySourceLayerModel fromDictionary(const platform::archive::ObjectDictionary& dictionary);
    // Throws what building a source throws.
    static LegacySourceLayerModel fromRecord(const LegacyRecord& record);

    [[nodiscard]] const std::optional<std::vector<std::shared_ptr<LegacySourceModel>>>& sources() const
    {
        return sources_;
    }

private:
    LegacySourceLayerModel() = default;

    std::optional<std::vector<std::shared_ptr<LegacySourceModel>>> sources_;
};

// Camera positions as the earlier generation numbered them.
inline constexpr std::int64_t legacyCameraPositionBack = 1;
inline constexpr std::int64_t legacyCameraPositionFront = 2;

// A project's compositor: output size, stop time, camera position and layers.
class LegacyCompositorModel {
public:
    static LegacyCompositorModel fromDictionary(const platform::archive::ObjectDictionary& dictionary);
    // Throws what building a layer throws.
    static LegacyCompositorModel fromRecord(const LegacyRecord& record);

    // Stored unchanged from a dictionary; a record gives back or front only.
    [[nodiscard]] std::int64_t captureDevicePosition() const { return captureDevicePosition_; }
    [[nodiscard]] const LegacyMediaTime& stopTime() const { return stopTime_; }
    [[nodiscard]] QSizeF videoSize() const { return videoSize_; }
    [[nodiscard]] const std::optional<std::vector<LegacySourceLayerModel>>& sourceLayers() const
    {
        return sourceLayers_;
    }

private:
    LegacyCompositorModel() = default;

    std::int64_t captureDevicePosition_ = legacyCameraPositionFront;
    LegacyMediaTime stopTime_ = LegacyMediaTime::indefinite();
    QSizeF videoSize_ { 1280, 720 };
    std::optional<std::vector<LegacySourceLayerModel>> sourceLayers_;
};

// One project of the earlier generation.
class LegacyCompositorDocumentModel {
public:
    static LegacyCompositorDocumentModel fromDictionary(const platform::archive::ObjectDictionary& dictionary);
    // Throws LegacyModelException: compositorNotFound, or what building the compositor throws.
    static LegacyCompositorDocumentModel fromRecord(const LegacyRecord& record);
    // What a project record says before it is built: whether it is one of the earlier tutorials, and its uuid.
    [[nodiscard]] static bool isTutorialRecord(const LegacyRecord& record);
    [[nodiscard]] static std::optional<QUuid> recordId(const LegacyRecord& record);

    [[nodiscard]] const std::optional<LegacyCompositorModel>& compositor() const { return compositor_; }
    [[nodiscard]] const std::optional<QString>& filename() const { return filename_; }
    [[nodiscard]] const std::optional<QDateTime>& lastOpenedDate() const { return lastOpenedDate_; }
    [[nodiscard]] bool locked() const { return locked_; }
    [[nodiscard]] const LegacyMediaTime& playheadTime() const { return playheadTime_; }
    [[nodiscard]] std::int64_t selectedLayerIndex() const { return selectedLayerIndex_; }
    [[nodiscard]] const std::optional<std::vector<LegacyTagModel>>& tags() const { return tags_; }
    [[nodiscard]] const std::optional<QByteArray>& thumbnailImageData() const { return thumbnailImageData_; }
    [[nodiscard]] const std::optional<QString>& title() const { return title_; }
    [[nodiscard]] bool tutorial() const { return tutorial_; }
    [[nodiscard]] const std::optional<QUuid>& id() const { return id_; }

private:
    LegacyCompositorDocumentModel() = default;

    std::optional<LegacyCompositorModel> compositor_;
    std::optional<QString> filename_;
    std::optional<QDateTime> lastOpenedDate_;
    bool locked_ = false;
    LegacyMediaTime playheadTime_ = LegacyMediaTime::zero();
    std::int64_t selectedLayerIndex_ = 0;
    std::optional<std::vector<LegacyTagModel>> tags_;
    std::optional<QByteArray> thumbnailImageData_;
    std::optional<QString> title_;
    bool tutorial_ = false;
    std::optional<QUuid> id_;
};

} // namespace legacy_model
