#include <platform/archive/KeyedUnarchiver.hpp>

#include "ArchiveFormat.hpp"
#include "ArchiveReader.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/PropertyListError.hpp>

namespace platform::archive {

namespace {

[[noreturn]] void notAnArchive(const std::string& detail)
{
    throw ArchiveException(ArchiveError::notAKeyedArchive, "not a keyed archive: " + detail);
}

} // namespace

ArchiveObject unarchivedObject(const QByteArray& data, const ClassSet& allowedClasses, const UnarchiveOptions& options)
{
    PlistValue plist;
    try {
        plist = readPropertyList(data, options.propertyListLimits);
    } catch (const PropertyListException& error) {
        throw ArchiveException(ArchiveError::invalidPropertyList, error.what());
    }
    const auto* archive = plist.get<PlistDictionary>();
    if (archive == nullptr) {
        notAnArchive("the property list is not a dictionary");
    }
    const PlistValue* archiver = archive->find(u"$archiver");
    if (archiver == nullptr || archiver->get<QString>() == nullptr
        || *archiver->get<QString>() != detail::archiverName) {
        notAnArchive("\"$archiver\" is missing or unknown");
    }
    const PlistValue* version = archive->find(u"$version");
    if (version == nullptr || version->get<std::int64_t>() == nullptr
        || *version->get<std::int64_t>() != detail::archiveVersion) {
        notAnArchive("\"$version\" is missing or unsupported");
    }
    const PlistValue* top = archive->find(u"$top");
    const PlistValue* objects = archive->find(u"$objects");
    if (top == nullptr || top->get<PlistDictionary>() == nullptr) {
        notAnArchive("\"$top\" is missing");
    }
    if (objects == nullptr || objects->get<PlistArray>() == nullptr || objects->get<PlistArray>()->empty()
        || !(objects->get<PlistArray>()->front() == PlistValue(detail::nullEntry))) {
        notAnArchive("\"$objects\" is missing or does not begin with \"$null\"");
    }
    const PlistValue* root = top->get<PlistDictionary>()->find(detail::rootKey);
    if (root == nullptr) {
        return {};
    }
    const ClassRegistry& registry = options.registry ? *options.registry : ClassRegistry::shared();
    detail::ArchiveReader reader(*objects->get<PlistArray>(), options, registry);
    return reader.decodeReference(*root, allowedClasses);
}

} // namespace platform::archive
