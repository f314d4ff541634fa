#include "Worker/TextElementWorker.hpp"

#include <FontAtlas/FontAtlasBuilder.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/MetalRenderer.hpp>
#include <Model/RenderContext.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/gpu/TextureCache.hpp>
#include <platform/hashing/Hasher.hpp>
#include <platform/text/Fonts.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace worker {

using model::LoadResult;
using model::LoadStatus;
using platform::async::Promise;

std::string describe(TextElementWorkerError error)
{
    switch (error) {
    case TextElementWorkerError::nilSelf:
        return "TextElementWorkerError.nilSelf";
    }
    return "TextElementWorkerError";
}

namespace {

// Name-based identifiers of atlas textures live in a namespace of their own.
const QUuid atlasTextureNamespace(QStringLiteral("{5f0c6b2e-8f43-4d7a-9a51-0b6f2f1d9e3c}"));

QUuid atlasTextureKey(const model::FontAtlas& atlas, const QFont& font)
{
    const QRawFont raw = platform::text::rawFont(font);
    const std::uint64_t atlasHash = platform::hashing::hashOf(atlas);
    QByteArray name = QByteArray::number(static_cast<qulonglong>(atlasHash), 16);
    name += '\n' + raw.familyName().toUtf8() + '\n' + raw.styleName().toUtf8();
    return QUuid::createUuidV5(atlasTextureNamespace, name);
}

std::uint8_t unitByte(double component)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

metal_globals::Float4 colorFloat4(const QColor& color)
{
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    color.getRgbF(&red, &green, &blue, &alpha);
    return { red, green, blue, alpha };
}

std::optional<std::array<std::uint8_t, 4>> fillBytes(const std::optional<QColor>& fill)
{
    if (!fill) {
        return std::nullopt;
    }
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
    fill->getRgbF(&red, &green, &blue, &alpha);
    return std::array<std::uint8_t, 4> { unitByte(red), unitByte(green), unitByte(blue), unitByte(alpha) };
}

// What the draw step reads: at build time for frames drawn on another thread, else when the frame is encoded.
struct FacePicture {
    std::optional<TextMesh> mesh;
    std::shared_ptr<platform::gpu::Texture> texture;

    [[nodiscard]] bool drawable() const { return mesh && texture; }
};
// The text font's face first, then the fallback faces.
using TextPicture = std::vector<FacePicture>;

TextPicture pictureOf(const std::optional<TextMesh>& mesh, const std::shared_ptr<platform::gpu::Texture>& texture,
    const std::vector<TextFallbackFace>& fallbackFaces)
{
    TextPicture picture { { mesh, texture } };
    for (const TextFallbackFace& face : fallbackFaces) {
        picture.push_back({ face.mesh, face.texture });
    }
    return picture;
}

void encodeText(const TextPicture& picture, const std::shared_ptr<metal_globals::RecyclableBuffer>& uniforms,
    const std::shared_ptr<metal_globals::RecyclableBuffer>& fill, platform::gpu::RenderCommandEncoder& encoder)
{
    if (std::none_of(picture.begin(), picture.end(), [](const FacePicture& face) { return face.drawable(); })) {
        return;
    }
    auto& globals = metal_globals::MetalGlobals::shared();
    if (fill) {
        encoder.setRenderPipelineState(*globals.plainPipelineState(encoder.sampleCount()));
        encoder.setVertexBuffer(*fill->buffer(), 0, 0);
        encoder.setVertexBuffer(*globals.identityUniformsBuffer(), 0, 1);
        encoder.drawIndexedPrimitives(platform::gpu::PrimitiveType::triangle, 6, platform::gpu::IndexType::uint16,
            *globals.rectangleFillIndexBuffer(), 0);
    }
    encoder.setRenderPipelineState(*globals.textPipelineState(encoder.sampleCount()));
    encoder.setVertexBuffer(*uniforms->buffer(), 0, 1);
    encoder.setFragmentBuffer(*uniforms->buffer(), 0, 0);
    encoder.setFragmentSamplerState(*globals.textSamplerState(), 0);
    for (const FacePicture& face : picture) {
        if (!face.drawable()) {
            continue;
        }
        encoder.setVertexBuffer(*face.mesh->vertexBuffer, 0, 0);
        encoder.setFragmentTexture(face.texture.get(), 0);
        encoder.drawIndexedPrimitives(platform::gpu::PrimitiveType::triangle, face.mesh->indexCount(),
            face.mesh->indexType, *face.mesh->indexBuffer, 0);
    }
}

} // namespace

TextDrawingFont TextDrawingFont::resolve(const QFont& font, const model::FontAtlas& storedAtlas, const QString& text)
{
    TextDrawingFont resolved { font, storedAtlas, {} };
    if (!platform::text::hasExactFamily(font)) {
        // The stored atlas indexes a font file this machine lacks; the fallback font needs its own.
        resolved.atlas = font_atlas::makeFontAtlas(font, text).value_or(model::FontAtlas {});
    }
    resolved.textureKey = atlasTextureKey(resolved.atlas, font);
    return resolved;
}

std::vector<TextFallbackFace> TextFallbackFace::resolve(
    const QString& text, const QFont& font, model::TextAlignment alignment, const QRectF& rect)
{
    std::vector<TextFallbackFace> faces;
    for (const FallbackGlyphs& fallback : TextMesh::layoutFallbackGlyphs(text, font, alignment, rect)) {
        std::set<std::uint16_t> glyphs;
        for (const GlyphPlacement& placement : fallback.glyphs) {
            glyphs.insert(placement.glyph);
        }
        std::optional<model::FontAtlas> atlas = font_atlas::makeFontAtlas(fallback.font, glyphs);
        if (!atlas) {
            continue; // no size packs these glyphs: they cannot be drawn
        }
        std::optional<TextMesh> mesh = TextMesh::make(fallback.glyphs, *atlas);
        faces.push_back({ fallback.font, std::move(*atlas), std::move(mesh), nullptr });
    }
    return faces;
}

std::uint32_t fillColourWord(const std::array<std::uint8_t, 4>& fillRGBA, float opacity)
{
    const float kept = std::isnan(opacity) ? 0.0F : std::clamp(opacity, 0.0F, 1.0F);
    const auto alpha = static_cast<std::uint8_t>(static_cast<float>(fillRGBA[3]) * kept);
    return metal_globals::Vertex::packColor(fillRGBA[0], fillRGBA[1], fillRGBA[2], alpha);
}

QRectF textFillRect(
    const model::TextElement& element, const std::optional<platform::geometry::EdgeInsets>& boundsAdjustment)
{
    const QRectF grown = element.layoutRect.adjusted(-element.margin, -element.margin, element.margin, element.margin);
    const platform::geometry::EdgeInsets insets = boundsAdjustment.value_or(platform::geometry::EdgeInsets {});
    return grown.adjusted(insets.left, insets.top, -insets.right, -insets.bottom);
}

std::shared_ptr<TextElementWorker> TextElementWorker::create(
    QUuid id, model::TextElement element, WorkerServices services)
{
    return std::make_shared<TextElementWorker>(id, std::move(element), std::move(services));
}

TextElementWorker::TextElementWorker(QUuid id, model::TextElement element, WorkerServices services)
    : ElementWorker(id)
    , textElement_(std::move(element))
    , services_(std::move(services))
    , drawingFont_(TextDrawingFont::resolve(platform::text::fontAtSize(textElement_.fontDescriptor, 0),
          textElement_.fontAtlas, textElement_.text))
    , textMesh_(TextMesh::make(textElement_.text, drawingFont_.font, drawingFont_.atlas, textElement_.alignment,
          textElement_.layoutRect))
    , fallbackFaces_(TextFallbackFace::resolve(
          textElement_.text, drawingFont_.font, textElement_.alignment, textElement_.layoutRect))
    , textColorFloat4_(colorFloat4(textElement_.textColor))
    , fillRGBA_(fillBytes(textElement_.fillColor))
{
}

TextElementWorker::TextElementWorker(QUuid id, model::TextElement element, WorkerServices services,
    TextDrawingFont drawingFont, std::optional<TextMesh> mesh, std::vector<TextFallbackFace> fallbackFaces,
    metal_globals::Float4 textColor, std::optional<std::array<std::uint8_t, 4>> fillRGBA)
    : ElementWorker(id)
    , textElement_(std::move(element))
    , services_(std::move(services))
    , drawingFont_(std::move(drawingFont))
    , textMesh_(std::move(mesh))
    , fallbackFaces_(std::move(fallbackFaces))
    , textColorFloat4_(textColor)
    , fillRGBA_(fillRGBA)
{
}

void TextElementWorker::setTextElement(model::TextElement element, const std::optional<QFont>& font)
{
    textElement_ = std::move(element);
    const QFont drawing = font ? *font : platform::text::fontAtSize(textElement_.fontDescriptor, 0);
    TextDrawingFont resolved = TextDrawingFont::resolve(drawing, textElement_.fontAtlas, textElement_.text);
    const bool atlasChanged = resolved.textureKey != drawingFont_.textureKey;
    const bool laidOut = font || atlasChanged;
    const bool hadFallbacks = !fallbackFaces_.empty();
    if (laidOut) {
        drawingFont_ = std::move(resolved);
        textMesh_ = TextMesh::make(textElement_.text, drawingFont_.font, drawingFont_.atlas, textElement_.alignment,
            textElement_.layoutRect);
        fallbackFaces_ = TextFallbackFace::resolve(
            textElement_.text, drawingFont_.font, textElement_.alignment, textElement_.layoutRect);
    }
    if (!atlasChanged && !(laidOut && (hadFallbacks || !fallbackFaces_.empty()))) {
        return;
    }
    // The old textures hold other atlases' glyphs; loads under way would bring them back.
    invalidatePendingLoads();
    if (atlasChanged) {
        storeTexture(nullptr, nullptr);
    }
    if (loadStatus() != LoadStatus::notLoaded) {
        load(false).catchError([](std::exception_ptr) {
            // The layer draws nothing until the next load succeeds.
        });
    }
}

void TextElementWorker::storeTexture(
    std::shared_ptr<platform::gpu::Texture> texture, std::shared_ptr<platform::gpu::PixelBufferTexture> cacheView)
{
    texture_ = std::move(texture);
    cacheView_ = std::move(cacheView);
}

Promise<LoadResult> TextElementWorker::load(bool /*lowResolution*/)
{
    setLoadStatus(LoadStatus::fullResLoaded);
    const QUuid loadableId = id();
    const bool fallbacksLoaded
        = std::all_of(fallbackFaces_.begin(), fallbackFaces_.end(), [](const auto& face) { return face.texture; });
    if (texture_ && fallbacksLoaded) {
        return Promise<LoadResult>::resolved(LoadResult { loadableId, true });
    }
    const std::uint64_t generation = loadGeneration();
    const std::weak_ptr<TextElementWorker> weak = std::static_pointer_cast<TextElementWorker>(shared_from_this());
    const auto fallbacks = [weak, generation](const LoadResult& loaded) -> Promise<LoadResult> {
        const auto self = weak.lock();
        if (!self || !loaded.didLoad) {
            return Promise<LoadResult>::resolved(loaded);
        }
        return self->buildFallbackTextures(generation, loaded);
    };
    if (texture_) {
        return fallbacks(LoadResult { loadableId, true });
    }
    return services_.imageCacheManager()
        .loadOneComponentTexture(drawingFont_.textureKey)
        .then([weak, generation, loadableId](const std::shared_ptr<platform::gpu::PixelBufferTexture>& view) {
            const auto self = weak.lock();
            if (!self || !self->isCurrent(generation)) {
                return LoadResult { loadableId, false };
            }
            self->storeTexture(view ? view->texture() : nullptr, view);
            return LoadResult { loadableId, true };
        })
        .recover([weak, generation](std::exception_ptr) -> Promise<LoadResult> {
            // Not cached (or unreadable): build it from the atlas.
            const auto self = weak.lock();
            if (!self) {
                return Promise<LoadResult>::rejected(TextElementWorkerException(TextElementWorkerError::nilSelf));
            }
            return self->buildTexture(generation);
        })
        .then(fallbacks);
}

Promise<LoadResult> TextElementWorker::buildFallbackTextures(
    std::uint64_t generation, LoadResult loaded, std::size_t from)
{
    std::size_t index = from;
    while (index < fallbackFaces_.size() && fallbackFaces_[index].texture) {
        ++index;
    }
    if (index >= fallbackFaces_.size()) {
        return Promise<LoadResult>::resolved(loaded);
    }
    const std::weak_ptr<TextElementWorker> weak = std::static_pointer_cast<TextElementWorker>(shared_from_this());
    const TextFallbackFace& face = fallbackFaces_[index];
    return font_atlas::makeTexture(face.atlas, face.font)
        .then([weak, generation, loaded, index](
                  std::shared_ptr<platform::gpu::Texture> texture) -> Promise<LoadResult> {
            const auto self = weak.lock();
            if (!self || !self->isCurrent(generation) || index >= self->fallbackFaces_.size()) {
                return Promise<LoadResult>::resolved(LoadResult { loaded.loadableId, false });
            }
            self->fallbackFaces_[index].texture = std::move(texture);
            return self->buildFallbackTextures(generation, loaded, index + 1);
        });
}

Promise<LoadResult> TextElementWorker::buildTexture(std::uint64_t generation)
{
    const std::weak_ptr<TextElementWorker> weak = std::static_pointer_cast<TextElementWorker>(shared_from_this());
    const QUuid loadableId = id();
    const QUuid key = drawingFont_.textureKey;
    return font_atlas::makeTexture(drawingFont_.atlas, drawingFont_.font)
        .then([weak, generation, loadableId, key](std::shared_ptr<platform::gpu::Texture> texture) {
            const auto self = weak.lock();
            if (!self || !self->isCurrent(generation)) {
                return LoadResult { loadableId, false };
            }
            self->storeTexture(texture, nullptr);
            // Cached after the load has resolved, for the next load of the same atlas.
            platform::async::MainQueue::async([weak, key, texture] {
                const auto owner = weak.lock();
                if (!owner) {
                    return;
                }
                try {
                    owner->services_.imageCacheManager().cacheTexture(key, *texture);
                } catch (const std::exception&) {
                    // Without a cached copy the next load builds the texture again.
                }
            });
            return LoadResult { loadableId, true };
        });
}

void TextElementWorker::loadSync()
{
    setLoadStatus(LoadStatus::fullResLoaded);
    const QUuid key = drawingFont_.textureKey;
    auto view = platform::async::sync(platform::async::mainQueue(),
        [this, key] { return services_.imageCacheManager().oneComponentPixelBuffer(key); });
    storeTexture(view ? view->texture() : nullptr, view);
    for (TextFallbackFace& face : fallbackFaces_) {
        if (face.texture) {
            continue;
        }
        // Drawn here, uploaded where the GPU objects are made.
        const std::vector<std::uint8_t> bytes = font_atlas::renderAtlasBytes(face.atlas, face.font);
        face.texture = platform::async::sync(
            platform::async::mainQueue(), [&face, &bytes] { return font_atlas::uploadTexture(face.atlas, bytes); });
    }
}

void TextElementWorker::unload()
{
    setLoadStatus(LoadStatus::notLoaded);
    invalidatePendingLoads();
    storeTexture(nullptr, nullptr);
    for (TextFallbackFace& face : fallbackFaces_) {
        face.texture.reset();
    }
}

Promise<std::shared_ptr<model::Loadable>> TextElementWorker::loadedCopy()
{
    if (loadStatus() == LoadStatus::fullResLoaded) {
        return Promise<std::shared_ptr<model::Loadable>>::resolved(shared_from_this());
    }
    std::vector<TextFallbackFace> fallbackFaces = fallbackFaces_;
    for (TextFallbackFace& face : fallbackFaces) {
        face.texture.reset(); // the copy loads its own textures
    }
    const std::shared_ptr<TextElementWorker> copy(new TextElementWorker(id(), textElement_, services_, drawingFont_,
        textMesh_, std::move(fallbackFaces), textColorFloat4_, fillRGBA_));
    return copy->load(false).then([copy](const LoadResult&) { return std::shared_ptr<model::Loadable>(copy); });
}

std::shared_ptr<metal_globals::MetalRenderer> TextElementWorker::render(const model::RenderContext& context)
{
    if (!(context.opacity > 0)) {
        return nullptr;
    }
    const float opacity = std::min(context.opacity, 1.0F);
    std::shared_ptr<TextElementWorker> drawer;
    if (context.loadedLoadables && !context.loadedLoadables->empty()) {
        const auto found = context.loadedLoadables->find(id());
        if (found != context.loadedLoadables->end()) {
            drawer = std::dynamic_pointer_cast<TextElementWorker>(found->second);
        }
    }
    if (!drawer) {
        drawer = std::static_pointer_cast<TextElementWorker>(shared_from_this());
    }

    auto& globals = metal_globals::MetalGlobals::shared();
    auto uniforms = globals.textUniformsBufferCache()->nextBuffer();
    if (!uniforms) {
        return nullptr;
    }
    uniforms->buffer()->write(metal_globals::MTUniforms(
        metal_globals::matrixFromAffineTransform(context.transform), drawer->textColorFloat4_, opacity));
    std::vector<std::shared_ptr<metal_globals::RecyclableBuffer>> recyclable { uniforms };

    std::shared_ptr<metal_globals::RecyclableBuffer> fill;
    if (drawer->fillRGBA_) {
        fill = globals.textFillVertexBufferCache()->nextBuffer();
    }
    if (fill) {
        const std::uint32_t colour = fillColourWord(*drawer->fillRGBA_, opacity);
        const QRectF rect = textFillRect(textElement_, drawer->boundsAdjustment_);
        std::array<metal_globals::Vertex, 4> corners;
        const QPointF points[4] = { rect.bottomLeft(), rect.topLeft(), rect.topRight(), rect.bottomRight() };
        for (std::size_t corner = 0; corner < corners.size(); ++corner) {
            const QPointF onCanvas = context.transform.map(points[corner]);
            corners[corner] = { static_cast<float>(onCanvas.x()), static_cast<float>(onCanvas.y()), colour };
        }
        fill->buffer()->write(corners);
        recyclable.push_back(fill);
    }

    if (context.picturesAtBuildTime) {
        // The render thread must not read what the main thread may change: take the mesh and texture now.
        auto taken = std::make_shared<const TextPicture>(
            pictureOf(drawer->textMesh_, drawer->texture_, drawer->fallbackFaces_));
        return std::make_shared<metal_globals::MetalRenderer>(
            [taken, uniforms, fill](platform::gpu::RenderCommandEncoder& encoder) {
                encodeText(*taken, uniforms, fill, encoder);
            },
            metal_globals::MetalRenderer::ComputeBlock {}, nullptr, std::move(recyclable));
    }
    const std::weak_ptr<TextElementWorker> weak = drawer;
    return std::make_shared<metal_globals::MetalRenderer>(
        [weak, uniforms, fill](platform::gpu::RenderCommandEncoder& encoder) {
            const auto worker = weak.lock();
            if (worker) {
                encodeText(pictureOf(worker->textMesh_, worker->texture_, worker->fallbackFaces_), uniforms, fill,
                    encoder);
            }
        },
        metal_globals::MetalRenderer::ComputeBlock {}, nullptr, std::move(recyclable));
}

} // namespace worker
