#include <RenderingModel/MotionDictionaryErrors.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include "DictionaryValues.hpp"

#include <Model/RenderingModelType.hpp>

namespace rendering_model {

namespace archive = platform::archive;
using namespace Qt::Literals::StringLiterals;

using dictionary::required;

archive::ObjectDictionary SegmentedRenderingModelNode::dictionaryRepresentation() const
{
    return dictionary::Builder()
        .integer(u"t"_qs, tick_)
        .point(u"l"_qs, location_)
        .real64(u"r"_qs, rotation_)
        .point(u"s"_qs, scale_)
        .real32(u"o"_qs, opacity_)
        .path(u"p"_qs, path_)
        .build();
}

SegmentedNodePointer SegmentedRenderingModelNode::fromDictionary(const archive::ObjectDictionary& dictionary)
{
    using Error = SegmentedRenderingModelNodeDictionaryError;
    const auto tick = required(dictionary::integer(dictionary, u"t"), Error::nilTick);
    const auto location = required(dictionary::point(dictionary, u"l"), Error::nilLocation);
    const auto rotation = required(dictionary::real64(dictionary, u"r"), Error::nilRotation);
    const auto scale = required(dictionary::point(dictionary, u"s"), Error::nilScale);
    const auto opacity = required(dictionary::real32(dictionary, u"o"), Error::nilOpacity);
    return make(tick, location, rotation, scale, opacity, dictionary::path(dictionary, u"p"));
}

archive::ObjectDictionary SegmentedRenderingModel::dictionaryRepresentation() const
{
    std::vector<archive::ObjectDictionary> nodes;
    nodes.reserve(nodes_.size());
    for (const SegmentedNodePointer& node : nodes_) {
        nodes.push_back(node->dictionaryRepresentation());
    }
    return dictionary::Builder()
        .string(u"t"_qs, model::rawValue(model::RenderingModelType::segmented))
        .integer(u"d"_qs, duration_)
        .point(u"a"_qs, anchor_)
        .boolean(u"m"_qs, mirrored_)
        .dictionaryList(u"n"_qs, std::move(nodes))
        .build();
}

SegmentedRenderingModel SegmentedRenderingModel::fromDictionary(const archive::ObjectDictionary& dictionary)
{
    using Error = SegmentedRenderingModelDictionaryError;
    if (dictionary::string(dictionary, u"t") != model::rawValue(model::RenderingModelType::segmented)) {
        throw SegmentedRenderingModelDictionaryException(Error::incorrectType);
    }
    // The stored duration must be there but the last node's tick decides.
    required(dictionary::integer(dictionary, u"d"), Error::nilDuration);
    const auto anchor = required(dictionary::point(dictionary, u"a"), Error::nilAnchor);
    const auto mirrored = required(dictionary::boolean(dictionary, u"m"), Error::nilMirrored);
    const auto entries = required(dictionary::dictionaryList(dictionary, u"n"), Error::nilNodes);
    std::vector<SegmentedNodePointer> nodes;
    nodes.reserve(entries.size());
    for (const archive::ObjectDictionary* entry : entries) {
        nodes.push_back(SegmentedRenderingModelNode::fromDictionary(*entry));
    }
    return SegmentedRenderingModel(anchor, mirrored, std::move(nodes));
}

} // namespace rendering_model
