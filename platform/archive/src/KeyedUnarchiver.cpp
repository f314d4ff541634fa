#include <platform/archive/KeyedUnarchiver.hpp>

#include "ArchiveFormat.hpp"
#include "ColorEntries.hpp"
#include "GeometryText.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/PropertyListError.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace platform::archive {
namespace detail {
namespace {

[[noreturn]] void fail(ArchiveError error, const std::string& detail)
{
    throw ArchiveException(error, detail);
}

std::string quoted(QStringView text)
{
    return "\"" + text.left(200).toString().toStdString() + "\"";
}

enum class Kind { array, dictionary, set, string, data, date, uuid, url, value, color, codable };

struct BuiltIn {
    Kind kind;
    std::vector<std::string> hierarchy;
};

const std::map<std::string, BuiltIn, std::less<>>& builtIns()
{
    namespace n = class_names;
    static const std::map<std::string, BuiltIn, std::less<>> table {
        { std::string(n::array), { Kind::array, { std::string(n::array), std::string(n::object) } } },
        { std::string(n::mutableArray),
            { Kind::array, { std::string(n::mutableArray), std::string(n::array), std::string(n::object) } } },
        { std::string(n::dictionary), { Kind::dictionary, { std::string(n::dictionary), std::string(n::object) } } },
        { std::string(n::mutableDictionary),
            { Kind::dictionary,
                { std::string(n::mutableDictionary), std::string(n::dictionary), std::string(n::object) } } },
        { std::string(n::set), { Kind::set, { std::string(n::set), std::string(n::object) } } },
        { std::string(n::mutableSet),
            { Kind::set, { std::string(n::mutableSet), std::string(n::set), std::string(n::object) } } },
        { std::string(n::string), { Kind::string, { std::string(n::string), std::string(n::object) } } },
        { std::string(n::mutableString),
            { Kind::string, { std::string(n::mutableString), std::string(n::string), std::string(n::object) } } },
        { std::string(n::data), { Kind::data, { std::string(n::data), std::string(n::object) } } },
        { std::string(n::mutableData),
            { Kind::data, { std::string(n::mutableData), std::string(n::data), std::string(n::object) } } },
        { std::string(n::date), { Kind::date, { std::string(n::date), std::string(n::object) } } },
        { std::string(n::uuid), { Kind::uuid, { std::string(n::uuid), std::string(n::object) } } },
        { std::string(n::url), { Kind::url, { std::string(n::url), std::string(n::object) } } },
        { std::string(n::value), { Kind::value, { std::string(n::value), std::string(n::object) } } },
        { std::string(n::color), { Kind::color, { std::string(n::color), std::string(n::object) } } },
    };
    return table;
}

const std::vector<std::string>& primitiveHierarchy(const PlistValue& entry)
{
    namespace n = class_names;
    static const std::vector<std::string> string { std::string(n::string), std::string(n::object) };
    static const std::vector<std::string> number { std::string(n::number), std::string(n::value),
        std::string(n::object) };
    static const std::vector<std::string> data { std::string(n::data), std::string(n::object) };
    if (entry.get<QString>() != nullptr) {
        return string;
    }
    if (entry.get<QByteArray>() != nullptr) {
        return data;
    }
    return number;
}

struct ResolvedClass {
    std::string archivedName;
    Kind kind = Kind::codable;
    std::vector<std::string> hierarchy;
    ClassRegistry::Decode decode;
};

} // namespace

class ArchiveReader {
public:
    ArchiveReader(const PlistArray& objects, const UnarchiveOptions& options, const ClassRegistry& registry)
        : objects_(objects)
        , options_(options)
        , registry_(registry)
        , active_(objects.size(), false)
    {
    }

    ArchiveObject decodeReference(const PlistValue& reference, const ClassSet& allowed)
    {
        return decodeUid(uidOf(reference), internSet(allowed));
    }

    std::optional<ObjectArray> decodeArrayElements(const PlistValue& reference, const ClassSet& elementClasses)
    {
        const std::size_t uid = uidOf(reference);
        if (uid == 0) {
            return std::nullopt;
        }
        const auto* object = objects_[uid].get<PlistDictionary>();
        if (object == nullptr) {
            decodePrimitive(objects_[uid], internSet({ class_names::object }));
            fail(ArchiveError::disallowedClass,
                "class \"" + primitiveHierarchy(objects_[uid]).front() + "\" found where an array was expected");
        }
        const ResolvedClass resolved = resolveClass(*object);
        if (resolved.kind != Kind::array) {
            fail(ArchiveError::disallowedClass,
                "class \"" + resolved.archivedName + "\" found where an array was expected");
        }
        const Visit visit(*this, uid);
        return readElements(*object, u"NS.objects", internSet(elementClasses));
    }

private:
    // Marks an object as being read, to find cycles and bound the nesting.
    class Visit {
    public:
        Visit(ArchiveReader& reader, std::size_t uid)
            : reader_(reader)
            , uid_(uid)
        {
            if (reader_.active_[uid_]) {
                fail(ArchiveError::referenceCycle, "object " + std::to_string(uid_) + " contains itself");
            }
            if (++reader_.depth_ > reader_.options_.maxDepth) {
                --reader_.depth_;
                fail(ArchiveError::tooDeep, "objects are nested deeper than allowed");
            }
            reader_.active_[uid_] = true;
        }
        ~Visit()
        {
            reader_.active_[uid_] = false;
            --reader_.depth_;
        }
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

    private:
        ArchiveReader& reader_;
        std::size_t uid_;
    };

    std::size_t uidOf(const PlistValue& reference) const
    {
        const auto* uid = reference.get<PlistUid>();
        if (uid == nullptr) {
            fail(ArchiveError::invalidReference, "an object reference is not a reference");
        }
        if (uid->value >= objects_.size()) {
            fail(ArchiveError::invalidReference,
                "reference " + std::to_string(uid->value) + " points past the object table");
        }
        return static_cast<std::size_t>(uid->value);
    }

    std::size_t internSet(const ClassSet& set)
    {
        for (std::size_t i = 0; i < sets_.size(); ++i) {
            if (sets_[i] == set) {
                return i;
            }
        }
        sets_.push_back(set);
        return sets_.size() - 1;
    }

    ResolvedClass resolveClass(const PlistDictionary& object) const
    {
        const PlistValue* classReference = object.find(u"$class");
        if (classReference == nullptr) {
            fail(ArchiveError::invalidObject, "an object names no class");
        }
        const auto* entry = objects_[uidOf(*classReference)].get<PlistDictionary>();
        const PlistValue* nameValue = entry ? entry->find(u"$classname") : nullptr;
        const QString* name = nameValue ? nameValue->get<QString>() : nullptr;
        if (name == nullptr) {
            fail(ArchiveError::invalidReference, "a class reference does not lead to a class description");
        }
        std::vector<QString> candidates { *name };
        if (const PlistValue* classes = entry->find(u"$classes")) {
            if (const auto* names = classes->get<PlistArray>()) {
                for (const auto& candidate : *names) {
                    if (const auto* text = candidate.get<QString>()) {
                        candidates.push_back(*text);
                    }
                }
            }
        }
        for (const auto& candidate : candidates) {
            const std::string current = registry_.resolve(candidate.toStdString());
            const auto builtIn = builtIns().find(current);
            if (builtIn != builtIns().end()) {
                return ResolvedClass { name->toStdString(), builtIn->second.kind, builtIn->second.hierarchy, {} };
            }
            if (auto registered = registry_.find(current)) {
                return ResolvedClass { name->toStdString(), Kind::codable, std::move(registered->hierarchy),
                    std::move(registered->decode) };
            }
        }
        fail(ArchiveError::unknownClass, "unknown class " + quoted(*name));
    }

    void requireAllowed(const std::vector<std::string>& hierarchy, std::size_t setIndex) const
    {
        if (!sets_[setIndex].acceptsAny(hierarchy)) {
            fail(ArchiveError::disallowedClass,
                "class \"" + hierarchy.front() + "\" is not allowed here (allowed: " + sets_[setIndex].description()
                    + ")");
        }
    }

    ArchiveObject decodeUid(std::size_t uid, std::size_t setIndex)
    {
        lastSize_ = 1;
        if (uid == 0) {
            return {};
        }
        const PlistValue& entry = objects_[uid];
        const auto* object = entry.get<PlistDictionary>();
        if (object == nullptr) {
            return decodePrimitive(entry, setIndex);
        }
        const ResolvedClass resolved = resolveClass(*object);
        requireAllowed(resolved.hierarchy, setIndex);
        const auto cached = cache_.find({ uid, setIndex });
        if (cached != cache_.end()) {
            charge(cached->second.second);
            lastSize_ = cached->second.second;
            return cached->second.first;
        }
        charge(1);
        const Visit visit(*this, uid);
        const std::uint64_t outerSize = std::exchange(collectionSize_, 1);
        ArchiveObject result = decodeObject(*object, resolved, setIndex);
        const std::uint64_t size = std::exchange(collectionSize_, outerSize);
        cache_.emplace(std::make_pair(uid, setIndex), std::make_pair(result, size));
        lastSize_ = size;
        return result;
    }

    // Bounds the work of handing out shared objects again and again.
    void charge(std::uint64_t amount)
    {
        decodedCount_ += amount;
        if (decodedCount_ > options_.maxDecodedObjects) {
            fail(ArchiveError::tooLarge, "the object graph expands to more objects than allowed");
        }
    }

    ArchiveObject decodePrimitive(const PlistValue& entry, std::size_t setIndex)
    {
        if (entry.get<PlistArray>() != nullptr || entry.get<PlistUid>() != nullptr
            || entry.get<PlistDate>() != nullptr) {
            fail(ArchiveError::invalidObject, "damaged archive: an object table entry of an unexpected kind");
        }
        requireAllowed(primitiveHierarchy(entry), setIndex);
        charge(1);
        if (const auto* text = entry.get<QString>()) {
            return ArchiveObject::string(*text);
        }
        if (const auto* data = entry.get<QByteArray>()) {
            return ArchiveObject::data(*data);
        }
        if (const auto* flag = entry.get<bool>()) {
            return ArchiveObject::boolean(*flag);
        }
        if (const auto* integer = entry.get<std::int64_t>()) {
            return ArchiveObject::integer(*integer);
        }
        return ArchiveObject::real(*entry.get<double>());
    }

    ObjectArray readElements(const PlistDictionary& object, QStringView key, std::size_t setIndex)
    {
        const PlistValue* list = object.find(key);
        const auto* references = list ? list->get<PlistArray>() : nullptr;
        if (references == nullptr) {
            fail(ArchiveError::invalidObject, "damaged collection: " + quoted(key) + " is missing");
        }
        ObjectArray elements;
        elements.reserve(references->size());
        std::uint64_t size = 0;
        for (const auto& reference : *references) {
            ArchiveObject element = decodeUid(uidOf(reference), setIndex);
            if (element.isNil()) {
                fail(ArchiveError::invalidObject, "damaged collection: an element is nil or did not decode");
            }
            size += lastSize_;
            elements.push_back(std::move(element));
        }
        // The enclosing collection's expanded size, read back by decodeUid.
        collectionSize_ += size;
        return elements;
    }

    template <typename T> const T& required(const PlistDictionary& object, QStringView key, const char* what) const
    {
        const PlistValue* value = object.find(key);
        const T* typed = value ? value->get<T>() : nullptr;
        if (typed == nullptr) {
            fail(ArchiveError::invalidObject, std::string("damaged ") + what + ": " + quoted(key) + " is missing");
        }
        return *typed;
    }

    ArchiveObject decodeObject(const PlistDictionary& object, const ResolvedClass& resolved, std::size_t setIndex)
    {
        switch (resolved.kind) {
        case Kind::array:
            return ArchiveObject::array(readElements(object, u"NS.objects", setIndex));
        case Kind::set:
            return ArchiveObject::set(readElements(object, u"NS.objects", setIndex));
        case Kind::dictionary:
            return decodeDictionary(object, setIndex);
        case Kind::string:
            return ArchiveObject::string(required<QString>(object, u"NS.string", "string"));
        case Kind::data:
            return ArchiveObject::data(object.find(u"NS.bytes") ? required<QByteArray>(object, u"NS.bytes", "data")
                                                                : required<QByteArray>(object, u"NS.data", "data"));
        case Kind::date:
            return decodeDate(object);
        case Kind::uuid:
            return decodeUuid(object);
        case Kind::url:
            return decodeUrl(object);
        case Kind::value:
            return decodeValue(object);
        case Kind::color:
            return ArchiveObject::color(colorFromEntries(object));
        case Kind::codable:
            break;
        }
        KeyedDecoder decoder(*this, object);
        std::shared_ptr<const Codable> decoded = resolved.decode(decoder);
        return decoded ? ArchiveObject::codable(std::move(decoded)) : ArchiveObject();
    }

    ArchiveObject decodeDictionary(const PlistDictionary& object, std::size_t setIndex)
    {
        ObjectArray keys = readElements(object, u"NS.keys", setIndex);
        ObjectArray values = readElements(object, u"NS.objects", setIndex);
        if (keys.size() != values.size()) {
            fail(ArchiveError::invalidObject, "damaged dictionary: keys and values differ in number");
        }
        ObjectDictionary dictionary;
        dictionary.entries.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            dictionary.entries.emplace_back(std::move(keys[i]), std::move(values[i]));
        }
        return ArchiveObject::dictionary(std::move(dictionary));
    }

    ArchiveObject decodeDate(const PlistDictionary& object) const
    {
        const PlistValue* time = object.find(u"NS.time");
        if (const auto* seconds = time ? time->get<double>() : nullptr) {
            return ArchiveObject::date(Date { *seconds });
        }
        if (const auto* seconds = time ? time->get<std::int64_t>() : nullptr) {
            return ArchiveObject::date(Date { static_cast<double>(*seconds) });
        }
        fail(ArchiveError::invalidObject, "damaged date: \"NS.time\" is missing");
    }

    ArchiveObject decodeUuid(const PlistDictionary& object) const
    {
        const QByteArray& bytes = required<QByteArray>(object, u"NS.uuidbytes", "UUID");
        if (bytes.size() != 16) {
            fail(ArchiveError::invalidObject, "damaged UUID: it holds " + std::to_string(bytes.size()) + " bytes");
        }
        return ArchiveObject::uuid(QUuid::fromRfc4122(bytes));
    }

    ArchiveObject decodeUrl(const PlistDictionary& object)
    {
        const PlistValue* relativeReference = object.find(u"NS.relative");
        if (relativeReference == nullptr) {
            fail(ArchiveError::invalidObject, "damaged URL: \"NS.relative\" is missing");
        }
        const ArchiveObject relative = decodeUid(uidOf(*relativeReference), internSet({ class_names::string }));
        if (relative.asString() == nullptr) {
            fail(ArchiveError::invalidObject, "damaged URL: \"NS.relative\" is not a string");
        }
        QUrl url(*relative.asString(), QUrl::StrictMode);
        if (const PlistValue* baseReference = object.find(u"NS.base")) {
            const ArchiveObject base = decodeUid(uidOf(*baseReference), internSet({ class_names::url }));
            if (const auto* baseUrl = base.get<QUrl>()) {
                url = baseUrl->resolved(url);
            }
        }
        if (!url.isValid()) {
            fail(ArchiveError::invalidObject, "damaged URL: " + quoted(*relative.asString()) + " is not a URL");
        }
        return ArchiveObject::url(url);
    }

    std::vector<double> valueNumbers(const PlistDictionary& object, QStringView key, std::size_t count)
    {
        const ArchiveObject text = decodeUid(uidOf(*object.find(key)), internSet({ class_names::string }));
        const QString* string = text.asString();
        auto numbers = string ? parseNumbers(*string, count) : std::nullopt;
        if (!numbers) {
            fail(ArchiveError::invalidObject, "damaged value object: " + quoted(key) + " cannot be read");
        }
        return *numbers;
    }

    std::optional<std::vector<double>> componentNumbers(
        const PlistDictionary& object, std::initializer_list<const char16_t*> keys) const
    {
        std::vector<double> numbers;
        for (const char16_t* key : keys) {
            const PlistValue* value = object.find(QStringView(key));
            if (value == nullptr) {
                return std::nullopt;
            }
            if (const auto* real = value->get<double>(); real && std::isfinite(*real)) {
                numbers.push_back(*real);
            } else if (const auto* integer = value->get<std::int64_t>()) {
                numbers.push_back(static_cast<double>(*integer));
            } else {
                fail(ArchiveError::invalidObject, "damaged value object: a component is not a finite number");
            }
        }
        return numbers;
    }

    ArchiveObject decodeValue(const PlistDictionary& object)
    {
        const PlistValue* special = object.find(u"NS.special");
        if (special == nullptr || special->get<std::int64_t>() == nullptr) {
            fail(ArchiveError::invalidObject, "damaged value object: \"NS.special\" is missing");
        }
        // The value's key tells its kind; the type code is not needed to read it.
        if (object.find(u"NS.pointval")) {
            const auto v = valueNumbers(object, u"NS.pointval", 2);
            return ArchiveObject::boxed(QPointF(v[0], v[1]));
        }
        if (object.find(u"NS.sizeval")) {
            const auto v = valueNumbers(object, u"NS.sizeval", 2);
            return ArchiveObject::boxed(QSizeF(v[0], v[1]));
        }
        if (object.find(u"NS.rectval")) {
            const auto v = valueNumbers(object, u"NS.rectval", 4);
            return ArchiveObject::boxed(QRectF(v[0], v[1], v[2], v[3]));
        }
        std::optional<std::vector<double>> v;
        if (object.find(u"NS.edgeval")) {
            v = valueNumbers(object, u"NS.edgeval", 4);
        } else {
            v = componentNumbers(
                object, { u"NS.edgeval.top", u"NS.edgeval.left", u"NS.edgeval.bottom", u"NS.edgeval.right" });
        }
        if (v) {
            return ArchiveObject::boxed(geometry::EdgeInsets { (*v)[0], (*v)[1], (*v)[2], (*v)[3] });
        }
        if (object.find(u"NS.offset")) {
            v = valueNumbers(object, u"NS.offset", 2);
        } else {
            v = componentNumbers(object, { u"NS.offset.h", u"NS.offset.v" });
        }
        if (v) {
            return ArchiveObject::boxed(geometry::Offset { (*v)[0], (*v)[1] });
        }
        if (object.find(u"NS.atval")) {
            v = valueNumbers(object, u"NS.atval", 6);
        } else {
            v = componentNumbers(
                object, { u"NS.atval.a", u"NS.atval.b", u"NS.atval.c", u"NS.atval.d", u"NS.atval.tx", u"NS.atval.ty" });
        }
        if (v) {
            return ArchiveObject::boxed(QTransform((*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]));
        }
        fail(ArchiveError::invalidObject,
            "value object of an unsupported kind (type code " + std::to_string(*special->get<std::int64_t>()) + ")");
    }

    const PlistArray& objects_;
    const UnarchiveOptions& options_;
    const ClassRegistry& registry_;
    std::vector<bool> active_;
    std::size_t depth_ = 0;
    std::vector<ClassSet> sets_;
    std::map<std::pair<std::size_t, std::size_t>, std::pair<ArchiveObject, std::uint64_t>> cache_;
    std::uint64_t decodedCount_ = 0;
    std::uint64_t lastSize_ = 0; // expanded size of the object decodeUid returned last
    std::uint64_t collectionSize_ = 0; // expanded size of the collection being read

    friend class platform::archive::KeyedDecoder;
};

} // namespace detail

namespace {

[[noreturn]] void notAnArchive(const std::string& detail)
{
    throw ArchiveException(ArchiveError::notAKeyedArchive, "not a keyed archive: " + detail);
}

} // namespace

bool KeyedDecoder::containsValue(QStringView key) const
{
    return entry(key) != nullptr;
}

const PlistValue* KeyedDecoder::entry(QStringView key) const
{
    return container_.find(detail::escapedKey(key));
}

ArchiveObject KeyedDecoder::decodeObject(QStringView key, const ClassSet& allowed)
{
    const PlistValue* value = entry(key);
    return value ? reader_.decodeReference(*value, allowed) : ArchiveObject();
}

std::optional<QString> KeyedDecoder::decodeString(QStringView key)
{
    const ArchiveObject object = decodeObject(key, { class_names::string });
    return object.asString() ? std::optional(*object.asString()) : std::nullopt;
}

std::optional<QByteArray> KeyedDecoder::decodeData(QStringView key)
{
    const ArchiveObject object = decodeObject(key, { class_names::data });
    const auto* data = object.get<QByteArray>();
    return data ? std::optional(*data) : std::nullopt;
}

std::optional<QColor> KeyedDecoder::decodeColor(QStringView key)
{
    const ArchiveObject object = decodeObject(key, { class_names::color });
    const auto* color = object.get<QColor>();
    return color ? std::optional(*color) : std::nullopt;
}

std::optional<ObjectArray> KeyedDecoder::decodeArrayOfObjects(QStringView key, const ClassSet& elementClasses)
{
    const PlistValue* value = entry(key);
    return value ? reader_.decodeArrayElements(*value, elementClasses) : std::nullopt;
}

namespace {

[[noreturn]] void mismatch(QStringView key, const char* kind)
{
    throw ArchiveException(
        ArchiveError::typeMismatch, "the value under \"" + key.toString().toStdString() + "\" is not " + kind);
}

} // namespace

bool KeyedDecoder::decodeBool(QStringView key)
{
    const PlistValue* value = entry(key);
    if (value == nullptr) {
        return false;
    }
    if (const auto* flag = value->get<bool>()) {
        return *flag;
    }
    if (const auto* integer = value->get<std::int64_t>()) {
        return *integer != 0;
    }
    mismatch(key, "a Boolean");
}

std::int64_t KeyedDecoder::decodeInt(QStringView key)
{
    const PlistValue* value = entry(key);
    if (value == nullptr) {
        return 0;
    }
    if (const auto* integer = value->get<std::int64_t>()) {
        return *integer;
    }
    if (const auto* flag = value->get<bool>()) {
        return *flag ? 1 : 0;
    }
    mismatch(key, "an integer");
}

double KeyedDecoder::decodeDouble(QStringView key)
{
    const PlistValue* value = entry(key);
    if (value == nullptr) {
        return 0;
    }
    if (const auto* real = value->get<double>()) {
        return *real;
    }
    if (const auto* integer = value->get<std::int64_t>()) {
        return static_cast<double>(*integer);
    }
    mismatch(key, "a number");
}

float KeyedDecoder::decodeFloat(QStringView key)
{
    return static_cast<float>(decodeDouble(key));
}

std::optional<QByteArray> KeyedDecoder::decodeBytes(QStringView key)
{
    const PlistValue* value = entry(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* bytes = value->get<QByteArray>()) {
        return *bytes;
    }
    mismatch(key, "bytes");
}

std::optional<QString> KeyedDecoder::geometryText(QStringView key)
{
    const ArchiveObject text = decodeObject(key, { class_names::string });
    if (text.isNil()) {
        return std::nullopt;
    }
    return *text.asString();
}

namespace {

std::vector<double> geometryNumbers(const std::optional<QString>& text, QStringView key, std::size_t count)
{
    if (!text) {
        return std::vector<double>(count, 0.0);
    }
    auto numbers = detail::parseNumbers(*text, count);
    if (!numbers) {
        mismatch(key, "a geometry text");
    }
    return *numbers;
}

} // namespace

QPointF KeyedDecoder::decodePoint(QStringView key)
{
    const auto v = geometryNumbers(geometryText(key), key, 2);
    return { v[0], v[1] };
}

QSizeF KeyedDecoder::decodeSize(QStringView key)
{
    const auto v = geometryNumbers(geometryText(key), key, 2);
    return { v[0], v[1] };
}

QRectF KeyedDecoder::decodeRect(QStringView key)
{
    const auto v = geometryNumbers(geometryText(key), key, 4);
    return { v[0], v[1], v[2], v[3] };
}

ArchiveObject unarchivedObject(const QByteArray& data, const ClassSet& allowedClasses, const UnarchiveOptions& options)
{
    PlistValue plist;
    try {
        plist = readPropertyList(data, options.propertyListLimits);
    } catch (const PropertyListException& error) {
        throw ArchiveException(ArchiveError::invalidPropertyList, error.what());
    }
    const auto* archive = plist.get<PlistDictionary>();
    if (archive == nullptr) {
        notAnArchive("the property list is not a dictionary");
    }
    const PlistValue* archiver = archive->find(u"$archiver");
    if (archiver == nullptr || archiver->get<QString>() == nullptr
        || *archiver->get<QString>() != detail::archiverName) {
        notAnArchive("\"$archiver\" is missing or unknown");
    }
    const PlistValue* version = archive->find(u"$version");
    if (version == nullptr || version->get<std::int64_t>() == nullptr
        || *version->get<std::int64_t>() != detail::archiveVersion) {
        notAnArchive("\"$version\" is missing or unsupported");
    }
    const PlistValue* top = archive->find(u"$top");
    const PlistValue* objects = archive->find(u"$objects");
    if (top == nullptr || top->get<PlistDictionary>() == nullptr) {
        notAnArchive("\"$top\" is missing");
    }
    if (objects == nullptr || objects->get<PlistArray>() == nullptr || objects->get<PlistArray>()->empty()
        || !(objects->get<PlistArray>()->front() == PlistValue(detail::nullEntry))) {
        notAnArchive("\"$objects\" is missing or does not begin with \"$null\"");
    }
    const PlistValue* root = top->get<PlistDictionary>()->find(detail::rootKey);
    if (root == nullptr) {
        return {};
    }
    const ClassRegistry& registry = options.registry ? *options.registry : ClassRegistry::shared();
    detail::ArchiveReader reader(*objects->get<PlistArray>(), options, registry);
    return reader.decodeReference(*root, allowedClasses);
}

} // namespace platform::archive
