#pragma once

#include <platform/objectstore/Context.hpp>
#include <platform/objectstore/Schema.hpp>
#include <platform/objectstore/ValueTransformer.hpp>

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::objectstore {

namespace detail {
class Database;
class StoreLayout;
} // namespace detail

// Who may use a store's files while it is open.
enum class StoreLocking {
    // Other connections, in this process or another, may read and write the store too; its write-ahead index is
    // the memory-mapped "-shm" file beside it.
    shared,
    // This connection alone until it closes: the write-ahead index lives in the process's own memory and no "-shm"
    // file is mapped, so a store file that stops taking writes or a full disk fails a save instead of faulting a
    // mapped page. Another connection to the file cannot open it meanwhile.
    exclusive,
};

// One SQLite store file, "<directory>/<name>.sqlite" in WAL mode (with its "-wal" and "-shm" companions),
// and its context. Several stores with the same schema may be open at once. The store identifier, a UUID
// text made when the file is created, lives inside the file, so object URIs resolve after reopening.
class Store {
public:
    // The main store's name; every other store is named by UUID text.
    static constexpr const char* mainStoreName = "plumo3";

    // Opens or creates the store and brings its tables up to the schema (missing tables and columns are
    // added). Throws ObjectStoreException: invalidStoreName, transformerNotFound (a transformable attribute
    // names a transformer the registry lacks), storeOpenFailed (also for a store another connection holds
    // exclusively).
    static std::unique_ptr<Store> open(const QString& directory, const QString& name,
        std::shared_ptr<const Schema> schema, std::shared_ptr<const ValueTransformerRegistry> transformers,
        StoreLocking locking = StoreLocking::shared);

    // Closes the store, dropping unsaved changes, and deletes exactly its three files (never other names
    // that merely begin with the store's name). Another Store opened on the same file must be closed first.
    // Throws ObjectStoreException(storeRemovalFailed) naming a file that could not be deleted.
    static void remove(std::unique_ptr<Store> store);

    // "plumo3", or UUID text in the 8-4-4-4-12 form.
    [[nodiscard]] static bool isValidName(const QString& name);
    // The file names of the store called `name`: "<name>.sqlite", "<name>.sqlite-wal", "<name>.sqlite-shm".
    [[nodiscard]] static QStringList fileNames(const QString& name);

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    [[nodiscard]] const QString& name() const { return name_; }
    [[nodiscard]] const QString& directory() const { return directory_; }
    [[nodiscard]] QString filePath() const;
    [[nodiscard]] const QString& identifier() const { return identifier_; }
    [[nodiscard]] const Schema& schema() const { return *schema_; }
    [[nodiscard]] Context& context() { return *context_; }

private:
    Store(QString directory, QString name, std::shared_ptr<const Schema> schema);

    QString directory_;
    QString name_;
    QString identifier_;
    std::shared_ptr<const Schema> schema_;
    std::unique_ptr<detail::Database> database_;
    std::unique_ptr<detail::StoreLayout> layout_;
    std::unique_ptr<Context> context_;
};

} // namespace platform::objectstore
