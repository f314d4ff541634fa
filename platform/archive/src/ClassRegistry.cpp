#include <platform/archive/ClassRegistry.hpp>

#include <mutex>

namespace platform::archive {

ClassRegistry& ClassRegistry::shared()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(std::string_view name, Decode decode, std::vector<std::string> superclasses)
{
    Entry entry { std::string(name), {}, std::move(decode) };
    entry.hierarchy.push_back(entry.name);
    entry.hierarchy.insert(entry.hierarchy.end(), superclasses.begin(), superclasses.end());
    const std::unique_lock lock(mutex_);
    classes_.insert_or_assign(entry.name, std::move(entry));
}

void ClassRegistry::registerAlias(std::string_view archivedName, std::string_view currentName)
{
    const std::unique_lock lock(mutex_);
    aliases_.insert_or_assign(std::string(archivedName), std::string(currentName));
}

std::string ClassRegistry::resolve(std::string_view archivedName) const
{
    const std::shared_lock lock(mutex_);
    const auto alias = aliases_.find(archivedName);
    return alias == aliases_.end() ? std::string(archivedName) : alias->second;
}

std::optional<ClassRegistry::Entry> ClassRegistry::find(std::string_view name) const
{
    const std::shared_lock lock(mutex_);
    const auto entry = classes_.find(name);
    if (entry == classes_.end()) {
        return std::nullopt;
    }
    return entry->second;
}

} // namespace platform::archive
