#include "ArchiveReader.hpp"

#include "ColorEntries.hpp"
#include "EntryKinds.hpp"
#include "ValueBoxEntries.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>

namespace platform::archive::detail {

namespace {

[[noreturn]] void fail(ArchiveError error, const std::string& detail)
{
    throw ArchiveException(error, detail);
}

std::string quoted(QStringView text)
{
    return "\"" + text.left(200).toString().toStdString() + "\"";
}

template <typename T> const T& required(const PlistDictionary& object, QStringView key, const char* what)
{
    const PlistValue* value = object.find(key);
    const T* typed = value ? value->get<T>() : nullptr;
    if (typed == nullptr) {
        fail(ArchiveError::invalidObject,
            std::string("damaged ") + what + ": " + entryProblem(key, value, expectedKindName<T>()));
    }
    return *typed;
}

ArchiveObject decodeDate(const PlistDictionary& object)
{
    const PlistValue* time = object.find(u"NS.time");
    if (const auto* seconds = time ? time->get<double>() : nullptr) {
        return ArchiveObject::date(Date { *seconds });
    }
    if (const auto* seconds = time ? time->get<std::int64_t>() : nullptr) {
        return ArchiveObject::date(Date { static_cast<double>(*seconds) });
    }
    fail(ArchiveError::invalidObject, "damaged date: " + entryProblem(u"NS.time", time, "a number"));
}

ArchiveObject decodeUuid(const PlistDictionary& object)
{
    const QByteArray& bytes = required<QByteArray>(object, u"NS.uuidbytes", "UUID");
    if (bytes.size() != 16) {
        fail(ArchiveError::invalidObject, "damaged UUID: it holds " + std::to_string(bytes.size()) + " bytes");
    }
    return ArchiveObject::uuid(QUuid::fromRfc4122(bytes));
}

} // namespace

// Marks an object as being read, to find cycles and bound the nesting.
class ArchiveReader::Visit {
public:
    Visit(ArchiveReader& reader, std::size_t uid)
        : reader_(reader)
        , uid_(uid)
    {
        if (reader_.active_[uid_]) {
            fail(ArchiveError::referenceCycle, "object " + std::to_string(uid_) + " contains itself");
        }
        if (reader_.depth_ + 1 > reader_.options_.maxDepth) {
            fail(ArchiveError::tooDeep, "objects are nested deeper than allowed");
        }
        ++reader_.depth_;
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

ArchiveReader::ArchiveReader(const PlistArray& objects, const UnarchiveOptions& options, const ClassRegistry& registry)
    : objects_(objects)
    , options_(options)
    , registry_(registry)
    , active_(objects.size(), false)
{
}

ArchiveObject ArchiveReader::decodeReference(const PlistValue& reference, const ClassSet& allowed)
{
    return decodeUid(uidOf(reference), internSet(allowed));
}

std::optional<ObjectArray> ArchiveReader::decodeArrayElements(
    const PlistValue& reference, const ClassSet& elementClasses)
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
    if (resolved.builtIn != BuiltInKind::array) {
        fail(
            ArchiveError::disallowedClass, "class \"" + resolved.archivedName + "\" found where an array was expected");
    }
    const Visit visit(*this, uid);
    return readElements(*object, u"NS.objects", internSet(elementClasses));
}

std::size_t ArchiveReader::uidOf(const PlistValue& reference) const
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

std::size_t ArchiveReader::internSet(const ClassSet& set)
{
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        if (sets_[i] == set) {
            return i;
        }
    }
    sets_.push_back(set);
    return sets_.size() - 1;
}

// The class an object names, looked up after the registry's aliases. A name that no decoder knows is
// unknown, even when a class it names as a superclass is known: a subclass may hold entries its parent does
// not read. Only a caller that allows it has such an object read as its first known superclass.
ArchiveReader::ResolvedClass ArchiveReader::resolveClass(const PlistDictionary& object) const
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
    if (options_.readUnknownSubclassesAsParent) {
        if (const PlistValue* classes = entry->find(u"$classes")) {
            if (const auto* names = classes->get<PlistArray>()) {
                for (const auto& candidate : *names) {
                    if (const auto* text = candidate.get<QString>()) {
                        candidates.push_back(*text);
                    }
                }
            }
        }
    }
    for (const auto& candidate : candidates) {
        const std::string current = registry_.resolve(candidate.toStdString());
        if (const BuiltInClass* builtIn = findBuiltInClass(current)) {
            return ResolvedClass { name->toStdString(), builtIn->kind, builtIn->hierarchy, {} };
        }
        if (auto registered = registry_.find(current)) {
            return ResolvedClass { name->toStdString(), std::nullopt, std::move(registered->hierarchy),
                std::move(registered->decode) };
        }
    }
    fail(ArchiveError::unknownClass, "unknown class " + quoted(*name));
}

void ArchiveReader::requireAllowed(const std::vector<std::string>& hierarchy, std::size_t setIndex) const
{
    if (!sets_[setIndex].acceptsAny(hierarchy)) {
        fail(ArchiveError::disallowedClass,
            "class \"" + hierarchy.front() + "\" is not allowed here (allowed: " + sets_[setIndex].description() + ")");
    }
}

// Bounds the work of handing out shared objects again and again.
void ArchiveReader::charge(std::uint64_t amount)
{
    decodedCount_ += amount;
    if (decodedCount_ > options_.maxDecodedObjects) {
        fail(ArchiveError::tooLarge, "the object graph expands to more objects than allowed");
    }
}

ArchiveObject ArchiveReader::decodeUid(std::size_t uid, std::size_t setIndex)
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

ArchiveObject ArchiveReader::decodePrimitive(const PlistValue& entry, std::size_t setIndex)
{
    if (entry.get<PlistArray>() != nullptr || entry.get<PlistUid>() != nullptr || entry.get<PlistDate>() != nullptr) {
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

ObjectArray ArchiveReader::readElements(const PlistDictionary& object, QStringView key, std::size_t setIndex)
{
    const PlistValue* list = object.find(key);
    const auto* references = list ? list->get<PlistArray>() : nullptr;
    if (references == nullptr) {
        fail(ArchiveError::invalidObject,
            "damaged collection: " + entryProblem(key, list, expectedKindName<PlistArray>()));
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

ArchiveObject ArchiveReader::decodeObject(
    const PlistDictionary& object, const ResolvedClass& resolved, std::size_t setIndex)
{
    if (!resolved.builtIn) {
        KeyedDecoder decoder(*this, object);
        std::shared_ptr<const Codable> decoded = resolved.decode(decoder);
        return decoded ? ArchiveObject::codable(std::move(decoded)) : ArchiveObject();
    }
    switch (*resolved.builtIn) {
    case BuiltInKind::array:
        return ArchiveObject::array(readElements(object, u"NS.objects", setIndex));
    case BuiltInKind::set:
        return ArchiveObject::set(readElements(object, u"NS.objects", setIndex));
    case BuiltInKind::dictionary:
        return decodeDictionary(object, setIndex);
    case BuiltInKind::string:
        return ArchiveObject::string(required<QString>(object, u"NS.string", "string"));
    case BuiltInKind::data:
        return ArchiveObject::data(object.find(u"NS.bytes") ? required<QByteArray>(object, u"NS.bytes", "data")
                                                            : required<QByteArray>(object, u"NS.data", "data"));
    case BuiltInKind::date:
        return decodeDate(object);
    case BuiltInKind::uuid:
        return decodeUuid(object);
    case BuiltInKind::url:
        return decodeUrl(object);
    case BuiltInKind::value:
        return ArchiveObject(
            valueBoxFromEntries(object, [this](const PlistValue& reference) { return readText(reference); }));
    case BuiltInKind::color:
        return ArchiveObject::color(colorFromEntries(object));
    }
    fail(ArchiveError::invalidObject, "object of an unknown kind");
}

ArchiveObject ArchiveReader::decodeDictionary(const PlistDictionary& object, std::size_t setIndex)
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

std::optional<QString> ArchiveReader::readText(const PlistValue& reference)
{
    const ArchiveObject text = decodeUid(uidOf(reference), internSet({ class_names::string }));
    return text.asString() ? std::optional(*text.asString()) : std::nullopt;
}

ArchiveObject ArchiveReader::decodeUrl(const PlistDictionary& object)
{
    const PlistValue* relativeReference = object.find(u"NS.relative");
    const auto relative = relativeReference ? readText(*relativeReference) : std::nullopt;
    if (!relative) {
        fail(ArchiveError::invalidObject, "damaged URL: \"NS.relative\" is missing");
    }
    QUrl url(*relative, QUrl::StrictMode);
    if (const PlistValue* baseReference = object.find(u"NS.base")) {
        const ArchiveObject base = decodeUid(uidOf(*baseReference), internSet({ class_names::url }));
        if (const auto* baseUrl = base.get<QUrl>()) {
            url = baseUrl->resolved(url);
        }
    }
    if (!url.isValid()) {
        fail(ArchiveError::invalidObject, "damaged URL: " + quoted(*relative) + " is not a URL");
    }
    return ArchiveObject::url(url);
}

} // namespace platform::archive::detail
