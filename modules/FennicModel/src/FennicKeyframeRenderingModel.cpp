#include <FennicModel/FennicKeyframeRenderingModel.hpp>

#include <platform/archive/KeyedUnarchiver.hpp>

#include <Common/DebugLog.hpp>

namespace fennic_model {

std::int64_t FennicMutableKeyframeRenderingModel::durationInTicks() const
{
    if (!duration_) {
        duration_ = keyframes_.empty() ? 0 : keyframes_.back()->tick();
    }
    return *duration_;
}

std::shared_ptr<const FennicMutableKeyframeRenderingModel> FennicMutableKeyframeRenderingModel::decode(
    platform::archive::KeyedDecoder& decoder)
{
    auto keyframes = decoder.decodeArrayOfObjectsOfClass<FennicKeyframe>(u"keyframes");
    if (!keyframes) {
        return nullptr;
    }
    if (keyframes->size() < 2) {
        common::debugLog(common::DLogWarningLevel::warning,
            QStringLiteral("WARNING INSUFFICIENT KEYFRAMES IN RENDERING MODEL: ") + QString::number(keyframes->size()));
        return nullptr;
    }
    for (const auto& keyframe : *keyframes) {
        if (!keyframe) {
            return nullptr;
        }
    }
    return std::make_shared<FennicMutableKeyframeRenderingModel>(std::move(*keyframes));
}

} // namespace fennic_model
