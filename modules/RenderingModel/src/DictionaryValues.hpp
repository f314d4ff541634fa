#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/errors/CodedException.hpp>
#include <platform/geometry/Path.hpp>

#include <QPointF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rendering_model::dictionary {

// Readers of the value kinds of the dictionary form. Each gives none when the key is missing or holds another
// kind: integers are whole numbers within 64 bits; floats and doubles any number that is not a Boolean (a float
// must fit 32 bits); Booleans number objects made from a Boolean; points boxed points; dictionary lists arrays of
// string-keyed dictionaries only; paths path objects.
std::optional<std::int64_t> integer(const platform::archive::ObjectDictionary& dictionary, QStringView key);
std::optional<float> real32(const platform::archive::ObjectDictionary& dictionary, QStringView key);
std::optional<double> real64(const platform::archive::ObjectDictionary& dictionary, QStringView key);
std::optional<bool> boolean(const platform::archive::ObjectDictionary& dictionary, QStringView key);
std::optional<QString> string(const platform::archive::ObjectDictionary& dictionary, QStringView key);
std::optional<QPointF> point(const platform::archive::ObjectDictionary& dictionary, QStringView key);
std::optional<std::vector<const platform::archive::ObjectDictionary*>> dictionaryList(
    const platform::archive::ObjectDictionary& dictionary, QStringView key);
std::optional<platform::geometry::Path> path(const platform::archive::ObjectDictionary& dictionary, QStringView key);

// The value a reader found; `error` of the record's own enumeration when it found none.
template <typename T, typename Error> T required(std::optional<T> value, Error error)
{
    if (!value) {
        throw platform::errors::CodedException<Error>(error);
    }
    return std::move(*value);
}

// Builds a dictionary entry by entry.
class Builder {
public:
    Builder& integer(const QString& key, std::int64_t value);
    Builder& real32(const QString& key, float value);
    Builder& real64(const QString& key, double value);
    Builder& boolean(const QString& key, bool value);
    Builder& string(const QString& key, const QString& value);
    Builder& point(const QString& key, QPointF value);
    Builder& dictionaryList(const QString& key, std::vector<platform::archive::ObjectDictionary> values);
    // Nothing without a path.
    Builder& path(const QString& key, const std::optional<platform::geometry::Path>& value);

    [[nodiscard]] platform::archive::ObjectDictionary build() { return std::move(dictionary_); }

private:
    Builder& put(const QString& key, platform::archive::ArchiveObject value);
    platform::archive::ObjectDictionary dictionary_;
};

} // namespace rendering_model::dictionary
