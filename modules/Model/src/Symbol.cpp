#include <Model/Symbol.hpp>

#include <Model/DrawingElementWrapper.hpp>

namespace model {

bool operator==(const Symbol& a, const Symbol& b)
{
    return a.elements == b.elements;
}

void Symbol::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(elements);
}

} // namespace model
