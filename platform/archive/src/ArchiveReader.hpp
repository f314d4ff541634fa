#pragma once

#include "BuiltInClasses.hpp"

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/ClassSet.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyList.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::archive::detail {

// Rebuilds objects from an archive's object table. Every reference is checked; each object is decoded once
// per set of accepted classes and handed out again from a cache, with the work of handing out shared
// objects counted against a limit; an object met again while it is being decoded is a cycle.
class ArchiveReader {
public:
    ArchiveReader(const PlistArray& objects, const UnarchiveOptions& options, const ClassRegistry& registry);

    ArchiveObject decodeReference(const PlistValue& reference, const ClassSet& allowed);
    // The elements of the array a reference leads to, each of one of `elementClasses`; nullopt for nil.
    std::optional<ObjectArray> decodeArrayElements(const PlistValue& reference, const ClassSet& elementClasses);

private:
    class Visit;

    struct ResolvedClass {
        std::string archivedName;
        std::optional<BuiltInKind> builtIn; // nullopt: one of our own classes
        std::vector<std::string> hierarchy;
        ClassRegistry::Decode decode;
    };

    [[nodiscard]] std::size_t uidOf(const PlistValue& reference) const;
    std::size_t internSet(const ClassSet& set);
    [[nodiscard]] ResolvedClass resolveClass(const PlistDictionary& object) const;
    void requireAllowed(const std::vector<std::string>& hierarchy, std::size_t setIndex) const;
    void charge(std::uint64_t amount);

    ArchiveObject decodeUid(std::size_t uid, std::size_t setIndex);
    ArchiveObject decodePrimitive(const PlistValue& entry, std::size_t setIndex);
    ArchiveObject decodeObject(const PlistDictionary& object, const ResolvedClass& resolved, std::size_t setIndex);
    ObjectArray readElements(const PlistDictionary& object, QStringView key, std::size_t setIndex);
    ArchiveObject decodeDictionary(const PlistDictionary& object, std::size_t setIndex);
    ArchiveObject decodeUrl(const PlistDictionary& object);
    std::optional<QString> readText(const PlistValue& reference);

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
};

} // namespace platform::archive::detail
