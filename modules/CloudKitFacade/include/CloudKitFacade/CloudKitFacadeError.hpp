#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace cloud_kit_facade {

enum class CloudKitFacadeError {
    assetDataNotFound,
    assetNameNotFound,
    assetUrlNotFound,
    assetsFetchFailed,
    projectAssetCountsNotEqual,
    projectDocumentInvalid,
    projectDocumentNotFound,
    projectFetchFailed,
    tutorialAssetCountsNotEqual,
    tutorialFetchFailed,
    tutorialHtmlNotFound,
    tutorialIdNotFound,
    tutorialVersionNotFound,
};

[[nodiscard]] std::string describe(CloudKitFacadeError error);

// A failed download step with the record it concerns; assetsFetchFailed carries every requested name.
class CloudKitFacadeException : public std::runtime_error {
public:
    CloudKitFacadeException(CloudKitFacadeError code, QStringList recordNames);
    CloudKitFacadeException(CloudKitFacadeError code, const QString& recordName)
        : CloudKitFacadeException(code, QStringList { recordName })
    {
    }

    [[nodiscard]] CloudKitFacadeError code() const { return code_; }
    [[nodiscard]] QString recordName() const { return recordNames_.value(0); }
    [[nodiscard]] const QStringList& recordNames() const { return recordNames_; }

private:
    CloudKitFacadeError code_;
    QStringList recordNames_;
};

} // namespace cloud_kit_facade
