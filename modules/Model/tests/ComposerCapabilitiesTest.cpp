#include <Model/ComposableElementWrapper.hpp>
#include <Model/ComposerCapabilities.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::hashing::hashOf;

template <typename E, std::size_t N>
void expectRawValuesAndPositions(const std::array<E, N>& all, const std::array<const char*, N>& raw,
    std::optional<E> (*fromRaw)(QStringView), std::optional<E> (*fromIndex)(std::int64_t))
{
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(raw[i]);
        EXPECT_EQ(rawValue(all[i]), QString::fromLatin1(raw[i]));
        EXPECT_EQ(fromRaw(QString::fromLatin1(raw[i])), all[i]);
        EXPECT_EQ(index(all[i]), static_cast<std::int64_t>(i));
        EXPECT_EQ(fromIndex(static_cast<std::int64_t>(i)), all[i]);
    }
    for (const char* text : { "Basic", "", "Simple", "ALL", "none " }) {
        EXPECT_EQ(fromRaw(QString::fromLatin1(text)), std::nullopt) << text;
    }
    EXPECT_EQ(fromIndex(-1), std::nullopt);
    EXPECT_EQ(fromIndex(static_cast<std::int64_t>(N)), std::nullopt);
}

TEST(ComposerCapabilities, RawValuesAndPositionsOfEveryCase)
{
    expectRawValuesAndPositions(allComposerCapabilities, { "basic", "simple", "pathing", "keyframe" },
        composerCapabilityFromRawValue, composerCapabilityFromIndex);
    expectRawValuesAndPositions(
        allComposerUIStyles, { "simple", "advanced" }, composerUIStyleFromRawValue, composerUIStyleFromIndex);
    expectRawValuesAndPositions(allPathingPermissions, { "none", "animationAndText", "all" },
        pathingPermissionFromRawValue, pathingPermissionFromIndex);
}

TEST(ComposerCapabilities, HashingFeedsTheRawValue)
{
    platform::hashing::Hasher simpleText;
    simpleText.combine(std::string("simple"));
    platform::hashing::Hasher capability;
    hash(capability, ComposerCapability::simple);
    platform::hashing::Hasher style;
    hash(style, ComposerUIStyle::simple);
    EXPECT_EQ(capability.finalize(), simpleText.finalize());
    EXPECT_EQ(style.finalize(), simpleText.finalize());
}

TEST(ComposerCapabilities, PathingPermissionByElementKind)
{
    using T = ComposableElementType;
    struct Case {
        T type;
        bool none, animationAndText, all;
    };
    const Case cases[] = {
        { T::cameraElement, false, false, true },
        { T::composition, false, true, true },
        { T::drawingSequence, false, true, true },
        { T::imageElement, false, false, true },
        { T::videoElement, false, false, true },
        { T::textElement, false, true, true },
        { T::pdfElement, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.type).toStdString());
        EXPECT_EQ(allowsPathing(PathingPermission::none, c.type), c.none);
        EXPECT_EQ(allowsPathing(PathingPermission::animationAndText, c.type), c.animationAndText);
        EXPECT_EQ(allowsPathing(PathingPermission::all, c.type), c.all);
    }
}

TEST(ComposerCapabilities, PathingPermissionOfAWrappedElementGoesByItsKind)
{
    const QUuid id = QUuid::createUuid();
    const ComposableElementWrapper video(VideoElement(id, QRectF(0, 0, 1920, 1080), 600, QTransform()));
    const ComposableElementWrapper image(ImageElement(id, QRectF(0, 0, 10, 10)));
    EXPECT_FALSE(allowsPathing(PathingPermission::animationAndText, video));
    EXPECT_TRUE(allowsPathing(PathingPermission::all, video));
    EXPECT_FALSE(allowsPathing(PathingPermission::animationAndText, image));
}

} // namespace
} // namespace model
