// Feeds stored motion dictionaries (keyframe and segmented models with their paths) to their readers and moves
// a layer along what reads, as playback does. What reads must write back to the same bytes.
#include <RenderingModel/BezierPathObject.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/MotionDictionaryErrors.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyList.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace {

namespace archive = platform::archive;
using namespace rendering_model;

std::optional<archive::ObjectDictionary> dictionaryOf(const QByteArray& bytes)
{
    const archive::ArchiveObject root = archive::unarchivedObject(bytes, BezierPathObject::motionDictionaryClasses());
    const auto* dictionary = root.asDictionary();
    return dictionary ? std::optional(*dictionary) : std::nullopt;
}

// Reads a model of one kind; nullopt when the dictionary is not one (or holds a damaged keyframe or node). The model is
// moved along a few ticks.
template <typename Model> std::optional<Model> modelOf(const archive::ObjectDictionary& dictionary)
{
    try {
        Model model = Model::fromDictionary(dictionary);
        for (const double tick : { -1.0, 0.0, 0.5, 1.0, 29.5, 60.0, 1e6 }) {
            (void)model.transformAndOpacity(tick);
        }
        return model;
    } catch (const KeyframeRenderingModelDictionaryException&) {
    } catch (const KeyframeDictionaryException&) {
    } catch (const SegmentedRenderingModelDictionaryException&) {
    } catch (const SegmentedRenderingModelNodeDictionaryException&) {
    }
    return std::nullopt;
}

template <typename Model> void requireModelRoundTrip(const archive::ObjectDictionary& dictionary)
{
    const auto model = modelOf<Model>(dictionary);
    if (!model) {
        return;
    }
    platform::testing::requireRoundTrip(
        *model,
        [](const Model& value) {
            return archive::archivedData(archive::ArchiveObject::dictionary(value.dictionaryRepresentation()));
        },
        [](const QByteArray& bytes) {
            const auto again = dictionaryOf(bytes);
            if (!again) {
                throw std::runtime_error("a written model does not read back as a dictionary");
            }
            return Model::fromDictionary(*again);
        },
        archive::samePropertyList);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BezierPathObject::registerArchiveClass();
    std::optional<archive::ObjectDictionary> dictionary;
    try {
        dictionary = dictionaryOf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const archive::ArchiveException&) {
        return 0;
    }
    if (dictionary) {
        requireModelRoundTrip<KeyframeRenderingModel>(*dictionary);
        requireModelRoundTrip<SegmentedRenderingModel>(*dictionary);
    }
    return 0;
}
