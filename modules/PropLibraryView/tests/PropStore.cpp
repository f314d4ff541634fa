#include "PropStore.hpp"

#include <QDateTime>
#include <QDir>
#include <QImage>

namespace prop_library_view::testing {

using platform::cloud::Asset;
using platform::cloud::Record;
using platform::cloud::RecordID;
using platform::cloud::Reference;

PropStore::PropStore(int pageSize)
    : database_(std::make_shared<platform::cloud::FolderDatabase>(folder_.path(), pageSize))
{
}

void PropStore::addProp(const QString& propId, std::optional<QColor> thumbnail, bool withPayload)
{
    Record record(QStringLiteral("Thumbnail"), RecordID { propId });
    record.set(QStringLiteral("sortDate"), QDateTime::fromSecsSinceEpoch(1700000000 + saved_++, Qt::UTC));
    if (thumbnail) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(*thumbnail);
        const QString file = QDir(files_.path()).filePath(QStringLiteral("thumbnail-%1.png").arg(saved_));
        image.save(file, "PNG");
        record.set(QStringLiteral("data_ckAsset"), Asset { file });
    }
    database_->saveRecord(record);
    if (withPayload) {
        Record payload(QStringLiteral("LegacyData"), RecordID { QStringLiteral("legacy-") + QString::number(saved_) });
        payload.set(QStringLiteral("propId"), Reference { RecordID { propId }, Reference::Action::deleteSelf });
        payload.set(QStringLiteral("legacyId"), QStringLiteral("legacy-") + propId);
        payload.set(QStringLiteral("data"), QByteArray("payload of ") + propId.toUtf8());
        database_->saveRecord(payload);
    }
}

void PropStore::addTag(const QString& tag, const QStringList& props)
{
    Record record(QStringLiteral("Tag"), RecordID { QLatin1Char('/') + tag + QLatin1Char('/') });
    record.set(QStringLiteral("props"), props);
    database_->saveRecord(record);
}

void HeldDatabase::add(platform::cloud::FetchRecordsOperation operation)
{
    QStringList names;
    for (const auto& id : operation.recordIDs) {
        names.push_back(id.recordName);
    }
    {
        const std::lock_guard lock(mutex_);
        fetchedNames_.push_back(names);
        if (holdFetches) {
            held_.push_back(std::move(operation));
            return;
        }
        held_.push_back(std::nullopt);
    }
    inner_->add(std::move(operation));
}

void HeldDatabase::add(platform::cloud::QueryOperation operation)
{
    {
        const std::lock_guard lock(mutex_);
        ++queries_;
    }
    inner_->add(std::move(operation));
}

std::vector<QStringList> HeldDatabase::fetchedNames() const
{
    const std::lock_guard lock(mutex_);
    return fetchedNames_;
}

int HeldDatabase::queries() const
{
    const std::lock_guard lock(mutex_);
    return queries_;
}

std::size_t HeldDatabase::heldCount() const
{
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(held_.begin(), held_.end(), [](const auto& op) { return op.has_value(); }));
}

void HeldDatabase::release(std::size_t index)
{
    std::optional<platform::cloud::FetchRecordsOperation> operation;
    {
        const std::lock_guard lock(mutex_);
        if (index >= held_.size() || !held_[index]) {
            return;
        }
        operation = std::move(held_[index]);
        held_[index].reset();
    }
    inner_->add(std::move(*operation));
}

} // namespace prop_library_view::testing
