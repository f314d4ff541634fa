#include <PropLibraryView/CloudKitPropLibraryManager.hpp>

#include <PropLibraryView/CKPropLibraryManagerError.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/cloud/Predicate.hpp>
#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <mutex>

namespace prop_library_view {

using asset_info::AssetParameter;
using asset_info::PropData;
using platform::async::MainQueue;
using platform::async::Promise;
using platform::cloud::Record;
using platform::cloud::RecordID;

namespace {

QString describeError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return QString::fromStdString(thrown.what());
    } catch (...) {
        return QStringLiteral("UNKNOWN ERROR");
    }
}

// A thumbnail file as a picture, within bounds, in the form the grid draws without converting it again.
std::optional<QImage> loadImage(const QString& file)
{
    QImageReader reader(file);
    reader.setAllocationLimit(64);
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

// The cache file of a prop; none for a prop id that is no plain file name ("a/b", "..").
std::optional<QString> cacheFile(const QString& folder, const QString& propId)
{
    try {
        return platform::files::checkedJoin(folder, propId);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The editor deletes a payload file once read, and a store may hand out the file it keeps: the editor gets a copy.
std::vector<AssetParameter> withPayloadCopied(
    std::vector<AssetParameter> parameters, const std::function<std::optional<QString>()>& temporaryFolder)
{
    for (AssetParameter& parameter : parameters) {
        const PropData* data = parameter.payloadIf<PropData>();
        if (data == nullptr || data->fileURL() == nullptr) {
            continue;
        }
        const std::optional<QString> folder = temporaryFolder ? temporaryFolder() : std::nullopt;
        if (!folder) {
            throw platform::files::FilesException(
                platform::files::FilesError::locationUnavailable, "no temporary folder for the prop's file");
        }
        const QString copy = QDir(*folder).filePath(
            QStringLiteral("prop-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!QFile::copy(data->fileURL()->toLocalFile(), copy)) {
            throw platform::files::FilesException(platform::files::FilesError::createFailed, copy.toStdString());
        }
        parameter = AssetParameter::propData(PropData::url(QUrl::fromLocalFile(copy)));
    }
    return parameters;
}

} // namespace

CloudKitPropLibraryManager& CloudKitPropLibraryManager::shared()
{
    static const std::shared_ptr<CloudKitPropLibraryManager> manager = make(PropLibraryEnvironment::standard());
    return *manager;
}

std::shared_ptr<CloudKitPropLibraryManager> CloudKitPropLibraryManager::make(PropLibraryEnvironment environment)
{
    auto manager = std::make_shared<CloudKitPropLibraryManager>(std::move(environment));
    manager->queryAllProps(std::nullopt);
    return manager;
}

CloudKitPropLibraryManager::CloudKitPropLibraryManager(PropLibraryEnvironment environment)
    : environment_(std::move(environment))
{
}

void CloudKitPropLibraryManager::debug(const QString& line) const
{
    if (environment_.debugLine) {
        environment_.debugLine(line);
    }
}

void CloudKitPropLibraryManager::queryAllProps(std::optional<platform::cloud::QueryCursor> cursor)
{
    if (!environment_.database) {
        return;
    }
    auto page = std::make_shared<QStringList>();
    auto pageMutex = std::make_shared<std::mutex>();
    platform::cloud::QueryOperation operation;
    if (cursor) {
        operation.start = std::move(*cursor);
    } else {
        operation.start = platform::cloud::Query { QStringLiteral("Thumbnail"), platform::cloud::Predicate::always(),
            { { QStringLiteral("sortDate"), true } } };
    }
    // Names only.
    operation.desiredKeys = QStringList {};
    operation.recordFetched = [page, pageMutex](const Record& record) {
        const std::lock_guard lock(*pageMutex);
        page->push_back(record.recordID().recordName);
    };
    operation.completion = [weak = weak_from_this(), page, pageMutex](
                               std::optional<platform::cloud::QueryCursor> next, std::exception_ptr error) {
        QStringList names;
        {
            const std::lock_guard lock(*pageMutex);
            names = *page;
        }
        MainQueue::async([weak, names = std::move(names), next = std::move(next), error]() mutable {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (error) {
                // The listing ends here, as after its last page.
                self->debug(describeError(error));
                next.reset();
            }
            self->pageArrived(std::move(names), std::move(next));
        });
    };
    environment_.database->add(std::move(operation));
}

void CloudKitPropLibraryManager::pageArrived(QStringList page, std::optional<platform::cloud::QueryCursor> cursor)
{
    allPropIds_ += page;
    if (searchTags_.isEmpty()) {
        const int first = static_cast<int>(propIds_.size());
        propIds_ += page;
        if (cursor) {
            std::vector<int> items;
            for (int index = first; index < first + static_cast<int>(page.size()); ++index) {
                items.push_back(index);
            }
            if (const auto grid = delegate()) {
                grid->propLibraryDidInsertItems(items);
            }
        } else if (const auto grid = delegate()) {
            grid->propLibraryDidReload();
        }
    }
    if (cursor) {
        queryAllProps(std::move(cursor));
    } else {
        debug(QStringLiteral("QUERY ALL COMPLETE: %1 PROPS").arg(allPropIds_.size()));
    }
}

QStringList CloudKitPropLibraryManager::tagsOf(const QString& searchString)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return searchString.split(blanks, Qt::SkipEmptyParts);
}

void CloudKitPropLibraryManager::setSearchString(std::optional<QString> searchString)
{
    searchString_ = std::move(searchString);
    updateSearchTags();
}

void CloudKitPropLibraryManager::clearThumbnailBookkeeping()
{
    requestedIndexSet_.clear();
    fetchedIndexSet_.clear();
    propIdToCellMap_.clear();
}

void CloudKitPropLibraryManager::updateSearchTags()
{
    const QStringList tags = tagsOf(searchString_.value_or(QString()));
    if (tags == searchTags_) {
        return;
    }
    searchTags_ = tags;
    if (!searchTags_.isEmpty()) {
        searchByTags();
        return;
    }
    // A search still under way must not land in the full list.
    searchID_ = QUuid::createUuid();
    clearThumbnailBookkeeping();
    propIds_ = allPropIds_;
    if (const auto grid = delegate()) {
        grid->propLibraryDidReload();
    }
}

void CloudKitPropLibraryManager::searchByTags()
{
    const QUuid id = QUuid::createUuid();
    searchID_ = id;
    clearThumbnailBookkeeping();
    propIds_.clear();
    QStringList quoted;
    for (const QString& tag : searchTags_) {
        quoted.push_back(QLatin1Char('"') + tag + QLatin1Char('"'));
    }
    debug(QStringLiteral("UPDATE, SEARCH TAGS: [") + quoted.join(QStringLiteral(", ")) + QLatin1Char(']'));
    if (!environment_.database) {
        return;
    }
    platform::cloud::FetchRecordsOperation operation;
    for (const QString& tag : searchTags_) {
        operation.recordIDs.push_back(RecordID { QLatin1Char('/') + tag + QLatin1Char('/') });
    }
    operation.completion = [weak = weak_from_this(), id](std::map<QString, Record> records, std::exception_ptr error) {
        QStringList result;
        std::vector<QString> lines;
        if (!records.empty()) {
            std::set<QString> union_;
            for (const auto& [name, record] : records) {
                const std::optional<QStringList> props = record.value<QStringList>(QStringLiteral("props"));
                if (!props) {
                    lines.push_back(QStringLiteral("PROP IDS NOT FOUND: ") + name);
                    continue;
                }
                union_.insert(props->begin(), props->end());
            }
            // Descending string order.
            for (auto prop = union_.rbegin(); prop != union_.rend(); ++prop) {
                result.push_back(*prop);
            }
        } else {
            lines.push_back(error ? describeError(error) : QStringLiteral("UNKNOWN ERROR"));
        }
        MainQueue::async([weak, id, result = std::move(result), lines = std::move(lines)] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            for (const QString& line : lines) {
                self->debug(line);
            }
            // Compared here, where the id changes: a newer search or a cleared one wins.
            if (self->searchID_ != id) {
                return;
            }
            self->propIds_ += result;
            if (const auto grid = self->delegate()) {
                grid->propLibraryDidReload();
            }
        });
    };
    environment_.database->add(std::move(operation));
}

std::optional<QString> CloudKitPropLibraryManager::thumbnailsFolder(bool create) const
{
    const std::optional<QString> caches = environment_.cachesFolder ? environment_.cachesFolder() : std::nullopt;
    if (!caches) {
        debug(QStringLiteral("no caches folder"));
        return std::nullopt;
    }
    const QString folder = QDir(*caches).filePath(thumbnailsFolderName);
    if (create && !QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        debug(QStringLiteral("cannot make ") + folder);
        return std::nullopt;
    }
    return folder;
}

void CloudKitPropLibraryManager::requestThumbnail(int index, PropLibraryThumbnailImageConsumer& consumer)
{
    if (index < 0 || index >= propCount()) {
        return;
    }
    const QString propId = propIds_[index];
    consumer.setPropId(propId);
    const CellWrapper cell { consumer.consumerLifetime(), &consumer };
    if (const std::optional<QString> folder = thumbnailsFolder(false)) {
        if (const std::optional<QString> file = cacheFile(*folder, propId); file && QFileInfo::exists(*file)) {
            // Decoded off the main thread. A cache file that does not read goes, and the thumbnail is downloaded
            // again: otherwise it would stay blank for good.
            showThumbnail(cell, propId, *file, [weak = weak_from_this(), cell, propId, index, file = *file] {
                QFile::remove(file);
                if (const auto self = weak.lock()) {
                    self->queueThumbnail(cell, propId, index);
                }
            });
            return;
        }
    }
    queueThumbnail(cell, propId, index);
}

void CloudKitPropLibraryManager::queueThumbnail(const CellWrapper& cell, const QString& propId, int index)
{
    if (index >= propCount() || propIds_[index] != propId) {
        return;
    }
    propIdToCellMap_.insert_or_assign(propId, cell);
    requestedIndexSet_.insert(index);
    MainQueue::async([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->updateThumbnailsToFetch();
        }
    });
}

void CloudKitPropLibraryManager::showThumbnail(
    const CellWrapper& cell, const QString& propId, const QString& file, std::function<void()> unreadable)
{
    if (cell.lifetime.expired()) {
        return;
    }
    // Decoding dominates showing a thumbnail: the main thread stays free while it scrolls.
    platform::async::globalQueue().async([cell, propId, file, unreadable = std::move(unreadable)] {
        std::optional<QImage> image = loadImage(file);
        MainQueue::async([cell, propId, image = std::move(image), unreadable] {
            if (!image) {
                if (unreadable) {
                    unreadable();
                }
                return;
            }
            // Not to a cell that is gone or shows another prop by now.
            const auto alive = cell.lifetime.lock();
            if (alive && cell.cell->propId() == propId) {
                cell.cell->setThumbnailImage(*image);
            }
        });
    });
}

void CloudKitPropLibraryManager::updateThumbnailsToFetch()
{
    std::vector<int> added;
    std::set_difference(requestedIndexSet_.begin(), requestedIndexSet_.end(), fetchedIndexSet_.begin(),
        fetchedIndexSet_.end(), std::back_inserter(added));
    fetchedIndexSet_ = requestedIndexSet_;
    if (added.empty()) {
        return;
    }
    for (const int index : added) {
        if (index < propCount()) {
            thumbnailsToFetch_.push_back(propIds_[index]);
        }
    }
    if (!isFetchingThumbnails_) {
        fetchThumbnails();
    }
}

void CloudKitPropLibraryManager::fetchThumbnails()
{
    const std::optional<QString> folder = thumbnailsFolder(true);
    if (!folder || !environment_.database) {
        // Nothing can be kept: later requests start again once the folder can be made.
        isFetchingThumbnails_ = false;
        return;
    }
    isFetchingThumbnails_ = true;
    const qsizetype count = std::min<qsizetype>(thumbnailBatchSize, thumbnailsToFetch_.size());
    const QStringList batch = thumbnailsToFetch_.mid(thumbnailsToFetch_.size() - count);
    thumbnailsToFetch_.remove(thumbnailsToFetch_.size() - count, count);
    platform::cloud::FetchRecordsOperation operation;
    for (const QString& name : batch) {
        operation.recordIDs.push_back(RecordID { name });
    }
    operation.completion = [weak = weak_from_this(), batch, folder = *folder](
                               std::map<QString, Record> records, std::exception_ptr error) {
        std::vector<std::pair<QString, QString>> delivered;
        std::vector<QString> lines;
        if (error) {
            lines.push_back(describeError(error));
        }
        for (const QString& name : batch) {
            const auto found = records.find(name);
            if (found == records.end()) {
                continue;
            }
            const auto asset = found->second.value<platform::cloud::Asset>(QStringLiteral("data_ckAsset"));
            if (!asset || !asset->localFile) {
                lines.push_back(QStringLiteral("THUMBNAIL ASSET NOT FOUND: ") + name);
                continue;
            }
            const std::optional<QString> target = cacheFile(folder, name);
            if (!target) {
                // A name that cannot be a cache file: shown from the downloaded file, not kept.
                delivered.emplace_back(name, *asset->localFile);
                continue;
            }
            if (!QFileInfo::exists(*target)) {
                // A copy, written under another name and renamed: the store's own file stays where it is.
                const QString partial = *target + QStringLiteral(".partial");
                QFile::remove(partial);
                if (!QFile::copy(*asset->localFile, partial) || !QFile::rename(partial, *target)) {
                    QFile::remove(partial);
                    lines.push_back(QStringLiteral("ERROR MOVING THUMBNAIL FILE: ") + *asset->localFile);
                }
            }
            delivered.emplace_back(name, *target);
        }
        MainQueue::async([weak, delivered = std::move(delivered), lines = std::move(lines)] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            for (const QString& line : lines) {
                self->debug(line);
            }
            for (const auto& [name, file] : delivered) {
                self->deliverThumbnail(name, file);
            }
            self->continueFetchingThumbnails();
        });
    };
    environment_.database->add(std::move(operation));
}

void CloudKitPropLibraryManager::continueFetchingThumbnails()
{
    if (!thumbnailsToFetch_.isEmpty()) {
        fetchThumbnails();
    } else {
        isFetchingThumbnails_ = false;
    }
}

void CloudKitPropLibraryManager::deliverThumbnail(const QString& propId, const QString& file)
{
    const auto found = propIdToCellMap_.find(propId);
    if (found == propIdToCellMap_.end() || found->second.lifetime.expired()
        || found->second.cell->propId() != propId) {
        return;
    }
    showThumbnail(found->second, propId, file, nullptr);
}

std::vector<AssetParameter> CloudKitPropLibraryManager::assetParameters(const Record& record)
{
    const std::optional<QString> legacyId = record.value<QString>(QStringLiteral("legacyId"));
    if (!legacyId) {
        throw CKPropLibraryManagerException(CKPropLibraryManagerError::propIdNotFound);
    }
    if (const std::optional<QByteArray> data = record.value<QByteArray>(QStringLiteral("data"))) {
        return { AssetParameter::propId(*legacyId), AssetParameter::propData(PropData::data(*data)) };
    }
    const auto asset = record.value<platform::cloud::Asset>(QStringLiteral("data_ckAsset"));
    if (asset && asset->localFile) {
        return { AssetParameter::propId(*legacyId),
            AssetParameter::propData(PropData::url(QUrl::fromLocalFile(*asset->localFile))) };
    }
    throw CKPropLibraryManagerException(CKPropLibraryManagerError::propDataNotFound);
}

Promise<std::vector<AssetParameter>> CloudKitPropLibraryManager::propAssetParameters(int index)
{
    using Parameters = std::vector<AssetParameter>;
    if (index < 0 || index >= propCount() || !environment_.database) {
        return Promise<Parameters>::rejected(
            CKPropLibraryManagerException(CKPropLibraryManagerError::propIndexOutOfRange));
    }
    auto [promise, resolver] = Promise<Parameters>::pending();
    const platform::cloud::Reference reference { RecordID { propIds_[index] },
        platform::cloud::Reference::Action::deleteSelf };
    platform::cloud::QueryOperation operation;
    operation.start = platform::cloud::Query { QStringLiteral("LegacyData"),
        platform::cloud::Predicate(QStringLiteral("propId == %@"), { QVariant::fromValue(reference) }), {} };
    auto kept = std::make_shared<std::optional<Record>>();
    auto keptMutex = std::make_shared<std::mutex>();
    operation.recordFetched = [kept, keptMutex](const Record& record) {
        const std::lock_guard lock(*keptMutex);
        *kept = record;
    };
    operation.completion = [kept, keptMutex, resolver = resolver, temporaryFolder = environment_.temporaryFolder](
                               std::optional<platform::cloud::QueryCursor>, std::exception_ptr error) {
              if (error) {
                  resolver.reject(error);
                  return;
              }
              std::optional<Record> record;
              {
                  const std::lock_guard lock(*keptMutex);
                  record = *kept;
              }
              if (!record) {
                  resolver.reject(CKPropLibraryManagerException(CKPropLibraryManagerError::elementNotFound));
                  return;
              }
              try {
                  resolver.fulfill(withPayloadCopied(assetParameters(*record), temporaryFolder));
              } catch (...) {
                  resolver.reject(std::current_exception());
              }
          };
    environment_.database->add(std::move(operation));
    return promise;
}

} // namespace prop_library_view
