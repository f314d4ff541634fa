#include <FennicImport/FennicDocumentReader.hpp>
#include <FennicImport/FennicImportManagerError.hpp>

#include "DocumentSignature.hpp"

#include <Common/DebugLog.hpp>
#include <FennicModel/FennicComposition.hpp>
#include <FennicModel/FennicDrawingSequence.hpp>
#include <FennicModel/FennicModelClasses.hpp>

#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/files/Zip.hpp>

#include <QUuid>

#include <iostream>
#include <map>
#include <optional>
#include <vector>

namespace fennic_import {

using namespace fennic_model;
using platform::files::ZipError;
using platform::files::ZipException;

namespace {

const QString dataEntryName = QStringLiteral("plumo.data");

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The root array's clips, which this read owns and links: the unarchiver has just made them.
std::vector<std::shared_ptr<FennicCanvasClip>> rootClips(const QByteArray& data)
{
    const platform::archive::ArchiveObject root = platform::archive::unarchivedObject(data, documentClasses());
    const platform::archive::ObjectArray* elements = root.asArray();
    if (elements == nullptr) {
        throw FennicImportManagerException(FennicImportManagerError::unarchiveCanvasClipFailed, "no root array");
    }
    std::vector<std::shared_ptr<FennicCanvasClip>> clips;
    clips.reserve(elements->size());
    for (const auto& element : *elements) {
        auto clip = element.asCodable<FennicCanvasClip>();
        if (!clip) {
            throw FennicImportManagerException(
                FennicImportManagerError::unarchiveCanvasClipFailed, "a root element that is no canvas clip");
        }
        clips.push_back(std::const_pointer_cast<FennicCanvasClip>(std::move(clip)));
    }
    return clips;
}

void linkComposedClips(const std::shared_ptr<const FennicComposition>& composition,
    const std::map<QString, std::shared_ptr<FennicCanvasClip>>& clipsByGuid)
{
    for (const auto& composedClip : composition->canvasComposedClips()) {
        const auto found = clipsByGuid.find(composedClip->guid());
        if (found == clipsByGuid.end()) {
            common::debugLog(common::DLogWarningLevel::warning,
                QStringLiteral("WARNING CANVAS CLIP NOT FOUND FOR GUID: ") + composedClip->guid());
            throw FennicImportManagerException(
                FennicImportManagerError::canvasClipNotFound, composedClip->guid().toStdString());
        }
        composedClip->link(found->second, composition);
    }
}

} // namespace

std::shared_ptr<const FennicCanvasClip> unarchiveCanvasClip(const QByteArray& data, bool assigningNewGUIDs)
{
    const std::vector<std::shared_ptr<FennicCanvasClip>> clips = rootClips(data);
    if (clips.empty()) {
        throw FennicImportManagerException(FennicImportManagerError::nilCanvasClip);
    }
    std::map<QString, std::shared_ptr<FennicCanvasClip>> clipsByGuid;
    for (const auto& clip : clips) {
        clipsByGuid[clip->guid()] = clip;
    }
    for (const auto& clip : clips) {
        if (const auto composition = std::dynamic_pointer_cast<const FennicComposition>(clip)) {
            linkComposedClips(composition, clipsByGuid);
        }
        if (!assigningNewGUIDs) {
            continue;
        }
        clip->setGuid(newGuid());
        if (const auto sequence = std::dynamic_pointer_cast<const FennicDrawingSequence>(clip)) {
            for (const auto& drawing : sequence->drawings()) {
                drawing->setGuid(newGuid());
            }
        }
    }
    // The main clip keeps the whole array alive: placements refer to their clips weakly.
    const auto graph = std::make_shared<const std::vector<std::shared_ptr<FennicCanvasClip>>>(clips);
    return std::shared_ptr<const FennicCanvasClip>(graph, clips.back().get());
}

std::shared_ptr<const FennicCanvasClip> readDocument(const QString& path)
{
    platform::files::ZipReadOptions options;
    options.firstWord = detail::repairedFirstWord(path);
    std::optional<platform::files::ZipReader> archive;
    try {
        archive.emplace(path, options);
    } catch (const ZipException& error) {
        if (error.code() != ZipError::openFailed) {
            throw;
        }
        throw FennicImportManagerException(FennicImportManagerError::createArchiveFailed, error.what());
    }
    std::optional<platform::files::ZipEntry> dataEntry;
    for (const auto& entry : archive->entries()) {
        if (entry.name != dataEntryName) {
            continue;
        }
        // Which of two data entries is meant cannot be told.
        if (dataEntry) {
            throw FennicImportManagerException(
                FennicImportManagerError::createArchiveFailed, "two entries named " + dataEntryName.toStdString());
        }
        dataEntry = entry;
    }
    if (!dataEntry) {
        throw FennicImportManagerException(FennicImportManagerError::dataEntryNotFound);
    }
    const QByteArray data = archive->readAll(*dataEntry);
    std::cout << "byte count = " << data.size() << std::endl;
    return unarchiveCanvasClip(data, true);
}

std::shared_ptr<const FennicCanvasClip> readFileCoordinated(const QString& path)
{
    return readDocument(path);
}

} // namespace fennic_import
