#pragma once

#include <optional>

namespace common {

// How capable the machine is taken to be.
enum class DeviceClass { defaultClass = 0, lowMemory = 1 };

int rawValue(DeviceClass deviceClass);
std::optional<DeviceClass> deviceClassFromRawValue(int rawValue);

// lowMemory for a main screen scale of exactly 1.0 (the oldest, one-scale devices), default otherwise.
DeviceClass deviceClassForScale(double screenScale);

// Worked out once, on first use, from the main screen. A desktop answers from its primary monitor: one at
// 100 % scaling (scale 1.0) is classed lowMemory, a HiDPI one (scale 2 and above) default. Any thread.
DeviceClass currentDeviceClass();

} // namespace common
