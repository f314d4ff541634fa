#pragma once

#include <Model/ComposableElementWrapper.hpp>
#include <Model/Drawing.hpp>

#include <QUuid>

#include <map>
#include <variant>

namespace persistent_store {

// The values already read during one document read, by id, so that a record reached twice is built once
// (and its copies share one persistent-store id).
using ElementCache = std::map<QUuid, std::variant<model::Drawing, model::ComposableElementWrapper>>;

} // namespace persistent_store
