#pragma once

#include <QSize>

#include <functional>
#include <memory>

class QOpenGLFramebufferObject;
class QOpenGLPaintDevice;
class QPainter;

namespace metal_globals {

// A view's last frame, kept beside its framebuffer so that what is painted over the frame can be painted again
// without drawing the frame: the frame is copied onto the framebuffer and the overlay painted over it. Its objects
// belong to the context current when it is made; that context is current for every call and for its destruction.
class KeptFrame {
public:
    KeptFrame(QSize pixels, qreal devicePixelRatio);
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // Whether it keeps frames of a framebuffer of this size, painted over at this ratio.
    [[nodiscard]] bool fits(QSize pixels, qreal devicePixelRatio) const;
    // Where the frame is drawn; rows bottom-up, as a window's.
    [[nodiscard]] unsigned framebuffer() const;

    // Keeps the frame a framebuffer of the same size holds.
    void copyFrom(unsigned framebuffer) const;
    // Puts the kept frame onto a framebuffer of the same size, then paints over it (in logical pixels, blended
    // premultiplied) when there is a painter.
    void paintOnto(unsigned framebuffer, const std::function<void(QPainter&)>& painter) const;

private:
    std::unique_ptr<QOpenGLFramebufferObject> frame_;
    // Made once: a painter's engine is made per device.
    std::unique_ptr<QOpenGLPaintDevice> device_;
};

} // namespace metal_globals
