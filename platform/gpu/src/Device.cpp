#include "platform/gpu/Device.hpp"

#include "CompletionWaiter.hpp"
#include "GlAccess.hpp"
#include "platform/gpu/Application.hpp"
#include "platform/gpu/Buffer.hpp"
#include "platform/gpu/CommandBuffer.hpp"
#include "platform/gpu/CommandQueue.hpp"
#include "platform/gpu/ComputePipelineState.hpp"
#include "platform/gpu/GpuError.hpp"
#include "platform/gpu/RenderPipelineState.hpp"
#include "platform/gpu/SamplerState.hpp"
#include "platform/gpu/Texture.hpp"

#include <platform/async/MainQueue.hpp>

#include <QCoreApplication>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLFunctions_4_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QThread>

#include <algorithm>

namespace platform::gpu {
namespace {

std::shared_ptr<Device>& deviceSlot()
{
    static std::shared_ptr<Device> device;
    return device;
}

} // namespace

GlFunctions* glFunctionsOf(QOpenGLContext* context)
{
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_3_Core>(context);
}

FamilyContext makeFamilyContext(QOpenGLContext* shareContext, const char* purpose)
{
    FamilyContext family;
    family.context = std::make_unique<QOpenGLContext>();
    family.context->setFormat(surfaceFormat());
    family.context->setShareContext(shareContext);
    family.surface = std::make_unique<QOffscreenSurface>();
    family.surface->setFormat(family.context->format());
    family.surface->create();
    if (!family.context->create() || !family.surface->isValid()) {
        throw GpuException(GpuError::noContext, std::string("cannot make an OpenGL context for ") + purpose);
    }
    return family;
}

bool isGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

std::shared_ptr<Device> Device::systemDefault()
{
    auto& slot = deviceSlot();
    if (!slot) {
        if (!isGuiThread()) {
            throw GpuException(GpuError::noContext, "the GPU device must first be made on the GUI thread");
        }
        slot = std::shared_ptr<Device>(new Device());
        qAddPostRoutine(&Device::tearDownSharedDevice);
    }
    return slot;
}

Device::Device()
{
    // Views share Qt's global context; a process prepared without views has none, and the device's context is the
    // family's root.
    QOpenGLContext* share = QOpenGLContext::globalShareContext();
    const bool withoutViews = !QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)
        && QSurfaceFormat::defaultFormat() == surfaceFormat();
    if (share == nullptr && !withoutViews) {
        throw GpuException(GpuError::noContext,
            "no shared OpenGL context: call platform::gpu::prepareApplication() (or prepareOffscreenApplication() "
            "in a process without views) before the application object is made");
    }
    family_ = std::make_unique<FamilyContext>(makeFamilyContext(share, "the GPU device"));
    QOpenGLContext* context = family_->context.get();
    if (!context->makeCurrent(family_->surface.get())) {
        throw GpuException(GpuError::noContext, "cannot make an OpenGL context");
    }
    const QSurfaceFormat actual = context->format();
    if (actual.version() < qMakePair(4, 3) || glFunctionsOf(context) == nullptr) {
        throw GpuException(GpuError::noContext,
            "OpenGL 4.3 core is not available (got " + std::to_string(actual.majorVersion()) + "."
                + std::to_string(actual.minorVersion()) + ")");
    }
    glFunctionsOf(context)->glGetIntegerv(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS, &maxComputeWorkGroupInvocations_);
    glFunctionsOf(context)->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    completionWaiter_ = std::make_unique<CompletionWaiter>(context);
}

// Contexts die with the application; the device lets go of its own before the windowing system goes, and objects
// released later skip their GL clean-up.
void Device::tearDownSharedDevice()
{
    if (const auto& device = deviceSlot()) {
        device->tearDown();
    }
    deviceSlot().reset();
}

Device::~Device()
{
    tearDown();
}

void Device::tearDown()
{
    if (!family_) {
        return;
    }
    completionWaiter_.reset();
    {
        const ContextScope scope(*this);
        const std::lock_guard lock(vertexArraysMutex_);
        for (const auto& [context, name] : vertexArrays_) {
            if (context == QOpenGLContext::currentContext()) {
                scope.gl().glDeleteVertexArrays(1, &name);
            }
        }
        vertexArrays_.clear();
    }
    family_->context->doneCurrent();
    family_.reset();
}

bool Device::hasPendingCompletions() const
{
    return completionWaiter_ && completionWaiter_->hasPending();
}

Device::ContextScope::ContextScope(const Device& device, Access access)
{
    if (access == Access::exclusive) {
        exclusive_ = std::unique_lock(device.glCallsMutex_);
    }
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (current != nullptr && QOpenGLContext::areSharing(current, device.family_->context.get())) {
        gl_ = glFunctionsOf(current);
        return;
    }
    // Only the GUI thread may borrow the device's own context; other threads bring their own (RenderThread).
    Q_ASSERT(isGuiThread());
    previousContext_ = current;
    previousSurface_ = current != nullptr ? current->surface() : nullptr;
    device.family_->context->makeCurrent(device.family_->surface.get());
    switched_ = previousContext_ != nullptr;
    gl_ = glFunctionsOf(device.family_->context.get());
}

Device::ContextScope::~ContextScope()
{
    if (switched_) {
        previousContext_->makeCurrent(previousSurface_);
    }
}

void GlAccess::release(const Device& device, std::function<void(GlFunctions&)> deleter)
{
    // Once the application is gone (objects released at exit), its contexts took their objects with them.
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    if (!isGuiThread()) {
        // Through the main queue, which hands its work over under a lock that race detectors see.
        auto weak = std::weak_ptr<const Device>(device.shared_from_this());
        async::MainQueue::async([weak, deleter = std::move(deleter)]() mutable {
            if (const auto alive = weak.lock()) {
                release(*alive, std::move(deleter));
            }
        });
        return;
    }
    if (!device.isAlive()) {
        return;
    }
    const Device::ContextScope scope(device);
    deleter(scope.gl());
}

void GlAccess::trackCompletion(Device& device, std::shared_ptr<CommandBuffer> commandBuffer)
{
    if (device.completionWaiter_) {
        device.completionWaiter_->track(std::move(commandBuffer));
    }
}

GLuint GlAccess::vertexArrayForCurrentContext(Device& device)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    const std::lock_guard lock(device.vertexArraysMutex_);
    auto& arrays = device.vertexArrays_;
    const auto found
        = std::find_if(arrays.begin(), arrays.end(), [&](const auto& entry) { return entry.first == current; });
    if (found != arrays.end()) {
        return found->second;
    }
    GLuint name = 0;
    glFunctionsOf(current)->glGenVertexArrays(1, &name);
    arrays.emplace_back(current, name);
    // The array dies with its context (on the context's thread); forget it then so that a new context at the same
    // address gets its own.
    QObject::connect(
        current, &QOpenGLContext::aboutToBeDestroyed, current,
        [weak = std::weak_ptr<Device>(device.shared_from_this()), current] {
            if (const auto alive = weak.lock()) {
                const std::lock_guard lock(alive->vertexArraysMutex_);
                std::erase_if(alive->vertexArrays_, [&](const auto& entry) { return entry.first == current; });
            }
        },
        Qt::DirectConnection);
    return name;
}

std::shared_ptr<CommandQueue> Device::makeCommandQueue()
{
    return std::make_shared<CommandQueue>(shared_from_this());
}

std::shared_ptr<Buffer> Device::makeBuffer(std::size_t length)
{
    return Buffer::create(shared_from_this(), nullptr, length);
}

std::shared_ptr<Buffer> Device::makeBuffer(const void* bytes, std::size_t length)
{
    return Buffer::create(shared_from_this(), bytes, length);
}

std::shared_ptr<Texture> Device::makeTexture(const TextureDescriptor& descriptor)
{
    return Texture::create(shared_from_this(), descriptor);
}

std::shared_ptr<SamplerState> Device::makeSamplerState(const SamplerDescriptor& descriptor)
{
    return SamplerState::create(shared_from_this(), descriptor);
}

std::shared_ptr<RenderPipelineState> Device::makeRenderPipelineState(const RenderPipelineDescriptor& descriptor)
{
    return RenderPipelineState::create(shared_from_this(), descriptor);
}

std::shared_ptr<ComputePipelineState> Device::makeComputePipelineState(const ShaderFunction& function)
{
    return ComputePipelineState::create(shared_from_this(), function);
}

} // namespace platform::gpu
