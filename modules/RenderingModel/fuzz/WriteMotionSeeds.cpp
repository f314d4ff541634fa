// Writes stored motion dictionaries as the seed corpus of their fuzz target. The reproducer of a fault found
// before is kept byte for byte in fuzz/seeds.
#include <RenderingModel/BezierPathObject.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/testing/SeedWriter.hpp>

namespace {

using namespace rendering_model;
using platform::geometry::Path;

template <typename Model> QByteArray stored(const Model& model)
{
    return platform::archive::archivedData(
        platform::archive::ArchiveObject::dictionary(model.dictionaryRepresentation()));
}

Path curve(double size)
{
    Path path;
    path.moveTo({ 0, 0 });
    path.lineTo({ size / 4, 0 });
    path.quadTo({ size / 2, size / 2 }, { size / 2, size });
    path.cubicTo({ 0, size }, { size, size }, { size, 0 });
    path.close();
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    BezierPathObject::registerArchiveClass();
    const KeyframeRenderingModel keyframes({
        Keyframe::make(0, { 1, 2 }, 0.5f, { 1, 1.5 }, 0.25f, curve(100), KeyframeRotationStyle::clockwise, 2, 1.5f),
        Keyframe::make(30, { 3, 4 }, -1.0f, { 2, 2 }, 1.0f, curve(10), KeyframeRotationStyle::alongPath, 0, 0.5f),
        Keyframe::make(
            60, { 5, 6 }, 2.0f, { 1, 1 }, 0.0f, std::nullopt, KeyframeRotationStyle::counterclockwise, -1, 0.0f),
    });
    const SegmentedRenderingModel segmented({ 12, -3 }, true,
        { SegmentedRenderingModelNode::make(0, { 0, 0 }, 0.25, { 1, 2 }, 0.5f, curve(300)),
            SegmentedRenderingModelNode::make(120, { 13, 14 }, -3.5, { 0.5, 0.25 }, 1.0f) });
    return platform::testing::writeSeeds(argc, argv,
        {
            { "keyframes", stored(keyframes) },
            { "keyframes-empty", stored(KeyframeRenderingModel()) },
            { "segmented", stored(segmented) },
        });
}
