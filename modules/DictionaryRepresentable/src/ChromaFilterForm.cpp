#include "ChromaFilterForm.hpp"

#include <QColor>

namespace dictionary_representable::chroma_filter_form {

namespace archive = platform::archive;

namespace {

std::optional<archive::ArchiveObject> objectOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return archive::ArchiveObject::boolean(value.toBool());
    case QMetaType::Float:
        return archive::ArchiveObject::real(static_cast<double>(value.value<float>()));
    case QMetaType::Double:
        return archive::ArchiveObject::real(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return archive::ArchiveObject::integer(value.toLongLong());
    case QMetaType::QString:
        return archive::ArchiveObject::string(value.toString());
    case QMetaType::QColor:
        return archive::ArchiveObject::color(value.value<QColor>());
    default:
        return std::nullopt;
    }
}

// Objects of other kinds are left out: the filter's reader then reports the value as missing.
std::optional<QVariant> variantOf(const archive::ArchiveObject& object)
{
    if (const auto* number = object.get<archive::Number>()) {
        return std::visit([](auto value) { return QVariant::fromValue(value); }, number->value);
    }
    if (const QString* text = object.asString()) {
        return QVariant(*text);
    }
    if (const archive::ArchivedColor* color = object.asColor()) {
        return QVariant(color->toQColor());
    }
    return std::nullopt;
}

} // namespace

Dictionary dictionary(const common::ChromaFilter& filter)
{
    Dictionary dictionary;
    for (const auto& [key, value] : filter.dictionaryRepresentation()) {
        if (std::optional<archive::ArchiveObject> object = objectOf(value)) {
            dictionary.entries.emplace_back(archive::ArchiveObject::string(key), std::move(*object));
        }
    }
    return dictionary;
}

common::ChromaFilter read(const Dictionary& dictionary)
{
    common::ChromaFilter::Dictionary values;
    for (const auto& [key, value] : dictionary.entries) {
        const QString* name = key.asString();
        if (name == nullptr) {
            continue;
        }
        if (std::optional<QVariant> variant = variantOf(value)) {
            values.insert_or_assign(*name, std::move(*variant));
        }
    }
    return common::ChromaFilter::fromDictionary(values);
}

} // namespace dictionary_representable::chroma_filter_form
