#include "ValueReading.hpp"

#include <algorithm>

namespace legacy_model::detail {

using platform::archive::Number;
using platform::archive::ObjectArray;
using platform::archive::ObjectDictionary;

namespace {

const Number* number(const ArchiveObject* object)
{
    return object ? object->get<Number>() : nullptr;
}

} // namespace

std::optional<bool> boolValue(const ArchiveObject* object)
{
    const auto* value = number(object);
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<std::int64_t> integerValue(const ArchiveObject* object)
{
    const auto* value = number(object);
    return value ? std::optional<std::int64_t>(value->toInt()) : std::nullopt;
}

std::optional<float> floatValue(const ArchiveObject* object)
{
    const auto* value = number(object);
    return value ? std::optional<float>(static_cast<float>(value->toDouble())) : std::nullopt;
}

std::optional<double> doubleValue(const ArchiveObject* object)
{
    const auto* value = number(object);
    return value ? std::optional<double>(value->toDouble()) : std::nullopt;
}

std::optional<QString> stringValue(const ArchiveObject* object)
{
    const auto* value = object ? object->get<QString>() : nullptr;
    return value ? std::optional<QString>(*value) : std::nullopt;
}

std::optional<QByteArray> dataValue(const ArchiveObject* object)
{
    const auto* value = object ? object->get<QByteArray>() : nullptr;
    return value ? std::optional<QByteArray>(*value) : std::nullopt;
}

std::optional<QUrl> urlValue(const ArchiveObject* object)
{
    const auto* value = object ? object->get<QUrl>() : nullptr;
    return value && value->isValid() ? std::optional<QUrl>(*value) : std::nullopt;
}

std::optional<QUuid> uuidValue(const ArchiveObject* object)
{
    const auto text = stringValue(object);
    if (!text || text->size() != 36) {
        return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(*text);
    return uuid.isNull() && *text != QUuid().toString(QUuid::WithoutBraces) ? std::nullopt : std::optional(uuid);
}

const ObjectDictionary* dictionaryValue(const ArchiveObject* object)
{
    const auto* dictionary = object ? object->get<ObjectDictionary>() : nullptr;
    if (!dictionary) {
        return nullptr;
    }
    const bool stringKeyed = std::ranges::all_of(
        dictionary->entries, [](const auto& entry) { return entry.first.template get<QString>() != nullptr; });
    return stringKeyed ? dictionary : nullptr;
}

std::optional<std::vector<const ObjectDictionary*>> dictionaryArrayValue(const ArchiveObject* object)
{
    const auto* array = object ? object->get<ObjectArray>() : nullptr;
    if (!array) {
        return std::nullopt;
    }
    std::vector<const ObjectDictionary*> dictionaries;
    dictionaries.reserve(array->size());
    for (const auto& element : *array) {
        const auto* dictionary = dictionaryValue(&element);
        if (!dictionary) {
            return std::nullopt;
        }
        dictionaries.push_back(dictionary);
    }
    return dictionaries;
}

} // namespace legacy_model::detail
