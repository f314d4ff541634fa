#pragma once

namespace common {

// Makes the module's named colours and images ("standardLabel", "btn_minus", ...) findable. The controls call
// it themselves; calling it again does nothing.
void registerVisualAssets();

} // namespace common
