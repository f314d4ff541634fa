#include "DictionaryValues.hpp"

#include <RenderingModel/BezierPathObject.hpp>

#include <cmath>
#include <limits>

namespace rendering_model::dictionary {

namespace archive = platform::archive;

namespace {

const archive::Number* numberAt(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* object = dictionary.find(key);
    return object ? object->get<archive::Number>() : nullptr;
}

// The value of a number object that was not made from a Boolean.
std::optional<double> numericValue(const archive::Number& number)
{
    if (const auto* whole = std::get_if<std::int64_t>(&number.value)) {
        return static_cast<double>(*whole);
    }
    if (const auto* real = std::get_if<double>(&number.value)) {
        return *real;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> integer(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::Number* number = numberAt(dictionary, key);
    if (number == nullptr) {
        return std::nullopt;
    }
    if (const auto* whole = std::get_if<std::int64_t>(&number->value)) {
        return *whole;
    }
    // 2^63 is the first double outside the range.
    constexpr double limit = 9223372036854775808.0;
    if (const auto* real = std::get_if<double>(&number->value);
        real && std::trunc(*real) == *real && *real >= -limit && *real < limit) {
        return static_cast<std::int64_t>(*real);
    }
    return std::nullopt;
}

std::optional<float> real32(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::Number* number = numberAt(dictionary, key);
    const auto value = number ? numericValue(*number) : std::nullopt;
    if (!value || (std::isfinite(*value) && std::abs(*value) > std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::optional<double> real64(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::Number* number = numberAt(dictionary, key);
    return number ? numericValue(*number) : std::nullopt;
}

std::optional<bool> boolean(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::Number* number = numberAt(dictionary, key);
    const bool* value = number ? std::get_if<bool>(&number->value) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<QString> string(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* object = dictionary.find(key);
    const QString* value = object ? object->asString() : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<QPointF> point(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* object = dictionary.find(key);
    const QPointF* value = object ? object->asBoxed<QPointF>() : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<std::vector<const archive::ObjectDictionary*>> dictionaryList(
    const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* object = dictionary.find(key);
    const archive::ObjectArray* array = object ? object->asArray() : nullptr;
    if (array == nullptr) {
        return std::nullopt;
    }
    std::vector<const archive::ObjectDictionary*> dictionaries;
    dictionaries.reserve(array->size());
    for (const archive::ArchiveObject& element : *array) {
        const archive::ObjectDictionary* entry = element.asDictionary();
        if (entry == nullptr) {
            return std::nullopt;
        }
        for (const auto& [entryKey, value] : entry->entries) {
            if (entryKey.asString() == nullptr) {
                return std::nullopt;
            }
        }
        dictionaries.push_back(entry);
    }
    return dictionaries;
}

std::optional<platform::geometry::Path> path(const archive::ObjectDictionary& dictionary, QStringView key)
{
    const archive::ArchiveObject* object = dictionary.find(key);
    const auto value = object ? object->asCodable<BezierPathObject>() : nullptr;
    return value ? value->path() : std::nullopt;
}

Builder& Builder::put(const QString& key, archive::ArchiveObject value)
{
    dictionary_.entries.emplace_back(archive::ArchiveObject::string(key), std::move(value));
    return *this;
}

Builder& Builder::integer(const QString& key, std::int64_t value)
{
    return put(key, archive::ArchiveObject::integer(value));
}

Builder& Builder::real32(const QString& key, float value)
{
    return put(key, archive::ArchiveObject::real(value));
}

Builder& Builder::real64(const QString& key, double value)
{
    return put(key, archive::ArchiveObject::real(value));
}

Builder& Builder::boolean(const QString& key, bool value)
{
    return put(key, archive::ArchiveObject::boolean(value));
}

Builder& Builder::string(const QString& key, const QString& value)
{
    return put(key, archive::ArchiveObject::string(value));
}

Builder& Builder::point(const QString& key, QPointF value)
{
    return put(key, archive::ArchiveObject::boxed(value));
}

Builder& Builder::dictionaryList(const QString& key, std::vector<archive::ObjectDictionary> values)
{
    archive::ObjectArray array;
    array.reserve(values.size());
    for (archive::ObjectDictionary& value : values) {
        array.push_back(archive::ArchiveObject::dictionary(std::move(value)));
    }
    return put(key, archive::ArchiveObject::array(std::move(array)));
}

Builder& Builder::path(const QString& key, const std::optional<platform::geometry::Path>& value)
{
    if (value) {
        put(key, archive::ArchiveObject::codable(std::make_shared<const BezierPathObject>(*value)));
    }
    return *this;
}

} // namespace rendering_model::dictionary
