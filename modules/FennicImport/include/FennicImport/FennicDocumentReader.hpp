#pragma once

#include <FennicModel/FennicCanvasClip.hpp>

#include <QByteArray>
#include <QString>

#include <memory>

namespace fennic_import {

// Reads a document of the drawing product and returns its main clip with its placements linked. The file is only
// read: a disguised first word ("ZQfn") is put back to the zip signature in memory, so read-only documents read
// and the file stays byte for byte as it was. Throws FennicImportManagerException (createArchiveFailed also for
// an archive holding two "plumo.data" entries), or the zip reader's and the unarchiver's own exceptions unchanged.
[[nodiscard]] std::shared_ptr<const fennic_model::FennicCanvasClip> readFileCoordinated(const QString& path);
// The same; nothing on this platform coordinates file access, so both read directly. Writes "byte count = <n>" to
// standard output once the data entry has been extracted.
[[nodiscard]] std::shared_ptr<const fennic_model::FennicCanvasClip> readDocument(const QString& path);

// The main clip (the root array's last) of the keyed archive in "plumo.data": composed clips are linked to the
// clips their GUIDs name anywhere in the array (a later duplicate wins); with `assigningNewGUIDs`, every clip
// and every drawing then gets a fresh GUID, while the composed clips keep the GUIDs they were stored with.
[[nodiscard]] std::shared_ptr<const fennic_model::FennicCanvasClip> unarchiveCanvasClip(
    const QByteArray& data, bool assigningNewGUIDs);

} // namespace fennic_import
