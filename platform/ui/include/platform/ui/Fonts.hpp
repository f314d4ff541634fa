#pragma once

#include <QFont>

namespace platform::ui {

// The application's standard font at a size given in device-independent pixels, so that a size means the
// same on every screen whatever its dots per inch.
QFont systemFont(qreal pixelSize);

} // namespace platform::ui
