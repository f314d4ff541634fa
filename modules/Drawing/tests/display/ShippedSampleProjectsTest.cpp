// The sample projects that ship with the application open as their tutorials open them, every layer with its media.
#include "StoreSandbox.hpp"

#include <Drawing/DrawingElements.hpp>
#include <HelpView/TutorialUtilities.hpp>
#include <SampleProjects/SampleProjects.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <WorkerServices/StoreSources.hpp>

#include <platform/async/MainQueue.hpp>

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using sample_projects::SampleProjects;

enum class LayerKind { image, drawing, other };

LayerKind kindOf(const model::ComposedElement& layer)
{
    if (layer.element.imageElement() != nullptr) {
        return LayerKind::image;
    }
    return layer.element.drawingSequence() != nullptr ? LayerKind::drawing : LayerKind::other;
}

class ShippedSampleProjectsTest : public persistent_store_test::StoreSandbox {
protected:
    // The picture the store gives the image layer, or a null image when it gives none.
    QImage storedPicture(const model::ImageElement& element)
    {
        std::optional<QImage> picture;
        store()
            .loadImage(element, false)
            .then([&](const QImage& loaded) { picture = loaded; })
            .catchError([&](std::exception_ptr) { picture = QImage(); });
        EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return picture.has_value(); }, 30s));
        return picture.value_or(QImage());
    }

    void expectDrawn(const model::DrawingSequence& sequence)
    {
        ASSERT_FALSE(sequence.drawings.empty());
        for (const model::Drawing& drawing : sequence.drawings) {
            ASSERT_TRUE(drawing.persistentStoreId);
            const auto elements = drawing::unarchivedElements(store().drawingGraphicsData(*drawing.persistentStoreId));
            EXPECT_TRUE(elements && !elements->empty()) << "the drawing's shapes";
            const auto rendering = store().drawingRenderingData(*drawing.persistentStoreId);
            EXPECT_TRUE(rendering.vertexData && !rendering.vertexData->isEmpty()) << "the drawing's triangles";
            EXPECT_TRUE(rendering.indexData && !rendering.indexData->isEmpty()) << "the drawing's triangles";
        }
    }
};

TEST_F(ShippedSampleProjectsTest, EveryCatalogueEntryOpensWithItsPageItsPictureAndEveryLayersMedia)
{
    struct Case {
        const char* id;
        // The kinds of the project's layers, bottom first; none for an entry without a project.
        std::optional<std::vector<LayerKind>> layers;
    };
    const Case cases[] = {
        { "onboarding", std::nullopt },
        { "keying-basics", std::vector { LayerKind::image, LayerKind::drawing } },
    };
    const std::vector<sample_projects::SampleProject>& catalogue = SampleProjects::sampleProjects();
    EXPECT_EQ(catalogue.size(), std::size(cases)) << "a catalogue entry without its case here";
    const sample_projects::SampleProjectsBundle& bundle = SampleProjects::resourceBundle();
    const worker::StoredSources sources = worker_services::storeSources(store());
    worker::WorkerServices services;
    services.storedImages = sources.images;
    services.storedDrawings = sources.drawings;
    const worker::WorkerDispatch dispatch(services);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
            [&](const sample_projects::SampleProject& project) { return project.id == QLatin1String(c.id); });
        ASSERT_NE(entry, catalogue.end());
        EXPECT_TRUE(bundle.path(entry->id, QStringLiteral("html"))) << "its page";
        EXPECT_FALSE(QImage(bundle.path(entry->image, std::nullopt).value_or(QString())).isNull()) << "its picture";
        ASSERT_EQ(entry->sampleId.has_value(), c.layers.has_value());
        if (!entry->sampleId) {
            continue;
        }
        const model::CompositionDocument document = help_view::TutorialUtilities::catalogueSampleDocument(
            *entry->sampleId, [&](const QString& name, const std::optional<QString>& extension) {
                return bundle.path(name, extension);
            },
            dispatch, store());
        std::vector<model::ComposedElement> layers = document.composition.composedElements;
        std::sort(layers.begin(), layers.end(),
            [](const auto& a, const auto& b) { return a.layerIndex < b.layerIndex; });
        std::vector<LayerKind> kinds;
        for (const model::ComposedElement& layer : layers) {
            kinds.push_back(kindOf(layer));
            if (const model::ImageElement* image = layer.element.imageElement()) {
                EXPECT_FALSE(storedPicture(*image).isNull()) << "the image layer's picture";
            }
            if (const model::DrawingSequence* sequence = layer.element.drawingSequence()) {
                expectDrawn(*sequence);
            }
        }
        EXPECT_EQ(kinds, *c.layers);
    }
}

} // namespace
