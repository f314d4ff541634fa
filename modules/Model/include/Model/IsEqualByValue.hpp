#pragma once

#include <typeinfo>

namespace model {

// The default isEqual of the element and motion-model interfaces for conformers with value equality: false when
// the other value is of another concrete type, else the value equality of the two. No identity shortcut.
template <typename Self, typename Interface> bool isEqualByValue(const Self& self, const Interface& other)
{
    if (typeid(other) != typeid(self)) {
        return false;
    }
    return self == static_cast<const Self&>(other);
}

} // namespace model
