#pragma once

#include <QColor>

namespace platform::ui {

// The blue that controls use for their "on" and tint state unless told otherwise.
QColor defaultTintColor();

} // namespace platform::ui
