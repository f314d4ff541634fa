#include "App/StartFailure.hpp"

#include <Common/Alert.hpp>
#include <Common/LocalizedString.hpp>
#include <PersistentStore/PersistentStoreError.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

namespace app {

void showStartAlert(const QString& message)
{
    common::installTranslations(*QCoreApplication::instance());
    const auto alert = common::okayAlert(common::localizedString(QStringLiteral("alert.failure.title")), message);
    alert->exec();
}

int endFailedStart(const std::exception& error)
{
    qCritical("plumo3 cannot open its projects: %s", error.what());
    const auto* store = dynamic_cast<const persistent_store::PersistentStoreException*>(&error);
    if (store != nullptr && store->code() == persistent_store::PersistentStoreError::storeFileNotWritable) {
        showStartAlert(common::localizedString(QStringLiteral("app.store-file-not-writable.message"))
                           .arg(QDir::toNativeSeparators(QString::fromStdString(store->detail()))));
    }
    return 1;
}

} // namespace app
