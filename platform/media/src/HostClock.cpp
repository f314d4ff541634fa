#include "platform/media/HostClock.hpp"

#include <chrono>

namespace platform::media {

double hostTimeNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace platform::media
