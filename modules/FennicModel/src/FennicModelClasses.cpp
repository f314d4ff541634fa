#include <FennicModel/FennicModelClasses.hpp>

#include <FennicModel/FennicComposition.hpp>
#include <FennicModel/FennicDrawingSequence.hpp>
#include <FennicModel/FennicImageClip.hpp>
#include <FennicModel/FennicTextClip.hpp>

#include <RenderingModel/BezierPathObject.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>

#include <mutex>

namespace fennic_model {

namespace archive = platform::archive;

namespace {

// Subclasses are registered with their archived superclasses, so that a place that accepts the base class
// accepts them.
template <typename T> void registerUnder(std::vector<std::string> superclasses)
{
    archive::ClassRegistry::shared().registerClass(
        T::className,
        [](archive::KeyedDecoder& decoder) -> std::shared_ptr<const archive::Codable> { return T::decode(decoder); },
        std::move(superclasses));
}

} // namespace

void registerFennicModelClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string object(archive::class_names::object);
        const std::string clip(FennicCanvasClip::className);
        const std::string color(FennicShapeColor::className);
        registerUnder<FennicCanvasClip>({ object });
        registerUnder<FennicComposition>({ clip, object });
        registerUnder<FennicDrawingSequence>({ clip, object });
        registerUnder<FennicImageClip>({ clip, object });
        registerUnder<FennicTextClip>({ clip, object });
        registerUnder<FennicCanvasComposedClip>({ object });
        registerUnder<FennicMutableKeyframeRenderingModel>({ object });
        registerUnder<FennicKeyframe>({ object });
        registerUnder<FennicDrawing>({ object });
        registerUnder<FennicDrawingLayer>({ object });
        registerUnder<FennicShape>({ object });
        registerUnder<FennicPath>({ object });
        registerUnder<FennicShapeColor>({ object });
        registerUnder<FennicSolidShapeColor>({ color, object });
        registerUnder<FennicGradientShapeColor>({ color, object });
        registerUnder<FennicGradientColorNode>({ object });
        rendering_model::BezierPathObject::registerArchiveClass();
    });
}

const archive::ClassSet& documentClasses()
{
    namespace n = archive::class_names;
    registerFennicModelClasses();
    static const archive::ClassSet classes { FennicCanvasClip::className, FennicComposition::className,
        FennicDrawingSequence::className, FennicImageClip::className, FennicTextClip::className,
        FennicCanvasComposedClip::className, FennicMutableKeyframeRenderingModel::className, FennicKeyframe::className,
        FennicDrawing::className, FennicDrawingLayer::className, FennicShape::className, FennicPath::className,
        FennicShapeColor::className, FennicSolidShapeColor::className, FennicGradientShapeColor::className,
        FennicGradientColorNode::className, rendering_model::BezierPathObject::className, n::array, n::mutableArray,
        n::string, n::mutableString, n::data, n::mutableData, n::number, n::color, n::dictionary, n::mutableDictionary };
    return classes;
}

} // namespace fennic_model
