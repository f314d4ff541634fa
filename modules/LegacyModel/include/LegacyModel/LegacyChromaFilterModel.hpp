#pragma once

#include <LegacyModel/KeyLookup.hpp>
#include <LegacyModel/LegacyRecord.hpp>

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/ArchivedColor.hpp>

#include <optional>

namespace legacy_model {

// The chroma key of a source; ill-typed values are passed over one by one.
class LegacyChromaFilterModel {
public:
    static LegacyChromaFilterModel fromDictionary(const platform::archive::ObjectDictionary& dictionary);
    static LegacyChromaFilterModel fromRecord(const LegacyRecord& record);

    [[nodiscard]] const platform::archive::ArchivedColor& chromaColor() const { return chromaColor_; }
    [[nodiscard]] const std::optional<platform::archive::ArchivedColor>& outputColor() const { return outputColor_; }
    [[nodiscard]] float smoothing() const { return smoothing_; }
    [[nodiscard]] float threshold() const { return threshold_; }
    [[nodiscard]] bool enabled() const { return enabled_; }

private:
    LegacyChromaFilterModel() = default;
    static LegacyChromaFilterModel read(
        const detail::KeyLookup& lookup, const QString& chromaKey, const QString& outputKey);

    platform::archive::ArchivedColor chromaColor_ { 0, 1, 0, 1 };
    std::optional<platform::archive::ArchivedColor> outputColor_;
    float smoothing_ = 0.1F;
    float threshold_ = 0.4F;
    bool enabled_ = false;
};

} // namespace legacy_model
