#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/MotionDictionaryErrors.hpp>

#include "DictionaryValues.hpp"

#include <Model/RenderingModelType.hpp>

namespace rendering_model {

namespace archive = platform::archive;
using namespace Qt::Literals::StringLiterals;

using dictionary::required;

archive::ObjectDictionary Keyframe::dictionaryRepresentation() const
{
    return dictionary::Builder()
        .integer(u"t"_qs, tick_)
        .point(u"a"_qs, anchor_)
        .real32(u"r"_qs, rotation_)
        .point(u"s"_qs, scale_)
        .real32(u"o"_qs, opacity_)
        .integer(u"v"_qs, rawValue(rotationStyle_))
        .integer(u"x"_qs, extraRotations_)
        .real32(u"c"_qs, rate_)
        .path(u"p"_qs, path_)
        .build();
}

KeyframePointer Keyframe::fromDictionary(const archive::ObjectDictionary& dictionary)
{
    using Error = KeyframeDictionaryError;
    const auto tick = required(dictionary::integer(dictionary, u"t"), Error::nilTick);
    const auto anchor = required(dictionary::point(dictionary, u"a"), Error::nilAnchor);
    const auto rotation = required(dictionary::real32(dictionary, u"r"), Error::nilRotation);
    const auto scale = required(dictionary::point(dictionary, u"s"), Error::nilScale);
    const auto opacity = required(dictionary::real32(dictionary, u"o"), Error::nilOpacity);
    const auto style = required(
        keyframeRotationStyleFromRawValue(required(dictionary::integer(dictionary, u"v"), Error::nilRotationStyle)),
        Error::illegalRotationStyle);
    const auto extraRotations = required(dictionary::integer(dictionary, u"x"), Error::nilExtraRotations);
    const auto rate = required(dictionary::real32(dictionary, u"c"), Error::nilRate);
    return make(
        tick, anchor, rotation, scale, opacity, dictionary::path(dictionary, u"p"), style, extraRotations, rate);
}

archive::ObjectDictionary KeyframeRenderingModel::dictionaryRepresentation() const
{
    std::vector<archive::ObjectDictionary> keyframes;
    keyframes.reserve(keyframes_.size());
    for (const KeyframePointer& keyframe : keyframes_) {
        keyframes.push_back(keyframe->dictionaryRepresentation());
    }
    return dictionary::Builder()
        .string(u"t"_qs, model::rawValue(model::RenderingModelType::keyframe))
        .dictionaryList(u"k"_qs, std::move(keyframes))
        .build();
}

KeyframeRenderingModel KeyframeRenderingModel::fromDictionary(const archive::ObjectDictionary& dictionary)
{
    using Error = KeyframeRenderingModelDictionaryError;
    if (dictionary::string(dictionary, u"t") != model::rawValue(model::RenderingModelType::keyframe)) {
        throw KeyframeRenderingModelDictionaryException(Error::incorrectType);
    }
    const auto entries = dictionary::dictionaryList(dictionary, u"k");
    if (!entries) {
        throw KeyframeRenderingModelDictionaryException(Error::nilKeyframes);
    }
    std::vector<KeyframePointer> keyframes;
    keyframes.reserve(entries->size());
    for (const archive::ObjectDictionary* entry : *entries) {
        keyframes.push_back(Keyframe::fromDictionary(*entry));
    }
    return KeyframeRenderingModel(std::move(keyframes));
}

} // namespace rendering_model
