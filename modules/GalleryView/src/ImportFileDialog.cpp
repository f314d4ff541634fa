#include <GalleryView/ImportFileDialog.hpp>

namespace gallery_view {

std::unique_ptr<QFileDialog> makeImportFileDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Import a Project"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({ QStringLiteral("Projects (*.plumo-cy)"), QStringLiteral("All files (*)") });
    return dialog;
}

std::optional<QString> chooseProjectPackageFile(QWidget* parent)
{
    const auto dialog = makeImportFileDialog(parent);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().front();
}

} // namespace gallery_view
