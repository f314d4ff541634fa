#include <platform/archive/ClassSet.hpp>

#include <algorithm>

namespace platform::archive {

ClassSet::ClassSet(std::initializer_list<std::string_view> names)
{
    for (const auto name : names) {
        names_.emplace_back(name);
    }
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

bool ClassSet::contains(std::string_view name) const
{
    return std::binary_search(names_.begin(), names_.end(), name, std::less<>());
}

bool ClassSet::acceptsAny(const std::vector<std::string>& hierarchy) const
{
    return std::any_of(hierarchy.begin(), hierarchy.end(), [this](const std::string& name) { return contains(name); });
}

std::string ClassSet::description() const
{
    std::string joined;
    for (const auto& name : names_) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += name;
    }
    return joined.empty() ? "none" : joined;
}

} // namespace platform::archive
