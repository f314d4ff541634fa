#pragma once

#include <QString>

namespace platform::diagnostics {

// Turns crash collection on: a fatal signal (segmentation fault, bus error, illegal instruction, floating-point
// error, abort) writes "crash-<process id>.txt" into `folder` (made when missing) with the signal and the stack,
// then the signal takes its default course. Only the first call installs the handlers; later ones change
// nothing. False when the folder cannot be made (nothing is installed then).
bool startCrashReporter(const QString& folder);

} // namespace platform::diagnostics
