#include <platform/archive/PropertyList.hpp>

#include "BinaryPlistGuard.hpp"
#include "PlistHandle.hpp"

#include <platform/archive/PropertyListError.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::archive {

const PlistValue* PlistDictionary::find(QStringView key) const
{
    for (const auto& [entryKey, value] : entries_) {
        if (entryKey == key) {
            return &value;
        }
    }
    return nullptr;
}

void PlistDictionary::insert(const QString& key, PlistValue value)
{
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

bool operator==(const PlistDictionary& lhs, const PlistDictionary& rhs)
{
    if (lhs.size() != rhs.size()) {
        return false;
    }
    for (const auto& [key, value] : lhs.entries_) {
        const PlistValue* other = rhs.find(key);
        if (other == nullptr || !(*other == value)) {
            return false;
        }
    }
    return true;
}

namespace {

using detail::MallocPtr;
using detail::PlistHandle;

[[noreturn]] void fail(PropertyListError error, const std::string& detail)
{
    throw PropertyListException(error, detail);
}

bool startsWith(const QByteArray& bytes, const char* prefix)
{
    return bytes.startsWith(QByteArray::fromRawData(prefix, static_cast<qsizetype>(std::strlen(prefix))));
}

bool looksLikeXml(const QByteArray& bytes)
{
    qsizetype at = startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])) != 0) {
        ++at;
    }
    return bytes.mid(at, 5) == "<?xml" || bytes.mid(at, 6) == "<plist" || bytes.mid(at, 9) == "<!DOCTYPE";
}

class Converter {
public:
    explicit Converter(const PropertyListLimits& limits)
        : limits_(limits)
    {
    }

    PlistValue convert(plist_t node, std::size_t depth)
    {
        if (depth > limits_.maxDepth) {
            fail(PropertyListError::tooDeep, "containers are nested deeper than allowed");
        }
        if (++count_ > limits_.maxValues) {
            fail(PropertyListError::tooManyObjects, "the property list holds more values than allowed");
        }
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PlistValue(value != 0);
        }
        case PLIST_UINT: {
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // Binary integers are signed; libplist keeps their bits in an unsigned field.
            return PlistValue(static_cast<std::int64_t>(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return PlistValue(value);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (text == nullptr) {
                return PlistValue(QString());
            }
            // The writer cannot hold a NUL inside a string, so a string that holds one would read but never save.
            if (std::memchr(text, 0, length) != nullptr) {
                fail(PropertyListError::unsupportedValue, "a string holds a NUL character");
            }
            return PlistValue(QString::fromUtf8(text, static_cast<qsizetype>(length)));
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* data = plist_get_data_ptr(node, &length);
            return PlistValue(QByteArray(data, static_cast<qsizetype>(data ? length : 0)));
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0;
            std::int32_t microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            return PlistValue(PlistDate { seconds + microseconds / 1e6 });
        }
        case PLIST_UID: {
            std::uint64_t value = 0;
            plist_get_uid_val(node, &value);
            return PlistValue(PlistUid { value });
        }
        case PLIST_ARRAY: {
            PlistArray array;
            const std::uint32_t size = plist_array_get_size(node);
            array.reserve(std::min<std::size_t>(size, limits_.maxValues));
            for (std::uint32_t i = 0; i < size; ++i) {
                array.push_back(convert(plist_array_get_item(node, i), depth + 1));
            }
            return PlistValue(std::move(array));
        }
        case PLIST_DICT: {
            PlistDictionary dictionary;
            plist_dict_iter rawIterator = nullptr;
            plist_dict_new_iter(node, &rawIterator);
            const MallocPtr<void> iterator(rawIterator);
            while (true) {
                char* rawKey = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, rawIterator, &rawKey, &value);
                const MallocPtr<char> key(rawKey);
                if (value == nullptr) {
                    break;
                }
                dictionary.insert(QString::fromUtf8(key ? key.get() : ""), convert(value, depth + 1));
            }
            // XML has no reference type; references are written as {"CF$UID": n}.
            if (dictionary.size() == 1 && dictionary.entries().front().first == QLatin1String("CF$UID")) {
                if (const auto* reference = dictionary.entries().front().second.get<std::int64_t>();
                    reference && *reference >= 0) {
                    return PlistValue(PlistUid { static_cast<std::uint64_t>(*reference) });
                }
            }
            return PlistValue(std::move(dictionary));
        }
        default:
            fail(PropertyListError::malformed, "the property list holds a value of unknown kind");
        }
    }

private:
    const PropertyListLimits& limits_;
    std::size_t count_ = 0;
};

PlistHandle makeNode(const PlistValue& value);

std::string utf8WithoutNul(const QString& text, const char* what)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.contains('\0')) {
        fail(PropertyListError::unsupportedValue, std::string(what) + " holds a NUL character");
    }
    return utf8.toStdString();
}

PlistHandle makeDate(const PlistDate& date)
{
    const double seconds = std::floor(date.secondsSinceReferenceDate);
    if (!std::isfinite(seconds) || seconds < double(INT32_MIN) || seconds > double(INT32_MAX)) {
        fail(PropertyListError::unsupportedValue, "a date lies outside the range a property list holds");
    }
    const auto microseconds
        = static_cast<std::int32_t>(std::min(999999.0, std::round((date.secondsSinceReferenceDate - seconds) * 1e6)));
    return PlistHandle(plist_new_date(static_cast<std::int32_t>(seconds), microseconds));
}

PlistHandle makeNode(const PlistValue& value)
{
    const auto& storage = value.storage();
    if (const auto* flag = std::get_if<bool>(&storage)) {
        return PlistHandle(plist_new_bool(*flag ? 1 : 0));
    }
    if (const auto* integer = std::get_if<std::int64_t>(&storage)) {
        return PlistHandle(plist_new_uint(static_cast<std::uint64_t>(*integer)));
    }
    if (const auto* real = std::get_if<double>(&storage)) {
        return PlistHandle(plist_new_real(*real));
    }
    if (const auto* text = std::get_if<QString>(&storage)) {
        return PlistHandle(plist_new_string(utf8WithoutNul(*text, "a string").c_str()));
    }
    if (const auto* data = std::get_if<QByteArray>(&storage)) {
        return PlistHandle(plist_new_data(data->constData(), static_cast<std::uint64_t>(data->size())));
    }
    if (const auto* date = std::get_if<PlistDate>(&storage)) {
        return makeDate(*date);
    }
    if (const auto* uid = std::get_if<PlistUid>(&storage)) {
        return PlistHandle(plist_new_uid(uid->value));
    }
    if (const auto* array = std::get_if<PlistArray>(&storage)) {
        PlistHandle node(plist_new_array());
        for (const auto& element : *array) {
            plist_array_append_item(node.get(), makeNode(element).release());
        }
        return node;
    }
    const auto& dictionary = std::get<PlistDictionary>(storage);
    PlistHandle node(plist_new_dict());
    for (const auto& [key, element] : dictionary.entries()) {
        plist_dict_set_item(node.get(), utf8WithoutNul(key, "a dictionary key").c_str(), makeNode(element).release());
    }
    return node;
}

} // namespace

PlistValue readPropertyList(const QByteArray& bytes, const PropertyListLimits& limits)
{
    if (static_cast<std::size_t>(bytes.size()) > limits.maxBytes
        || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        fail(PropertyListError::tooLarge, "the property list is larger than allowed");
    }
    plist_t raw = nullptr;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (startsWith(bytes, "bplist00")) {
        detail::checkBinaryPropertyList(bytes, limits);
        plist_from_bin(bytes.constData(), length, &raw);
    } else if (looksLikeXml(bytes)) {
        plist_from_xml(bytes.constData(), length, &raw);
    } else {
        fail(PropertyListError::notAPropertyList, "the data is neither a binary nor an XML property list");
    }
    const PlistHandle root(raw);
    if (!root) {
        fail(PropertyListError::malformed, "the property list could not be parsed");
    }
    return Converter(limits).convert(root.get(), 1);
}

QByteArray writePropertyList(const PlistValue& value, PropertyListFormat format)
{
    const PlistHandle root = makeNode(value);
    char* raw = nullptr;
    std::uint32_t length = 0;
    if (format == PropertyListFormat::binary) {
        plist_to_bin(root.get(), &raw, &length);
    } else {
        plist_to_xml(root.get(), &raw, &length);
    }
    const MallocPtr<char> output(raw);
    if (!output) {
        fail(PropertyListError::unsupportedValue, "the property list could not be written");
    }
    return QByteArray(output.get(), static_cast<qsizetype>(length));
}

bool samePropertyList(const QByteArray& first, const QByteArray& second)
{
    if (first == second) {
        return true;
    }
    try {
        return readPropertyList(first) == readPropertyList(second);
    } catch (const PropertyListException&) {
        return false;
    }
}

} // namespace platform::archive
