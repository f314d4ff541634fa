#pragma once

#include <QString>

class QCoreApplication;

namespace app {

inline const QString applicationName = QStringLiteral("plumo3");

// Names the application so that settings and folders land under "plumo3".
void configureApplicationIdentity();

// Removes what exports killed half-way left in the temporary folder (after configureApplicationIdentity).
void removeStaleExportFiles();

} // namespace app
