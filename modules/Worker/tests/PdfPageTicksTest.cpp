#include "FakeWorkers.hpp"

#include <Worker/DocumentEdits.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/PdfPageEdits.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using model::ComposedElement;
using model::PDFPageTick;
using Ticks = std::vector<PDFPageTick>;

// Unloaded workers never draw a page; a test that reaches the store fails.
class NoPages final : public worker::StoredPdfPageSource {
public:
    QImage pdfPageImage(const model::PDFElement&, int) override { throw std::logic_error("no page is drawn unloaded"); }
};

struct PdfLayer {
    ComposedElement layer;
    std::shared_ptr<worker::PdfElementWorker> worker;
};

PdfLayer pdfLayer(std::int64_t start, std::int64_t duration, std::int64_t row, std::int64_t pageCount = 3,
    std::optional<Ticks> ticks = std::nullopt)
{
    model::PDFElement element(QUuid::createUuid(), QRectF(0, 0, 100, 140), pageCount, std::move(ticks));
    auto pdfWorker = worker::PdfElementWorker::create(QUuid::createUuid(), element, std::make_shared<NoPages>());
    worker_test::LayerSpec spec;
    spec.worker = pdfWorker;
    spec.startTick = start;
    spec.duration = duration;
    spec.layerIndex = row;
    spec.motion = std::make_shared<const rendering_model::SegmentedRenderingModel>(duration, QTransform(), QPointF());
    return { worker_test::makeLayer(spec, model::ComposableElementWrapper(std::move(element))), pdfWorker };
}

ComposedElement imageLayer(std::int64_t start, std::int64_t duration, std::int64_t row)
{
    worker_test::LayerSpec spec;
    spec.worker = std::make_shared<worker_test::RecordingWorker>("image");
    spec.startTick = start;
    spec.duration = duration;
    spec.layerIndex = row;
    return worker_test::makeLayer(spec);
}

std::optional<Ticks> ticksOf(const ComposedElement& layer)
{
    return layer.element.pdfElement()->pageTicks;
}

const ComposedElement& withId(const model::Composition& composition, const QUuid& id)
{
    for (const ComposedElement& layer : composition.composedElements) {
        if (layer.id == id) {
            return layer;
        }
    }
    throw std::logic_error("no such layer");
}

TEST(PdfPageTicksTest, TurnsThePdfLayersPresentAtTheTick)
{
    struct Case {
        std::string name;
        std::int64_t tick;
        bool forward;
        std::optional<Ticks> startingTicks;
        // Page ticks the layer (100…700) holds afterwards; none: the composition is not changed.
        std::optional<Ticks> expected;
    };
    const std::vector<Case> cases {
        { "recorded at the layer's own tick", 400, true, std::nullopt, Ticks { { 300, 1 } } },
        { "first tick of the layer", 100, true, std::nullopt, Ticks { { 0, 1 } } },
        { "last tick of the layer", 700, true, std::nullopt, Ticks { { 600, 1 } } },
        { "before the layer", 99, true, std::nullopt, std::nullopt },
        { "after the layer", 701, true, std::nullopt, std::nullopt },
        { "back from the first page", 400, false, std::nullopt, std::nullopt },
        { "forward from the last page", 400, true, Ticks { { 100, 2 } }, std::nullopt },
        { "back after an earlier turn", 600, false, Ticks { { 200, 1 } }, Ticks { { 200, 1 }, { 500, 0 } } },
    };
    for (const Case& c : cases) {
        PdfLayer pdf = pdfLayer(100, 600, 1, 3, c.startingTicks);
        const ComposedElement image = imageLayer(0, 1000, 0);
        const model::Composition composition = worker_test::makeComposition({ image, pdf.layer });

        const auto turned = worker::settingPDFPageTicks(composition, c.tick, c.forward);

        ASSERT_EQ(turned.has_value(), c.expected.has_value()) << c.name;
        if (!turned) {
            EXPECT_EQ(pdf.worker->pdfElement().pageTicks, c.startingTicks) << c.name;
            continue;
        }
        const ComposedElement& layer = withId(*turned, pdf.layer.id);
        EXPECT_EQ(ticksOf(layer), c.expected) << c.name;
        // The document and the worker hold the same page ticks, and the worker is the layer's own.
        EXPECT_EQ(pdf.worker->pdfElement().pageTicks, c.expected) << c.name;
        EXPECT_EQ(layer.worker, pdf.layer.worker) << c.name;
        EXPECT_EQ(withId(*turned, image.id), image) << c.name;
        EXPECT_EQ(turned->id(), composition.id()) << c.name;
        EXPECT_EQ(ticksOf(withId(composition, pdf.layer.id)), c.startingTicks) << "input unchanged: " << c.name;
    }
}

TEST(PdfPageTicksTest, EveryPdfLayerAtTheTickTurnsOnItsOwnTime)
{
    PdfLayer early = pdfLayer(0, 500, 0);
    PdfLayer late = pdfLayer(200, 500, 1);
    PdfLayer absent = pdfLayer(450, 100, 2);
    const auto turned = worker::settingPDFPageTicks(
        worker_test::makeComposition({ early.layer, late.layer, absent.layer }), 300, true);

    ASSERT_TRUE(turned.has_value());
    EXPECT_EQ(ticksOf(withId(*turned, early.layer.id)), (Ticks { { 300, 1 } }));
    EXPECT_EQ(ticksOf(withId(*turned, late.layer.id)), (Ticks { { 100, 1 } }));
    EXPECT_EQ(ticksOf(withId(*turned, absent.layer.id)), std::nullopt);
    EXPECT_EQ(early.worker->pageIndex(), 1);
    EXPECT_EQ(absent.worker->pageIndex(), 0);
}

TEST(PdfPageTicksTest, CompositionWithoutPdfLayersIsNotChanged)
{
    EXPECT_FALSE(worker::settingPDFPageTicks(worker_test::makeComposition({ imageLayer(0, 100, 0) }), 50, true));
    EXPECT_FALSE(worker::settingPDFPageTicks(worker_test::makeComposition({}), 0, true));
}

model::CompositionDocument documentAt(std::vector<ComposedElement> layers, std::optional<ComposedElement> selected,
    std::int64_t row, std::int64_t playhead)
{
    return model::CompositionDocument(worker_test::makeComposition(std::move(layers)), std::nullopt,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video, std::nullopt,
        model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3, model::Orientation::landscape,
        model::OutputResolution::highest, playhead, std::move(selected), row, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, QPointF(), 1);
}

TEST(PdfPageTicksTest, DocumentTurnsAtThePlayheadAndKeepsTheSelectionByPosition)
{
    struct Case {
        std::string name;
        bool selectPdf;
        bool selectImage;
    };
    for (const Case& c : { Case { "PDF layer selected", true, false }, Case { "other layer selected", false, true },
             Case { "nothing selected", false, false } }) {
        PdfLayer pdf = pdfLayer(100, 600, 1);
        const ComposedElement image = imageLayer(0, 1000, 0);
        std::optional<ComposedElement> selected;
        if (c.selectPdf) {
            selected = pdf.layer;
        } else if (c.selectImage) {
            selected = image;
        }
        const auto document = documentAt({ image, pdf.layer }, selected, 2, 250);

        const auto turned = worker::settingPDFPageTicks(document, true);

        ASSERT_TRUE(turned.has_value()) << c.name;
        EXPECT_EQ(turned->selectedLayerIndex, 2) << c.name;
        EXPECT_EQ(turned->playheadTick, 250) << c.name;
        EXPECT_EQ(ticksOf(withId(turned->composition, pdf.layer.id)), (Ticks { { 150, 1 } })) << c.name;
        if (!selected) {
            EXPECT_FALSE(turned->selectedComposedElement) << c.name;
            continue;
        }
        // The selection is the layer now at the old selection's position, with its new element.
        ASSERT_TRUE(turned->selectedComposedElement) << c.name;
        EXPECT_EQ(turned->selectedComposedElement->id, selected->id) << c.name;
        EXPECT_EQ(*turned->selectedComposedElement, withId(turned->composition, selected->id)) << c.name;
        EXPECT_EQ(worker::selectedComposedElementIndex(*turned), worker::selectedComposedElementIndex(document))
            << c.name;
    }
}

TEST(PdfPageTicksTest, DocumentWithoutATurnGivesNone)
{
    PdfLayer pdf = pdfLayer(100, 600, 1);
    EXPECT_FALSE(worker::settingPDFPageTicks(documentAt({ pdf.layer }, pdf.layer, 1, 800), true));
    EXPECT_FALSE(worker::settingPDFPageTicks(documentAt({ pdf.layer }, pdf.layer, 1, 300), false));
}

} // namespace
