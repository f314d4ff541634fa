#include "platform/gpu/Device.hpp"

#include "platform/gpu/Application.hpp"
#include "platform/gpu/Buffer.hpp"
#include "platform/gpu/CommandBuffer.hpp"
#include "platform/gpu/CommandQueue.hpp"
#include "platform/gpu/ComputePipelineState.hpp"
#include "platform/gpu/GpuError.hpp"
#include "platform/gpu/RenderPipelineState.hpp"
#include "platform/gpu/SamplerState.hpp"
#include "platform/gpu/Texture.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLFunctions_4_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform::gpu {
namespace {

std::shared_ptr<Device>& deviceSlot()
{
    static std::shared_ptr<Device> device;
    return device;
}

QOpenGLFunctions_4_3_Core* functionsOf(QOpenGLContext* context)
{
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_3_Core>(context);
}

} // namespace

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
            throw GpuError(GpuErrorCode::noContext, "the GPU device must first be made on the GUI thread");
        }
        slot = std::shared_ptr<Device>(new Device());
        qAddPostRoutine(&Device::tearDownSharedDevice);
    }
    return slot;
}

Device::Device()
{
    QOpenGLContext* share = QOpenGLContext::globalShareContext();
    if (share == nullptr) {
        throw GpuError(GpuErrorCode::noContext,
            "no shared OpenGL context: call platform::gpu::prepareApplication() before the application "
            "object is made");
    }
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(surfaceFormat());
    context_->setShareContext(share);
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(context_->format());
    surface_->create();
    if (!context_->create() || !surface_->isValid() || !context_->makeCurrent(surface_.get())) {
        throw GpuError(GpuErrorCode::noContext, "cannot make an OpenGL context");
    }
    const QSurfaceFormat actual = context_->format();
    if (actual.version() < qMakePair(4, 3) || functionsOf(context_.get()) == nullptr) {
        throw GpuError(GpuErrorCode::noContext,
            "OpenGL 4.3 core is not available (got " + std::to_string(actual.majorVersion()) + "."
                + std::to_string(actual.minorVersion()) + ")");
    }
    functionsOf(context_.get())->glGetIntegerv(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS, &maxComputeWorkGroupInvocations_);
    completionTimer_ = std::make_unique<QTimer>();
    completionTimer_->setTimerType(Qt::PreciseTimer);
    completionTimer_->setInterval(1);
    QObject::connect(completionTimer_.get(), &QTimer::timeout, [this] {
        if (pollCompletions()) {
            completionTimer_->stop();
        }
    });
}

// Contexts die with the application; the device lets go of its own before the windowing system goes, and objects
// released later skip their GL clean-up.
void Device::tearDownSharedDevice()
{
    if (const auto& device = deviceSlot()) {
        device->pollCompletions();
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
    if (!context_) {
        return;
    }
    completionTimer_.reset();
    pending_.clear();
    {
        const ContextScope scope(*this);
        for (const auto& [context, name] : vertexArrays_) {
            if (context == QOpenGLContext::currentContext()) {
                scope.gl().glDeleteVertexArrays(1, &name);
            }
        }
    }
    vertexArrays_.clear();
    context_->doneCurrent();
    context_.reset();
    surface_.reset();
}

Device::ContextScope::ContextScope(const Device& device)
{
    Q_ASSERT(isGuiThread());
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (current != nullptr && QOpenGLContext::areSharing(current, device.context_.get())) {
        gl_ = functionsOf(current);
        return;
    }
    previousContext_ = current;
    previousSurface_ = current != nullptr ? current->surface() : nullptr;
    device.context_->makeCurrent(device.surface_.get());
    switched_ = previousContext_ != nullptr;
    gl_ = functionsOf(device.context_.get());
}

Device::ContextScope::~ContextScope()
{
    if (switched_) {
        previousContext_->makeCurrent(previousSurface_);
    }
}

void Device::release(std::function<void(QOpenGLFunctions_4_3_Core&)> deleter) const
{
    // Once the application is gone (objects released at exit), its contexts took their objects with them.
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    if (!isGuiThread()) {
        auto weak = std::weak_ptr<const Device>(shared_from_this());
        QMetaObject::invokeMethod(QCoreApplication::instance(), [weak, deleter = std::move(deleter)]() mutable {
            if (const auto device = weak.lock()) {
                device->release(std::move(deleter));
            }
        });
        return;
    }
    if (!isAlive()) {
        return;
    }
    const ContextScope scope(*this);
    deleter(scope.gl());
}

void Device::trackCompletion(std::shared_ptr<CommandBuffer> commandBuffer)
{
    pending_.push_back(std::move(commandBuffer));
    if (completionTimer_ && !completionTimer_->isActive()) {
        completionTimer_->start();
    }
}

bool Device::pollCompletions()
{
    // Completing may run handlers that commit more work, so take the finished ones out first.
    std::vector<std::shared_ptr<CommandBuffer>> finished;
    std::erase_if(pending_, [&](const std::shared_ptr<CommandBuffer>& commandBuffer) {
        if (commandBuffer->status() == CommandBufferStatus::completed || commandBuffer->hasSignalled()) {
            finished.push_back(commandBuffer);
            return true;
        }
        return false;
    });
    for (const auto& commandBuffer : finished) {
        commandBuffer->complete();
    }
    return pending_.empty();
}

GLuint Device::vertexArrayForCurrentContext()
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    const auto found = std::find_if(
        vertexArrays_.begin(), vertexArrays_.end(), [&](const auto& entry) { return entry.first == current; });
    if (found != vertexArrays_.end()) {
        return found->second;
    }
    GLuint name = 0;
    functionsOf(current)->glGenVertexArrays(1, &name);
    vertexArrays_.emplace_back(current, name);
    // The array dies with its context; forget it then so that a new context at the same address gets its own.
    QObject::connect(current, &QOpenGLContext::aboutToBeDestroyed, completionTimer_.get(),
        [this, current] { std::erase_if(vertexArrays_, [&](const auto& entry) { return entry.first == current; }); });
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
