#include <Model/ComposableElementWrapper.hpp>

#include "ComposedElementTestSupport.hpp"

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::hashing::hashOf;

const QUuid sharedId { "{9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d}" };

// One wrapper of each kind, in the wrapper's case order, all carrying the same id.
std::vector<ComposableElementWrapper> oneOfEachKind()
{
    return {
        CameraElement(sharedId),
        Composition(QRectF(0, 0, 1920, 1080), {}, sharedId),
        DrawingSequence(sharedId, {}, 12, std::nullopt, {}),
        ImageElement(sharedId, QRectF(0, 0, 10, 10)),
        PDFElement(sharedId, QRectF(0, 0, 10, 10), 1),
        TextElement(sharedId, TextAlignment::left, std::nullopt, FontAtlas {}, QFont(), QRectF(0, 0, 10, 10), 0, "t",
            QColor(0, 0, 0)),
        VideoElement(sharedId, QRectF(0, 0, 10, 10), 60, QTransform()),
    };
}

TEST(ComposableElementWrapperTest, KindsMapToElementTypesByName)
{
    // The wrapper's case order is not ComposableElementType's order: PDF, text and video sit differently.
    using K = ComposableElementWrapper::Kind;
    using T = ComposableElementType;
    const std::vector<std::pair<K, T>> expected {
        { K::cameraElement, T::cameraElement },
        { K::composition, T::composition },
        { K::drawingSequence, T::drawingSequence },
        { K::imageElement, T::imageElement },
        { K::pdfElement, T::pdfElement },
        { K::textElement, T::textElement },
        { K::videoElement, T::videoElement },
    };
    const auto wrappers = oneOfEachKind();
    for (std::size_t i = 0; i < wrappers.size(); ++i) {
        EXPECT_EQ(wrappers[i].kind(), expected[i].first);
        EXPECT_EQ(static_cast<std::size_t>(wrappers[i].kind()), i);
        EXPECT_EQ(wrappers[i].elementType(), expected[i].second) << i;
    }
    EXPECT_EQ(index(wrappers[4].elementType()), 6);
    EXPECT_EQ(index(wrappers[6].elementType()), 4);
}

TEST(ComposableElementWrapperTest, IdAndStoreIdentifierAreThePayloads)
{
    for (const auto& wrapper : oneOfEachKind()) {
        EXPECT_EQ(wrapper.id(), sharedId);
        const PersistentStoreId* payloadIdentifier
            = wrapper.visit([](const auto& element) { return element.persistentStoreId().get(); });
        EXPECT_EQ(wrapper.persistentStoreId().get(), payloadIdentifier);
    }
}

TEST(ComposableElementWrapperTest, KindTestsAndAccessorsAnswerOnlyForTheHeldKind)
{
    const auto wrappers = oneOfEachKind();
    for (std::size_t i = 0; i < wrappers.size(); ++i) {
        const auto& w = wrappers[i];
        const std::vector<std::pair<bool, bool>> answers {
            { w.isCameraElement(), w.cameraElement() != nullptr },
            { w.isComposition(), w.composition() != nullptr },
            { w.isDrawingSequence(), w.drawingSequence() != nullptr },
            { w.isImageElement(), w.imageElement() != nullptr },
            { w.isPDFElement(), w.pdfElement() != nullptr },
            { w.isTextElement(), w.textElement() != nullptr },
            { w.isVideoElement(), w.videoElement() != nullptr },
        };
        for (std::size_t j = 0; j < answers.size(); ++j) {
            EXPECT_EQ(answers[j].first, i == j) << "wrapper " << i << " test " << j;
            EXPECT_EQ(answers[j].second, i == j) << "wrapper " << i << " accessor " << j;
        }
    }
}

TEST(ComposableElementWrapperTest, DifferentKindsNeverCompareEqual)
{
    const auto wrappers = oneOfEachKind();
    for (std::size_t i = 0; i < wrappers.size(); ++i) {
        for (std::size_t j = 0; j < wrappers.size(); ++j) {
            EXPECT_EQ(wrappers[i] == wrappers[j], i == j) << i << " vs " << j;
        }
    }
    const ComposableElementWrapper image = ImageElement(sharedId, QRectF(0, 0, 10, 10));
    const ComposableElementWrapper sameImage = ImageElement(sharedId, QRectF(0, 0, 10, 10));
    EXPECT_EQ(image, sameImage);
    EXPECT_EQ(hashOf(image), hashOf(sameImage));
    EXPECT_NE(hashOf(image), hashOf(ComposableElementWrapper(VideoElement(sharedId, QRectF(0, 0, 10, 10), 0, {}))));
}

TEST(ComposableElementWrapperTest, NestedCompositionHashesItsLayers)
{
    testing::LayerFields fields;
    const Composition inner(QRectF(0, 0, 100, 100), { fields.make() }, sharedId);
    fields.audioLevel = 0.5f;
    const Composition changedInner(QRectF(0, 0, 100, 100), { fields.make() }, sharedId);
    const ComposableElementWrapper a = inner;
    const ComposableElementWrapper b = changedInner;
    EXPECT_NE(a, b);
    EXPECT_NE(hashOf(a), hashOf(b));
    EXPECT_EQ(a, ComposableElementWrapper(inner));
    EXPECT_EQ(hashOf(a), hashOf(ComposableElementWrapper(inner)));
}

} // namespace
} // namespace model
