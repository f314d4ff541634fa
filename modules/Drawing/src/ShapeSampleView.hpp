#pragma once

#include <QWidget>

#include <cstdint>

namespace drawing {

// The live sample of the polygon or flower panel: the tool's unit shape, its first vertex at the middle of the
// top edge, filled in the colour "drawingToolSampleColor". Flowers whose petals reach past the circle are shrunk
// to fit; nothing is enlarged.
class ShapeSampleView final : public QWidget {
    Q_OBJECT

public:
    struct Parameters {
        std::int64_t numberOfPoints = 5;
        float innerRadiusPercent = 1.0F;
        float innerCurvePercent = 1.0F;
        float outerCurvePercent = 1.0F;

        friend bool operator==(const Parameters&, const Parameters&) = default;
    };

    ShapeSampleView(bool isFlower, Parameters parameters);

    [[nodiscard]] const Parameters& parameters() const { return parameters_; }
    void setParameters(const Parameters& parameters);

    // The path as drawn in the view's coordinates, the fitting scale applied.
    [[nodiscard]] QPainterPath samplePath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isFlower_;
    Parameters parameters_;
};

} // namespace drawing
