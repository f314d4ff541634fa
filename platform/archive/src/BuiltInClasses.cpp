#include "BuiltInClasses.hpp"

#include <platform/archive/ClassNames.hpp>

#include <map>

namespace platform::archive::detail {

namespace {

BuiltInClass builtIn(BuiltInKind kind, std::initializer_list<std::string_view> hierarchy)
{
    BuiltInClass entry { kind, {} };
    for (const auto name : hierarchy) {
        entry.hierarchy.emplace_back(name);
    }
    entry.hierarchy.emplace_back(class_names::object);
    return entry;
}

} // namespace

const BuiltInClass* findBuiltInClass(std::string_view name)
{
    namespace n = class_names;
    using K = BuiltInKind;
    static const std::map<std::string, BuiltInClass, std::less<>> table {
        { std::string(n::array), builtIn(K::array, { n::array }) },
        { std::string(n::mutableArray), builtIn(K::array, { n::mutableArray, n::array }) },
        { std::string(n::dictionary), builtIn(K::dictionary, { n::dictionary }) },
        { std::string(n::mutableDictionary), builtIn(K::dictionary, { n::mutableDictionary, n::dictionary }) },
        { std::string(n::set), builtIn(K::set, { n::set }) },
        { std::string(n::mutableSet), builtIn(K::set, { n::mutableSet, n::set }) },
        { std::string(n::string), builtIn(K::string, { n::string }) },
        { std::string(n::mutableString), builtIn(K::string, { n::mutableString, n::string }) },
        { std::string(n::data), builtIn(K::data, { n::data }) },
        { std::string(n::mutableData), builtIn(K::data, { n::mutableData, n::data }) },
        { std::string(n::date), builtIn(K::date, { n::date }) },
        { std::string(n::uuid), builtIn(K::uuid, { n::uuid }) },
        { std::string(n::url), builtIn(K::url, { n::url }) },
        { std::string(n::value), builtIn(K::value, { n::value }) },
        { std::string(n::color), builtIn(K::color, { n::color }) },
    };
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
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

} // namespace platform::archive::detail
