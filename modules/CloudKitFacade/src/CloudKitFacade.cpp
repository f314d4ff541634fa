#include <CloudKitFacade/CloudKitFacade.hpp>
#include <CloudKitFacade/CloudKitFacadeError.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/cloud/Container.hpp>
#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <filesystem>
#include <map>
#include <mutex>
#include <numeric>
#include <set>

namespace cloud_kit_facade {

using namespace platform::cloud;
using platform::async::MainQueue;
using platform::async::Promise;
using platform::files::FilesError;
using platform::files::FilesException;

namespace {

using Error = CloudKitFacadeError;

void report(const CloudKitFacade::ProgressHandler& handler, double fraction)
{
    if (handler) {
        MainQueue::async([handler, fraction] { handler(fraction); });
    }
}

// One record by name, with its progress mapped onto the whole download.
Promise<Record> fetchRecord(const std::shared_ptr<Database>& database, const QString& name,
    std::function<double(double)> overall, CloudKitFacade::ProgressHandler handler, Error notFound)
{
    auto [promise, resolver] = Promise<Record>::pending();
    FetchRecordsOperation operation;
    operation.recordIDs = { RecordID { name } };
    operation.perRecordProgress = [overall = std::move(overall), handler](
                                      const RecordID&, double fraction) { report(handler, overall(fraction)); };
    operation.completion
        = [resolver = resolver, name, notFound](std::map<QString, Record> records, std::exception_ptr error) {
              const auto found = records.find(name);
              if (found != records.end()) {
                  resolver.fulfill(std::move(found->second));
              } else if (error) {
                  resolver.reject(error);
              } else {
                  resolver.reject(CloudKitFacadeException(notFound, name));
              }
          };
    database->add(std::move(operation));
    return promise;
}

QString fileIn(const QString& directory, const QString& name)
{
    return platform::files::checkedJoin(directory, name);
}

// Copies a file to a name that must not exist yet.
void copyNew(const QString& source, const QString& directory, const QString& name)
{
    const QString target = fileIn(directory, name);
    // The kernel copies (copy_file_range), without passing the bytes through this process; an existing
    // target fails the copy.
    std::error_code error;
    if (!std::filesystem::copy_file(
            source.toStdString(), target.toStdString(), std::filesystem::copy_options::none, error)) {
        throw FilesException(FilesError::createFailed,
            QStringLiteral("cannot copy to %1: %2").arg(target, QString::fromStdString(error.message())));
    }
}

// Writes bytes under a name, replacing what is there; a reader never sees a half-written file.
void writeReplacing(const QByteArray& bytes, const QString& directory, const QString& name)
{
    QSaveFile file(fileIn(directory, name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FilesException(FilesError::createFailed, QStringLiteral("cannot write ") + file.fileName());
    }
}

template <typename T> T valueOr(const Record& record, const QString& key, T fallback)
{
    return record.value<T>(key).value_or(std::move(fallback));
}

} // namespace

CloudKitFacade::CloudKitFacade(std::shared_ptr<Database> database)
    : database_(std::move(database))
{
}

CloudKitFacade& CloudKitFacade::shared()
{
    static CloudKitFacade facade(applicationPublicDatabase());
    return facade;
}

Promise<void> CloudKitFacade::downloadTutorial(
    const QString& recordName, const QString& directory, ProgressHandler progressHandler) const
{
    auto database = database_;
    return fetchRecord(
        database, recordName, [](double p) { return p / 3; }, progressHandler, Error::tutorialFetchFailed)
        .then(platform::async::globalQueue(),
            [facade = *this, recordName, directory, progressHandler](const Record& record) -> Promise<void> {
                const auto html = record.value<Asset>(QStringLiteral("html_ckAsset"));
                if (!html || !html->localFile) {
                    throw CloudKitFacadeException(Error::tutorialHtmlNotFound, recordName);
                }
                QStringList files;
                for (const auto& asset : valueOr(record, QStringLiteral("assets_ckAsset"), std::vector<Asset> {})) {
                    if (asset.localFile) {
                        files.append(*asset.localFile);
                    }
                }
                const QStringList names = valueOr(record, QStringLiteral("assetNames"), QStringList {});
                if (files.size() != names.size()) {
                    throw CloudKitFacadeException(Error::tutorialAssetCountsNotEqual, recordName);
                }
                // Every name must be usable before anything is removed.
                for (const auto& name : names) {
                    std::ignore = fileIn(directory, name);
                }

                if (QFileInfo::exists(directory) || QFileInfo(directory).isSymLink()) {
                    const bool removed = QFileInfo(directory).isDir() && !QFileInfo(directory).isSymLink()
                        ? QDir(directory).removeRecursively()
                        : QFile::remove(directory);
                    if (!removed) {
                        throw FilesException(FilesError::createFailed, QStringLiteral("cannot remove ") + directory);
                    }
                }
                if (!QDir().mkpath(directory)) {
                    throw FilesException(FilesError::createFailed, QStringLiteral("cannot create ") + directory);
                }
                copyNew(*html->localFile, directory, QStringLiteral("index.html"));
                for (qsizetype index = 0; index < files.size(); ++index) {
                    copyNew(files[index], directory, names[index]);
                }
                if (const auto project = record.value<QString>(QStringLiteral("projectRecordName"))) {
                    return facade.fetchProject(*project, directory, progressHandler);
                }
                return Promise<void>::resolved();
            });
}

Promise<void> CloudKitFacade::fetchProject(
    const QString& recordName, const QString& directory, ProgressHandler progressHandler) const
{
    auto database = database_;
    return fetchRecord(
        database, recordName, [](double p) { return (p + 1) / 3; }, progressHandler, Error::projectFetchFailed)
        .then(platform::async::globalQueue(),
            [facade = *this, recordName, directory, progressHandler](const Record& record) -> Promise<void> {
                const auto document = record.value<QString>(QStringLiteral("document_json"));
                if (!document) {
                    throw CloudKitFacadeException(Error::projectDocumentNotFound, recordName);
                }
                // Unpaired surrogates cannot be written as UTF-8 without loss.
                QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
                const QByteArray bytes = encoder.encode(*document);
                if (encoder.hasError() || QString::fromUtf8(bytes) != *document) {
                    throw CloudKitFacadeException(Error::projectDocumentInvalid, recordName);
                }
                writeReplacing(bytes, directory, QStringLiteral("project.json"));

                const auto blocks = valueOr(record, QStringLiteral("assets"), std::vector<QByteArray> {});
                const QStringList names = valueOr(record, QStringLiteral("assetNames"), QStringList {});
                if (static_cast<qsizetype>(blocks.size()) != names.size()) {
                    throw CloudKitFacadeException(Error::projectAssetCountsNotEqual, recordName);
                }
                for (qsizetype index = 0; index < names.size(); ++index) {
                    writeReplacing(blocks[static_cast<std::size_t>(index)], directory, names[index]);
                }
                const QStringList assetRecords = valueOr(record, QStringLiteral("assetRecordNames"), QStringList {});
                if (!assetRecords.isEmpty()) {
                    return facade.fetchAssets(assetRecords, directory, progressHandler);
                }
                return Promise<void>::resolved();
            });
}

Promise<void> CloudKitFacade::fetchAssets(
    const QStringList& recordNames, const QString& directory, ProgressHandler progressHandler) const
{
    // The progress table needs one entry per record: a list naming one twice is refused.
    if (std::set<QString>(recordNames.begin(), recordNames.end()).size()
        != static_cast<std::size_t>(recordNames.size())) {
        return Promise<void>::rejected(CloudKitFacadeException(Error::assetsFetchFailed, recordNames));
    }
    auto [fetched, resolver] = Promise<std::vector<Record>>::pending();
    struct Table {
        std::mutex mutex;
        std::map<QString, double> fractions;
    };
    auto table = std::make_shared<Table>();
    FetchRecordsOperation operation;
    for (const auto& name : recordNames) {
        operation.recordIDs.push_back(RecordID { name });
        table->fractions[name] = 0;
    }
    operation.perRecordProgress = [table, progressHandler](const RecordID& id, double fraction) {
        double mean = 0;
        {
            const std::scoped_lock lock(table->mutex);
            table->fractions[id.recordName] = fraction;
            for (const auto& entry : table->fractions) {
                mean += entry.second;
            }
            mean /= static_cast<double>(table->fractions.size());
        }
        report(progressHandler, (mean + 2) / 3);
    };
    operation.completion
        = [resolver = resolver, recordNames](std::map<QString, Record> records, std::exception_ptr error) {
              std::vector<Record> ordered;
              for (const auto& name : recordNames) {
                  const auto found = records.find(name);
                  if (found == records.end()) {
                      if (error) {
                          resolver.reject(error);
                      } else {
                          resolver.reject(CloudKitFacadeException(Error::assetsFetchFailed, recordNames));
                      }
                      return;
                  }
                  ordered.push_back(std::move(found->second));
              }
              resolver.fulfill(std::move(ordered));
          };
    database_->add(std::move(operation));
    return fetched.then(platform::async::globalQueue(), [directory](const std::vector<Record>& records) {
        for (const auto& record : records) {
            const QString& name = record.recordID().recordName;
            const auto fileName = record.value<QString>(QStringLiteral("name"));
            if (!fileName) {
                throw CloudKitFacadeException(Error::assetNameNotFound, name);
            }
            const auto data = record.value<Asset>(QStringLiteral("data_ckAsset"));
            if (!data) {
                throw CloudKitFacadeException(Error::assetDataNotFound, name);
            }
            if (!data->localFile) {
                throw CloudKitFacadeException(Error::assetUrlNotFound, name);
            }
            copyNew(*data->localFile, directory, *fileName);
        }
    });
}

} // namespace cloud_kit_facade
