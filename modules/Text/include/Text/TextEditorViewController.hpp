#pragma once

// The model and settings headers use language features the meta-object compiler cannot read.
#ifndef Q_MOC_RUN
#include <AnimatedTransitioning/AnimatedTransitioning.hpp>
#include <AnimatedTransitioning/TransitionTextView.hpp>
#include <Common/ColorSettingsProvider.hpp>
#include <Model/TextElement.hpp>
#endif

#include <platform/async/Promise.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/TextView.hpp>
#include <platform/ui/ViewController.hpp>

#include <memory>
#include <optional>

namespace metal_globals {
class ImageCacheManager;
}

namespace text {

class UpperToolViewController;

// The full-screen editor of a text layer: the tool bar across the top, the text view below. On the first Done it
// makes the new text element (its glyph atlas laid out, the atlas texture cached) and hands it over once.
// Ctrl+Return is Done. Main thread.
class TextEditorViewController final : public platform::ui::ViewController,
                                       public animated_transitioning::AnimatedTransitioningTarget,
                                       public animated_transitioning::TextTransitioningTarget {
    Q_OBJECT

public:
    // The tool bar's height: regular width and height, compact width, compact height.
    static constexpr int regularToolBarHeight = 50;
    static constexpr int compactWidthToolBarHeight = 88;
    static constexpr int compactHeightToolBarHeight = 44;

    // `textElement`: the text to rewrite, none for a new one. `maximumLayoutWidth`: the widest a new text is laid
    // out, in the element's layout units. The settings must outlive the editor. Null image cache: the
    // application's.
    TextEditorViewController(std::optional<model::TextElement> textElement,
        common::ColorSettingsProvider& colorSettingsProvider, double maximumLayoutWidth, bool isNewAsset,
        metal_globals::ImageCacheManager* imageCache = nullptr);
    ~TextEditorViewController() override;

    [[nodiscard]] platform::ui::TextView* textView() const { return _textView; }
    [[nodiscard]] UpperToolViewController& upperToolViewController() const { return *_upperToolViewController; }
    // The element made by the last Done (none before it, and for an empty text).
    [[nodiscard]] const std::optional<model::TextElement>& textElement() const { return _textElement; }

    // After the first Done: the new element, or none for an empty text or one whose atlas cannot be built; then
    // completion. Later taps of Done do nothing. Each subscription watches Done on its own.
    [[nodiscard]] platform::reactive::Observable<std::optional<model::TextElement>> textElementObservable() const;

    // Makes the element from the text view and the tool bar, and caches its atlas texture; fulfilled once that is
    // done, also when the texture could not be made (the layer's worker builds it then).
    platform::async::Promise<void> makeTextElement();

    // The transition's target.
    [[nodiscard]] bool isNewAsset() const override { return _isNewAsset; }
    [[nodiscard]] QTransform animatedTransitioningTransform() const override;
    [[nodiscard]] std::optional<animated_transitioning::AnimatedTransitioningElement>
    animatedTransitioningElement() const override;
    void animatedTransitioningWillBegin(bool isPresenting) override;
    void animatedTransitioningDidEnd(bool isPresenting) override;
    // The text view's glyphs as laid out now.
    [[nodiscard]] const animated_transitioning::TransitionTextView* transitionTextView() const override;

    // The tool bar's height for the traits.
    [[nodiscard]] static int toolBarHeight(const platform::ui::TraitCollection& traits);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activateConstraints(const platform::ui::TraitCollection& traits);
    void layOut();
    void applyColors(platform::ui::Appearance appearance);

    // Until the view takes it.
    std::unique_ptr<platform::ui::TextView> pendingTextView_;
    platform::ui::TextView* _textView;
    std::shared_ptr<UpperToolViewController> _upperToolViewController;
    int toolBarHeight_ = regularToolBarHeight;
    std::optional<model::TextElement> _textElement;
    double _maximumLayoutWidth;
    bool _isNewAsset;
    metal_globals::ImageCacheManager* imageCache_;
    mutable std::unique_ptr<animated_transitioning::TransitionTextView> transitionTextView_;
};

} // namespace text
