#include <Common/CollectionIndexPaths.hpp>

#include <QStringList>

namespace common {

std::vector<IndexPath> indexPaths(const IndexSet& indexes, std::int64_t section)
{
    std::vector<IndexPath> result;
    result.reserve(indexes.size());
    for (const std::int64_t index : indexes) {
        result.push_back({ section, index });
    }
    return result;
}

QString rangesDescription(const IndexSet& indexes, const std::optional<QString>& prefix)
{
    if (indexes.empty()) {
        return {};
    }
    QStringList runs;
    const auto describe = [&](std::int64_t first, std::int64_t last) {
        runs.append(first == last ? QString::number(first)
                                  : QStringLiteral("[%1 - %2]").arg(QString::number(first), QString::number(last)));
    };
    auto index = indexes.begin();
    std::int64_t first = *index;
    std::int64_t last = first;
    for (++index; index != indexes.end(); ++index) {
        if (*index != last + 1) {
            describe(first, last);
            first = *index;
        }
        last = *index;
    }
    describe(first, last);
    return prefix.value_or(QString()) + runs.join(QStringLiteral(", "));
}

} // namespace common
