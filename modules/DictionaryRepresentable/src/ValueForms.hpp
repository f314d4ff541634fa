#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>

#include <platform/geometry/EdgeInsets.hpp>
#include <platform/geometry/Offset.hpp>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QTransform>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

// The value forms of the dictionary form. A reader gives none when the key is missing or its value has another
// form. Numbers keep the kind an archive gives them: integers are integer numbers (never Booleans or reals),
// floats and doubles are real numbers (a float must lie within 32-bit range), Booleans are Boolean numbers.
// Archives do not tell a 32-bit real from a 64-bit one, so float, double and cgfloat share one number kind.
namespace dictionary_representable::forms {

std::optional<QString> string(const Dictionary& dictionary, QStringView key);
std::optional<std::int64_t> integer(const Dictionary& dictionary, QStringView key);
std::optional<std::int32_t> integer32(const Dictionary& dictionary, QStringView key);
std::optional<float> float32(const Dictionary& dictionary, QStringView key);
// Doubles and cgfloats.
std::optional<double> float64(const Dictionary& dictionary, QStringView key);
std::optional<bool> boolean(const Dictionary& dictionary, QStringView key);
// The 36-character text form (8-4-4-4-12 hexadecimal digits of either case); any other text is none.
std::optional<QUuid> uuid(const Dictionary& dictionary, QStringView key);
std::optional<QPointF> point(const Dictionary& dictionary, QStringView key);
std::optional<QSizeF> size(const Dictionary& dictionary, QStringView key);
std::optional<QRectF> rect(const Dictionary& dictionary, QStringView key);
std::optional<platform::geometry::EdgeInsets> edgeInsets(const Dictionary& dictionary, QStringView key);
std::optional<platform::geometry::Offset> offset(const Dictionary& dictionary, QStringView key);
std::optional<QTransform> affineTransform(const Dictionary& dictionary, QStringView key);
std::optional<QColor> color(const Dictionary& dictionary, QStringView key);
// A nested dictionary whose keys are all strings; null otherwise.
const Dictionary* dictionary(const Dictionary& dictionary, QStringView key);
// An array whose every element is a string-keyed dictionary.
std::optional<std::vector<const Dictionary*>> dictionaryArray(const Dictionary& dictionary, QStringView key);
// Whatever object the key holds; null when missing.
const platform::archive::ArchiveObject* object(const Dictionary& dictionary, QStringView key);

// The parser behind uuid(): the canonical text form only.
std::optional<QUuid> parseUuid(const QString& text);
// Upper-case hexadecimal in groups 8-4-4-4-12.
QString uuidText(const QUuid& uuid);

// Builds a dictionary entry by entry, in the order the writers add their keys.
class Builder {
public:
    Builder& string(const QString& key, const QString& value);
    Builder& integer(const QString& key, std::int64_t value);
    Builder& float32(const QString& key, float value);
    Builder& float64(const QString& key, double value);
    Builder& boolean(const QString& key, bool value);
    Builder& uuid(const QString& key, const QUuid& value);
    Builder& point(const QString& key, QPointF value);
    Builder& size(const QString& key, QSizeF value);
    Builder& rect(const QString& key, const QRectF& value);
    Builder& edgeInsets(const QString& key, const platform::geometry::EdgeInsets& value);
    Builder& offset(const QString& key, const platform::geometry::Offset& value);
    Builder& affineTransform(const QString& key, const QTransform& value);
    Builder& color(const QString& key, const QColor& value);
    Builder& dictionary(const QString& key, Dictionary value);
    Builder& dictionaryArray(const QString& key, std::vector<Dictionary> values);
    Builder& object(const QString& key, platform::archive::ArchiveObject value);

    // Optional values: the key is left out when the value is absent; enumerations go by their raw text.
    Builder& optionalString(const QString& key, const std::optional<QString>& value);
    Builder& optionalFloat64(const QString& key, std::optional<double> value);
    template <typename Enum> Builder& optionalRawValue(const QString& key, const std::optional<Enum>& value)
    {
        return value ? string(key, rawValue(*value)) : *this;
    }

    [[nodiscard]] Dictionary build() { return std::move(dictionary_); }

private:
    Dictionary dictionary_;
};

} // namespace dictionary_representable::forms
