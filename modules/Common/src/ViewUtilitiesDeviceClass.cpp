#include <Common/ViewUtilitiesDeviceClass.hpp>

#include <Common/ViewUtilitiesTraits.hpp>

namespace common {

int rawValue(DeviceClass deviceClass)
{
    return static_cast<int>(deviceClass);
}

std::optional<DeviceClass> deviceClassFromRawValue(int rawValue)
{
    switch (rawValue) {
    case 0:
        return DeviceClass::defaultClass;
    case 1:
        return DeviceClass::lowMemory;
    default:
        return std::nullopt;
    }
}

DeviceClass deviceClassForScale(double screenScale)
{
    return screenScale == 1.0 ? DeviceClass::lowMemory : DeviceClass::defaultClass;
}

DeviceClass currentDeviceClass()
{
    static const DeviceClass current = deviceClassForScale(mainScreenScale());
    return current;
}

} // namespace common
