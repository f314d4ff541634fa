#include "ReadSession.hpp"

#include "ValueForms.hpp"

#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <Model/MaskFiles.hpp>
#include <Model/MaskLoadable.hpp>

#include <platform/files/ExtendedAttributes.hpp>
#include <platform/files/FilesError.hpp>

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace dictionary_representable {

namespace {

// The saved-mask size attributes travel with the file, so the copy reports the size the original does. A file
// system without attributes loses nothing: the image's own header holds the same size.
const QString maskAttributeNames[] { QStringLiteral("zq_w"), QStringLiteral("zq_h") };

void copyAttributes(const QString& source, const QString& destination)
{
    for (const QString& name : maskAttributeNames) {
        try {
            if (const std::optional<QByteArray> value = platform::files::extendedAttribute(source, name)) {
                platform::files::setExtendedAttribute(destination, name, *value);
            }
        } catch (const platform::files::FilesException&) {
            continue;
        }
    }
}

// Copies through a temporary file beside the destination and renames it into place.
void copyFile(const QString& source, const QString& destination)
{
    const QString temporary
        = destination + QStringLiteral(".") + forms::uuidText(QUuid::createUuid()) + QStringLiteral(".partial");
    if (!QFile::copy(source, temporary)) {
        throw LayerMaskCopyException(LayerMaskCopyError::copyFailed, QFileInfo(source).fileName());
    }
    copyAttributes(source, temporary);
    std::error_code error;
    std::filesystem::rename(temporary.toStdString(), destination.toStdString(), error);
    if (error) {
        QFile::remove(temporary);
        throw LayerMaskCopyException(
            LayerMaskCopyError::copyFailed, QFileInfo(destination).fileName().toStdString() + ": " + error.message());
    }
}

} // namespace

std::shared_ptr<model::MaskLoadable> ReadSession::maskFor(const QString& oldName, const QUuid& fresh)
{
    const common::Directories& directories = services_.directories;
    const QString freshName = forms::uuidText(fresh);
    const std::optional<QUrl> destination = directories.maskImageURL(freshName, false);
    // The layer's mask names a snapshot of the stored file where there is one, so that a later save replacing the
    // stored file leaves the mask read here as it was.
    if (!services_.copiesLocalMasks) {
        if (!destination) {
            return nullptr;
        }
        return model::MaskLoadable::create(model::snapshotMaskFile(destination->toLocalFile()).value_or(*destination), fresh);
    }
    const std::optional<QUrl> source = directories.maskImageURL(oldName, false);
    if (!source || !destination) {
        return nullptr;
    }
    if (QFileInfo(source->toLocalFile()).isFile()) {
        pending_.push_back({ source->toLocalFile(), freshName });
    }
    return model::MaskLoadable::create(model::snapshotMaskFile(source->toLocalFile()).value_or(*destination), fresh,
        model::maskFileSize(*source));
}

void ReadSession::commit()
{
    std::vector<QString> made;
    try {
        for (const PendingCopy& copy : pending_) {
            services_.directories.notePendingMedia(common::PendingMediaKind::maskFile, copy.freshName);
            const std::optional<QUrl> destination = services_.directories.maskImageURL(copy.freshName, true);
            if (!destination) {
                throw LayerMaskCopyException(LayerMaskCopyError::copyFailed, copy.freshName + QStringLiteral(".PNG"));
            }
            copyFile(copy.source, destination->toLocalFile());
            made.push_back(destination->toLocalFile());
        }
    } catch (...) {
        for (const QString& path : made) {
            QFile::remove(path);
        }
        throw;
    }
    pending_.clear();
}

} // namespace dictionary_representable
