#include "StoreLayout.hpp"

#include "Sqlite.hpp"

#include <algorithm>

namespace platform::objectstore::detail {

namespace {

// Sibling entities share a column of the same name; SQLite column names ignore ASCII case, so do we.
int addColumn(TableLayout& table, const std::string& column)
{
    const auto sameName = [&](const std::string& existing) {
        return std::equal(existing.begin(), existing.end(), column.begin(), column.end(), [](char a, char b) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            return lower(a) == lower(b);
        });
    };
    const auto found = std::find_if(table.columns.begin(), table.columns.end(), sameName);
    if (found != table.columns.end()) {
        return static_cast<int>(found - table.columns.begin());
    }
    table.columns.push_back(column);
    return static_cast<int>(table.columns.size() - 1);
}

} // namespace

StoreLayout::StoreLayout(const Schema& schema)
{
    std::size_t rootCount = 0;
    for (const auto& entity : schema.entities()) {
        rootCount += entity.parent == nullptr ? 1 : 0;
    }
    tables_.reserve(rootCount); // columns_ points into it
    for (const auto& root : schema.entities()) {
        if (root.parent != nullptr) {
            continue;
        }
        TableLayout& table = tables_.emplace_back();
        table.root = &root;
        table.table = root.table;
        for (const Entity* entity : root.subtree) {
            EntityColumns& columns = columns_[entity];
            columns.table = &table;
            for (const auto& attribute : entity->attributes) {
                const int index = attribute.column.empty() ? -1 : addColumn(table, attribute.column);
                columns.attributeColumn.push_back(index);
                if (attribute.indexed && index >= 0) {
                    const std::pair<std::string, bool> wanted { attribute.column,
                        attribute.type == AttributeType::string };
                    if (std::find(table.indexes.begin(), table.indexes.end(), wanted) == table.indexes.end()) {
                        table.indexes.push_back(wanted);
                    }
                }
            }
            for (const auto& relationship : entity->relationships) {
                const bool holder = relationship.holdsForeignKey;
                columns.foreignKeyColumn.push_back(holder ? addColumn(table, relationship.foreignKeyColumn) : -1);
                const bool ordered = holder && !relationship.orderColumn.empty();
                columns.orderColumn.push_back(ordered ? addColumn(table, relationship.orderColumn) : -1);
                if (holder) {
                    const std::pair<std::string, bool> key { relationship.foreignKeyColumn, false };
                    if (std::find(table.indexes.begin(), table.indexes.end(), key) == table.indexes.end()) {
                        table.indexes.push_back(key);
                    }
                }
            }
        }
        table.selection = "e.pk, e.entity";
        for (const auto& column : table.columns) {
            table.selection += ", e." + quoted(column);
        }
    }
}

} // namespace platform::objectstore::detail
