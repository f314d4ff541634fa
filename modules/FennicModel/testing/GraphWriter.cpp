#include "GraphWriter.hpp"

#include <FennicModel/FennicComposition.hpp>
#include <FennicModel/FennicDrawingSequence.hpp>
#include <FennicModel/FennicImageClip.hpp>
#include <FennicModel/FennicTextClip.hpp>

#include <set>

namespace fennic_model::testing {

namespace {

Fixture keyframeFixture(const FennicKeyframe& keyframe)
{
    Fixture fixture { std::string(FennicKeyframe::className), {} };
    fixture.with("tick", floatValue(static_cast<float>(keyframe.tick())))
        .with("anchor", pointValue(keyframe.anchor()))
        .with("rotation", floatValue(keyframe.rotation()))
        .with("scale", pointValue(keyframe.scale()))
        .with("opacity", floatValue(keyframe.opacity()))
        .with("rotationStyle", intValue(static_cast<std::int64_t>(keyframe.rotationStyle())))
        .with("extraRotations", intValue(keyframe.extraRotations()))
        .with("rate", floatValue(keyframe.rate()));
    if (keyframe.path()) {
        fixture.with("path", dataValue(pathRecordsOf(*keyframe.path())));
    }
    return fixture;
}

Fixture composedClipFixture(const FennicCanvasComposedClip& composedClip)
{
    std::vector<Fixture> keyframes;
    for (const auto& keyframe : composedClip.renderingModel()->keyframes()) {
        keyframes.push_back(keyframeFixture(*keyframe));
    }
    Fixture model { std::string(FennicMutableKeyframeRenderingModel::className), {} };
    model.with("keyframes", objectValue(array(keyframes)));
    Fixture fixture { std::string(FennicCanvasComposedClip::className), {} };
    fixture.with("guid", stringValue(composedClip.guid()))
        .with("startTick", intValue(composedClip.startTick()))
        .with("timelineLayerIndex", intValue(composedClip.layerIndex()))
        .with("renderingModel", objectValue(model.object()));
    return fixture;
}

Fixture colorFixture(const FennicShapeColor& color)
{
    if (const auto* solid = dynamic_cast<const FennicSolidShapeColor*>(&color)) {
        return solidColor(solid->color());
    }
    if (const auto* gradient = dynamic_cast<const FennicGradientShapeColor*>(&color)) {
        std::vector<std::pair<QColor, float>> nodes;
        for (const auto& node : gradient->gradientColorNodes()) {
            nodes.emplace_back(node->color(), node->location());
        }
        return gradientColor(nodes, static_cast<std::int64_t>(gradient->gradientType()), gradient->point0(),
            gradient->point1());
    }
    return Fixture { std::string(FennicShapeColor::className), {} };
}

Fixture shapeFixture(const FennicShape& shape)
{
    std::vector<Fixture> paths;
    for (const auto& path : shape.paths()) {
        Fixture fixture = testing::path(path->cgPath(), path->closed());
        fixture.with("leadingPoint", pointValue(path->leadingPoint()))
            .with("trailingPoint", pointValue(path->trailingPoint()));
        paths.push_back(fixture);
    }
    Fixture fixture = testing::shape(paths, shape.fillColor() ? colorFixture(*shape.fillColor()) : noFill());
    if (shape.lineColor()) {
        fixture.with("lineColor", colorValue(*shape.lineColor()));
    }
    fixture.with("lineCapStyle", intValue(shape.lineCapStyle()))
        .with("lineJoinStyle", intValue(shape.lineJoinStyle()))
        .with("lineWidth", floatValue(shape.lineWidth()));
    return fixture;
}

Fixture drawingFixture(const FennicDrawing& drawing)
{
    std::vector<Fixture> layers;
    for (const auto& layer : drawing.drawingLayers()) {
        std::vector<Fixture> shapes;
        for (const auto& shape : layer->shapes()) {
            shapes.push_back(shapeFixture(*shape));
        }
        layers.push_back(drawingLayer(shapes).with("bounds", rectValue(layer->bounds())));
    }
    return testing::drawing(drawing.guid(), layers);
}

Fixture clipFixture(const FennicCanvasClip& clip)
{
    Fixture fixture { std::string(clip.archiveClassName()), {} };
    if (const auto* composition = dynamic_cast<const FennicComposition*>(&clip)) {
        std::vector<Fixture> composedClips;
        for (const auto& composedClip : composition->canvasComposedClips()) {
            composedClips.push_back(composedClipFixture(*composedClip));
        }
        fixture.with("canvasComposedClips", objectValue(array(composedClips)));
        if (composition->backgroundColor()) {
            fixture.with("backgroundColor", colorValue(*composition->backgroundColor()));
        }
    } else if (const auto* sequence = dynamic_cast<const FennicDrawingSequence*>(&clip)) {
        std::vector<Fixture> drawings;
        for (const auto& drawing : sequence->drawings()) {
            drawings.push_back(drawingFixture(*drawing));
        }
        fixture.with("drawings", objectValue(array(drawings))).with("framesPerSecond", intValue(sequence->framesPerSecond()));
        if (sequence->backgroundColor()) {
            fixture.with("backgroundColor", colorValue(*sequence->backgroundColor()));
        }
    } else if (const auto* image = dynamic_cast<const FennicImageClip*>(&clip)) {
        fixture.with("imageOrientation", intValue(image->imageOrientation()));
    } else if (const auto* text = dynamic_cast<const FennicTextClip*>(&clip)) {
        const FennicTextClip::Fields& fields = text->fields();
        fixture.with("text", stringValue(fields.text))
            .with("fontName", stringValue(fields.fontName))
            .with("fontSize", floatValue(fields.fontSize))
            .with("textAlignment", intValue(fields.textAlignment))
            .with("textColor", colorValue(fields.textColor))
            .with("textWrapMode", intValue(static_cast<std::int64_t>(fields.textWrapMode)))
            .with("borderSize", floatValue(fields.borderSize));
        if (fields.backgroundColor) {
            fixture.with("backgroundColor", colorValue(*fields.backgroundColor));
        }
    }
    fixture.with("guid", stringValue(clip.guid()))
        .with("bounds", rectValue(clip.bounds()))
        .with("canvasFrame", rectValue(clip.canvasFrame()));
    return fixture;
}

void collect(const FennicCanvasClip& clip, std::set<const FennicCanvasClip*>& seen, std::vector<Fixture>& fixtures)
{
    if (!seen.insert(&clip).second) {
        return;
    }
    if (const auto* composition = dynamic_cast<const FennicComposition*>(&clip)) {
        for (const auto& composedClip : composition->canvasComposedClips()) {
            if (const auto placed = composedClip->clip()) {
                collect(*placed, seen, fixtures);
            }
        }
    }
    fixtures.push_back(clipFixture(clip));
}

} // namespace

std::vector<Fixture> documentFixtures(const FennicCanvasClip& main)
{
    std::set<const FennicCanvasClip*> seen { &main };
    std::vector<Fixture> fixtures;
    if (const auto* composition = dynamic_cast<const FennicComposition*>(&main)) {
        for (const auto& composedClip : composition->canvasComposedClips()) {
            if (const auto placed = composedClip->clip()) {
                collect(*placed, seen, fixtures);
            }
        }
    }
    fixtures.push_back(clipFixture(main));
    return fixtures;
}

QByteArray pathRecordsOf(const platform::geometry::Path& path)
{
    std::vector<PathRecord> records;
    for (const auto& element : path.elements()) {
        PathRecord record { static_cast<std::int32_t>(element.kind()), {} };
        for (const QPointF& point : element.points()) {
            record.floats.push_back(static_cast<float>(point.x()));
            record.floats.push_back(static_cast<float>(point.y()));
        }
        records.push_back(record);
    }
    return pathRecords(records);
}

} // namespace fennic_model::testing
