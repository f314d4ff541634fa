#include <ComposerView/AddFailureAlert.hpp>

#include <Common/Alert.hpp>
#include <CoreDataModel/ManagedModelError.hpp>
#include <PersistentStore/MediaElementErrors.hpp>

#include <QMessageBox>

namespace composer_view {

const char* addFailureMessageKey(const std::exception_ptr& failure)
{
    using persistent_store::ManagedImageElementError;
    using persistent_store::ManagedVideoElementError;
    try {
        std::rethrow_exception(failure);
    } catch (const persistent_store::ManagedVideoElementException& error) {
        switch (error.code()) {
        case ManagedVideoElementError::videoTrackNotFound:
            return add_failure_keys::noPictureTrack;
        case ManagedVideoElementError::avAssetRequired:
        case ManagedVideoElementError::phAssetOrUrlRequired:
            return add_failure_keys::unreadable;
        default:
            return add_failure_keys::failure;
        }
    } catch (const persistent_store::ManagedImageElementException& error) {
        return error.code() == ManagedImageElementError::imageNotFound ? add_failure_keys::unreadable
                                                                       : add_failure_keys::failure;
    } catch (const core_data_model::ManagedModelException& error) {
        return error.code() == core_data_model::ManagedModelError::insufficientDictionary ? add_failure_keys::unreadable
                                                                                          : add_failure_keys::failure;
    } catch (...) {
        return add_failure_keys::failure;
    }
}

std::unique_ptr<QMessageBox> addFailureAlert(const std::exception_ptr& failure)
{
    return common::failureAlert(
        QString::fromLatin1(addFailureMessageKey(failure)), QStringLiteral("Adding to the project failed"), failure);
}

std::unique_ptr<QMessageBox> unreadableFileAlert(const QString& file)
{
    return common::failureAlert(
        QString::fromLatin1(add_failure_keys::unreadable), QStringLiteral("Reading the picked file failed"), file);
}

} // namespace composer_view
