// First: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Model/ComposableElement.hpp>

#include <Model/RenderingModel.hpp>
#include <Model/TextValues.hpp>

#include "ComposedElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace model {
namespace {

using namespace Qt::StringLiterals;
using platform::async::Promise;
using platform::reactive::Observable;
using testing::StillMotion;

// A still element: its fields, value equality, and the rest of the interface answered plainly.
template <typename Self, ComposableElementType kind> class StillElement : public ComposableElement {
public:
    StillElement(QUuid id, QRectF bounds, std::int64_t thumbnailCount = 1)
        : id_(id)
        , bounds_(bounds)
        , thumbnailCount_(thumbnailCount)
    {
    }

    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] std::int64_t thumbnailCount() const override { return thumbnailCount_; }
    [[nodiscard]] Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>&, const QSizeF&) const override
    {
        return Promise<std::map<std::int64_t, QImage>>::resolved({});
    }
    [[nodiscard]] Observable<IndexedThumbnail> thumbnails(const QSizeF&) const override
    {
        return Observable<IndexedThumbnail>::empty();
    }
    [[nodiscard]] Observable<std::pair<QImage, std::int64_t>> thumbnailImages(const QSizeF&) const override
    {
        return Observable<std::pair<QImage, std::int64_t>>::empty();
    }
    [[nodiscard]] QRectF bounds() const override { return bounds_; }
    [[nodiscard]] QRectF bounds(double) const override { return bounds_; }
    [[nodiscard]] double duration() const override { return 0; }
    [[nodiscard]] ComposableElementType elementType() const override { return kind; }
    [[nodiscard]] bool isEqual(const ComposableElement& other) const override
    {
        return isEqualByValue(static_cast<const Self&>(*this), other);
    }
    void hash(platform::hashing::Hasher& hasher) const override { hashUuid(hasher, id_); }

    friend bool operator==(const StillElement& a, const StillElement& b)
    {
        return a.id_ == b.id_ && a.bounds_ == b.bounds_;
    }

protected:
    QUuid id_;
    QRectF bounds_;
    std::int64_t thumbnailCount_;
};

// Media keep their id on duplication.
class ImageElementStub final : public StillElement<ImageElementStub, ComposableElementType::imageElement> {
public:
    using StillElement::StillElement;
    [[nodiscard]] std::shared_ptr<ComposableElement> duplicate(IdMap& idMap) const override
    {
        idMap.insert_or_assign(id_, id_);
        return std::make_shared<ImageElementStub>(*this);
    }
};

class VideoElementStub final : public StillElement<VideoElementStub, ComposableElementType::videoElement> {
public:
    using StillElement::StillElement;
    [[nodiscard]] bool isVideo() const override { return true; }
    [[nodiscard]] std::shared_ptr<ComposableElement> duplicate(IdMap& idMap) const override
    {
        idMap.insert_or_assign(id_, id_);
        return std::make_shared<VideoElementStub>(*this);
    }
};

// Texts take new ids, reusing a mapped one.
class TextElementStub final : public StillElement<TextElementStub, ComposableElementType::textElement> {
public:
    using StillElement::StillElement;
    [[nodiscard]] std::shared_ptr<ComposableElement> duplicate(IdMap& idMap) const override
    {
        return std::make_shared<TextElementStub>(duplicatedId(idMap, id_), bounds_, thumbnailCount_);
    }
};

const QUuid elementId = QUuid::fromString(u"{11111111-2222-4333-8444-555555555555}"_s);

TEST(ComposableElement, DefaultsOfTheInterface)
{
    const ImageElementStub image(elementId, { 0, 0, 4, 3 });
    const VideoElementStub video(elementId, { 0, 0, 4, 3 });
    EXPECT_TRUE(image.transform().isIdentity());
    EXPECT_EQ(image.propGuid(), std::nullopt);
    EXPECT_FALSE(image.isVideo());
    EXPECT_TRUE(video.isVideo());
}

TEST(ComposableElement, DefaultIsEqualComparesSameKindsByValue)
{
    const ImageElementStub image(elementId, { 0, 0, 4, 3 });
    EXPECT_TRUE(image.isEqual(ImageElementStub(elementId, { 0, 0, 4, 3 })));
    EXPECT_FALSE(image.isEqual(ImageElementStub(elementId, { 0, 0, 4, 4 })));
    // Same id, other kind: never equal.
    EXPECT_FALSE(image.isEqual(VideoElementStub(elementId, { 0, 0, 4, 3 })));
    EXPECT_FALSE(VideoElementStub(elementId, { 0, 0, 4, 3 }).isEqual(image));
}

TEST(ComposableElement, DuplicateUsesAFreshMapEachTime)
{
    // duplicate() is the interface's own (a conformer's override of duplicate(IdMap&) hides it).
    const TextElementStub textElement(elementId, { 0, 0, 1, 1 });
    const ComposableElement& text = textElement;
    const auto first = text.duplicate();
    const auto second = text.duplicate();
    EXPECT_NE(first->id(), elementId);
    EXPECT_NE(second->id(), elementId);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->elementType(), ComposableElementType::textElement);

    const ImageElementStub imageElement(elementId, { 0, 0, 1, 1 });
    const ComposableElement& image = imageElement;
    EXPECT_EQ(image.duplicate()->id(), elementId);
    EXPECT_EQ(image.duplicate()->elementType(), ComposableElementType::imageElement);

    // Through one shared map, the same element duplicates to one id.
    IdMap idMap;
    const QUuid once = text.duplicate(idMap)->id();
    EXPECT_EQ(text.duplicate(idMap)->id(), once);
    EXPECT_EQ(idMap.at(elementId), once);
}

struct TickCase {
    double tick;
    std::int64_t count;
    std::int64_t expected;
};

class DefaultThumbnailIndex : public ::testing::TestWithParam<TickCase> { };

TEST_P(DefaultThumbnailIndex, OneThumbnailPerSecondRepeating)
{
    const auto& [tick, count, expected] = GetParam();
    EXPECT_EQ(ThumbnailProvider::defaultThumbnailIndex(tick, count), expected);
    EXPECT_EQ(ImageElementStub(elementId, {}, count).thumbnailIndex(tick), expected);
}

constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Ticks, DefaultThumbnailIndex,
    ::testing::Values(TickCase { -5, 3, 0 }, TickCase { -10, 3, 0 }, TickCase { 0, 3, 0 }, TickCase { 59, 3, 0 },
        TickCase { 59.9, 3, 0 }, TickCase { 60, 3, 1 }, TickCase { 150, 3, 2 }, TickCase { 180, 3, 0 },
        TickCase { 185, 3, 0 }, TickCase { 3600, 7, 4 },
        // No thumbnails, or ticks without a whole number of seconds: 0 rather than a division by zero.
        TickCase { 125, 0, 0 }, TickCase { 125, -2, 0 }, TickCase { std::numeric_limits<double>::quiet_NaN(), 3, 0 },
        TickCase { infinity, 3, 0 },
        // Far beyond the 64-bit range of seconds.
        TickCase { 6e30, 1, 0 }),
    [](const ::testing::TestParamInfo<TickCase>& info) { return "case" + std::to_string(info.index); });

TEST(ComposableElementType, RawValuesIndexesAndHashing)
{
    const std::array<QString, 7> names { u"cameraElement"_s, u"composition"_s, u"drawingSequence"_s, u"imageElement"_s,
        u"videoElement"_s, u"textElement"_s, u"pdfElement"_s };
    for (std::size_t position = 0; position < names.size(); ++position) {
        const ComposableElementType type = allComposableElementTypes[position];
        EXPECT_EQ(rawValue(type), names[position]);
        EXPECT_EQ(composableElementTypeFromRawValue(names[position]), type);
        EXPECT_EQ(index(type), static_cast<std::int64_t>(position));
        EXPECT_EQ(composableElementTypeFromIndex(static_cast<std::int64_t>(position)), type);
    }
    EXPECT_EQ(index(*composableElementTypeFromRawValue(u"videoElement")), 4);
    for (const auto* unknown : { u"VideoElement", u"video", u"" }) {
        EXPECT_EQ(composableElementTypeFromRawValue(unknown), std::nullopt);
    }
    EXPECT_EQ(composableElementTypeFromIndex(7), std::nullopt);

    // Hashing feeds the raw text.
    platform::hashing::Hasher byType;
    hash(byType, ComposableElementType::pdfElement);
    platform::hashing::Hasher byText;
    byText.combine(std::string("pdfElement"));
    EXPECT_EQ(byType.finalize(), byText.finalize());
}

TEST(RenderingModelType, RawValues)
{
    EXPECT_EQ(renderingModelTypeFromRawValue(u"keyframe"), RenderingModelType::keyframe);
    EXPECT_EQ(renderingModelTypeFromRawValue(u"segmented"), RenderingModelType::segmented);
    EXPECT_EQ(renderingModelTypeFromRawValue(u"Keyframe"), std::nullopt);
    for (const RenderingModelType type : allRenderingModelTypes) {
        EXPECT_EQ(renderingModelTypeFromRawValue(rawValue(type)), type);
        EXPECT_EQ(renderingModelTypeFromIndex(index(type)), type);
    }
    EXPECT_EQ(index(RenderingModelType::keyframe), 1);
}

TEST(RenderingModel, DefaultIsEqualNeedsTheSameKind)
{
    const StillMotion<RenderingModelType::keyframe> keyframes(120);
    EXPECT_TRUE(keyframes.isEqual(StillMotion<RenderingModelType::keyframe>(120)));
    EXPECT_FALSE(keyframes.isEqual(StillMotion<RenderingModelType::keyframe>(121)));
    EXPECT_FALSE(keyframes.isEqual(StillMotion<RenderingModelType::segmented>(120)));
}

} // namespace
} // namespace model
