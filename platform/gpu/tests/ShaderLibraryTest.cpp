#include "GpuTestSupport.hpp"

#include <platform/gpu/ComputePipelineState.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/RenderPipelineState.hpp>

#include <QFile>
#include <QTemporaryDir>

using namespace platform::gpu;
using gpu_test::GpuTest;

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(ShaderLibraryTest, FolderGivesOneFunctionPerFileWithIncludesResolved)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("Shared.glsl"), "float shared() { return 1.0; }\n");
    writeFile(folder.filePath("first.frag"), "#version 430 core\n#include \"Shared.glsl\"\nvoid main() {}\n");
    writeFile(folder.filePath("second.comp"), "#version 430 core\nvoid main() {}\n");
    writeFile(folder.filePath("notes.txt"), "ignored");

    const ShaderLibrary library = ShaderLibrary::fromDirectory(folder.path());
    EXPECT_EQ(library.functionNames(), (std::vector<std::string> { "first", "second" }));
    const auto first = library.function("first");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->stage, ShaderStage::fragment);
    EXPECT_TRUE(first->source.contains("float shared()"));
    EXPECT_FALSE(first->source.contains("#include"));
    EXPECT_EQ(library.function("second")->stage, ShaderStage::kernel);
    EXPECT_FALSE(library.function("Shared"));
    EXPECT_FALSE(library.removingFunction("first").function("first"));
}

TEST(ShaderLibraryTest, MissingOrRecursiveIncludesAreErrors)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("loop.glsl"), "#include \"loop.glsl\"\n");
    writeFile(folder.filePath("a.frag"), "#include \"loop.glsl\"\n");
    EXPECT_THROW(ShaderLibrary::fromDirectory(folder.path()), GpuException);

    QTemporaryDir other;
    writeFile(other.filePath("b.vert"), "#include \"absent.glsl\"\n");
    EXPECT_THROW(ShaderLibrary::fromDirectory(other.path()), GpuException);
    EXPECT_THROW(ShaderLibrary::fromDirectory(other.filePath("nowhere")), GpuException);
}

TEST_F(GpuTest, BrokenProgramsReportTheFunctionAndTheLog)
{
    const ShaderLibrary library = gpu_test::testLibrary();
    RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = library.function("solidVertex");
    descriptor.fragmentFunction = ShaderFunction { "brokenFragment", ShaderStage::fragment, "#version 430 core\nvoid" };
    try {
        device->makeRenderPipelineState(descriptor);
        FAIL() << "a broken fragment function compiled";
    } catch (const GpuException& error) {
        EXPECT_EQ(error.code(), GpuError::shaderCompileFailed);
        EXPECT_NE(std::string(error.what()).find("brokenFragment"), std::string::npos);
    }
    descriptor.fragmentFunction = std::nullopt;
    EXPECT_THROW(device->makeRenderPipelineState(descriptor), GpuException);
    EXPECT_THROW(device->makeComputePipelineState(*library.function("solidVertex")), GpuException);
    EXPECT_EQ(device->makeComputePipelineState(*library.function("invertKernel"))->threadsPerThreadgroup(),
        (std::array<int, 3> { 16, 16, 1 }));
}
