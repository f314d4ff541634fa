#include "MotionArchive.hpp"

#include "RecordSupport.hpp"

#include <RenderingModel/BezierPathObject.hpp>
#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

namespace persistent_store::detail {

namespace archive = platform::archive;
using core_data_model::ManagedModelError;
using rendering_model::KeyframeRenderingModel;
using rendering_model::SegmentedRenderingModel;

namespace {

archive::ObjectDictionary motionDictionary(const QByteArray& data)
{
    rendering_model::BezierPathObject::registerArchiveClass();
    const archive::ArchiveObject root
        = archive::unarchivedObject(data, rendering_model::BezierPathObject::motionDictionaryClasses());
    const archive::ObjectDictionary* dictionary = root.asDictionary();
    if (dictionary == nullptr) {
        fail(ManagedModelError::renderingModelDataInvalid);
    }
    for (const auto& entry : dictionary->entries) {
        if (entry.first.asString() == nullptr) {
            fail(ManagedModelError::renderingModelDataInvalid);
        }
    }
    return *dictionary;
}

std::optional<QString> motionType(const archive::ObjectDictionary& dictionary)
{
    const archive::ArchiveObject* type = dictionary.find(u"t");
    const QString* text = type != nullptr ? type->asString() : nullptr;
    return text != nullptr ? std::optional<QString>(*text) : std::nullopt;
}

} // namespace

QByteArray archivedMotion(const model::RenderingModel& renderingModel)
{
    if (const auto* segmented = dynamic_cast<const SegmentedRenderingModel*>(&renderingModel)) {
        return archive::archivedData(archive::ArchiveObject::dictionary(segmented->dictionaryRepresentation()));
    }
    if (const auto* keyframe = dynamic_cast<const KeyframeRenderingModel*>(&renderingModel)) {
        return archive::archivedData(archive::ArchiveObject::dictionary(keyframe->dictionaryRepresentation()));
    }
    fail(ManagedModelError::renderingModelInvalid);
}

std::shared_ptr<const model::RenderingModel> unarchivedMotion(const QByteArray& data)
{
    const archive::ObjectDictionary dictionary = motionDictionary(data);
    const std::optional<QString> type = motionType(dictionary);
    if (type == QLatin1String("segmented")) {
        return std::make_shared<const SegmentedRenderingModel>(SegmentedRenderingModel::fromDictionary(dictionary));
    }
    if (type == QLatin1String("keyframe")) {
        return std::make_shared<const KeyframeRenderingModel>(KeyframeRenderingModel::fromDictionary(dictionary));
    }
    fail(ManagedModelError::invalidRenderingModelType);
}

std::shared_ptr<const model::RenderingModel> rescaledSegmentedMotion(const QByteArray& data, double factor)
{
    try {
        const archive::ObjectDictionary dictionary = motionDictionary(data);
        if (motionType(dictionary) != QLatin1String("segmented")) {
            return nullptr;
        }
        const SegmentedRenderingModel stored = SegmentedRenderingModel::fromDictionary(dictionary);
        std::vector<rendering_model::SegmentedNodePointer> nodes;
        nodes.reserve(stored.nodes().size());
        for (const auto& node : stored.nodes()) {
            nodes.push_back(rendering_model::SegmentedRenderingModelNode::make(node->tick(), node->location(),
                node->rotation(), node->scale() * factor, node->opacity(), node->path()));
        }
        return std::make_shared<const SegmentedRenderingModel>(stored.anchor(), stored.mirrored(), std::move(nodes));
    } catch (const std::exception&) {
        // An archive that cannot be read is left as it is.
        return nullptr;
    }
}

} // namespace persistent_store::detail
