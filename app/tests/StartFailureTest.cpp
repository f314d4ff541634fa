// A start that cannot go on says why when the user can mend it.
#include "AppTestSupport.hpp"
#include "ApplicationOfItsOwn.hpp"

#include "App/Application.hpp"
#include "App/DataFolderLock.hpp"
#include "App/StartFailure.hpp"

#include <Common/LocalizedString.hpp>
#include <CoreDataModel/CoreDataModel.hpp>
#include <CoreDataModel/ValueTransformers.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/testing/WritePermissions.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

// A store file the user cannot write (in a data folder they can) would open read-only, and every save after fail.
TEST(StartFailure, AStoreFileThatCannotBeWrittenIsNamedInAnAlertAndTheStartEndsWithCodeOne)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The folder the application's entry point names its data folder, with a store of an earlier run.
    const QString dataFolder = home.filePath(
        QStringLiteral("XDG_DATA_HOME/") + app::applicationName + QLatin1Char('/') + app::applicationName);
    {
        const core_data_model::CoreDataModel earlier(dataFolder, std::nullopt, core_data_model::valueTransformers());
    }
    const QString store = QDir(dataFolder).filePath(QStringLiteral("plumo3.sqlite"));
    ASSERT_TRUE(QFile::exists(store));
    ASSERT_TRUE(QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("StartFailureReadOnlyStore.*"), home.path()));
}

TEST(StartFailureReadOnlyStore, SaysWhichFileAndQuits)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by StartFailure in a process of its own";
    }
    app::configureApplicationIdentity();
    const app::DataFolderLock lock;
    ASSERT_EQ(lock.state(), app::DataFolderLock::State::held) << "the data folder itself is writable";
    const QString store = QDir(lock.folder()).filePath(QStringLiteral("plumo3.sqlite"));
    const platform::testing::WritePermissionsObeyed obeyed;
    ASSERT_FALSE(QFile(store).open(QIODevice::ReadWrite)) << "the store file cannot be written";

    std::optional<int> exitCode;
    QString shown;
    try {
        const app::RunningApplication running(*QCoreApplication::instance(), {});
        ADD_FAILURE() << "started with a store it cannot save to";
    } catch (const std::exception& error) {
        std::tie(exitCode, shown) = app_test::answeringItsAlert([&error] { return app::endFailedStart(error); });
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(shown,
        common::localizedString(QStringLiteral("app.store-file-not-writable.message"))
            .arg(QDir::toNativeSeparators(store)));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("plumo3 cannot write"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(store)) << shown.toStdString();
}

} // namespace
