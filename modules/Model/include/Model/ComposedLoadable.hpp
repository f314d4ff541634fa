#pragma once

#include <Model/Loadable.hpp>

#include <QUuid>

#include <cstdint>
#include <memory>

namespace model {

// Tells the load scheduler that a loadable is needed during a range of composition ticks on behalf of a
// top-level layer. The same loadable may appear in several records.
struct ComposedLoadable {
    // First tick of the range (the window start rounded down).
    std::int64_t tick0 = 0;
    // Last tick of the range (the window end rounded up).
    std::int64_t tick1 = 0;
    std::shared_ptr<Loadable> loadable;
    QUuid composedElementId;
};

} // namespace model
