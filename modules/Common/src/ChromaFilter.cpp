#include "Common/ChromaFilter.hpp"

#include <platform/errors/CaseTable.hpp>

#include <cmath>
#include <utility>

namespace common {
namespace {

struct Components {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// A colour that cannot give components reads as black, which keys nothing in particular.
Components componentsOf(const QColor& color)
{
    if (!color.isValid()) {
        return {};
    }
    const QColor rgb = color.toRgb();
    return { rgb.redF(), rgb.greenF(), rgb.blueF() };
}

// Colours hash by their colour model (QColor::Spec) and 16-bit channels, the fields QColor equality compares.
void hashColor(platform::hashing::Hasher& hasher, const QColor& color)
{
    hasher.combine(static_cast<int>(color.spec()));
    const QRgba64 rgba = color.rgba64();
    hasher.combine(rgba.red());
    hasher.combine(rgba.green());
    hasher.combine(rgba.blue());
    hasher.combine(rgba.alpha());
}

std::optional<float> floatValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Float) {
        return value.value<float>();
    }
    // A double is accepted only when it is exactly a float, as a stored number read back would be.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        const auto narrowed = static_cast<float>(number);
        if (static_cast<double>(narrowed) == number || std::isnan(number)) {
            return narrowed;
        }
    }
    return std::nullopt;
}

} // namespace

PLUMO_DESCRIBED_CASES(ChromaFilterError, nilChromaColor, nilEnabled, nilSmoothing, nilThreshold)

ChromaFilter::ChromaFilter(
    bool enabled, QColor chromaColor, std::optional<QColor> outputColor, float threshold, float smoothing)
    : enabled_(enabled)
    , chromaColor_(std::move(chromaColor))
    , outputColor_(std::move(outputColor))
    , threshold_(threshold)
    , smoothing_(smoothing)
{
    const Components c = componentsOf(chromaColor_);
    maskCr_ = static_cast<float>(0.5 * c.red - 0.418687589 * c.green - 0.081312411 * c.blue);
    maskCb_ = static_cast<float>(-0.168735892 * c.red - 0.331264108 * c.green + 0.5 * c.blue);
}

ChromaFilter::ChromaFilter(bool enabled, QColor chromaColor, float threshold, float smoothing)
    : ChromaFilter(enabled, std::move(chromaColor), std::nullopt, threshold, smoothing)
{
}

ChromaFilter ChromaFilter::fromDictionary(const Dictionary& dictionary)
{
    const auto find = [&](const char* key) -> const QVariant* {
        const auto it = dictionary.find(QString::fromLatin1(key));
        return it == dictionary.end() ? nullptr : &it->second;
    };

    const QVariant* enabled = find("enabled");
    if (enabled == nullptr || enabled->typeId() != QMetaType::Bool) {
        throw ChromaFilterException(ChromaFilterError::nilEnabled);
    }
    const QVariant* chromaColor = find("chromaColor");
    if (chromaColor == nullptr || chromaColor->typeId() != QMetaType::QColor) {
        throw ChromaFilterException(ChromaFilterError::nilChromaColor);
    }
    std::optional<QColor> outputColor;
    if (const QVariant* output = find("outputColor"); output != nullptr && output->typeId() == QMetaType::QColor) {
        outputColor = output->value<QColor>();
    }
    const QVariant* thresholdValue = find("threshold");
    const std::optional<float> threshold = thresholdValue ? floatValue(*thresholdValue) : std::nullopt;
    if (!threshold) {
        throw ChromaFilterException(ChromaFilterError::nilThreshold);
    }
    const QVariant* smoothingValue = find("smoothing");
    const std::optional<float> smoothing = smoothingValue ? floatValue(*smoothingValue) : std::nullopt;
    if (!smoothing) {
        throw ChromaFilterException(ChromaFilterError::nilSmoothing);
    }
    return ChromaFilter(enabled->toBool(), chromaColor->value<QColor>(), outputColor, *threshold, *smoothing);
}

ChromaFilter ChromaFilter::settingEnabled(bool enabled) const
{
    return ChromaFilter(enabled, chromaColor_, outputColor_, threshold_, smoothing_);
}

ChromaFilter ChromaFilter::settingChromaColor(const QColor& chromaColor) const
{
    return ChromaFilter(enabled_, chromaColor, outputColor_, threshold_, smoothing_);
}

ChromaFilter ChromaFilter::settingThreshold(float threshold) const
{
    return ChromaFilter(enabled_, chromaColor_, outputColor_, threshold, smoothing_);
}

ChromaFilter::Dictionary ChromaFilter::dictionaryRepresentation() const
{
    Dictionary dictionary {
        { QStringLiteral("enabled"), QVariant(enabled_) },
        { QStringLiteral("chromaColor"), QVariant(chromaColor_) },
        { QStringLiteral("threshold"), QVariant(threshold_) },
        { QStringLiteral("smoothing"), QVariant(smoothing_) },
    };
    if (outputColor_) {
        dictionary.emplace(QStringLiteral("outputColor"), QVariant(*outputColor_));
    }
    return dictionary;
}

bool ChromaFilter::operator==(const ChromaFilter& other) const
{
    return enabled_ == other.enabled_ && chromaColor_ == other.chromaColor_ && outputColor_ == other.outputColor_
        && threshold_ == other.threshold_ && smoothing_ == other.smoothing_;
}

void ChromaFilter::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(enabled_);
    hashColor(hasher, chromaColor_);
    hasher.combine(outputColor_.has_value());
    if (outputColor_) {
        hashColor(hasher, *outputColor_);
    }
    hasher.combine(threshold_);
    hasher.combine(smoothing_);
}

} // namespace common
