#include <HelpView/TutorialUtilities.hpp>

#include <Codable/JsonDecoder.hpp>
#include <Common/PropStatus.hpp>
#include <Model/CloudKitElementDocument.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <PersistentStore/RecordInputs.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/files/CheckedPath.hpp>

#include <QDebug>
#include <QFile>

namespace help_view {

using Error = TutorialUtilitiesError;
namespace names = platform::archive::class_names;

std::string describe(TutorialUtilitiesError error)
{
    switch (error) {
    case Error::assetNameNotFound:
        return "a drawing has no asset name";
    case Error::drawingDataLocatorError:
        return "a drawing's data has no locator";
    case Error::drawingDataUrlNotFound:
        return "a drawing's data file is missing";
    case Error::drawingDictionaryError:
        return "a drawing's data is not a dictionary";
    case Error::drawingIndexTypeInvalid:
        return "a drawing's index type is unknown";
    case Error::drawingIndexTypeNotFound:
        return "a drawing's index type is missing";
    case Error::elementDocumentInvalid:
        return "the tutorial's document is not a project";
    case Error::jsonDocumentNotFound:
        return "the tutorial's document is missing";
    case Error::sampleDataNotFound:
        return "a media file the project names is missing";
    case Error::unarchiveDrawingEntryFailed:
        return "a drawing's data archive holds no dictionary";
    }
    return "tutorial set-up error";
}

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    return file.readAll();
}

std::optional<QByteArray> bytes(const platform::archive::ObjectDictionary& dictionary, const char* key)
{
    const auto* value = dictionary.find(QString::fromLatin1(key));
    const auto* data = value != nullptr ? value->template get<QByteArray>() : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    return *data;
}

model::CompositionDocument setUp(const QString& projectFile,
    const std::function<model::DataLocator(const QString&)>& locate, const TutorialUtilities::AssetFile& assetFile,
    const codable::ElementKindDispatch& dispatch, persistent_store::PersistentStore& store)
{
    const auto transfer = codable::JsonDecoder(dispatch).decode<model::CloudKitElementDocument>(readAll(projectFile));
    const auto* project
        = dynamic_cast<const model::ElementDocumentValue<model::CompositionDocument>*>(transfer.elementDocument.get());
    if (project == nullptr) {
        throw TutorialUtilitiesException(Error::elementDocumentInvalid);
    }
    persistent_store::RecordCreationInputs inputs;
    for (const auto& [id, name] : transfer.assetMap) {
        inputs.dataLocators.emplace(id, locate(name));
        // Without its file the layer would open empty.
        if (!assetFile(name)) {
            throw TutorialUtilitiesException(Error::sampleDataNotFound, name);
        }
    }
    inputs.storeDataProvider = [assetMap = transfer.assetMap, assetFile](const model::Drawing& drawing) {
        return TutorialUtilities::drawingStoreData(drawing, assetMap, assetFile);
    };
    const QString storeIdentifier = store.openStore();
    model::CompositionDocument document = project->document();
    try {
        store.insertCompositionDocument(document, inputs, storeIdentifier);
    } catch (...) {
        // The tutorial's store holds nothing worth keeping.
        try {
            store.removeStore(storeIdentifier);
        } catch (const std::exception& error) {
            qWarning().noquote() << "TutorialUtilities: the tutorial's store could not be removed:" << error.what();
        }
        throw;
    }
    return document;
}

} // namespace

model::CompositionDocument TutorialUtilities::tutorialDocument(const QString& projectFile, const AssetFile& assetFile,
    const QString& assetDirectoryPath, const codable::ElementKindDispatch& dispatch,
    persistent_store::PersistentStore& store)
{
    return setUp(
        projectFile,
        [&](const QString& name) {
            // Asset names become file names: one that would leave the folder is refused.
            std::ignore = platform::files::checkedJoin(assetDirectoryPath, name);
            return model::DataLocator::applicationSupport(assetDirectoryPath + QLatin1Char('/') + name);
        },
        assetFile, dispatch, store);
}

model::CompositionDocument TutorialUtilities::sampleDocument(const QString& projectFile,
    const AssetLocator& assetLocator, const AssetFile& assetFile, const codable::ElementKindDispatch& dispatch,
    persistent_store::PersistentStore& store)
{
    return setUp(projectFile, assetLocator, assetFile, dispatch, store);
}

model::CompositionDocument TutorialUtilities::catalogueSampleDocument(const QString& sampleId,
    const SampleFile& sampleFile, const codable::ElementKindDispatch& dispatch, persistent_store::PersistentStore& store)
{
    const std::optional<QString> project = sampleFile(sampleId, QStringLiteral("json"));
    if (!project) {
        throw TutorialUtilitiesException(Error::jsonDocumentNotFound, sampleId);
    }
    return sampleDocument(
        *project, [](const QString& name) { return model::DataLocator::resourceName(name); },
        [sampleFile](const QString& name) { return sampleFile(name, std::nullopt); }, dispatch, store);
}

TutorialUtilities::DrawingStoreData TutorialUtilities::drawingStoreData(
    const model::Drawing& drawing, const std::map<QUuid, QString>& assetMap, const AssetFile& assetFile)
{
    const auto name = assetMap.find(drawing.id);
    if (name == assetMap.end()) {
        throw TutorialUtilitiesException(Error::assetNameNotFound);
    }
    const auto file = assetFile(name->second);
    if (!file) {
        throw TutorialUtilitiesException(Error::drawingDataUrlNotFound);
    }
    const platform::archive::ClassSet allowed { names::dictionary, names::array, names::string, names::data,
        names::value, names::number };
    const auto root = platform::archive::unarchivedObject(readAll(*file), allowed);
    const auto* dictionary = root.asDictionary();
    if (dictionary == nullptr
        || !std::all_of(dictionary->entries.begin(), dictionary->entries.end(),
            [](const auto& entry) { return entry.first.asString() != nullptr; })) {
        throw TutorialUtilitiesException(Error::unarchiveDrawingEntryFailed);
    }
    const auto* indexType = dictionary->find(QStringLiteral("indexType"));
    const auto* number = indexType != nullptr ? indexType->get<platform::archive::Number>() : nullptr;
    if (number == nullptr || !std::holds_alternative<std::int64_t>(number->value)) {
        throw TutorialUtilitiesException(Error::drawingIndexTypeNotFound);
    }
    const std::optional<common::RenderingIndexType> width
        = common::renderingIndexTypeFromRawValue(std::get<std::int64_t>(number->value));
    if (!width) {
        throw TutorialUtilitiesException(Error::drawingIndexTypeInvalid);
    }
    core_data_model::DrawingRenderingData rendering;
    rendering.indexType = *width;
    rendering.indexData = bytes(*dictionary, "indexData");
    rendering.vertexData = bytes(*dictionary, "vertexData");
    core_data_model::DrawingGraphicsData graphics;
    graphics.drawingVersion = drawing.version;
    graphics.shapesData = bytes(*dictionary, "shapesData");
    return { graphics, rendering };
}

} // namespace help_view
