#include <ComposerView/PickedDocument.hpp>

#include <ComposerView/FennicCanvasClipAsset.hpp>

#include <Common/BoundedImageReader.hpp>
#include <Common/Directories.hpp>
#include <Common/DocumentKind.hpp>
#include <FennicImport/FennicDocumentReader.hpp>
#include <PersistentStore/MediaAssets.hpp>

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

std::optional<PickedDocument> readPdf(const QString& path)
{
    auto pdf = std::make_shared<QPdfDocument>();
    if (pdf->load(path) != QPdfDocument::Error::None || pdf->pageCount() < 1) {
        return std::nullopt;
    }
    return PickedDocument { AssetInfo { AssetType::pdf,
        { AssetParameter::pdfDocument(std::move(pdf)), AssetParameter::url(QUrl::fromLocalFile(path)) } } };
}

std::optional<PickedDocument> readDrawingDocument(const QString& path)
{
    try {
        auto clip = std::make_shared<FennicCanvasClipAsset>(fennic_import::readFileCoordinated(path));
        return PickedDocument {
            AssetInfo { AssetType::fnCanvasClip, { AssetParameter::fnCanvasClip(std::move(clip)) } }, true };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<PickedDocument> readPickedDocument(const QString& path, common::DocumentKind kind)
{
    const QUrl url = QUrl::fromLocalFile(path);
    switch (kind) {
    case common::DocumentKind::movie:
        return PickedDocument { AssetInfo { AssetType::video,
            { AssetParameter::avAsset(std::make_shared<persistent_store::MovieAssetObject>(path)),
                AssetParameter::url(url) } } };
    case common::DocumentKind::picture:
        if (std::optional<QImage> image = common::readBoundedImage(path)) {
            return PickedDocument { AssetInfo { AssetType::image,
                { AssetParameter::image(std::make_shared<const QImage>(std::move(*image))), AssetParameter::url(url) } } };
        }
        return std::nullopt;
    case common::DocumentKind::pdf:
        return readPdf(path);
    case common::DocumentKind::drawingDocument:
        return readDrawingDocument(path);
    }
    return std::nullopt;
}

std::optional<PickedDocument> classifyPickedDocument(const QString& path)
{
    if (QFileInfo(path).fileName().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<common::DocumentKind> kind = common::documentKind(path);
    return kind ? readPickedDocument(path, *kind) : std::nullopt;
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
