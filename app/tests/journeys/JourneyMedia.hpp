#pragma once

// The small media the journeys pick from files, written on the spot.
#include <QColor>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>

namespace journeys {

// A green screen with a red square in its middle third, as filmed in front of one.
struct GreenScreenClip {
    static constexpr QSize size { 320, 180 };
    static constexpr double seconds = 1;
    static constexpr double toneAmplitude = 0.3;
    static inline const QColor screen { 0, 255, 0 };
    static inline const QColor subject { 220, 30, 30 };
    // The subject's part of the frame, as a fraction of each side.
    static constexpr double subjectLeft = 1.0 / 3;
    static constexpr double subjectTop = 1.0 / 3;

    // Writes the clip (30 frames a second, H.264, with a 440 Hz tone) and gives its path.
    static QString write(const QString& folder);
};

// A flat yellow picture of the canvas's shape: far from the red subject, the black text and the blue stroke.
struct BackdropPicture {
    static constexpr QSize size { 160, 90 };
    static inline const QColor color { 240, 200, 40 };

    static QString write(const QString& folder);
};

// A document of the drawing product holding a composition that places one drawing: a magenta square in its lower
// left, which the application adds as a nested project.
struct NestedProjectDocument {
    static inline const QColor color { 210, 40, 200 };
    // The composition's canvas and the square on it, in its points.
    static constexpr QRectF canvas { 0, 0, 640, 480 };
    static constexpr QRectF square { 20, 340, 120, 120 };
    static constexpr double seconds = 5;

    static QString write(const QString& folder);
};

// A movie of the canvas's shape whose picture changes colour twice: a third of its length in each colour.
struct ColorStepsClip {
    static constexpr QSize size { 320, 180 };
    static constexpr double seconds = 1.5;
    static inline const std::array<QColor, 3> colors { QColor(200, 40, 40), QColor(40, 170, 60), QColor(50, 70, 210) };

    // Writes the clip (30 frames a second, H.264) and gives its path.
    static QString write(const QString& folder);
};

// A PDF of three pages of the canvas's shape, each of its own colour, as a document and as a scan of one.
struct ThreePagePdf {
    static constexpr QSize pageSize { 640, 360 };
    static constexpr int pageCount = 3;
    // Where each page's words stand, as fractions of the page: clear of the middle, where its colour is read.
    static constexpr QRectF wordsArea { 0.05, 0.05, 0.6, 0.25 };

    // Pages of vector shapes and text, as a word processor prints them.
    static inline const std::array<QColor, pageCount> textPageColors { QColor(250, 185, 200), QColor(185, 240, 195),
        QColor(185, 205, 250) };
    static QString writeText(const QString& folder);

    // Pages that are each one JPEG picture, as a scanner makes them.
    static inline const std::array<QColor, pageCount> scannedPageColors { QColor(240, 140, 40), QColor(130, 60, 160),
        QColor(40, 150, 150) };
    static QString writeScanned(const QString& folder);
};

// A corner of the screen in a picture of `size` showing the whole canvas.
[[nodiscard]] QRect screenArea(QSize size);

} // namespace journeys
