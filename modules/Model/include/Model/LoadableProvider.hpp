#pragma once

#include <Model/ComposedLoadable.hpp>
#include <Model/Loadable.hpp>

#include <QUuid>

#include <optional>
#include <vector>

namespace model {

// Something that owns loadables: a layer, a composition, each worker.
class LoadableProvider {
public:
    virtual ~LoadableProvider() = default;

    // Ids of all its loadables (empty for the camera).
    [[nodiscard]] virtual std::vector<QUuid> loadableIds() const = 0;
    // Appends one record per loadable needed inside the tick window. The records name `ownerLayerId`, or the
    // provider's own layer when none is given (nested compositions pass the outer layer's id down).
    virtual void composedLoadables(const std::optional<QUuid>& ownerLayerId, std::vector<ComposedLoadable>& loadables,
        double windowStart, double windowEnd) const = 0;
    // Inserts, keyed by id, every loadable needed to draw at the tick.
    virtual void addLoadables(double tick, LoadableMap& loadables) const = 0;
};

} // namespace model
