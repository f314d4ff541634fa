#include <ComposerView/OverlayView.hpp>

#include <platform/gpu/Application.hpp>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace composer_view {

namespace {

// One triangle over the whole surface.
constexpr const char* straightCopyVertexShader = R"(#version 430 core
void main()
{
    gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1), 0.0, 1.0);
}
)";

// The painted picture, premultiplied, made straight pixel for pixel.
constexpr const char* straightCopyFragmentShader = R"(#version 430 core
uniform sampler2D picture;
out vec4 fragmentColour;

void main()
{
    vec4 colour = texelFetch(picture, ivec2(gl_FragCoord.xy), 0);
    fragmentColour = colour.a > 0.0 ? vec4(min(colour.rgb / colour.a, vec3(1.0)), colour.a) : vec4(0.0);
}
)";

} // namespace

// The overlay's pixels. The canvas under it is a GPU view, so the window is composed on the GPU: a raster view
// above it would have the window's whole raster layer converted and uploaded on every repaint, however small;
// a GPU surface of its own is only composed. The window system blends a surface stacked on top as straight
// colour, while the painter draws premultiplied: the delegate paints into a picture of the surface's size, which
// is copied onto the surface made straight (drawn directly, every pixel that is not opaque would add its colour
// times its alpha twice over and darken what lies under it).
class OverlayView::Surface final : public QOpenGLWidget {
public:
    explicit Surface(OverlayView& owner)
        : QOpenGLWidget(&owner)
        , owner_(owner)
    {
        // One sample per pixel: multisampling a window-sized surface on every repaint costs a software GPU more
        // than the whole raster overlay did, for handle edges that are only a little smoother.
        setFormat(platform::gpu::surfaceFormat());
        setAttribute(Qt::WA_AlwaysStackOnTop);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    ~Surface() override { releaseGpuObjects(); }

protected:
    void initializeGL() override
    {
        // The picture and the program belong to this context: a new one (the surface moved to another window)
        // makes its own, the old ones go with the old context.
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &Surface::releaseGpuObjects,
            Qt::UniqueConnection);
        copy_ = std::make_unique<QOpenGLShaderProgram>();
        const bool linked = copy_->addShaderFromSourceCode(QOpenGLShader::Vertex, straightCopyVertexShader)
            && copy_->addShaderFromSourceCode(QOpenGLShader::Fragment, straightCopyFragmentShader) && copy_->link();
        vertexArray_ = std::make_unique<QOpenGLVertexArrayObject>();
        if (!linked || !vertexArray_->create()) {
            qWarning("overlay: no straight-colour copy (%s); half-transparent pixels show too dark",
                qPrintable(copy_->log()));
            copy_.reset();
            vertexArray_.reset();
        }
    }

    void paintGL() override
    {
        if (!copy_) {
            paint(*this);
            return;
        }
        const QSize pixels(static_cast<int>(std::lround(width() * devicePixelRatioF())),
            static_cast<int>(std::lround(height() * devicePixelRatioF())));
        if (pixels.isEmpty()) {
            return;
        }
        if (!picture_ || picture_->size() != pixels) {
            picture_ = std::make_unique<QOpenGLFramebufferObject>(
                pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
        }
        picture_->bind();
        {
            QOpenGLPaintDevice device(pixels);
            device.setDevicePixelRatio(devicePixelRatioF());
            paint(device);
        }
        copyStraight(pixels);
    }

private:
    void releaseGpuObjects()
    {
        if (!picture_ && !copy_ && !vertexArray_) {
            return;
        }
        makeCurrent();
        picture_.reset();
        copy_.reset();
        vertexArray_.reset();
        doneCurrent();
    }

    void paint(QPaintDevice& device) const
    {
        QPainter painter(&device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(0, 0), owner_.size()), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (owner_.drawingDelegate) {
            painter.setRenderHint(QPainter::Antialiasing);
            owner_.drawingDelegate->drawView(owner_, painter);
        }
    }

    void copyStraight(const QSize& pixels)
    {
        auto* gl = QOpenGLContext::currentContext()->extraFunctions();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        gl->glViewport(0, 0, pixels.width(), pixels.height());
        for (const GLenum capability : { GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST }) {
            gl->glDisable(capability);
        }
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        copy_->bind();
        copy_->setUniformValue("picture", 0);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, picture_->texture());
        vertexArray_->bind();
        gl->glDrawArrays(GL_TRIANGLES, 0, 3);
        vertexArray_->release();
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        copy_->release();
    }

    OverlayView& owner_;
    std::unique_ptr<QOpenGLFramebufferObject> picture_;
    std::unique_ptr<QOpenGLShaderProgram> copy_;
    std::unique_ptr<QOpenGLVertexArrayObject> vertexArray_;
};

OverlayView::OverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    surface_ = new Surface(*this);
    layout->addWidget(surface_);
}

void OverlayView::setNeedsDisplay()
{
    surface_->update();
}

} // namespace composer_view
