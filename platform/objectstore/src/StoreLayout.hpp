#pragma once

#include "platform/objectstore/Schema.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace platform::objectstore::detail {

// One table per root entity: "pk" (never reused, so URIs of deleted rows stay dead), "entity" (the row's
// entity name) and the columns of every entity of the tree; sibling entities share a column of the same name.
struct TableLayout {
    const Entity* root = nullptr;
    std::string table;
    std::vector<std::string> columns;
    // Columns to index, and whether the index ignores ASCII letter case.
    std::vector<std::pair<std::string, bool>> indexes;
    // "e.pk, e.entity, e.\"a_x\", ..." : the selection every row read uses; columns start at index 2.
    std::string selection;
};

// Where each attribute and foreign key of one entity sits among its table's columns (-1: not stored).
struct EntityColumns {
    const TableLayout* table = nullptr;
    std::vector<int> attributeColumn;
    std::vector<int> foreignKeyColumn;
    std::vector<int> orderColumn;
};

class StoreLayout {
public:
    explicit StoreLayout(const Schema& schema);

    [[nodiscard]] const std::vector<TableLayout>& tables() const { return tables_; }
    [[nodiscard]] const EntityColumns& columns(const Entity& entity) const { return columns_.at(&entity); }

    static constexpr int firstColumn = 2;

private:
    std::vector<TableLayout> tables_;
    std::unordered_map<const Entity*, EntityColumns> columns_;
};

} // namespace platform::objectstore::detail
