#pragma once

#include <platform/errors/CodedException.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QColor>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <string>

namespace common {

enum class ChromaFilterError { nilChromaColor, nilEnabled, nilSmoothing, nilThreshold };

[[nodiscard]] std::string describe(ChromaFilterError error);

// Thrown by the dictionary reader; carries which required value was missing or of the wrong type.
using ChromaFilterException = platform::errors::CodedException<ChromaFilterError>;

// The chroma-key settings of one layer. maskCr and maskCb are derived from the key colour on construction, so
// the GPU never converts the key colour itself.
class ChromaFilter {
public:
    using Dictionary = std::map<QString, QVariant>;

    ChromaFilter(bool enabled, QColor chromaColor, std::optional<QColor> outputColor, float threshold, float smoothing);
    ChromaFilter(bool enabled, QColor chromaColor, float threshold, float smoothing);

    // Reads the dictionary form; throws ChromaFilterException.
    static ChromaFilter fromDictionary(const Dictionary& dictionary);

    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] const QColor& chromaColor() const { return chromaColor_; }
    [[nodiscard]] const std::optional<QColor>& outputColor() const { return outputColor_; }
    [[nodiscard]] float threshold() const { return threshold_; }
    [[nodiscard]] float smoothing() const { return smoothing_; }
    [[nodiscard]] float maskCr() const { return maskCr_; }
    [[nodiscard]] float maskCb() const { return maskCb_; }

    [[nodiscard]] ChromaFilter settingEnabled(bool enabled) const;
    [[nodiscard]] ChromaFilter settingChromaColor(const QColor& chromaColor) const;
    [[nodiscard]] ChromaFilter settingThreshold(float threshold) const;

    [[nodiscard]] Dictionary dictionaryRepresentation() const;

    bool operator==(const ChromaFilter& other) const;
    void hash(platform::hashing::Hasher& hasher) const;

private:
    bool enabled_;
    QColor chromaColor_;
    std::optional<QColor> outputColor_;
    float threshold_;
    float smoothing_;
    float maskCr_;
    float maskCb_;
};

} // namespace common
