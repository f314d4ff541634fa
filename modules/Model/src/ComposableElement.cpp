#include <Model/ComposableElement.hpp>

namespace model {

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
