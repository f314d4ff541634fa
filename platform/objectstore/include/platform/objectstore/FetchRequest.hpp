#pragma once

#include <platform/objectstore/Value.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::objectstore {

// The fixed forms a fetch can filter by. Each becomes SQL with bound parameters for the saved rows and is
// evaluated in memory for the context's unsaved objects, with the same meaning.
class Predicate {
public:
    enum class Form {
        equals,
        equalsIgnoringCase,
        isNil,
        isEmpty,
        allOf,
    };

    // The attribute equals the value; a null value matches a null attribute.
    static Predicate equals(std::string key, Value value);
    // A string attribute equals the text, ignoring the letter case of ASCII letters (UUID text compared
    // without regard to case); a null attribute never matches.
    static Predicate equalsIgnoringCase(std::string key, QString text);
    // A to-one relationship without an object, or a null attribute.
    static Predicate isNil(std::string key);
    // A to-many relationship without members.
    static Predicate isEmpty(std::string key);
    // Every operand holds; no operands always holds.
    static Predicate allOf(std::vector<Predicate> operands);

    [[nodiscard]] Form form() const { return form_; }
    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] const Value& value() const { return value_; }
    [[nodiscard]] const std::vector<Predicate>& operands() const { return operands_; }

private:
    Predicate(Form form, std::string key, Value value, std::vector<Predicate> operands);

    Form form_;
    std::string key_;
    Value value_;
    std::vector<Predicate> operands_;
};

struct SortDescriptor {
    std::string key;
    bool ascending = true;
};

// Objects of an entity (and, unless told otherwise, of the entities that inherit from it), filtered, sorted
// by attributes and cut to a limit. Ties, and requests without sorting, list saved objects in row order
// before unsaved ones in insertion order.
struct FetchRequest {
    FetchRequest(std::string entityName, std::optional<Predicate> predicate = std::nullopt,
        std::vector<SortDescriptor> sortDescriptors = {}, std::optional<std::size_t> fetchLimit = std::nullopt)
        : entityName(std::move(entityName))
        , predicate(std::move(predicate))
        , sortDescriptors(std::move(sortDescriptors))
        , fetchLimit(fetchLimit)
    {
    }

    std::string entityName;
    std::optional<Predicate> predicate;
    std::vector<SortDescriptor> sortDescriptors;
    // No limit when absent; a limit of 0 gives no objects.
    std::optional<std::size_t> fetchLimit;
    bool includesSubentities = true;
};

} // namespace platform::objectstore
