#pragma once

#include <Worker/ElementWorker.hpp>
#include <Worker/TextMesh.hpp>
#include <Worker/WorkerServices.hpp>

#include <Model/FontAtlas.hpp>
#include <Model/TextElement.hpp>

#include <MetalGlobals/GpuLayouts.hpp>

#include <platform/errors/CodedException.hpp>
#include <platform/geometry/EdgeInsets.hpp>

#include <QFont>
#include <QUuid>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gpu {
class PixelBufferTexture;
class Texture;
} // namespace platform::gpu

namespace worker {

enum class TextElementWorkerError {
    // A deferred load step found the worker released.
    nilSelf,
};

std::string describe(TextElementWorkerError error);

using TextElementWorkerException = platform::errors::CodedException<TextElementWorkerError>;

// The font and glyph atlas a text is drawn with. Atlases hold glyph indices of one font file, so a text whose
// font is missing here is set in the fallback font with an atlas rebuilt for it, never with another font's
// glyph indices.
struct TextDrawingFont {
    QFont font;
    model::FontAtlas atlas;
    // Names the atlas texture in the image cache: made from the atlas's content and the font file it indexes,
    // so an edited text never finds the texture of its previous atlas.
    QUuid textureKey;

    static TextDrawingFont resolve(const QFont& font, const model::FontAtlas& storedAtlas, const QString& text);
};

// A font that the layout falls back to for characters the text's font lacks. No stored atlas holds its glyphs,
// so the worker lays out an atlas of them here and builds its texture on each load (never cached: it is cheap
// beside the text font's atlas and changes with the text).
struct TextFallbackFace {
    QFont font;
    model::FontAtlas atlas;
    std::optional<TextMesh> mesh;
    std::shared_ptr<platform::gpu::Texture> texture;

    // The faces of the text's fallback runs as laid out in the font inside the rectangle, without textures.
    static std::vector<TextFallbackFace> resolve(
        const QString& text, const QFont& font, model::TextAlignment alignment, const QRectF& rect);
};

// The fill colour word of the plain pipeline (straight colour, red in the lowest byte) with its alpha faded by
// the opacity, which is kept within 0...1 so that no byte spills into its neighbour.
[[nodiscard]] std::uint32_t fillColourWord(const std::array<std::uint8_t, 4>& fillRGBA, float opacity);

// The rectangle behind the text: the layout rectangle grown by the margin, shrunk by the adjustment.
[[nodiscard]] QRectF textFillRect(
    const model::TextElement& element, const std::optional<platform::geometry::EdgeInsets>& boundsAdjustment);

// The worker of a text layer: one quad per glyph (the text mesh) sampled from the glyph atlas texture, over an
// optional filled rectangle; glyphs of fallback fonts from their own atlases. The textures are the loadable
// resource: the text font's taken from the image cache, or built from the atlas and cached for next time.
class TextElementWorker final : public ElementWorker {
public:
    static std::shared_ptr<TextElementWorker> create(QUuid id, model::TextElement element, WorkerServices services);
    TextElementWorker(QUuid id, model::TextElement element, WorkerServices services);

    [[nodiscard]] const model::TextElement& textElement() const { return textElement_; }
    [[nodiscard]] const TextDrawingFont& drawingFont() const { return drawingFont_; }
    [[nodiscard]] const std::optional<TextMesh>& textMesh() const { return textMesh_; }
    [[nodiscard]] const std::shared_ptr<platform::gpu::Texture>& texture() const { return texture_; }
    [[nodiscard]] const std::vector<TextFallbackFace>& fallbackFaces() const { return fallbackFaces_; }
    // Red, green, blue, alpha of the text colour as the colour reports them.
    [[nodiscard]] const metal_globals::Float4& textColorFloat4() const { return textColorFloat4_; }
    // Straight bytes of the fill colour (components kept within 0...1); none without a fill colour.
    [[nodiscard]] const std::optional<std::array<std::uint8_t, 4>>& fillRGBA() const { return fillRGBA_; }

    [[nodiscard]] const std::optional<platform::geometry::EdgeInsets>& boundsAdjustment() const
    {
        return boundsAdjustment_;
    }
    void setBoundsAdjustment(std::optional<platform::geometry::EdgeInsets> adjustment)
    {
        boundsAdjustment_ = adjustment;
    }

    // Takes the new element. With a font the mesh and the fallback faces are laid out anew; without one the old
    // ones stay, unless the atlas changed. A changed atlas drops the old texture and, on a loaded worker, loads
    // the new one (and new fallback faces' textures). The colours stay those the worker was made with.
    void setTextElement(model::TextElement element, const std::optional<QFont>& font);

    // Loaded at once in status; the texture follows on the main queue from the cache or from an atlas build,
    // then the fallback faces' textures from their builds. Rejected with nilSelf when the worker is gone before
    // the build, or with the build's error.
    platform::async::Promise<model::LoadResult> load(bool lowResolution) override;
    // The cached texture only (never a build), and the fallback faces' textures built on the calling thread;
    // throws the cache's error. The cache and the GPU work on the GUI thread, so a call from another thread
    // waits for them there.
    void loadSync() override;
    // Drops the textures; meshes and colours stay.
    void unload() override;
    // The worker itself when loaded; otherwise a new worker of the same id sharing the mesh, loaded.
    platform::async::Promise<std::shared_ptr<model::Loadable>> loadedCopy() override;

    // The fill (when the drawing worker has a fill colour) and the glyph quads of the worker found under this
    // id in the context's loadables, or of this worker; the fill rectangle is this worker's. None when the
    // opacity is not above 0 or the pools lend no uniform buffer.
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override;

private:
    TextElementWorker(QUuid id, model::TextElement element, WorkerServices services, TextDrawingFont drawingFont,
        std::optional<TextMesh> mesh, std::vector<TextFallbackFace> fallbackFaces, metal_globals::Float4 textColor,
        std::optional<std::array<std::uint8_t, 4>> fillRGBA);
    void storeTexture(std::shared_ptr<platform::gpu::Texture> texture,
        std::shared_ptr<platform::gpu::PixelBufferTexture> cacheView);
    platform::async::Promise<model::LoadResult> buildTexture(std::uint64_t generation);
    // Builds the textures the fallback faces lack, one after the other; resolves with `loaded` once all are in.
    platform::async::Promise<model::LoadResult> buildFallbackTextures(
        std::uint64_t generation, model::LoadResult loaded, std::size_t from = 0);

    model::TextElement textElement_;
    WorkerServices services_;
    TextDrawingFont drawingFont_;
    std::optional<TextMesh> textMesh_;
    std::vector<TextFallbackFace> fallbackFaces_;
    metal_globals::Float4 textColorFloat4_ {};
    std::optional<std::array<std::uint8_t, 4>> fillRGBA_;
    std::shared_ptr<platform::gpu::Texture> texture_;
    // Keeps a cached texture out of the cache's reuse while it is held.
    std::shared_ptr<platform::gpu::PixelBufferTexture> cacheView_;
    std::optional<platform::geometry::EdgeInsets> boundsAdjustment_;
};

} // namespace worker
