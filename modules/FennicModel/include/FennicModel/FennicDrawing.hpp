#pragma once

#include <FennicModel/FennicShape.hpp>

#include <QRectF>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

namespace fennic_model {

class FennicDrawingLayer final : public FennicObject {
public:
    static constexpr std::string_view className = "ZQUnmanagedDrawingLayer";

    FennicDrawingLayer(QRectF bounds, std::vector<std::shared_ptr<const FennicShape>> shapes)
        : bounds_(bounds)
        , shapes_(std::move(shapes))
    {
    }

    // The null rectangle when absent.
    [[nodiscard]] const QRectF& bounds() const { return bounds_; }
    [[nodiscard]] const std::vector<std::shared_ptr<const FennicShape>>& shapes() const { return shapes_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    static std::shared_ptr<const FennicDrawingLayer> decode(platform::archive::KeyedDecoder& decoder);

private:
    QRectF bounds_;
    std::vector<std::shared_ptr<const FennicShape>> shapes_;
};

// One frame of a drawing sequence. The reader gives it a fresh GUID.
class FennicDrawing final : public FennicObject {
public:
    static constexpr std::string_view className = "ZQUnmanagedDrawing";

    FennicDrawing(QString guid, std::vector<std::shared_ptr<const FennicDrawingLayer>> drawingLayers)
        : guid_(std::move(guid))
        , drawingLayers_(std::move(drawingLayers))
    {
    }

    [[nodiscard]] const QString& guid() const { return guid_; }
    void setGuid(QString guid) { guid_ = std::move(guid); }
    [[nodiscard]] const std::vector<std::shared_ptr<const FennicDrawingLayer>>& drawingLayers() const
    {
        return drawingLayers_;
    }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    static std::shared_ptr<const FennicDrawing> decode(platform::archive::KeyedDecoder& decoder);

private:
    QString guid_;
    std::vector<std::shared_ptr<const FennicDrawingLayer>> drawingLayers_;
};

} // namespace fennic_model
