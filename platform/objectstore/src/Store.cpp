#include "platform/objectstore/Store.hpp"

#include "ContextCore.hpp"
#include "MainThread.hpp"
#include "Sqlite.hpp"
#include "StoreLayout.hpp"
#include "platform/objectstore/ObjectStoreError.hpp"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <set>

namespace platform::objectstore {

namespace {

using detail::quoted;

void checkTransformers(const Schema& schema, const ValueTransformerRegistry& transformers)
{
    for (const auto& entity : schema.entities()) {
        for (const auto& attribute : entity.attributes) {
            if (attribute.type == AttributeType::transformable && !transformers.contains(attribute.transformerName)) {
                throw ObjectStoreException(ObjectStoreError::transformerNotFound,
                    QStringLiteral("No value transformer named %1 for %2.%3")
                        .arg(QString::fromStdString(attribute.transformerName), QString::fromStdString(entity.name),
                            QString::fromStdString(attribute.name)));
            }
        }
    }
}

// Creates what is missing: tables, columns added to the schema since the file was made, and indexes.
void createTables(detail::Database& database, const detail::StoreLayout& layout)
{
    database.execute("CREATE TABLE IF NOT EXISTS store_metadata (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    for (const auto& table : layout.tables()) {
        database.execute("CREATE TABLE IF NOT EXISTS " + quoted(table.table)
            + " (pk INTEGER PRIMARY KEY AUTOINCREMENT, entity TEXT NOT NULL)");
        std::set<std::string> existing;
        detail::Statement& columns = database.prepare("SELECT name FROM pragma_table_info(?)");
        columns.bindText(1, table.table);
        while (columns.step()) {
            existing.insert(columns.utf8(0));
        }
        columns.reset();
        for (const auto& column : table.columns) {
            if (!existing.contains(column)) {
                database.execute("ALTER TABLE " + quoted(table.table) + " ADD COLUMN " + quoted(column));
            }
        }
        for (const auto& [column, ignoringCase] : table.indexes) {
            database.execute("CREATE INDEX IF NOT EXISTS " + quoted("i_" + table.table + "_" + column) + " ON "
                + quoted(table.table) + " (" + quoted(column) + (ignoringCase ? " COLLATE NOCASE" : "") + ")");
        }
    }
}

QString storeIdentifierOf(detail::Database& database)
{
    detail::Statement& read = database.prepare("SELECT value FROM store_metadata WHERE key = 'identifier'");
    if (read.step()) {
        const QString identifier = read.text(0);
        read.reset();
        return identifier;
    }
    read.reset();
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    detail::Statement& write = database.prepare("INSERT INTO store_metadata (key, value) VALUES ('identifier', ?)");
    write.bindText(1, identifier);
    write.run();
    return identifier;
}

} // namespace

bool Store::isValidName(const QString& name)
{
    static const QRegularExpression uuidText(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return name == QLatin1String(mainStoreName) || uuidText.match(name).hasMatch();
}

QStringList Store::fileNames(const QString& name)
{
    return { name + QStringLiteral(".sqlite"), name + QStringLiteral(".sqlite-wal"),
        name + QStringLiteral(".sqlite-shm") };
}

Store::Store(QString directory, QString name, std::shared_ptr<const Schema> schema)
    : directory_(std::move(directory))
    , name_(std::move(name))
    , schema_(std::move(schema))
{
}

Store::~Store() = default;

QString Store::filePath() const
{
    return QDir(directory_).filePath(fileNames(name_).front());
}

std::unique_ptr<Store> Store::open(const QString& directory, const QString& name, std::shared_ptr<const Schema> schema,
    std::shared_ptr<const ValueTransformerRegistry> transformers, StoreLocking locking)
{
    detail::assertMainThread();
    if (!isValidName(name)) {
        throw ObjectStoreException(ObjectStoreError::invalidStoreName,
            QStringLiteral("Store names are \"plumo3\" or UUID text, not \"%1\"").arg(name));
    }
    if (!transformers) {
        transformers = std::make_shared<ValueTransformerRegistry>();
    }
    checkTransformers(*schema, *transformers);
    if (!QDir().mkpath(directory)) {
        throw ObjectStoreException(
            ObjectStoreError::storeOpenFailed, QStringLiteral("Cannot create the folder %1").arg(directory));
    }
    std::unique_ptr<Store> store(new Store(directory, name, std::move(schema)));
    try {
        store->database_ = std::make_unique<detail::Database>(store->filePath());
        auto& database = *store->database_;
        database.execute("PRAGMA busy_timeout = 5000");
        if (locking == StoreLocking::exclusive) {
            // Before the log is entered: only then does SQLite keep its index in memory instead of a "-shm" file.
            database.execute("PRAGMA locking_mode = EXCLUSIVE");
        }
        detail::Statement& journal = database.prepare("PRAGMA journal_mode = WAL");
        const bool wal = journal.step() && journal.utf8(0) == "wal";
        journal.reset();
        if (!wal) {
            throw detail::SqliteException(
                detail::SqliteError::walUnavailable, "the store cannot use write-ahead logging");
        }
        database.execute("PRAGMA synchronous = FULL");
        store->layout_ = std::make_unique<detail::StoreLayout>(*store->schema_);
        detail::Transaction transaction(database);
        createTables(database, *store->layout_);
        store->identifier_ = storeIdentifierOf(database);
        transaction.commit();
    } catch (const detail::SqliteException& error) {
        throw ObjectStoreException(ObjectStoreError::storeOpenFailed,
            QStringLiteral("Cannot open %1: %2").arg(store->filePath(), QString::fromUtf8(error.what())));
    }
    store->context_ = std::make_unique<Context>(std::make_unique<detail::ContextCore>(
        *store->database_, *store->layout_, store->schema_, std::move(transformers), store->identifier_));
    return store;
}

void Store::remove(std::unique_ptr<Store> store)
{
    detail::assertMainThread();
    if (store == nullptr) {
        return;
    }
    const QDir directory(store->directory_);
    const QStringList names = fileNames(store->name_);
    store.reset(); // closes the database before its files go
    QStringList failed;
    for (const QString& name : names) {
        const QString path = directory.filePath(name);
        if (QFile::exists(path) && !QFile::remove(path)) {
            failed.append(path);
        }
    }
    if (!failed.isEmpty()) {
        throw ObjectStoreException(ObjectStoreError::storeRemovalFailed,
            QStringLiteral("Cannot delete %1").arg(failed.join(QStringLiteral(", "))));
    }
}

} // namespace platform::objectstore
