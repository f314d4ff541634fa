#include <ComposerView/TransformOverlay.hpp>

#include <DemoOverlayView/DemoOverlayView.hpp>

#include <Worker/ElementGeometry.hpp>


#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace composer_view {

namespace {

QColor named(platform::ui::NamedColorCache& colors, const char* name)
{
    return colors.color(QString::fromLatin1(name), Qt::magenta);
}

void circle(QPainter& painter, QPointF center, double diameter, const QColor& color, bool filled, double width = 2)
{
    painter.save();
    if (filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
    } else {
        painter.setPen(QPen(color, width));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawEllipse(center, diameter / 2, diameter / 2);
    painter.restore();
}

QPainterPath boxPath(const CompositionBox& box)
{
    QPainterPath path;
    path.moveTo(box.outerViewCorners[3]);
    for (const QPointF& corner : box.outerViewCorners) {
        path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

// A pill of `width` by `height` centred on a point, turned by the box angle.
QPainterPath pill(QPointF center, double width, double height, double angle)
{
    QPainterPath path;
    path.addRoundedRect(
        QRectF(-width / 2, -height / 2, width, height), std::min(width, height) / 2, std::min(width, height) / 2);
    QTransform transform;
    transform.translate(center.x(), center.y());
    transform.rotateRadians(angle);
    return transform.map(path);
}

void drawHandles(QPainter& painter, platform::ui::NamedColorCache& colors, const CompositionBox& box, bool isText,
    bool isFilledText, bool cornerDots, bool sideDots, bool outline)
{
    const QColor fill = named(colors, "opaqueSeparatorColor");
    const QColor stroke = named(colors, "drawingTransformBox");
    const double angle = std::atan2(box.rotation.y(), box.rotation.x());
    painter.save();
    if (!outline) {
        painter.setPen(QPen(fill, 4, Qt::SolidLine, Qt::SquareCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(boxPath(box));
    } else {
        painter.setPen(QPen(stroke, 2));
        painter.drawPath(boxPath(box));
    }
    const double dot = outline ? 8 : 12;
    const auto handle = [&](const QPainterPath& shape) {
        painter.setBrush(fill);
        painter.setPen(outline ? QPen(stroke, 1) : QPen(Qt::NoPen));
        painter.drawPath(shape);
    };
    if (cornerDots) {
        for (const QPointF& corner : box.outerViewCorners) {
            QPainterPath shape;
            shape.addEllipse(corner, dot / 2, dot / 2);
            handle(shape);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF mid = box.outerViewMidpoints[i];
        if (!isText) {
            if (!sideDots) {
                continue;
            }
            QPainterPath shape;
            shape.addEllipse(mid, dot / 2, dot / 2);
            handle(shape);
            continue;
        }
        const double inset = outline ? 2 : 0;
        if (i % 2 == 1) {
            handle(pill(mid, 10 - 2 * inset, 16 - 2 * inset, angle));
        } else if (isFilledText) {
            handle(pill(mid, 16 - 2 * inset, 10 - 2 * inset, angle));
        }
    }
    painter.restore();
}

void drawRing(QPainter& painter, const CompositionBox& box)
{
    using Tool = ComposerTransformTool;
    const QPointF c = box.viewAnchor;
    painter.save();
    QPainterPath annulus;
    annulus.setFillRule(Qt::OddEvenFill);
    annulus.addEllipse(c, Tool::ringOuterRadius, Tool::ringOuterRadius);
    annulus.addEllipse(c, Tool::ringInnerRadius, Tool::ringInnerRadius);
    painter.setBrush(QColor::fromRgbF(0.25, 0.25, 0.25, 0.4));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPath(annulus);

    painter.translate(c);
    painter.rotate(std::atan2(box.rotation.y(), box.rotation.x()) * 180 / std::numbers::pi);
    painter.setBrush(Qt::NoBrush);
    const double mid = (Tool::ringInnerRadius + Tool::ringOuterRadius) / 2;
    painter.drawArc(QRectF(-mid, -mid, 2 * mid, 2 * mid), -15 * 16, 30 * 16);
    painter.drawLine(QPointF(78, 0), QPointF(114, 0));
    const auto arrow = [&](QPointF tip, double degrees) {
        painter.save();
        painter.translate(tip);
        painter.rotate(degrees);
        painter.drawLine(QPointF(-6, -4), QPointF(0, 0));
        painter.drawLine(QPointF(-6, 4), QPointF(0, 0));
        painter.restore();
    };
    const double a = 15 * std::numbers::pi / 180;
    arrow(QPointF(mid * std::cos(a), mid * std::sin(a)), 105);
    arrow(QPointF(mid * std::cos(a), -mid * std::sin(a)), -105);
    arrow(QPointF(78, 0), 180);
    arrow(QPointF(114, 0), 0);
    painter.restore();
}

// The motion path and its nodes; the segment from node o to node e is the active one.
void drawMotion(QPainter& painter, platform::ui::NamedColorCache& colors,
    const rendering_model::SegmentedRenderingModel& model, const QTransform& canvasToView, std::size_t o, std::size_t e)
{
    const auto& nodes = model.nodes();
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        QPainterPath path;
        if (nodes[i]->path()) {
            path = canvasToView.map(nodes[i]->path()->toPainterPath());
        } else {
            path.moveTo(canvasToView.map(nodes[i]->location()));
            path.lineTo(canvasToView.map(nodes[i + 1]->location()));
        }
        painter.setPen(QPen(named(colors, i >= o && i < e ? "composerPath" : "composerInactivePath"), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    for (std::size_t i = nodes.size(); i-- > 0;) {
        if (i == o || i == e) {
            continue;
        }
        const QPointF at = canvasToView.map(nodes[i]->location());
        circle(painter, at, 10, named(colors, "composerInactiveNode"), false);
        circle(painter, at, 6, named(colors, "composerInactiveNode"), true);
    }
    for (const auto& [index, color] : { std::pair { o, "composerStartNode" }, std::pair { e, "composerEndNode" } }) {
        if (index < nodes.size()) {
            const QPointF at = canvasToView.map(nodes[index]->location());
            circle(painter, at, 14, named(colors, color), false);
            circle(painter, at, 10, named(colors, color), true);
        }
    }
}

void drawLabel(QPainter& painter, const ToolState& tool, const rendering_model::SegmentedRenderingModel& model,
    const model::ComposedElement& layer, double t)
{
    const bool pinch = tool.operation.is(Operation::pinch);
    const bool rotates = tool.operation.is(Operation::rotate) || pinch;
    const bool scales = tool.operation.is(Operation::scale) || pinch;
    const QPointF p = *tool.location - tool.locationOffset;
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setWeight(QFont::Medium);
    painter.save();
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    // The rotation the user gave the layer, in turns: its element's own turn (a portrait movie's) taken out. The
    // mark beside the number turns the way the number says.
    double turns = 0;
    std::optional<QString> rotationText;
    if (rotates) {
        const QTransform own = worker::elementTransform(layer.element);
        const double ownAngle = std::atan2(own.m12(), own.m11());
        turns = (model.rotation(t) - ownAngle) / (2 * std::numbers::pi);
        rotationText = formattedMeasure(turns);
    }
    std::optional<QString> scaleText;
    if (scales) {
        const QPointF s = model.scale(t);
        const QString times = QString(QChar(0x00D7));
        scaleText = s.x() != 0 && std::abs((s.x() - s.y()) / s.x()) >= 0.01
            ? QStringLiteral("(%1, %2)%3").arg(formattedMeasure(s.x()), formattedMeasure(s.y()), times)
            : formattedMeasure(s.x()) + times;
    }
    const double rotationWidth = rotationText ? std::round(metrics.boundingRect(*rotationText).width()) : -16;
    const double scaleWidth = scaleText ? std::round(metrics.boundingRect(*scaleText).width()) : 0;
    const double width = std::max(rotationWidth + 16, scaleWidth) + 12;
    const double height = pinch ? 40 : 24;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.8));
    painter.drawRoundedRect(QRectF(p.x() - width / 2, p.y() + 10, width, height), 6, 6);
    painter.setPen(Qt::black);
    if (rotationText) {
        const QRectF bounds = metrics.boundingRect(*rotationText);
        const QPointF centre(p.x() - 8, p.y() + 22);
        painter.drawText(centre - QPointF(bounds.width() / 2, bounds.center().y()), *rotationText);
        const QPointF m(centre.x() + bounds.width() / 2 + 2, p.y() + 22);
        const QColor blue(10, 132, 255);
        painter.setPen(QPen(blue, 1.5));
        painter.setBrush(Qt::NoBrush);
        const double d = 3.4641016151377544;
        if (turns >= 0) {
            painter.drawArc(QRectF(m.x() - 5, m.y() - 5, 10, 10), 45 * 16, -67.5 * 16);
            const QPointF a = m + QPointF(d, -d);
            painter.setBrush(blue);
            painter.drawPolygon(QPolygonF({ a + QPointF(-2.5, 2.5), a + QPointF(2.5, -2.5), a + QPointF(4, 4) }));
        } else {
            painter.drawArc(QRectF(m.x() - 5, m.y() - 5, 10, 10), 135 * 16, 67.5 * 16);
            const QPointF a = m + QPointF(-d, -d);
            painter.setBrush(blue);
            painter.drawPolygon(QPolygonF({ a + QPointF(2.5, 2.5), a + QPointF(-2.5, -2.5), a + QPointF(-4, 4) }));
        }
        painter.setPen(Qt::black);
    }
    if (scaleText) {
        const QRectF bounds = metrics.boundingRect(*scaleText);
        const QPointF centre(p.x(), p.y() + height - 2);
        painter.drawText(centre - QPointF(bounds.width() / 2, bounds.center().y()), *scaleText);
    }
    painter.restore();
}

} // namespace

QString formattedMeasure(double value)
{
    return value < 10 ? QString::asprintf("%3.2f", value) : QString::asprintf("%2.1f", value);
}

void drawTransformOverlay(QWidget& view, QPainter& painter, const composer_view_model::ComposerState& state,
    const QTransform& canvasToView, const QTransform& viewToCanvas, const TransformToolSettings& settings,
    platform::ui::NamedColorCache& colors)
{
    const model::CompositionDocument& document = state.document;
    if (!document.selectedComposedElement) {
        return;
    }
    const model::ComposedElement& layer = *document.selectedComposedElement;
    const auto model = segmentedModel(layer);
    if (!model) {
        return;
    }
    const auto* tool = std::any_cast<ToolState>(&state.scratchState);
    if (auto* demo = demo_overlay_view::DemoOverlayView::current()) {
        std::vector<QPointF> fingers;
        if (tool != nullptr && tool->touchInfos) {
            for (const TouchInfo& info : *tool->touchInfos) {
                fingers.push_back(demo->mapFromGlobal(view.mapToGlobal(info.location)));
            }
        }
        demo->setTouchLocations(std::move(fingers));
    }
    // A plain canvas without motion paths shows the frame alone.
    const bool showsMotion
        = settings.isAdvancedCanvas() || model::allowsPathing(settings.pathingPermission, layer.element);
    const double t = static_cast<double>(document.playheadTick - layer.startTick);
    const auto box = ComposerTransformTool::compositionBoxWithTransforms(layer, canvasToView, viewToCanvas, t);
    const auto segment = model->segmentInfo(t);
    if (!box || !segment) {
        return;
    }
    const bool tracing = tool != nullptr && tool->operation.is(Operation::path);
    const std::size_t o = tracing ? static_cast<std::size_t>(tool->trackPathNodeIdx) : segment->nodeIndex;
    const std::size_t e = o + (tracing ? 2 : 1);
    const bool atNode = segment->percent == 0 || segment->percent == 1;

    painter.save();
    if (showsMotion) {
        drawMotion(painter, colors, *model, canvasToView, o, e);
        if (!tracing) {
            circle(painter, box->viewAnchor, 10, named(colors, "composerCurrentPoint"), true);
        }
    }

    const QRectF bounds = worker::elementBounds(layer.element).value_or(QRectF());
    const QPointF offset = model->anchor() - bounds.center();
    const bool centred = offset.x() * offset.x() + offset.y() * offset.y() < 1e-6;
    // Inside a path segment the layer has no frame; a plain canvas scales both axes only (no side dots).
    const bool frameAllowed = (centred || tool == nullptr || tool->operation.isEmpty())
        && (atNode || segment->isSimpleEndSegment || !showsMotion);
    const bool sideDots = settings.isAdvancedCanvas();
    const bool isText = layer.element.isTextElement();
    const bool isFilledText = isText && layer.element.textElement()->fillColor.has_value();
    if (frameAllowed && !isText) {
        if (centred) {
            drawHandles(painter, colors, *box, false, false, true, sideDots, false);
            drawHandles(painter, colors, *box, false, false, true, sideDots, true);
        } else {
            drawRing(painter, *box);
        }
    } else if (isText) {
        const bool dots = frameAllowed && centred;
        drawHandles(painter, colors, *box, true, isFilledText, dots, true, false);
        drawHandles(painter, colors, *box, true, isFilledText, dots, true, true);
        if (frameAllowed && !centred) {
            drawRing(painter, *box);
        }
    }
    if (tool != nullptr && tool->location
        && (tool->operation.is(Operation::rotate) || tool->operation.is(Operation::scale)
            || (tool->operation.is(Operation::pinch) && tool->lockedCentroid))) {
        drawLabel(painter, *tool, *model, layer, t);
    }
    painter.restore();
}

} // namespace composer_view
