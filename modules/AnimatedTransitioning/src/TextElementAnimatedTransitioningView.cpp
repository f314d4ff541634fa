#include "TextElementAnimatedTransitioningView.hpp"

#include <AnimatedTransitioning/TextTransitionGlyphs.hpp>

#include <Worker/TextElementWorker.hpp>

#include <QDebug>

#include <cstdlib>

namespace animated_transitioning {

namespace {

std::shared_ptr<worker::TextElementWorker> textWorkerOf(const model::ComposedElement& layer)
{
    auto textWorker = std::dynamic_pointer_cast<worker::TextElementWorker>(layer.worker);
    if (!layer.element.isTextElement() || !textWorker) {
        qFatal("EXPECTED A TEXT ELEMENT");
    }
    return textWorker;
}

} // namespace

TextElementAnimatedTransitioningView::TextElementAnimatedTransitioningView(model::ComposedElement composedElement,
    const QTransform& fromTransform, const QTransform& toTransform, const TransitionTextView& textView,
    const QRect& frame, QWidget* parent)
    : ComposerAnimatedTransitioningView(composedElement, fromTransform, toTransform, frame, parent)
    , textElementWorker_(textWorkerOf(composedElement))
{
    const model::TextElement& element = *composedElement.element.textElement();
    // The worker's own font and atlas: those its mesh was built with.
    const worker::TextDrawingFont& drawing = textElementWorker_->drawingFont();
    glyphInfos0_ = worker::TextMesh::layoutGlyphs(element.text, drawing.font, element.alignment, element.layoutRect);
    glyphInfos1_ = matchedGlyphs(glyphInfos0_, shownTextViewGlyphs(textView, drawing.atlas), textView);
    boundsAdj1_ = endBoundsAdjustment(element, textView);
}

void TextElementAnimatedTransitioningView::render(double progress, const std::function<void()>& completion)
{
    if (const auto& mesh = textElementWorker_->textMesh()) {
        try {
            worker::TextMesh::fill(*mesh->vertexBuffer, *mesh->indexBuffer,
                interpolatedGlyphs(glyphInfos0_, glyphInfos1_, progress), textElementWorker_->drawingFont().atlas);
        } catch (const std::exception& error) {
            qWarning().noquote() << error.what();
        }
    }
    textElementWorker_->setBoundsAdjustment(platform::geometry::EdgeInsets { boundsAdj1_.top * progress,
        boundsAdj1_.left * progress, boundsAdj1_.bottom * progress, boundsAdj1_.right * progress });
    ComposerAnimatedTransitioningView::render(progress, completion);
}

} // namespace animated_transitioning
