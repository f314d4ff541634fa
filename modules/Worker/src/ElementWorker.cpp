#include "Worker/ElementWorker.hpp"

#include <cmath>

namespace worker {

ElementWorker::ElementWorker(QUuid id)
    : id_(id)
{
}

void ElementWorker::composedLoadables(const std::optional<QUuid>& ownerLayerId,
    std::vector<model::ComposedLoadable>& loadables, double windowStart, double windowEnd) const
{
    if (!ownerLayerId) {
        return;
    }
    // The base is shared; the loadable handed out is this very worker.
    auto self = std::const_pointer_cast<ElementWorker>(shared_from_this());
    loadables.push_back({ static_cast<std::int64_t>(std::floor(windowStart)),
        static_cast<std::int64_t>(std::ceil(windowEnd)), std::move(self), *ownerLayerId });
}

void ElementWorker::addLoadables(double /*tick*/, model::LoadableMap& loadables) const
{
    loadables[id_] = std::const_pointer_cast<ElementWorker>(shared_from_this());
}

} // namespace worker
