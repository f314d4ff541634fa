#include "StoreTestSupport.hpp"

#include <CoreDataModel/CoreDataModel.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace core_data_model_test {
namespace {

using core_data_model::CoreDataModel;
using core_data_model::StoreLoadException;

QString uuidName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

TEST(CoreDataModel, WithoutANameOpensTheMainStoreInApplicationSupport)
{
    QString identifier;
    {
        CoreDataModel main;
        EXPECT_EQ(main.name(), "plumo3");
        EXPECT_EQ(QFileInfo(main.container().filePath()).absoluteFilePath(),
            QFileInfo(TemporaryApplicationSupport::folder() + "/plumo3.sqlite").absoluteFilePath());
        EXPECT_TRUE(QFile::exists(main.container().filePath()));
        identifier = main.storeIdentifier();
        EXPECT_FALSE(identifier.isEmpty());
        main.viewContext().insert("GalleryDocument");
        main.viewContext().save();
    }
    // The same store again: its identifier and records are kept in the file.
    CoreDataModel again { std::optional<QString>(CoreDataModel::defaultName) };
    EXPECT_EQ(again.storeIdentifier(), identifier);
    EXPECT_EQ(again.viewContext().count({ "GalleryDocument" }), 1u);
}

TEST(CoreDataModel, AUuidNameOpensASeparateStoreBesideTheMainOne)
{
    CoreDataModel main;
    const QString name = uuidName();
    CoreDataModel temporary(name);
    EXPECT_EQ(temporary.name(), name);
    EXPECT_NE(temporary.storeIdentifier(), main.storeIdentifier());
    EXPECT_TRUE(QFile::exists(TemporaryApplicationSupport::folder() + "/" + name + ".sqlite"));
    temporary.viewContext().insert("CameraElement");
    temporary.viewContext().save();
    EXPECT_EQ(main.viewContext().count({ "CameraElement" }), 0u);
}

TEST(CoreDataModel, RemovingATemporaryStoreDeletesItsFilesOnly)
{
    CoreDataModel main;
    const QString name = uuidName();
    auto temporary = std::make_unique<CoreDataModel>(name);
    temporary->viewContext().insert("Drawing");
    temporary->viewContext().save();
    const QString file = temporary->container().filePath();
    CoreDataModel::remove(std::move(temporary));
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        EXPECT_FALSE(QFile::exists(file + suffix)) << suffix.toStdString();
    }
    EXPECT_TRUE(QFile::exists(main.container().filePath()));
    main.viewContext().insert("Drawing");
    main.viewContext().save();
}

TEST(CoreDataModel, AStoreThatCannotOpenIsReportedNeverHalfOpened)
{
    const QString damaged = uuidName();
    {
        ASSERT_TRUE(QDir().mkpath(TemporaryApplicationSupport::folder()));
        QFile file(TemporaryApplicationSupport::folder() + "/" + damaged + ".sqlite");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    for (const QString& name : { QStringLiteral("../elsewhere"), QStringLiteral("other"), damaged }) {
        try {
            CoreDataModel model(name);
            ADD_FAILURE() << "opened " << name.toStdString();
        } catch (const StoreLoadException& exception) {
            EXPECT_EQ(exception.code(), core_data_model::StoreLoadError::storeNotOpened);
            EXPECT_TRUE(QString::fromStdString(exception.detail()).startsWith("Unresolved error ")) << exception.what();
        }
    }
    EXPECT_FALSE(QFile::exists(TemporaryApplicationSupport::folder() + "/../elsewhere.sqlite"));
}

} // namespace
} // namespace core_data_model_test
