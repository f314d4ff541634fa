#include <Common/Names.hpp>

#include <platform/async/Queue.hpp>

namespace common {

const platform::async::QueueSpecificKey<DispatchSpecificValue>& dispatchSpecificKey()
{
    static const platform::async::QueueSpecificKey<DispatchSpecificValue> key;
    return key;
}

void markMainQueue()
{
    platform::async::mainQueue().setSpecific(dispatchSpecificKey(), std::optional(DispatchSpecificValue {}));
}

bool isMainQueue()
{
    return platform::async::Queue::currentSpecific(dispatchSpecificKey()).has_value();
}

} // namespace common
