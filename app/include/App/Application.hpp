#pragma once

#include <QString>

class QCoreApplication;

namespace app {

inline const QString applicationName = QStringLiteral("plumo3");

// Names the application so that settings and folders land under "plumo3".
void configureApplicationIdentity();

// Removes what exports killed half-way, the recordings and exported movies of previews a previous run could not
// clean up, and the copies its share sheets opened in other applications, from the temporary folder (after
// configureApplicationIdentity).
void removeStaleExportFiles();

// The services every screen stands on, once (after configureApplicationIdentity): the English texts, and the
// persistent store as the source of every worker's and thumbnail's media. Throws the store's
// core_data_model::StoreLoadException when the main store cannot be opened.
void installServices(QCoreApplication& application);

} // namespace app
