#pragma once

#include <Model/RenderingModel.hpp>

#include <utility>

namespace rendering_model {

// The type in which the motion interface hands out a model's version stamp.
using InterfaceVersion = decltype(std::declval<const model::RenderingModel&>().version());

} // namespace rendering_model
