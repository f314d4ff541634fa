#pragma once

#include <QFileDialog>
#include <QString>

#include <memory>
#include <optional>

namespace gallery_view {

// The dialog that picks a project to import: project packages, or any file.
[[nodiscard]] std::unique_ptr<QFileDialog> makeImportFileDialog(QWidget* parent);

// Shows the dialog and gives the chosen file; none when the user cancelled.
[[nodiscard]] std::optional<QString> chooseProjectPackageFile(QWidget* parent);

} // namespace gallery_view
