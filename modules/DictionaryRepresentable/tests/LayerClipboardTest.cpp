#include "DictionaryTestSupport.hpp"

#include "ValueForms.hpp"

#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>
#include <DictionaryRepresentable/LayerClipboard.hpp>

#include <plist/plist.h>

#include <QFile>

#include <cstdlib>
#include <memory>
#include <string>

namespace dictionary_representable::testing {
namespace {

using archive::ArchiveObject;

// Builds a keyed archive object by object with libplist itself, as the original devices lay it out: "$null" first,
// every object referenced by UID, numbers and strings as plain values, collections and boxed values with their
// class entries.
class GoldenArchive {
public:
    GoldenArchive()
        : objects_(plist_new_array())
    {
        plist_array_append_item(objects_, plist_new_string("$null"));
    }
    GoldenArchive(const GoldenArchive&) = delete;
    GoldenArchive& operator=(const GoldenArchive&) = delete;
    ~GoldenArchive()
    {
        if (objects_ != nullptr) {
            plist_free(objects_);
        }
    }

    std::uint64_t add(plist_t object)
    {
        plist_array_append_item(objects_, object);
        return plist_array_get_size(objects_) - 1;
    }
    std::uint64_t string(const char* text) { return add(plist_new_string(text)); }
    std::uint64_t integer(std::uint64_t value) { return add(plist_new_uint(value)); }
    std::uint64_t real(double value) { return add(plist_new_real(value)); }
    std::uint64_t boolean(bool value) { return add(plist_new_bool(value ? 1 : 0)); }

    std::uint64_t value(std::uint64_t special, const char* key, const char* text)
    {
        const std::uint64_t textObject = string(text);
        plist_t object = plist_new_dict();
        plist_dict_set_item(object, "NS.special", plist_new_uint(special));
        plist_dict_set_item(object, key, plist_new_uid(textObject));
        plist_dict_set_item(object, "$class", plist_new_uid(classObject("NSValue")));
        return add(object);
    }

    std::uint64_t array(const std::vector<std::uint64_t>& elements)
    {
        plist_t object = plist_new_dict();
        plist_dict_set_item(object, "NS.objects", uids(elements));
        plist_dict_set_item(object, "$class", plist_new_uid(classObject("NSArray")));
        return add(object);
    }

    std::uint64_t dictionary(const std::vector<std::pair<const char*, std::uint64_t>>& entries)
    {
        std::vector<std::uint64_t> keys;
        std::vector<std::uint64_t> values;
        for (const auto& [key, value] : entries) {
            keys.push_back(string(key));
            values.push_back(value);
        }
        plist_t object = plist_new_dict();
        plist_dict_set_item(object, "NS.keys", uids(keys));
        plist_dict_set_item(object, "NS.objects", uids(values));
        plist_dict_set_item(object, "$class", plist_new_uid(classObject("NSDictionary")));
        return add(object);
    }

    // The binary property list with `root` at the top; the archive gives up its objects.
    QByteArray bytes(std::uint64_t root)
    {
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "root", plist_new_uid(root));
        plist_t archive = plist_new_dict();
        plist_dict_set_item(archive, "$version", plist_new_uint(100000));
        plist_dict_set_item(archive, "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_dict_set_item(archive, "$top", top);
        plist_dict_set_item(archive, "$objects", objects_);
        objects_ = nullptr;
        char* data = nullptr;
        std::uint32_t length = 0;
        plist_to_bin(archive, &data, &length);
        QByteArray result(data, static_cast<qsizetype>(length));
        std::free(data);
        plist_free(archive);
        return result;
    }

private:
    std::uint64_t classObject(const char* name)
    {
        const auto found = classes_.find(name);
        if (found != classes_.end()) {
            return found->second;
        }
        plist_t object = plist_new_dict();
        plist_t hierarchy = plist_new_array();
        plist_array_append_item(hierarchy, plist_new_string(name));
        plist_array_append_item(hierarchy, plist_new_string("NSObject"));
        plist_dict_set_item(object, "$classes", hierarchy);
        plist_dict_set_item(object, "$classname", plist_new_string(name));
        const std::uint64_t index = add(object);
        classes_.emplace(name, index);
        return index;
    }

    static plist_t uids(const std::vector<std::uint64_t>& references)
    {
        plist_t list = plist_new_array();
        for (const std::uint64_t reference : references) {
            plist_array_append_item(list, plist_new_uid(reference));
        }
        return list;
    }

    plist_t objects_;
    std::map<std::string, std::uint64_t> classes_;
};

constexpr const char* goldenLayerId = "3B241101-E2BB-4255-8CAF-4136C566A962";
constexpr const char* goldenImageId = "0F8FAD5B-D9CB-469F-A165-70867728950E";

// An image layer as another device copies it: keyframe motion, crop insets, and its asset file named beside it.
QByteArray goldenLayerArchive(const char* locator)
{
    GoldenArchive archive;
    const std::uint64_t element = archive.dictionary({
        { "bounds", archive.value(3, "NS.rectval", "{{0, 0}, {640, 480}}") },
        { "uuid", archive.string(goldenImageId) },
        { "type", archive.string("imageElement") },
    });
    const std::uint64_t motion = archive.dictionary({
        { "t", archive.string("keyframe") },
        { "k", archive.array({}) },
    });
    const std::uint64_t dataLocator = archive.dictionary({
        { "locator", archive.string(locator) },
        { "type", archive.string("assetDirectoryFilename") },
    });
    const std::uint64_t root = archive.dictionary({
        { "audioLevel", archive.real(0.5) },
        { "element", element },
        { "uuid", archive.string(goldenLayerId) },
        { "isMasked", archive.boolean(false) },
        { "isPersonSegmentationEnabled", archive.boolean(true) },
        { "layerIndex", archive.integer(2) },
        { "startTick", archive.integer(90) },
        { "trimTick", archive.integer(15) },
        { "renderingModel", motion },
        { "cropInsets", archive.value(12, "NS.edgeval", "{0.125, 0, 0.25, 0}") },
        { "dataLocator", dataLocator },
    });
    return archive.bytes(root);
}

TEST(LayerClipboard, GoldenArchiveFromAnotherDeviceIsPasted)
{
    Sandbox sandbox;
    IdMap idMap;
    const PastedLayer pasted = pastedLayer(goldenLayerArchive("IMG_0001.png"), idMap, sandbox.services());
    const model::ComposedElement& layer = pasted.layer;
    EXPECT_EQ(layer.audioLevel, 0.5f);
    EXPECT_EQ(layer.layerIndex, 2);
    EXPECT_EQ(layer.startTick, 90);
    EXPECT_EQ(layer.trimTick, 15);
    EXPECT_TRUE(layer.isPersonSegmentationEnabled);
    EXPECT_EQ(layer.cropInsets, (platform::geometry::EdgeInsets { 0.125, 0, 0.25, 0 }));
    ASSERT_TRUE(layer.element.isImageElement());
    EXPECT_EQ(layer.element.imageElement()->bounds, QRectF(0, 0, 640, 480));
    EXPECT_EQ(idMap.at(layer.id), QUuid::fromString(QLatin1String(goldenLayerId)));
    EXPECT_EQ(idMap.at(layer.element.id()), QUuid::fromString(QLatin1String(goldenImageId)));
    EXPECT_EQ(pasted.dataLocator, model::DataLocator::assetDirectoryFilename(QStringLiteral("IMG_0001.png")));
}

TEST(LayerClipboard, CopiedLayerPastesBackWithItsLocator)
{
    Sandbox sandbox;
    const model::ComposedElement layer = makeLayer({ .element = sampleTextElement(rgba(0, 0, 0, 0.5)),
        .cropInsets = platform::geometry::EdgeInsets { 0, 0.1, 0, 0.1 },
        .renderingModel = keyframeModel() });
    IdMap idMap;
    const PastedLayer pasted = pastedLayer(layerClipboardData(layer, std::nullopt), idMap, sandbox.services());
    EXPECT_EQ(pasted.dataLocator, std::nullopt);
    EXPECT_EQ(idMap.at(pasted.layer.id), layer.id);
    ASSERT_TRUE(pasted.layer.element.isTextElement());
    EXPECT_EQ(pasted.layer.element.textElement()->text, layer.element.textElement()->text);
    EXPECT_TRUE(pasted.layer.renderingModel->isEqual(*layer.renderingModel));

    const model::DataLocator locator = model::DataLocator::applicationSupport(QStringLiteral("Assets/ABC/clip.mov"));
    IdMap again;
    EXPECT_EQ(pastedLayer(layerClipboardData(layer, locator), again, sandbox.services()).dataLocator, locator);
}

TEST(LayerClipboard, NestedMediaLocatorsTravelByTheirOriginalUuidAndAreChecked)
{
    Sandbox sandbox;
    const model::ComposedElement layer = makeLayer({ .element = sampleTextElement(rgba(0, 0, 0, 1)) });
    const QUuid video = QUuid::createUuid();
    const QUuid image = QUuid::createUuid();
    const std::map<QUuid, model::DataLocator> nested {
        { video, model::DataLocator::assetDirectoryFilename(QStringLiteral("clip.mov")) },
        { image, model::DataLocator::localIdentifier(QStringLiteral("8F2A/L0/001")) },
    };
    IdMap idMap;
    EXPECT_EQ(pastedLayer(layerClipboardData(layer, std::nullopt, nested), idMap, sandbox.services()).nestedDataLocators,
        nested);
    IdMap none;
    EXPECT_TRUE(pastedLayer(layerClipboardData(layer, std::nullopt), none, sandbox.services()).nestedDataLocators.empty());

    for (const char* hostile : { "../x", "a/b", "/etc/passwd", "..", "" }) {
        SCOPED_TRACE(hostile);
        IdMap refused;
        const std::map<QUuid, model::DataLocator> bad { { video,
            model::DataLocator::assetDirectoryFilename(QString::fromUtf8(hostile)) } };
        EXPECT_EQ(errorOf<LayerPasteError>([&] {
            std::ignore = pastedLayer(layerClipboardData(layer, std::nullopt, bad), refused, sandbox.services());
        }),
            LayerPasteError::unsafeLocator);
    }
}

TEST(LayerClipboard, HostileLocatorsAreRefusedBeforeBecomingPaths)
{
    using Kind = model::DataLocator::Kind;
    const struct {
        Kind kind;
        const char* value;
        bool safe;
    } cases[] {
        { Kind::assetDirectoryFilename, "IMG_0001.png", true },
        { Kind::assetDirectoryFilename, "../../.bashrc", false },
        { Kind::assetDirectoryFilename, "sub/IMG_0001.png", false },
        { Kind::assetDirectoryFilename, "/etc/passwd", false },
        { Kind::assetDirectoryFilename, "..", false },
        { Kind::assetDirectoryFilename, "", false },
        { Kind::resourceName, "onboarding_image.jpg", true },
        { Kind::resourceName, "../plumo3.ini", false },
        { Kind::applicationSupport, "Assets/ABC/clip.mov", true },
        { Kind::applicationSupport, "Assets/../../../.ssh/id_rsa", false },
        { Kind::applicationSupport, "/home/user/.ssh/id_rsa", false },
        { Kind::applicationSupport, "Assets//clip.mov", false },
        { Kind::localIdentifier, "8F2A/L0/001", true },
        { Kind::cloudIdentifier, "{\"recordName\":\"x\"}", true },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.value);
        const model::DataLocator locator(entry.kind, QString::fromUtf8(entry.value));
        EXPECT_EQ(isSafeDataLocator(locator), entry.safe);
        if (entry.kind == Kind::assetDirectoryFilename && !entry.safe) {
            Sandbox sandbox;
            IdMap idMap;
            EXPECT_EQ(errorOf<LayerPasteError>([&] {
                std::ignore = pastedLayer(goldenLayerArchive(entry.value), idMap, sandbox.services());
            }),
                LayerPasteError::unsafeLocator);
        }
    }
}

TEST(LayerClipboard, BytesThatAreNoLayerArchiveAreRefused)
{
    Sandbox sandbox;
    const QByteArray stringRoot = archive::archivedData(ArchiveObject::string(QStringLiteral("layer")));
    const QByteArray dateInside = archive::archivedData(
        ArchiveObject::dictionary(forms::Builder().object(QStringLiteral("uuid"), ArchiveObject::date({ 0 })).build()));
    ArchiveObject deep = ArchiveObject::dictionary({});
    for (int level = 0; level < 300; ++level) {
        deep = ArchiveObject::array({ deep });
    }
    const struct {
        const char* name;
        QByteArray bytes;
        LayerPasteError error;
    } cases[] {
        { "not an archive", QByteArray("plain text on the clipboard"), LayerPasteError::unreadableArchive },
        { "truncated archive", goldenLayerArchive("a.png").left(200), LayerPasteError::unreadableArchive },
        { "a class outside the layer's", dateInside, LayerPasteError::unreadableArchive },
        { "nested beyond the depth bound", archive::archivedData(deep), LayerPasteError::unreadableArchive },
        { "a string at the root", stringRoot, LayerPasteError::notALayer },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        IdMap idMap;
        EXPECT_EQ(errorOf<LayerPasteError>([&] { std::ignore = pastedLayer(entry.bytes, idMap, sandbox.services()); }),
            entry.error);
    }
}

TEST(LayerClipboard, PastedMaskedLayerOwnsAMaskCopyAndARefusedPasteCopiesNothing)
{
    Sandbox sandbox;
    model::ComposedElement layer = makeLayer({});
    sandbox.writeMask(layer.id, QSize(16, 16), 128);
    layer.maskLoadable = model::MaskLoadable::create(QUrl::fromLocalFile(sandbox.maskPath(layer.id)), layer.id);

    IdMap refusedMap;
    const QByteArray hostile
        = layerClipboardData(layer, model::DataLocator::assetDirectoryFilename(QStringLiteral("../escape.png")));
    EXPECT_EQ(errorOf<LayerPasteError>([&] { std::ignore = pastedLayer(hostile, refusedMap, sandbox.services()); }),
        LayerPasteError::unsafeLocator);
    EXPECT_EQ(sandbox.maskFiles().size(), 1);

    IdMap idMap;
    const PastedLayer pasted = pastedLayer(layerClipboardData(layer, std::nullopt), idMap, sandbox.services());
    ASSERT_NE(pasted.layer.maskLoadable, nullptr);
    EXPECT_NE(pasted.layer.maskLoadable->url().toLocalFile(), sandbox.maskPath(pasted.layer.id)) << "a snapshot";
    EXPECT_TRUE(QFile::exists(sandbox.maskPath(pasted.layer.id)));
    EXPECT_EQ(sandbox.maskFiles().size(), 2);
}

} // namespace
} // namespace dictionary_representable::testing
