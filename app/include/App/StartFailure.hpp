#pragma once

#include <QString>

#include <exception>

namespace app {

// Shows the alert that tells why the application cannot start until the user closes it; with the English texts
// even before the services are installed.
void showStartAlert(const QString& message);

// Ends a start that failed with `error` and gives the exit code to quit with, 1. A file of the main store that
// cannot be written is named in an alert, so that the user can mend it; every failure is logged.
[[nodiscard]] int endFailedStart(const std::exception& error);

} // namespace app
