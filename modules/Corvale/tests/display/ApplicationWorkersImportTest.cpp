#include "PackageSandbox.hpp"

#include <Worker/ComposableElementWrapperExtensions.hpp>

#include <platform/gpu/Device.hpp>

namespace corvale_test {
namespace {

// Imports as the gallery does: the package is read on a pool thread while the GUI thread owns the GPU device,
// with the application's own workers at hand.
class ApplicationWorkersImport : public PackageSandbox {
protected:
    [[nodiscard]] corvale::PackageServices applicationServices()
    {
        const corvale::PackageServices sandbox = services();
        return corvale::PackageServices { sandbox.store, sandbox.directories, dispatch_, sandbox.photoLibrary,
            sandbox.sampleResource, sandbox.temporaryFolder, sandbox.compositionThumbnail,
            sandbox.earlierGenerationReader };
    }

private:
    const worker::WorkerDispatch dispatch_;
};

const model::TextElement* firstText(const model::Composition& composition)
{
    for (const model::ComposedElement& layer : composition.composedElements) {
        if (const model::TextElement* text = layer.element.textElement()) {
            return text;
        }
    }
    return nullptr;
}

TEST_F(ApplicationWorkersImport, APackageWithTextAndEveryOtherKindComesBackWithItsText)
{
    ASSERT_NE(platform::gpu::Device::systemDefault(), nullptr);
    const RoundTripProject source = storeRoundTripProject();
    const Outcome<QString> exported = exportPackage(source.document, source.thumbnail);
    ASSERT_TRUE(exported.value);

    const Outcome<model::GalleryDocument> imported
        = await(corvale::importProjectPackage(applicationServices(), *exported.value));
    ASSERT_TRUE(imported.value) << codeOf<corvale::CorvaleImportError>(imported.error).has_value();

    const model::CompositionDocument stored = storedProject(*imported.value);
    const auto& before = source.document.composition.composedElements;
    const auto& after = stored.composition.composedElements;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].element.kind(), before[i].element.kind()) << i;
    }
    const model::TextElement* sourceText = firstText(source.document.composition);
    const model::TextElement* text = firstText(stored.composition);
    ASSERT_NE(sourceText, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, sourceText->text);
    EXPECT_EQ(text->fontDescriptor, sourceText->fontDescriptor);
    EXPECT_EQ(text->textColor, sourceText->textColor);
    EXPECT_EQ(text->fillColor, sourceText->fillColor);
    EXPECT_EQ(text->alignment, sourceText->alignment);
    EXPECT_EQ(text->layoutRect, sourceText->layoutRect);
    EXPECT_EQ(text->margin, sourceText->margin);
    EXPECT_EQ(text->fontAtlas, sourceText->fontAtlas);
}

} // namespace
} // namespace corvale_test
