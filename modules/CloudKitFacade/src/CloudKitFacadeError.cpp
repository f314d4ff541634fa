#include <CloudKitFacade/CloudKitFacadeError.hpp>

namespace cloud_kit_facade {

std::string describe(CloudKitFacadeError error)
{
    switch (error) {
    case CloudKitFacadeError::assetDataNotFound:
        return "an asset record holds no file";
    case CloudKitFacadeError::assetNameNotFound:
        return "an asset record has no file name";
    case CloudKitFacadeError::assetUrlNotFound:
        return "an asset record's file is not available";
    case CloudKitFacadeError::assetsFetchFailed:
        return "not every asset record could be fetched";
    case CloudKitFacadeError::projectAssetCountsNotEqual:
        return "the project's assets and their names differ in number";
    case CloudKitFacadeError::projectDocumentInvalid:
        return "the project's document cannot be written as UTF-8";
    case CloudKitFacadeError::projectDocumentNotFound:
        return "the project record holds no document";
    case CloudKitFacadeError::projectFetchFailed:
        return "the project record could not be fetched";
    case CloudKitFacadeError::tutorialAssetCountsNotEqual:
        return "the tutorial's files and their names differ in number";
    case CloudKitFacadeError::tutorialFetchFailed:
        return "the tutorial record could not be fetched";
    case CloudKitFacadeError::tutorialHtmlNotFound:
        return "the tutorial record holds no page";
    case CloudKitFacadeError::tutorialIdNotFound:
        return "the tutorial has no identifier";
    case CloudKitFacadeError::tutorialVersionNotFound:
        return "the tutorial has no version";
    }
    return "tutorial download error";
}

CloudKitFacadeException::CloudKitFacadeException(CloudKitFacadeError code, QStringList recordNames)
    : std::runtime_error(describe(code) + ": " + recordNames.join(QStringLiteral(", ")).toStdString())
    , code_(code)
    , recordNames_(std::move(recordNames))
{
}

} // namespace cloud_kit_facade
