// A frame whose stored elements could not be read takes no edit: what is stored stays, and the editor says why.
#include "support/EditorFixture.hpp"

#include <Drawing/FillTool.hpp>
#include <Drawing/ShapeTools.hpp>
#include <Drawing/StrokeTool.hpp>

#include <Common/LocalizedString.hpp>

#include <QMessageBox>

#include <functional>

namespace {

using namespace drawing;
using namespace drawing_test;

class UnreadableFrameTest : public EditorFixture {
protected:
    // A stored two-frame sequence whose first frame holds bytes no unarchiver reads.
    static model::DrawingSequenceDocument withUnreadableFirstFrame(const QByteArray& junk)
    {
        auto document = storedDocument(2);
        auto& first = document.drawingSequence.drawings[0];
        first.elements = Wrappers { square(0, 0, 5) };
        ++first.version;
        const auto& provider = drawingStoreDataProvider();
        PersistentStore::shared().updateDrawingSequenceDocument(document,
            [&provider, junk](const model::Drawing& drawing) {
                auto data = provider(drawing);
                data.first.shapesData = junk;
                return data;
            },
            std::nullopt);
        first.elements.reset();
        return document;
    }

    static QByteArray storedShapesData(const model::Drawing& drawing)
    {
        return PersistentStore::shared().drawingGraphicsData(*drawing.persistentStoreId).shapesData.value_or(
            QByteArray());
    }
};

TEST_F(UnreadableFrameTest, EveryEditKindLeavesAnUnloadedFrameAsItIs)
{
    struct Case {
        const char* name;
        std::function<model::DrawingSequenceDocument(const model::DrawingSequenceDocument&)> edit;
    };
    const Case cases[] = {
        { "brush dot",
            [](const auto& document) {
                return BrushToolState(document, StrokeToolType::brush, std::nullopt, { 50, 40 }, std::nullopt)
                    .finishing(QTransform())
                    .document;
            } },
        { "eraser dot",
            [](const auto& document) {
                return BrushToolState(document, StrokeToolType::eraser, std::nullopt, { 50, 40 }, std::nullopt)
                    .finishing(QTransform())
                    .document;
            } },
        { "rectangle",
            [](const auto& document) {
                platform::geometry::Path unit;
                unit.addRect(QRectF(0, 0, 1, 1));
                ShapeToolCreateScratchState state(unit, cornerToCornerTransform, { 10, 10 }, false, document);
                state.viewPoint = { 60, 40 };
                return state.finishing(QTransform()).document;
            } },
        { "fill",
            [](const auto& document) {
                const auto state = fillModel(DrawingModel { document, {}, std::nullopt }, { 20, 20 });
                return state ? state->model.document : document;
            } },
        { "paste",
            [](const auto& document) {
                return addingElementsToSelectedDrawing(document, { square(0, 0, 5), square(10, 0, 5) });
            } },
    };
    const auto document = documentOf({ drawingOf(std::nullopt, 7) });
    for (const Case& c : cases) {
        const auto edited = c.edit(document);
        EXPECT_FALSE(drawingAt(edited).elements) << c.name;
        EXPECT_EQ(drawingAt(edited).version, 7) << c.name;
        EXPECT_TRUE(isSelectedDrawingUnloaded(edited)) << c.name;
    }
}

TEST_F(UnreadableFrameTest, AStrokeOnAnUnreadableFrameAlertsAndKeepsWhatIsStored)
{
    const QByteArray junk("not an archive of drawing elements");
    const auto document = withUnreadableFirstFrame(junk);
    auto editor = show(document);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(isSelectedDrawingUnloaded(editor->store()->model().document));

    stroke(*editor, QPoint(100, 100), QPoint(300, 200));
    const auto alerts = editor->view()->findChildren<QMessageBox*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front()->text(), common::localizedString(QStringLiteral("drawing.frame-unreadable.message")));
    EXPECT_FALSE(alerts.front()->text().startsWith(QStringLiteral("drawing."))) << "English text, not the key";
    alerts.front()->close();
    EXPECT_TRUE(isSelectedDrawingUnloaded(editor->store()->model().document));

    const auto saved = editor->saveDrawingSequence();
    EXPECT_EQ(storedShapesData(document.drawingSequence.drawings[0]), junk);
}

} // namespace
