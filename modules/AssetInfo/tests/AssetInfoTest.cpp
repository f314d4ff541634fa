#include <AssetInfo/AssetInfo.hpp>

#include <gtest/gtest.h>

namespace asset_info {
namespace {

// A photo-library asset: equal when it names the same library item.
class LibraryAsset final : public AssetObject {
public:
    explicit LibraryAsset(QString identifier)
        : identifier_(std::move(identifier))
    {
    }
    bool isEqual(const AssetObject& other) const override
    {
        const auto* asset = dynamic_cast<const LibraryAsset*>(&other);
        return asset && asset->identifier_ == identifier_;
    }

private:
    QString identifier_;
};

class Clip final : public AssetObject { };

const QUrl u1("file:///tmp/one.png");
const QUrl u2("file:///tmp/two.png");

TEST(AssetInfo, DictionaryKeepsTheFirstParameterOfEachKind)
{
    const AssetInfo info { AssetType::image, { AssetParameter::url(u1), AssetParameter::url(u2) } };
    const auto dictionary = info.parameterDictionary();
    ASSERT_EQ(dictionary.size(), 1u);
    EXPECT_EQ(std::any_cast<QUrl>(dictionary.at("url")), u1);
    EXPECT_TRUE((AssetInfo { AssetType::camera, {} }).parameterDictionary().empty());
}

TEST(AssetInfo, DictionaryHoldsEachPayloadUnderItsKey)
{
    const auto clip = std::make_shared<const Clip>();
    const auto asset = std::make_shared<const LibraryAsset>("L1");
    const auto image = std::make_shared<const QImage>(2, 2, QImage::Format_ARGB32);
    const AssetInfo info { AssetType::propLibrary,
        { AssetParameter::fnCanvasClip(clip), AssetParameter::phAsset(asset), AssetParameter::image(image),
            AssetParameter::propData(PropData::data("bytes")), AssetParameter::propId("prop-7"),
            AssetParameter::avAsset(asset), AssetParameter::pdfDocument(nullptr) } };
    const auto dictionary = info.parameterDictionary();
    EXPECT_EQ(dictionary.size(), 7u);
    EXPECT_EQ(std::any_cast<AssetObjectPointer>(dictionary.at("fnCanvasClip")), clip);
    EXPECT_EQ(std::any_cast<AssetObjectPointer>(dictionary.at("phAsset")), asset);
    EXPECT_EQ(std::any_cast<AssetObjectPointer>(dictionary.at("avAsset")), asset);
    EXPECT_EQ(std::any_cast<ImagePointer>(dictionary.at("image")), image);
    EXPECT_EQ(std::any_cast<PropData>(dictionary.at("propData")), PropData::data("bytes"));
    EXPECT_EQ(std::any_cast<QString>(dictionary.at("propId")), "prop-7");
    EXPECT_TRUE(dictionary.contains("pdfDocument"));
    EXPECT_EQ(AssetParameterKey::pdfDocument(), "pdfDocument");
    EXPECT_EQ(AssetParameterKey::fnCanvasClip(), "fnCanvasClip");
}

TEST(AssetInfo, ParameterEquality)
{
    const auto clip = std::make_shared<const Clip>();
    const auto image = std::make_shared<const QImage>(1, 1, QImage::Format_ARGB32);
    struct Case {
        const char* name;
        AssetParameter a;
        AssetParameter b;
        bool equal;
    };
    const Case cases[] = {
        { "same clip", AssetParameter::fnCanvasClip(clip), AssetParameter::fnCanvasClip(clip), true },
        { "other clip", AssetParameter::fnCanvasClip(clip),
            AssetParameter::fnCanvasClip(std::make_shared<const Clip>()), false },
        { "library assets naming one item", AssetParameter::phAsset(std::make_shared<const LibraryAsset>("x")),
            AssetParameter::phAsset(std::make_shared<const LibraryAsset>("x")), true },
        { "library assets naming two items", AssetParameter::phAsset(std::make_shared<const LibraryAsset>("x")),
            AssetParameter::phAsset(std::make_shared<const LibraryAsset>("y")), false },
        { "same object, other kind", AssetParameter::phAsset(clip), AssetParameter::avAsset(clip), false },
        { "same image", AssetParameter::image(image), AssetParameter::image(image), true },
        { "equal pixels, other image", AssetParameter::image(image),
            AssetParameter::image(std::make_shared<const QImage>(*image)), false },
        { "equal texts", AssetParameter::propId("a"), AssetParameter::propId(QString("a")), true },
        { "texts", AssetParameter::propId("a"), AssetParameter::propId("b"), false },
        { "urls", AssetParameter::url(u1), AssetParameter::url(QUrl("file:///tmp/one.png")), true },
        { "url and text", AssetParameter::url(u1), AssetParameter::propId(u1.toString()), false },
        { "equal bytes", AssetParameter::propData(PropData::data("abc")),
            AssetParameter::propData(PropData::data(QByteArray("abc"))), true },
        { "bytes and url", AssetParameter::propData(PropData::data("abc")), AssetParameter::propData(PropData::url(u1)),
            false },
        { "missing objects", AssetParameter::avAsset(nullptr), AssetParameter::avAsset(nullptr), true },
        { "missing and present", AssetParameter::avAsset(nullptr), AssetParameter::avAsset(clip), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
    }
}

TEST(AssetInfo, InfoEqualityIsPositional)
{
    const AssetInfo a { AssetType::image, { AssetParameter::url(u1), AssetParameter::propId("p") } };
    const AssetInfo reordered { AssetType::image, { AssetParameter::propId("p"), AssetParameter::url(u1) } };
    EXPECT_EQ(a, (AssetInfo { AssetType::image, { AssetParameter::url(u1), AssetParameter::propId("p") } }));
    EXPECT_NE(a, reordered);
    EXPECT_NE(a, (AssetInfo { AssetType::video, a.parameters }));
    EXPECT_NE(a, (AssetInfo { AssetType::image, { AssetParameter::url(u1) } }));
    const auto hashed = [](AssetType type) {
        platform::hashing::Hasher hasher;
        hash(hasher, type);
        return hasher.finalize();
    };
    EXPECT_EQ(hashed(AssetType::pdf), hashed(AssetType::pdf));
    EXPECT_NE(hashed(AssetType::pdf), hashed(AssetType::image));
}

TEST(AssetInfo, ChooserActionEquality)
{
    const AssetInfo info { AssetType::text, {} };
    EXPECT_EQ(ChooserAction::closed(std::nullopt), ChooserAction::closed(std::nullopt));
    EXPECT_NE(ChooserAction::closed(std::nullopt), ChooserAction::closed(info));
    EXPECT_EQ(ChooserAction::closed(info), ChooserAction::closed(info));
    EXPECT_EQ(ChooserAction::assetSelected(info), ChooserAction::assetSelected(info));
    EXPECT_NE(ChooserAction::assetSelected(info), ChooserAction::closed(info));
    EXPECT_NE(ChooserAction::assetSelected(info), ChooserAction::assetSelected(AssetInfo { AssetType::camera, {} }));
}

} // namespace
} // namespace asset_info
