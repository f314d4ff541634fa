#include <CoreDataModel/ManagedComposableElement.hpp>

#include <CoreDataModel/CodedAttributes.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>
#include <CoreDataModel/ManagedElementDocument.hpp>

#include "UuidText.hpp"

#include <Common/Directories.hpp>

#include <tuple>

namespace core_data_model {

ManagedComposableElement::ManagedComposableElement(Init init)
    : ManagedObject(std::move(init))
{
}

std::optional<QUuid> ManagedComposableElement::id() const
{
    return uuidFromText(string("uuid"));
}

DrawingsByUUID ManagedComposableElement::drawingsByUUID() const
{
    DrawingsByUUID drawings;
    std::set<const ManagedComposableElement*> visited;
    collectDrawings(drawings, visited);
    return drawings;
}

void ManagedComposableElement::collectDrawings(DrawingsByUUID&, std::set<const ManagedComposableElement*>&) const { }

void ManagedComposableElement::awakeFromInsert()
{
    setValue("uuid", newUuidText());
}

void ManagedComposableElement::didSave() noexcept
{
    try {
        const std::optional<QString> uuid = string("uuid");
        if (!uuid) {
            return;
        }
        if (!isDeleted()) {
            // The record names its folder now: no clean-up may take it for abandoned work.
            common::settlePendingMedia(common::PendingMediaKind::assetFolder, *uuid);
            return;
        }
        if (const std::optional<QUrl> folder = common::assetsDirectoryURL(*uuid)) {
            // A failure is logged there and otherwise dropped: the record is gone all the same.
            std::ignore = common::deleteFileIfExists(*folder);
        }
    } catch (...) {
        // Without a readable uuid or Application Support there is no folder to remove.
    }
}

QRectF ManagedComposition::canvasFrame() const
{
    return coded::boxedValue<QRectF>(*this, "canvasFrameValue").value_or(coded::nullRect());
}

void ManagedComposition::setCanvasFrame(const QRectF& frame)
{
    coded::setBoxedValue(*this, "canvasFrameValue", frame);
}

std::shared_ptr<ManagedElementDocument> ManagedComposition::elementDocument() const
{
    return std::dynamic_pointer_cast<ManagedElementDocument>(toOne("compositionDocument"));
}

void ManagedComposition::collectDrawings(
    DrawingsByUUID& drawings, std::set<const ManagedComposableElement*>& visited) const
{
    if (!visited.insert(this).second) {
        return;
    }
    for (const auto& layer : toMany("composedElements")) {
        if (const auto element = std::dynamic_pointer_cast<ManagedComposableElement>(layer->toOne("element"))) {
            element->collectDrawings(drawings, visited);
        }
    }
}

std::shared_ptr<ManagedElementDocument> ManagedDrawingSequence::elementDocument() const
{
    return std::dynamic_pointer_cast<ManagedElementDocument>(toOne("drawingSequenceDocument"));
}

void ManagedDrawingSequence::collectDrawings(DrawingsByUUID& drawings, std::set<const ManagedComposableElement*>&) const
{
    for (const auto& member : toMany("drawings")) {
        auto drawing = std::dynamic_pointer_cast<ManagedDrawing>(member);
        if (!drawing) {
            continue;
        }
        if (const std::optional<QUuid> uuid = uuidFromText(drawing->string("uuid"))) {
            drawings.try_emplace(*uuid, std::move(drawing));
        }
    }
}

QRectF ManagedMediaElement::bounds() const
{
    return coded::boxedValue<QRectF>(*this, "boundsValue").value_or(coded::nullRect());
}

void ManagedMediaElement::setBounds(const QRectF& bounds)
{
    coded::setBoxedValue(*this, "boundsValue", bounds);
}

std::optional<model::DataLocator> ManagedMediaElement::dataLocator() const
{
    return coded::dataLocator(*this);
}

void ManagedMediaElement::setDataLocator(const std::optional<model::DataLocator>& locator)
{
    coded::setDataLocator(*this, locator);
}

QTransform ManagedVideoElement::transform() const
{
    return coded::boxedValue<QTransform>(*this, "transformValue").value_or(QTransform());
}

void ManagedVideoElement::setTransform(const QTransform& transform)
{
    if (transform.isIdentity()) {
        coded::clear(*this, "transformValue");
    } else {
        coded::setBoxedValue(*this, "transformValue", transform);
    }
}

} // namespace core_data_model
