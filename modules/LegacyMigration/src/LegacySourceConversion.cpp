#include <LegacyMigration/LegacySourceConversion.hpp>

#include <LegacyMigration/LegacyConversionError.hpp>

#include "LegacyMediaFiles.hpp"

#include <Common/Constants.hpp>
#include <Common/GeometryTransform.hpp>
#include <FennicImport/FennicClipConversion.hpp>
#include <FennicImport/FennicDocumentReader.hpp>
#include <FennicModel/FennicCanvasClip.hpp>
#include <Model/CameraElement.hpp>
#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>
#include <Worker/ElementGeometry.hpp>

#include <platform/media/AssetProbe.hpp>

#include <QImageReader>

#include <cmath>

namespace legacy_migration {

using legacy_model::LegacyMediaLocators;
using legacy_model::LegacySourceModel;
using legacy_model::LegacySourceType;

namespace {

QRectF centred(QSizeF size)
{
    return { -size.width() / 2, -size.height() / 2, size.width(), size.height() };
}

// Media that is a file of the element's assets folder, or an item of the photo library.
struct FoundMedia {
    std::optional<QString> assetFileName;
    std::optional<platform::photos::PhotoAsset> photo;
};

FoundMedia findMedia(
    const LegacySourceModel& source, const LegacyMediaLocators& locators, LegacyConversionContext& context)
{
    if (source.assetFilename()) {
        return { *source.assetFilename(), std::nullopt };
    }
    if (locators.localIdentifier) {
        auto photo = context.photoLibrary ? context.photoLibrary->fetchAsset(*locators.localIdentifier) : std::nullopt;
        if (!photo) {
            throw LegacyConversionException(LegacyConversionError::assetNotFound);
        }
        return { std::nullopt, std::move(photo) };
    }
    if (locators.relativePath) {
        const QString path = detail::fileInDirectory(context.fileDirectory, *locators.relativePath);
        return { detail::linkAsset(path, source.composableElementId(), context.directories), std::nullopt };
    }
    if (locators.assetURL) {
        const QString path = detail::fileOfAssetURL(context.fileDirectory, *locators.assetURL);
        return { detail::linkAsset(path, source.composableElementId(), context.directories), std::nullopt };
    }
    throw LegacyConversionException(LegacyConversionError::nilLocator);
}

ConvertedSource convertImage(const legacy_model::LegacyImageSourceModel& source, LegacyConversionContext& context)
{
    const FoundMedia media = findMedia(source, source.locators(), context);
    QSizeF size;
    model::DataLocator locator = model::DataLocator::localIdentifier({});
    if (media.photo) {
        size = media.photo->pixelSize;
        locator = model::DataLocator::localIdentifier(media.photo->localIdentifier);
    } else {
        // Only measured: the header gives the size without decoding the picture.
        QImageReader reader(detail::assetPath(source.composableElementId(), *media.assetFileName, context.directories));
        size = reader.size();
        if (size.isEmpty()) {
            throw LegacyConversionException(LegacyConversionError::imageLoadFailed);
        }
        locator = model::DataLocator::assetDirectoryFilename(*media.assetFileName);
    }
    context.dataLocatorMap.insert_or_assign(source.composableElementId(), locator);
    const QRectF bounds = centred(size);
    return { model::ImageElement(source.composableElementId(), bounds), bounds };
}

ConvertedSource convertVideo(const legacy_model::LegacyVideoSourceModel& source, LegacyConversionContext& context)
{
    const FoundMedia media = findMedia(source, source.locators(), context);
    QString path;
    model::DataLocator locator = model::DataLocator::localIdentifier({});
    if (media.photo) {
        const auto file = context.photoLibrary->requestVideoFile(*media.photo, true);
        if (!file) {
            throw LegacyConversionException(LegacyConversionError::videoRequestFailed);
        }
        path = *file;
        locator = model::DataLocator::localIdentifier(media.photo->localIdentifier);
    } else {
        path = detail::assetPath(source.composableElementId(), *media.assetFileName, context.directories);
        locator = model::DataLocator::assetDirectoryFilename(*media.assetFileName);
    }
    const platform::media::AssetProperties properties = platform::media::probeAsset(path.toStdString());
    if (!properties.hasVideo || properties.naturalSize.isEmpty()) {
        throw LegacyConversionException(LegacyConversionError::videoLoadFailed);
    }
    if (!std::isfinite(properties.duration)) {
        throw LegacyConversionException(LegacyConversionError::invalidCMTime);
    }
    context.dataLocatorMap.insert_or_assign(source.composableElementId(), locator);
    const QRectF bounds = centred(properties.naturalSize);
    return { model::VideoElement(source.composableElementId(), bounds,
                 properties.duration * common::Constants::ticksPerSecond,
                 common::withoutTranslation(properties.preferredTransform)),
        bounds };
}

QString graphicsDocumentPath(const legacy_model::LegacyGraphicsSourceModel& source, LegacyConversionContext& context)
{
    const auto& locators = source.locators();
    if (locators.assetURL) {
        return detail::fileOfAssetURL(context.fileDirectory, *locators.assetURL);
    }
    if (locators.relativePath) {
        return detail::fileInDirectory(context.fileDirectory, *locators.relativePath);
    }
    if (!source.assetFilename()) {
        throw LegacyConversionException(LegacyConversionError::nilLocator);
    }
    return detail::assetPath(source.composableElementId(), *source.assetFilename(), context.directories);
}

ConvertedSource convertGraphics(const legacy_model::LegacyGraphicsSourceModel& source, LegacyConversionContext& context)
{
    const auto clip = fennic_import::readFileCoordinated(graphicsDocumentPath(source, context));
    auto element = fennic_import::convertCanvasClip(*clip, context.dispatch);
    if (!element.isDrawingSequence() && !element.isComposition()) {
        throw LegacyConversionException(LegacyConversionError::unknownGraphicsElement);
    }
    // A document without shapes has no bounds and cannot be placed.
    const auto bounds = worker::elementBounds(element);
    if (!bounds || bounds->isEmpty()) {
        throw LegacyConversionException(LegacyConversionError::unknownGraphicsElement);
    }
    return { std::move(element), *bounds };
}

} // namespace

ConvertedSource convertSource(const LegacySourceModel& source, QSizeF videoSize, LegacyConversionContext& context)
{
    switch (source.type()) {
    case LegacySourceType::camera:
        return { model::CameraElement(context.cameraElementId), centred(videoSize) };
    case LegacySourceType::image:
        return convertImage(dynamic_cast<const legacy_model::LegacyImageSourceModel&>(source), context);
    case LegacySourceType::video:
        return convertVideo(dynamic_cast<const legacy_model::LegacyVideoSourceModel&>(source), context);
    case LegacySourceType::graphics:
        return convertGraphics(dynamic_cast<const legacy_model::LegacyGraphicsSourceModel&>(source), context);
    }
    throw LegacyConversionException(LegacyConversionError::unknownSourceType);
}

} // namespace legacy_migration
