#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/MetalGlobals.hpp>

#include <gtest/gtest.h>

#include <cstring>

using namespace metal_globals;

TEST(MetalGlobalsTest, SelectorIndexesTheSixteenTexturedQuadPipelines)
{
    MetalGlobals& globals = MetalGlobals::shared();
    EXPECT_EQ(globals.texturePipelineState({}), globals.texturePipelineState());
    EXPECT_EQ(
        globals.texturePipelineState({ .multisampled = true, .chroma = true, .mask = true, .segmentation = true })
            ->descriptor()
            .fragmentFunction->name,
        "texturedQuadFragmentCMS");
    EXPECT_EQ(globals.texturePipelineState({ .multisampled = true, .mask = true }), globals.msTexturePipelineStateM());
    EXPECT_EQ(globals.texturePipelineState({ .chroma = true, .mask = true }), globals.texturePipelineStateCM());
    const char* const names[8] = { "", "S", "M", "MS", "C", "CS", "CM", "CMS" };
    for (int index = 0; index < 16; ++index) {
        const TexturedQuadVariant variant { .multisampled = (index & 8) != 0,
            .chroma = (index & 4) != 0,
            .mask = (index & 2) != 0,
            .segmentation = (index & 1) != 0 };
        const auto& pipeline = globals.texturePipelineState(variant)->descriptor();
        EXPECT_EQ(pipeline.fragmentFunction->name, std::string("texturedQuadFragment") + names[index % 8]);
        EXPECT_EQ(pipeline.sampleCount, index >= 8 ? 4 : 1);
        EXPECT_EQ(pipeline.vertexFunction->name, "texturedQuadVertex");
    }
    EXPECT_EQ(globals.texturePipelineState8()->descriptor().colorPixelFormat, platform::gpu::PixelFormat::r8Unorm);
    EXPECT_EQ(globals.texturePipelineState8()->descriptor().destinationFactor,
        platform::gpu::BlendFactor::oneMinusSourceColor);
    EXPECT_EQ(globals.msPipelineState()->descriptor().sampleCount, 4);
    EXPECT_EQ(globals.textPipelineState()->descriptor().vertexBufferLayouts.front().stride, 24u);

    // Pipelines by the target's sample count, and the replacing (unblended) single-sample variants.
    EXPECT_EQ(globals.plainPipelineState(4), globals.msPipelineState());
    EXPECT_EQ(globals.plainPipelineState(1)->descriptor().sampleCount, 1);
    EXPECT_EQ(globals.textPipelineState(4), globals.textPipelineState());
    EXPECT_EQ(globals.textPipelineState(1)->descriptor().sampleCount, 1);
    const auto& replacing = globals.texturePipelineState({ .chroma = true, .mask = true, .replacing = true });
    EXPECT_EQ(replacing->descriptor().fragmentFunction->name, "texturedQuadFragmentCM");
    EXPECT_EQ(replacing->descriptor().sampleCount, 1);
    EXPECT_FALSE(replacing->descriptor().blendingEnabled);
    EXPECT_TRUE(globals.texturePipelineStateCM()->descriptor().blendingEnabled);
    EXPECT_EQ(
        globals.texturePipelineState({ .multisampled = true, .replacing = true }), globals.msTexturePipelineState());
}

TEST(MetalGlobalsTest, ConstantBuffersHoldTheirRecords)
{
    MetalGlobals& globals = MetalGlobals::shared();
    ASSERT_EQ(globals.identityUniformsBuffer()->length(), 80u);
    const Uniforms identity(QTransform(), 1.0f);
    EXPECT_EQ(std::memcmp(globals.identityUniformsBuffer()->contents(), &identity, 80), 0);
    ASSERT_EQ(globals.rectangleFillIndexBuffer()->length(), 12u);
    const std::uint16_t indices[6] = { 0, 1, 2, 2, 3, 0 };
    EXPECT_EQ(std::memcmp(globals.rectangleFillIndexBuffer()->contents(), indices, 12), 0);
    EXPECT_EQ(globals.defaultQuadBuffers()->insets(), (platform::geometry::EdgeInsets { 0, 0, 1, 1 }));
    EXPECT_EQ(MetalGlobals::msaaSampleCount, 4);
    EXPECT_EQ(globals.combineMasksPipelineState()->functionName(), "combineMasksKernel");
}

TEST(MetalGlobalsTest, PurgeDropsOnlyTheUniformPools)
{
    MetalGlobals& globals = MetalGlobals::shared();
    const auto vertexPool = globals.vertexUniformsBufferCache();
    const auto textPool = globals.textUniformsBufferCache();
    EXPECT_EQ(globals.vertexUniformsBufferCache(), vertexPool);
    globals.purgeUniformsBufferCaches();
    const auto freshPool = globals.vertexUniformsBufferCache();
    EXPECT_NE(freshPool, vertexPool);
    EXPECT_EQ(freshPool->freeCount(), 256u);
    EXPECT_EQ(freshPool->bufferLength(), 64);
    EXPECT_EQ(globals.fragmentUniformsBufferCache()->bufferLength(), 32);
    EXPECT_EQ(globals.textUniformsBufferCache(), textPool);
    EXPECT_EQ(globals.textFillVertexBufferCache()->bufferLength(), 48);
}

TEST(MetalGlobalsTest, SetUpFailuresNameTheMissingOrBrokenProgram)
{
    const platform::gpu::ShaderLibrary library = MetalGlobals::defaultLibrary();
    const auto device = MetalGlobals::shared().device();
    struct Case {
        platform::gpu::ShaderLibrary library;
        MetalGlobalsError error;
        const char* message;
        const char* functionName;
    };
    std::vector<platform::gpu::ShaderFunction> functions;
    for (const auto& name : library.functionNames()) {
        functions.push_back(*library.function(name));
    }
    for (auto& function : functions) {
        if (function.name == "text_fragment_shade") {
            function.source = "#version 430 core\nvoid main() { undefined(); }\n";
        }
    }
    const Case cases[] = {
        { library.removingFunction("vertex_function"), MetalGlobalsError::vertexFunction,
            "ERROR LOADING VERTEX FUNCTION", "vertex_function" },
        { library.removingFunction("texturedQuadFragmentMS"), MetalGlobalsError::fragmentFunction,
            "ERROR LOADING FRAGMENT FUNCTION", "texturedQuadFragmentMS" },
        { library.removingFunction("text_vertex_shade"), MetalGlobalsError::vertexFunction,
            "ERROR LOADING VERTEX FUNCTION", "text_vertex_shade" },
        { platform::gpu::ShaderLibrary(functions), MetalGlobalsError::textPipeline,
            "ERROR CREATING TEXT PIPELINE STATE: ", "text_fragment_shade" },
        { library.removingFunction("applyMaskKernel"), MetalGlobalsError::kernelFunction,
            "ERROR LOADING KERNEL FUNCTION", "applyMaskKernel" },
    };
    for (const Case& c : cases) {
        try {
            MetalGlobals::create(device, c.library, { true });
            ADD_FAILURE() << c.functionName << ": set-up succeeded";
        } catch (const MetalGlobalsException& e) {
            EXPECT_EQ(e.code(), c.error) << c.functionName;
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
            EXPECT_NE(e.detail().find(c.functionName), std::string::npos) << e.detail();
        }
    }
}

TEST(MetalGlobalsTest, DevicesWithoutFullSizeThreadgroupsUseTheSafeCombineKernel)
{
    const auto globals
        = MetalGlobals::create(MetalGlobals::shared().device(), MetalGlobals::defaultLibrary(), { false });
    EXPECT_EQ(globals->combineMasksPipelineState()->functionName(), "safeCombineMasksKernel");
    EXPECT_EQ(globals->combineMasksPipelineState()->threadsPerThreadgroup(), (std::array<int, 3> { 8, 8, 1 }));
}
