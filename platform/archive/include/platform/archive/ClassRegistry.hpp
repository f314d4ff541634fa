#pragma once

#include <platform/archive/ArchiveObject.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::archive {

class KeyedDecoder;

// Our own archived classes, known by their fixed class names, and the older names that still decode as
// them. Registration happens at start-up (or on first use by a class's owner); lookups come from any thread.
class ClassRegistry {
public:
    // Reads one object from its keyed container; nullptr when the entries do not make an object.
    using Decode = std::function<std::shared_ptr<const Codable>(KeyedDecoder&)>;

    struct Entry {
        std::string name;
        std::vector<std::string> hierarchy; // the class first, then its superclasses
        Decode decode;
    };

    // The process-wide registry that decoding uses unless told otherwise.
    static ClassRegistry& shared();

    // Registering a name again replaces its entry.
    void registerClass(std::string_view name, Decode decode, std::vector<std::string> superclasses = { "NSObject" });

    // T has `static constexpr std::string_view className` and `static std::shared_ptr<const T> decode(KeyedDecoder&)`.
    template <typename T> void registerClass()
    {
        registerClass(
            T::className, [](KeyedDecoder& decoder) -> std::shared_ptr<const Codable> { return T::decode(decoder); });
    }

    // Archives naming `archivedName` decode as the class registered (or built in) as `currentName`.
    void registerAlias(std::string_view archivedName, std::string_view currentName);

    // The name an archived class name stands for (itself when it has no alias).
    [[nodiscard]] std::string resolve(std::string_view archivedName) const;
    // The entry of a current class name.
    [[nodiscard]] std::optional<Entry> find(std::string_view name) const;

private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, Entry, std::less<>> classes_;
    std::map<std::string, std::string, std::less<>> aliases_;
};

} // namespace platform::archive
