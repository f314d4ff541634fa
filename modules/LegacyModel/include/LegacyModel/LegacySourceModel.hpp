#pragma once

#include <LegacyModel/LegacyChromaFilterModel.hpp>
#include <LegacyModel/LegacyMaskDocumentModel.hpp>
#include <LegacyModel/LegacyMediaTime.hpp>
#include <LegacyModel/LegacyRecord.hpp>

#include <platform/archive/ArchiveObject.hpp>
#include <platform/geometry/EdgeInsets.hpp>

#include <QString>
#include <QTransform>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace legacy_model {

// A source's kind, numbered as package dictionaries number it.
enum class LegacySourceType : std::int64_t {
    camera = 1,
    video = 2,
    image = 3,
    graphics = 4,
};

[[nodiscard]] std::optional<LegacySourceType> legacySourceTypeFromRaw(std::int64_t raw);

// One piece of media on a layer over a stretch of the timeline. Built only by `make`; afterwards only the
// identifier and the extracted media's file name change.
class LegacySourceModel {
public:
    virtual ~LegacySourceModel() = default;
    LegacySourceModel(const LegacySourceModel&) = delete;
    LegacySourceModel& operator=(const LegacySourceModel&) = delete;

    // Nothing for an unknown kind or an unusable identifier.
    static std::shared_ptr<LegacySourceModel> make(const platform::archive::ObjectDictionary& dictionary);
    // Throws LegacyModelException (illegalSourceType, uuidNotFound).
    static std::shared_ptr<LegacySourceModel> make(const LegacyRecord& record);

    [[nodiscard]] virtual LegacySourceType type() const = 0;

    // Crop fractions of the source's frame: top y0, left x0, bottom y1, right x1.
    [[nodiscard]] const platform::geometry::EdgeInsets& cropInsets() const { return cropInsets_; }
    [[nodiscard]] const std::optional<LegacyMaskDocumentModel>& maskDocument() const { return maskDocument_; }
    [[nodiscard]] const std::optional<QString>& maskFilename() const { return maskFilename_; }
    [[nodiscard]] const LegacyMediaTimeRange& timelineTimeRange() const { return timelineTimeRange_; }
    [[nodiscard]] const QTransform& transform() const { return transform_; }
    [[nodiscard]] const LegacyMediaTime& trimmedStartTime() const { return trimmedStartTime_; }
    [[nodiscard]] const std::optional<LegacyChromaFilterModel>& chromaFilter() const { return chromaFilter_; }
    [[nodiscard]] const QUuid& id() const { return id_; }
    void setId(const QUuid& id) { id_ = id; }
    [[nodiscard]] const std::optional<QString>& assetFilename() const { return assetFilename_; }
    void setAssetFilename(std::optional<QString> filename) { assetFilename_ = std::move(filename); }
    [[nodiscard]] const QUuid& composableElementId() const { return composableElementId_; }
    [[nodiscard]] const QUuid& composedElementId() const { return composedElementId_; }

protected:
    LegacySourceModel();

    // The keys every kind shares; false (dictionary) or a throw (record) without a usable identifier.
    [[nodiscard]] bool readBase(const platform::archive::ObjectDictionary& dictionary);
    void readBase(const LegacyRecord& record);

private:
    platform::geometry::EdgeInsets cropInsets_ { 0, 0, 1, 1 };
    std::optional<LegacyMaskDocumentModel> maskDocument_;
    std::optional<QString> maskFilename_;
    LegacyMediaTimeRange timelineTimeRange_ { LegacyMediaTime::indefinite(), LegacyMediaTime::indefinite() };
    QTransform transform_;
    LegacyMediaTime trimmedStartTime_ = LegacyMediaTime::zero();
    std::optional<LegacyChromaFilterModel> chromaFilter_;
    QUuid id_;
    std::optional<QString> assetFilename_;
    QUuid composableElementId_;
    QUuid composedElementId_;
};

// Where the earlier generation found a source's media, kept exactly as stored; only store records carry them.
struct LegacyMediaLocators {
    std::optional<QUrl> assetURL;
    std::optional<QString> localIdentifier;
    std::optional<QString> relativePath;
    std::optional<QString> resourceName;
};

class LegacyCameraSourceModel final : public LegacySourceModel {
public:
    static std::shared_ptr<LegacyCameraSourceModel> fromDictionary(
        const platform::archive::ObjectDictionary& dictionary);
    static std::shared_ptr<LegacyCameraSourceModel> fromRecord(const LegacyRecord& record);

    [[nodiscard]] LegacySourceType type() const override { return LegacySourceType::camera; }
    [[nodiscard]] double initCenterXPosition() const { return initCenterXPosition_; }
    [[nodiscard]] double initCenterYPosition() const { return initCenterYPosition_; }
    [[nodiscard]] double initRotation() const { return initRotation_; }
    [[nodiscard]] double initScale() const { return initScale_; }

private:
    LegacyCameraSourceModel() = default;

    double initCenterXPosition_ = 0;
    double initCenterYPosition_ = 0;
    double initRotation_ = 0;
    double initScale_ = 1;
};

class LegacyVideoSourceModel final : public LegacySourceModel {
public:
    static std::shared_ptr<LegacyVideoSourceModel> fromDictionary(
        const platform::archive::ObjectDictionary& dictionary);
    static std::shared_ptr<LegacyVideoSourceModel> fromRecord(const LegacyRecord& record);

    [[nodiscard]] LegacySourceType type() const override { return LegacySourceType::video; }
    [[nodiscard]] float audioLevel() const { return audioLevel_; }
    [[nodiscard]] const LegacyMediaTime& naturalDuration() const { return naturalDuration_; }
    [[nodiscard]] const LegacyMediaLocators& locators() const { return locators_; }

private:
    LegacyVideoSourceModel() = default;

    float audioLevel_ = 1;
    LegacyMediaTime naturalDuration_ = LegacyMediaTime::indefinite();
    LegacyMediaLocators locators_;
};

class LegacyImageSourceModel final : public LegacySourceModel {
public:
    static std::shared_ptr<LegacyImageSourceModel> fromDictionary(
        const platform::archive::ObjectDictionary& dictionary);
    static std::shared_ptr<LegacyImageSourceModel> fromRecord(const LegacyRecord& record);

    [[nodiscard]] LegacySourceType type() const override { return LegacySourceType::image; }
    [[nodiscard]] const LegacyMediaLocators& locators() const { return locators_; }

private:
    LegacyImageSourceModel() = default;

    LegacyMediaLocators locators_;
};

// A document of the drawing product; its records carry a URL and a relative path only.
class LegacyGraphicsSourceModel final : public LegacySourceModel {
public:
    static std::shared_ptr<LegacyGraphicsSourceModel> fromDictionary(
        const platform::archive::ObjectDictionary& dictionary);
    static std::shared_ptr<LegacyGraphicsSourceModel> fromRecord(const LegacyRecord& record);

    [[nodiscard]] LegacySourceType type() const override { return LegacySourceType::graphics; }
    [[nodiscard]] const LegacyMediaLocators& locators() const { return locators_; }

private:
    LegacyGraphicsSourceModel() = default;

    LegacyMediaLocators locators_;
};

} // namespace legacy_model
