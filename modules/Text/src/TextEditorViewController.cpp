#include <Text/TextEditorViewController.hpp>

#include <Text/TextElementComposing.hpp>
#include <Text/TextViewGlyphLayout.hpp>
#include <Text/UpperToolViewController.hpp>

#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/SafeArea.hpp>

#include <QEvent>
#include <QPointer>
#include <QShortcut>

namespace text {

using platform::reactive::Observable;
using TextElementResult = std::optional<model::TextElement>;

TextEditorViewController::TextEditorViewController(std::optional<model::TextElement> textElement,
    common::ColorSettingsProvider& colorSettingsProvider, double maximumLayoutWidth, bool isNewAsset,
    metal_globals::ImageCacheManager* imageCache)
    : pendingTextView_(std::make_unique<platform::ui::TextView>())
    , _textView(pendingTextView_.get())
    , _upperToolViewController(
          std::make_shared<UpperToolViewController>(_textView, textElement, colorSettingsProvider))
    , _textElement(std::move(textElement))
    , _maximumLayoutWidth(maximumLayoutWidth)
    , _isNewAsset(isNewAsset)
    , imageCache_(imageCache)
{
    _textView->setText(_textElement ? _textElement->text : QString());
}

TextEditorViewController::~TextEditorViewController() = default;

int TextEditorViewController::toolBarHeight(const platform::ui::TraitCollection& traits)
{
    if (traits.verticalSizeClass == platform::ui::SizeClass::compact) {
        return compactHeightToolBarHeight;
    }
    if (traits.horizontalSizeClass == platform::ui::SizeClass::compact) {
        return compactWidthToolBarHeight;
    }
    return regularToolBarHeight;
}

Observable<TextElementResult> TextEditorViewController::textElementObservable() const
{
    const QPointer<TextEditorViewController> weakSelf(const_cast<TextEditorViewController*>(this));
    return _upperToolViewController->doneButton()->clicks().take(1).flatMap([weakSelf](auto) {
        return Observable<TextElementResult>::create([weakSelf](platform::reactive::Observer<TextElementResult> observer) {
            if (!weakSelf) {
                return platform::reactive::Disposable::empty();
            }
            weakSelf->makeTextElement()
                .then([weakSelf, observer] {
                    observer.onNext(weakSelf ? weakSelf->_textElement : std::nullopt);
                    observer.onCompleted();
                })
                .catchError([observer](std::exception_ptr) {
                    observer.onNext(std::nullopt);
                    observer.onCompleted();
                });
            return platform::reactive::Disposable::empty();
        });
    });
}

platform::async::Promise<void> TextEditorViewController::makeTextElement()
{
    const UpperToolViewController& bar = *_upperToolViewController;
    const TextEditorContent content { _textView->textFont(), _textView->text(), bar.alignment(), bar.fillColor(),
        bar.textColor() };
    _textElement = composeTextElement(content, _textElement ? &*_textElement : nullptr, _maximumLayoutWidth);
    if (!_textElement) {
        return platform::async::Promise<void>::resolved();
    }
    // Without a cached texture the layer's worker builds it from the atlas: a failure here loses nothing.
    return cacheAtlasTexture(*_textElement, imageCache_).catchError([](std::exception_ptr) {});
}

QTransform TextEditorViewController::animatedTransitioningTransform() const
{
    // A view not shown yet has had no resize event to lay it out by.
    if (isViewLoaded()) {
        const_cast<TextEditorViewController*>(this)->layOut();
    }
    const QRect frame = _textView->geometry();
    return QTransform::fromTranslate(frame.width() / 2.0, frame.y() + frame.height() / 2.0);
}

std::optional<animated_transitioning::AnimatedTransitioningElement>
TextEditorViewController::animatedTransitioningElement() const
{
    if (!_textElement) {
        return std::nullopt;
    }
    return animated_transitioning::AnimatedTransitioningElement::composableElement(
        model::ComposableElementWrapper(*_textElement));
}

void TextEditorViewController::animatedTransitioningWillBegin(bool)
{
    // Only the flying text shows while it moves.
    _textView->setText(QString());
}

void TextEditorViewController::animatedTransitioningDidEnd(bool isPresenting)
{
    if (!isPresenting) {
        return;
    }
    if (_textElement && !_textElement->text.isEmpty()) {
        _textView->setText(_textElement->text);
    } else {
        _textView->becomeFirstResponder();
    }
}

const animated_transitioning::TransitionTextView* TextEditorViewController::transitionTextView() const
{
    if (!isViewLoaded()) {
        return nullptr;
    }
    const_cast<TextEditorViewController*>(this)->layOut();
    transitionTextView_ = std::make_unique<TextViewGlyphLayout>(
        *_textView, *const_cast<TextEditorViewController*>(this)->view());
    return transitionTextView_.get();
}

std::unique_ptr<QWidget> TextEditorViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    view->setAutoFillBackground(true);
    return view;
}

void TextEditorViewController::viewDidLoad()
{
    QWidget* root = view();
    applyColors(platform::ui::currentAppearance());
    addChild(_upperToolViewController);
    _upperToolViewController->view()->setParent(root);
    pendingTextView_.release()->setParent(root);
    root->installEventFilter(this);
    auto* done = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), root);
    done->setContext(Qt::WindowShortcut);
    connect(done, &QShortcut::activated, _upperToolViewController->doneButton(), &QAbstractButton::click);
    auto* doneOnKeypad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), root);
    doneOnKeypad->setContext(Qt::WindowShortcut);
    connect(doneOnKeypad, &QShortcut::activated, _upperToolViewController->doneButton(), &QAbstractButton::click);
    _upperToolViewController->addShortcuts(*root);
    layOut();
}

void TextEditorViewController::viewWillAppear(bool)
{
    activateConstraints(traitCollection());
}

void TextEditorViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (isViewLoaded() && traitCollection().appearance != previous.appearance) {
        applyColors(traitCollection().appearance);
    }
    activateConstraints(traitCollection());
}

void TextEditorViewController::applyColors(platform::ui::Appearance appearance)
{
    if (const auto background = platform::ui::namedColor(QStringLiteral("standardBackground"), appearance)) {
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Window, *background);
        view()->setPalette(palette);
    }
}

void TextEditorViewController::activateConstraints(const platform::ui::TraitCollection& traits)
{
    toolBarHeight_ = toolBarHeight(traits);
    if (isViewLoaded()) {
        layOut();
    }
}

bool TextEditorViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        layOut();
    }
    return ViewController::eventFilter(watched, event);
}

void TextEditorViewController::layOut()
{
    // The bar along the top of the safe area, the text view from its bottom to the safe area's bottom.
    const QRect safe = platform::ui::safeAreaRect(*view());
    _upperToolViewController->view()->setGeometry(safe.x(), safe.y(), safe.width(), toolBarHeight_);
    _textView->setGeometry(safe.x(), safe.y() + toolBarHeight_, safe.width(), std::max(0, safe.height() - toolBarHeight_));
}

} // namespace text
