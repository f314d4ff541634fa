// Seeds of the prop fuzz target: a sequence of shapes, a composition of embedded and referenced clips with motion.
#include "PropStream.hpp"

#include <platform/testing/SeedWriter.hpp>

int main(int argc, char** argv)
{
    using namespace composer_view::testing;
    const QByteArray sequence = drawingSequenceRecord(
        2, { drawingRecord({ shapeRecord({ squarePath(0, 0, 4), pathRecord(QByteArray("\x00\x03\x04", 3), { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }) }, 0xFF8000) }),
               drawingRecord({}) });
    const QUuid guid = QUuid::fromString(QStringLiteral("{12345678-1234-1234-1234-123456789abc}"));
    LayerSpec moving { .start = 1.25F, .duration = 2, .layerIndex = 1, .content = clipContent(canvasClipRecord(guid, sequence)) };
    moving.keyframes[0].motionPath = motionPathBody({ { 3, { 0, 0, 0, 0, 0, 0, 5, 5 } }, { 1, { 2, 4, 5, 5 } } });
    LayerSpec shared { .content = embeddedContent(sequence) };
    LayerSpec again { .start = 0.5F, .content = clipContent(canvasClipReference(guid)) };
    return platform::testing::writeSeeds(argc, argv,
        {
            { "sequence", sequence },
            { "composition", compositionRecord({ layerRecord(moving), layerRecord(shared), layerRecord(shared),
                                 layerRecord(again) }) },
        });
}
