#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::errors {

// No further columns: the case is known by its name and position only.
struct NoColumns {
    friend constexpr bool operator==(NoColumns, NoColumns) = default;
};

// One case of an enumeration: the value, its name as written in the enumeration and what else the table keeps
// for it (its raw value, or a struct of raw value, labels and sizes).
template <typename E, typename Columns = NoColumns> struct EnumCase {
    E value;
    std::string_view name;
    Columns columns {};
};

// The cases of one enumeration with their names and columns, declared once; positions, names, columns and their
// reverse lookups are all read from it. Rows are written with PLUMO_ENUM_CASE so that a case cannot be
// paired with another case's name, and `isInDeclaredOrder()` (checked by a static_assert next to the table)
// pins each row to its case's position.
template <typename E, std::size_t N, typename Columns = NoColumns> class CaseTable {
public:
    using Row = EnumCase<E, Columns>;

    constexpr CaseTable(std::string_view typeName, std::array<Row, N> rows)
        : typeName_(typeName)
        , rows_(rows)
    {
    }

    static constexpr std::size_t size() { return N; }
    [[nodiscard]] constexpr std::string_view typeName() const { return typeName_; }
    [[nodiscard]] constexpr const std::array<Row, N>& rows() const { return rows_; }

    // Every row sits at its case's position: row i holds the case whose underlying value is i.
    [[nodiscard]] constexpr bool isInDeclaredOrder() const
    {
        for (std::size_t index = 0; index < N; ++index) {
            if (static_cast<std::size_t>(rows_[index].value) != index) {
                return false;
            }
        }
        return true;
    }

    // The case's position among the rows; nothing for a value that is no case.
    [[nodiscard]] constexpr std::optional<std::int64_t> index(E value) const
    {
        for (std::size_t index = 0; index < N; ++index) {
            if (rows_[index].value == value) {
                return static_cast<std::int64_t>(index);
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] constexpr std::optional<E> fromIndex(std::int64_t index) const
    {
        if (index < 0 || index >= static_cast<std::int64_t>(N)) {
            return std::nullopt;
        }
        return rows_[static_cast<std::size_t>(index)].value;
    }

    // The case's name; empty for a value that is no case.
    [[nodiscard]] constexpr std::string_view name(E value) const
    {
        const auto row = find(value);
        return row ? row->name : std::string_view {};
    }

    [[nodiscard]] constexpr std::optional<E> fromName(std::string_view name) const
    {
        for (const Row& row : rows_) {
            if (row.name == name) {
                return row.value;
            }
        }
        return std::nullopt;
    }

    // The columns of a case of the table (a value that is no case gives default columns).
    [[nodiscard]] constexpr Columns columns(E value) const
    {
        const auto row = find(value);
        return row ? row->columns : Columns {};
    }

    // The case whose columns equal `key` exactly.
    template <typename Key> [[nodiscard]] constexpr std::optional<E> fromColumns(const Key& key) const
    {
        for (const Row& row : rows_) {
            if (row.columns == key) {
                return row.value;
            }
        }
        return std::nullopt;
    }

    // The first case whose column `field` equals `key` exactly.
    template <typename Field, typename Key>
    [[nodiscard]] constexpr std::optional<E> fromColumn(Field Columns::*field, const Key& key) const
    {
        for (const Row& row : rows_) {
            if (row.columns.*field == key) {
                return row.value;
            }
        }
        return std::nullopt;
    }

    // "<Type>.<case>", the text of an error message; a value outside the table reads "<Type>(<number>)".
    [[nodiscard]] std::string describe(E value) const
    {
        std::string text(typeName_);
        const auto row = find(value);
        if (!row) {
            return text + "(" + std::to_string(static_cast<std::underlying_type_t<E>>(value)) + ")";
        }
        return text.append(".").append(row->name);
    }

private:
    [[nodiscard]] constexpr const Row* find(E value) const
    {
        for (const Row& row : rows_) {
            if (row.value == value) {
                return &row;
            }
        }
        return nullptr;
    }

    std::string_view typeName_;
    std::array<Row, N> rows_;
};

// The table of the rows given, their count deduced: `caseTable<E>("E", {PLUMO_ENUM_CASE(E, a), ...})`.
template <typename E, typename Columns = NoColumns, std::size_t N>
constexpr CaseTable<E, N, Columns> caseTable(std::string_view typeName, const EnumCase<E, Columns> (&rows)[N])
{
    std::array<EnumCase<E, Columns>, N> copied {};
    for (std::size_t index = 0; index < N; ++index) {
        copied[index] = rows[index];
    }
    return { typeName, copied };
}

} // namespace platform::errors

// One row of a case table: the case and its own name, so the two cannot be mismatched; its columns may follow.
#define PLUMO_ENUM_CASE(Enum, name, ...)                                                                               \
    {                                                                                                                  \
        Enum::name, #name __VA_OPT__(, __VA_ARGS__)                                                                    \
    }

// Applies `macro(Enum, name)` to every name given (up to 256).
#define PLUMO_FOR_EACH_CASE(macro, Enum, ...) __VA_OPT__(PLUMO_CASES_EXPAND(PLUMO_CASES_STEP(macro, Enum, __VA_ARGS__)))
#define PLUMO_CASES_STEP(macro, Enum, name, ...)                                                                       \
    macro(Enum, name) __VA_OPT__(PLUMO_CASES_AGAIN PLUMO_CASES_PARENS(macro, Enum, __VA_ARGS__))
#define PLUMO_CASES_AGAIN() PLUMO_CASES_STEP
#define PLUMO_CASES_PARENS ()
#define PLUMO_CASES_EXPAND(...)                                                                                        \
    PLUMO_CASES_EXPAND4(PLUMO_CASES_EXPAND4(PLUMO_CASES_EXPAND4(PLUMO_CASES_EXPAND4(__VA_ARGS__))))
#define PLUMO_CASES_EXPAND4(...)                                                                                       \
    PLUMO_CASES_EXPAND3(PLUMO_CASES_EXPAND3(PLUMO_CASES_EXPAND3(PLUMO_CASES_EXPAND3(__VA_ARGS__))))
#define PLUMO_CASES_EXPAND3(...)                                                                                       \
    PLUMO_CASES_EXPAND2(PLUMO_CASES_EXPAND2(PLUMO_CASES_EXPAND2(PLUMO_CASES_EXPAND2(__VA_ARGS__))))
#define PLUMO_CASES_EXPAND2(...)                                                                                       \
    PLUMO_CASES_EXPAND1(PLUMO_CASES_EXPAND1(PLUMO_CASES_EXPAND1(PLUMO_CASES_EXPAND1(__VA_ARGS__))))
#define PLUMO_CASES_EXPAND1(...) __VA_ARGS__
#define PLUMO_CASES_ROW(Enum, name) PLUMO_ENUM_CASE(Enum, name),

// Defines `std::string describe(Enum)` ("Enum.case") from the cases in their declared order, with the case
// table `Enum##Cases` behind it; a case out of order or paired with another's position does not compile.
#define PLUMO_DESCRIBED_CASES(Enum, ...)                                                                               \
    namespace {                                                                                                        \
    constexpr auto Enum##Cases                                                                                         \
        = ::platform::errors::caseTable<Enum>(#Enum, { PLUMO_FOR_EACH_CASE(PLUMO_CASES_ROW, Enum, __VA_ARGS__) });     \
    static_assert(Enum##Cases.isInDeclaredOrder(), #Enum " lists its cases out of their declared order");              \
    }                                                                                                                  \
    std::string describe(Enum error)                                                                                   \
    {                                                                                                                  \
        return Enum##Cases.describe(error);                                                                            \
    }
