#include <ComposerView/PickedDocument.hpp>

#include <ComposerView/FennicCanvasClipAsset.hpp>

#include <Common/BoundedImageReader.hpp>
#include <Common/Directories.hpp>
#include <FennicImport/FennicDocumentReader.hpp>
#include <PersistentStore/MediaAssets.hpp>

#include <platform/media/AssetProbe.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QUrl>
#include <QUuid>

#include <tuple>

namespace composer_view {

using asset_info::AssetInfo;
using asset_info::AssetParameter;
using asset_info::AssetType;

namespace {

const QString pickedFolderPrefix = QStringLiteral("picked-");

bool isPlayableMovie(const QString& path)
{
    try {
        const platform::media::AssetProperties properties = platform::media::probeAsset(path.toStdString());
        return properties.playable && !properties.isPicture;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::optional<PickedDocument> classifyPickedDocument(const QString& path)
{
    if (QFileInfo(path).fileName().isEmpty()) {
        return std::nullopt;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    if (isPlayableMovie(path)) {
        return PickedDocument { AssetInfo { AssetType::video,
            { AssetParameter::avAsset(std::make_shared<persistent_store::MovieAssetObject>(path)),
                AssetParameter::url(url) } } };
    }
    if (std::optional<QImage> image = common::readBoundedImage(path)) {
        return PickedDocument { AssetInfo { AssetType::image,
            { AssetParameter::image(std::make_shared<const QImage>(std::move(*image))), AssetParameter::url(url) } } };
    }
    auto pdf = std::make_shared<QPdfDocument>();
    if (pdf->load(path) == QPdfDocument::Error::None) {
        if (pdf->pageCount() < 1) {
            return std::nullopt;
        }
        return PickedDocument { AssetInfo { AssetType::pdf,
            { AssetParameter::pdfDocument(std::move(pdf)), AssetParameter::url(url) } } };
    }
    try {
        auto clip = std::make_shared<FennicCanvasClipAsset>(fennic_import::readFileCoordinated(path));
        return PickedDocument {
            AssetInfo { AssetType::fnCanvasClip, { AssetParameter::fnCanvasClip(std::move(clip)) } }, true };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QString> copyPickedFile(const QString& source, const QString& temporaryFolder)
{
    const QString folder
        = QDir(temporaryFolder).filePath(pickedFolderPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString copy = QDir(folder).filePath(QFileInfo(source).fileName());
    if (!QDir().mkpath(folder) || !QFile::copy(source, copy)) {
        QDir(folder).removeRecursively();
        return std::nullopt;
    }
    return copy;
}

void removePickedCopy(const QString& copy)
{
    // One that cannot be removed now goes at the next start.
    QDir(QFileInfo(copy).absolutePath()).removeRecursively();
}

void removeLeftoverPickedCopies(const QString& temporaryFolder)
{
    const QDir folder(temporaryFolder);
    for (const QString& name : folder.entryList({ pickedFolderPrefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir(folder.filePath(name)).removeRecursively();
    }
}

bool publishPickedCopy(const QString& copy, platform::reactive::PublishSubject<AssetInfo>& subject)
{
    const std::optional<PickedDocument> picked = classifyPickedDocument(copy);
    if (!picked) {
        return false;
    }
    subject.onNext(picked->assetInfo);
    if (picked->removesPickedCopy) {
        // A copy that cannot be removed stays in the temporary folder, which is ours.
        std::ignore = common::deleteFileIfExists(copy);
    }
    return true;
}

bool publishPickedFile(const QString& source, const QString& temporaryFolder,
    platform::reactive::PublishSubject<AssetInfo>& subject)
{
    const std::optional<QString> copy = copyPickedFile(source, temporaryFolder);
    if (!copy) {
        return false;
    }
    // Adding it stores the store's own copy before the publishing returns.
    const bool published = publishPickedCopy(*copy, subject);
    removePickedCopy(*copy);
    return published;
}

} // namespace composer_view
