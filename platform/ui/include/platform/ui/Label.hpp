#pragma once

#include <QLabel>

namespace platform::ui {

// A label has no events of its own, so the toolkit's label serves as it is.
using Label = QLabel;

} // namespace platform::ui
