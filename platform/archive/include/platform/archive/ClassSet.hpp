#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform::archive {

// The classes a decoding call accepts. An object is accepted when its class or one of its superclasses is
// in the set, as the archive's class hierarchy names them (so "NSValue" accepts numbers, "NSArray" mutable
// arrays, "NSObject" everything).
class ClassSet {
public:
    ClassSet() = default;
    ClassSet(std::initializer_list<std::string_view> names);

    [[nodiscard]] bool contains(std::string_view name) const;
    // True when any class of the hierarchy (most specific first) is in the set.
    [[nodiscard]] bool acceptsAny(const std::vector<std::string>& hierarchy) const;
    [[nodiscard]] const std::vector<std::string>& names() const { return names_; }
    // The names joined for messages, such as "NSArray, NSString".
    [[nodiscard]] std::string description() const;

    friend bool operator==(const ClassSet&, const ClassSet&) = default;

private:
    std::vector<std::string> names_; // sorted, unique
};

} // namespace platform::archive
