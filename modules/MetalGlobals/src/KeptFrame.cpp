#include "KeptFrame.hpp"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>

namespace metal_globals {

namespace {

void copy(unsigned from, unsigned to, QSize pixels)
{
    auto* gl = QOpenGLContext::currentContext()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glBlitFramebuffer(
        0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(), pixels.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, to);
}

} // namespace

KeptFrame::KeptFrame(QSize pixels, qreal devicePixelRatio)
    : frame_(std::make_unique<QOpenGLFramebufferObject>(
        pixels, QOpenGLFramebufferObject::NoAttachment, GL_TEXTURE_2D, GL_RGBA8))
    , device_(std::make_unique<QOpenGLPaintDevice>(pixels))
{
    device_->setDevicePixelRatio(devicePixelRatio);
}

KeptFrame::~KeptFrame() = default;

bool KeptFrame::fits(QSize pixels, qreal devicePixelRatio) const
{
    return frame_->size() == pixels && qFuzzyCompare(device_->devicePixelRatioF(), devicePixelRatio);
}

unsigned KeptFrame::framebuffer() const
{
    return frame_->handle();
}

void KeptFrame::copyFrom(unsigned framebuffer) const
{
    copy(framebuffer, frame_->handle(), frame_->size());
}

void KeptFrame::paintOnto(unsigned framebuffer, const std::function<void(QPainter&)>& painter) const
{
    copy(frame_->handle(), framebuffer, frame_->size());
    if (!painter) {
        return;
    }
    // The painter draws into the framebuffer bound when it begins.
    QPainter overFrame(device_.get());
    painter(overFrame);
}

} // namespace metal_globals
