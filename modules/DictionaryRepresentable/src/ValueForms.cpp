#include "ValueForms.hpp"

#include <cmath>
#include <limits>

namespace dictionary_representable::forms {

namespace archive = platform::archive;

namespace {

const archive::Number* numberAt(const Dictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* value = dictionary.find(key);
    return value ? value->get<archive::Number>() : nullptr;
}

template <typename Geometry> std::optional<Geometry> boxed(const Dictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* value = dictionary.find(key);
    const Geometry* geometry = value ? value->asBoxed<Geometry>() : nullptr;
    return geometry ? std::optional(*geometry) : std::nullopt;
}

bool isStringKeyed(const Dictionary& dictionary)
{
    for (const auto& entry : dictionary.entries) {
        if (entry.first.asString() == nullptr) {
            return false;
        }
    }
    return true;
}

bool isHexDigit(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= u'0' && code <= u'9') || (code >= u'a' && code <= u'f') || (code >= u'A' && code <= u'F');
}

} // namespace

std::optional<QString> string(const Dictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* value = dictionary.find(key);
    const QString* text = value ? value->asString() : nullptr;
    return text ? std::optional(*text) : std::nullopt;
}

std::optional<std::int64_t> integer(const Dictionary& dictionary, QStringView key)
{
    const archive::Number* number = numberAt(dictionary, key);
    const auto* whole = number ? std::get_if<std::int64_t>(&number->value) : nullptr;
    return whole ? std::optional(*whole) : std::nullopt;
}

std::optional<std::int32_t> integer32(const Dictionary& dictionary, QStringView key)
{
    const std::optional<std::int64_t> whole = integer(dictionary, key);
    if (!whole || *whole < std::numeric_limits<std::int32_t>::min()
        || *whole > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*whole);
}

std::optional<float> float32(const Dictionary& dictionary, QStringView key)
{
    const std::optional<double> real = float64(dictionary, key);
    if (!real || (std::isfinite(*real) && std::abs(*real) > std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(*real);
}

std::optional<double> float64(const Dictionary& dictionary, QStringView key)
{
    const archive::Number* number = numberAt(dictionary, key);
    const auto* real = number ? std::get_if<double>(&number->value) : nullptr;
    return real ? std::optional(*real) : std::nullopt;
}

std::optional<bool> boolean(const Dictionary& dictionary, QStringView key)
{
    const archive::Number* number = numberAt(dictionary, key);
    const auto* flag = number ? std::get_if<bool>(&number->value) : nullptr;
    return flag ? std::optional(*flag) : std::nullopt;
}

std::optional<QUuid> uuid(const Dictionary& dictionary, QStringView key)
{
    const std::optional<QString> text = string(dictionary, key);
    return text ? parseUuid(*text) : std::nullopt;
}

std::optional<QUuid> parseUuid(const QString& text)
{
    constexpr qsizetype canonicalLength = 36;
    if (text.size() != canonicalLength) {
        return std::nullopt;
    }
    for (qsizetype index = 0; index < canonicalLength; ++index) {
        const bool hyphen = index == 8 || index == 13 || index == 18 || index == 23;
        if (hyphen ? text[index] != QLatin1Char('-') : !isHexDigit(text[index])) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QPointF> point(const Dictionary& dictionary, QStringView key)
{
    return boxed<QPointF>(dictionary, key);
}

std::optional<QSizeF> size(const Dictionary& dictionary, QStringView key)
{
    return boxed<QSizeF>(dictionary, key);
}

std::optional<QRectF> rect(const Dictionary& dictionary, QStringView key)
{
    return boxed<QRectF>(dictionary, key);
}

std::optional<platform::geometry::EdgeInsets> edgeInsets(const Dictionary& dictionary, QStringView key)
{
    return boxed<platform::geometry::EdgeInsets>(dictionary, key);
}

std::optional<platform::geometry::Offset> offset(const Dictionary& dictionary, QStringView key)
{
    return boxed<platform::geometry::Offset>(dictionary, key);
}

std::optional<QTransform> affineTransform(const Dictionary& dictionary, QStringView key)
{
    return boxed<QTransform>(dictionary, key);
}

std::optional<QColor> color(const Dictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* value = dictionary.find(key);
    const archive::ArchivedColor* archived = value ? value->asColor() : nullptr;
    return archived ? std::optional(archived->toQColor()) : std::nullopt;
}

const Dictionary* dictionary(const Dictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* value = dictionary.find(key);
    const Dictionary* nested = value ? value->asDictionary() : nullptr;
    return nested && isStringKeyed(*nested) ? nested : nullptr;
}

std::optional<std::vector<const Dictionary*>> dictionaryArray(const Dictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* value = dictionary.find(key);
    const archive::ObjectArray* array = value ? value->asArray() : nullptr;
    if (array == nullptr) {
        return std::nullopt;
    }
    std::vector<const Dictionary*> elements;
    elements.reserve(array->size());
    for (const archive::ArchiveObject& element : *array) {
        const Dictionary* nested = element.asDictionary();
        if (nested == nullptr || !isStringKeyed(*nested)) {
            return std::nullopt;
        }
        elements.push_back(nested);
    }
    return elements;
}

const archive::ArchiveObject* object(const Dictionary& dictionary, QStringView key)
{
    return dictionary.find(key);
}

Builder& Builder::object(const QString& key, archive::ArchiveObject value)
{
    dictionary_.entries.emplace_back(archive::ArchiveObject::string(key), std::move(value));
    return *this;
}

Builder& Builder::string(const QString& key, const QString& value)
{
    return object(key, archive::ArchiveObject::string(value));
}

Builder& Builder::optionalString(const QString& key, const std::optional<QString>& value)
{
    return value ? string(key, *value) : *this;
}

Builder& Builder::optionalFloat64(const QString& key, std::optional<double> value)
{
    return value ? float64(key, *value) : *this;
}

Builder& Builder::integer(const QString& key, std::int64_t value)
{
    return object(key, archive::ArchiveObject::integer(value));
}

Builder& Builder::float32(const QString& key, float value)
{
    return object(key, archive::ArchiveObject::real(static_cast<double>(value)));
}

Builder& Builder::float64(const QString& key, double value)
{
    return object(key, archive::ArchiveObject::real(value));
}

Builder& Builder::boolean(const QString& key, bool value)
{
    return object(key, archive::ArchiveObject::boolean(value));
}

Builder& Builder::uuid(const QString& key, const QUuid& value)
{
    return string(key, uuidText(value));
}

Builder& Builder::point(const QString& key, QPointF value)
{
    return object(key, archive::ArchiveObject::boxed(value));
}

Builder& Builder::size(const QString& key, QSizeF value)
{
    return object(key, archive::ArchiveObject::boxed(value));
}

Builder& Builder::rect(const QString& key, const QRectF& value)
{
    return object(key, archive::ArchiveObject::boxed(value));
}

Builder& Builder::edgeInsets(const QString& key, const platform::geometry::EdgeInsets& value)
{
    return object(key, archive::ArchiveObject::boxed(value));
}

Builder& Builder::offset(const QString& key, const platform::geometry::Offset& value)
{
    return object(key, archive::ArchiveObject::boxed(value));
}

Builder& Builder::affineTransform(const QString& key, const QTransform& value)
{
    return object(key, archive::ArchiveObject::boxed(value));
}

Builder& Builder::color(const QString& key, const QColor& value)
{
    return object(key, archive::ArchiveObject::color(value));
}

Builder& Builder::dictionary(const QString& key, Dictionary value)
{
    return object(key, archive::ArchiveObject::dictionary(std::move(value)));
}

Builder& Builder::dictionaryArray(const QString& key, std::vector<Dictionary> values)
{
    archive::ObjectArray array;
    array.reserve(values.size());
    for (Dictionary& value : values) {
        array.push_back(archive::ArchiveObject::dictionary(std::move(value)));
    }
    return object(key, archive::ArchiveObject::array(std::move(array)));
}

} // namespace dictionary_representable::forms
