#pragma once

#include <Model/LoadableProvider.hpp>
#include <Model/Renderable.hpp>

#include <QUuid>

namespace model {

// The per-element engine a layer holds: it loads the element's resources and renders it. Shared by reference
// between copies of a layer.
class Worker : public LoadableProvider, public Renderable {
public:
    // The id of the element it works for.
    [[nodiscard]] virtual QUuid id() const = 0;
};

} // namespace model
