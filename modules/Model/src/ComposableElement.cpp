#include <Model/ComposableElement.hpp>
#include <Model/ElementKinds.hpp>

namespace model {

QUuid duplicatedId(IdMap& idMap, const QUuid& id)
{
    const auto [entry, inserted] = idMap.try_emplace(id);
    if (inserted) {
        entry->second = QUuid::createUuid();
    }
    return entry->second;
}

QTransform ComposableElement::transform() const
{
    return {};
}

std::optional<QString> ComposableElement::propGuid() const
{
    return std::nullopt;
}

bool ComposableElement::isVideo() const
{
    return false;
}

std::shared_ptr<ComposableElement> ComposableElement::duplicate() const
{
    IdMap idMap;
    return duplicate(idMap);
}

} // namespace model
