#include <Text/UpperToolViewController.hpp>

#include <Text/FontNamesTableViewController.hpp>
#include <Text/TextToolBarLayout.hpp>

#include <ColorView/ColorViewController.hpp>
#include <Common/ControlBuilders.hpp>
#include <Common/Constants.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <Worker/TextMesh.hpp>

#include <platform/text/Fonts.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QEvent>
#include <QPainter>
#include <QFontDatabase>
#include <QShortcut>
#include <QToolButton>

#include <cmath>

namespace text {

namespace {

constexpr int cornerRadius = 7;

QColor requiredColor(const char* name, platform::ui::Appearance appearance)
{
    const auto color = platform::ui::namedColor(QString::fromLatin1(name), appearance);
    if (!color) {
        qFatal("missing named colour %s", name);
    }
    return *color;
}

QImage requiredImage(const char* name)
{
    const QImage image = platform::ui::namedImage(QString::fromLatin1(name));
    if (image.isNull()) {
        qFatal("missing named image %s", name);
    }
    return image;
}

QFont mediumSystemFont(qreal size)
{
    QFont font = platform::ui::systemFont(size);
    font.setWeight(QFont::Medium);
    return font;
}

// A button whose background has rounded corners, filled with a brush of its own (a colour or a pattern) and
// optionally framed.
class RoundedButton final : public platform::ui::Button {
public:
    void setFill(const QBrush& fill)
    {
        fill_ = fill;
        update();
    }
    const QBrush& fill() const { return fill_; }
    void setBorder(const QColor& colour, qreal width)
    {
        borderColour_ = colour;
        borderWidth_ = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = borderWidth_ / 2;
        const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        painter.setPen(borderWidth_ > 0 ? QPen(borderColour_, borderWidth_) : QPen(Qt::NoPen));
        painter.setBrush(fill_);
        painter.drawRoundedRect(box, cornerRadius, cornerRadius);
        if (!text().isEmpty()) {
            painter.setFont(font());
            painter.setPen(isEnabled() ? titleColor() : palette().color(QPalette::Disabled, QPalette::ButtonText));
            painter.drawText(rect(), Qt::AlignCenter, text());
        }
    }

private:
    QBrush fill_;
    QColor borderColour_;
    qreal borderWidth_ = 0;
};

RoundedButton* makeFontButton()
{
    auto* button = common::autoLayout(new RoundedButton);
    button->setFont(mediumSystemFont(17));
    button->setToolTip(QObject::tr("Font"));
    return button;
}

platform::ui::Label* makeSizeLabel()
{
    auto* label = common::autoLayout(new platform::ui::Label);
    label->setFont(mediumSystemFont(17));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

RoundedButton* makeTextColorButton()
{
    auto* button = common::autoLayout(new RoundedButton);
    button->setText(QStringLiteral("T"));
    QFont font = platform::ui::systemFont(32);
    font.setBold(true);
    button->setFont(font);
    button->setToolTip(QObject::tr("Text colour"));
    return button;
}

RoundedButton* makeFillColorButton()
{
    auto* button = common::autoLayout(new RoundedButton);
    button->setBorder(QColor(255, 59, 48), 2);
    button->setToolTip(QObject::tr("Fill colour"));
    return button;
}

platform::ui::SegmentedControl* makeAlignmentControl()
{
    auto* control = common::autoLayout(new platform::ui::SegmentedControl);
    int index = 0;
    for (const char* name :
        { "btn_text_align_left", "btn_text_align_center", "btn_text_align_right", "btn_text_align_justify" }) {
        control->insertSegment(requiredImage(name), index++);
    }
    return control;
}

platform::ui::Button* makeDoneButton()
{
    auto* button = common::makeStandardTextButton(new platform::ui::Button, QStringLiteral("Done"), 17);
    button->setFont(mediumSystemFont(17));
    button->setToolTip(QObject::tr("Done (Ctrl+Return)"));
    return button;
}

RoundedButton* rounded(platform::ui::Button* button)
{
    return static_cast<RoundedButton*>(button);
}

Qt::Alignment viewAlignment(model::TextAlignment alignment)
{
    return platform::text::qtAlignment(worker::paragraphAlignment(alignment));
}

} // namespace

QFont defaultFontDescriptor()
{
    const bool hoefler = QFontDatabase::families().contains(QStringLiteral("Hoefler Text"));
    QFont descriptor(hoefler ? QStringLiteral("Hoefler Text") : QStringLiteral("DejaVu Serif"));
    descriptor.setStyleName(hoefler ? QStringLiteral("Regular") : QStringLiteral("Book"));
    descriptor.setPointSizeF(12);
    return descriptor;
}

std::optional<QString> fontButtonTitle(const QFont& descriptor)
{
    const QString family = descriptor.family();
    if (family.isEmpty()) {
        return std::nullopt;
    }
    const QString style = descriptor.styleName();
    return style.isEmpty() ? family : family + QLatin1Char(' ') + style;
}

UpperToolViewController::UpperToolViewController(platform::ui::TextView* textView,
    const std::optional<model::TextElement>& textElement, common::ColorSettingsProvider& colorSettingsProvider)
    : _clearColor(common::Constants::lightCheckerboardColor())
    , barView_(std::make_unique<QWidget>())
    , _fontButton(makeFontButton())
    , _fontSizeLabel(makeSizeLabel())
    , _fontSizeStepper(common::makeStepper(new platform::ui::Stepper, minimumFontSize, maximumFontSize,
          defaultFontSize, 1))
    , _textColorButton(makeTextColorButton())
    , _fillColorButton(makeFillColorButton())
    , _textAlignmentSegmentedControl(makeAlignmentControl())
    , _doneButton(makeDoneButton())
    , _textView(textView)
    , _colorSettingsProvider(colorSettingsProvider)
{
    for (QWidget* control : std::initializer_list<QWidget*> { _fontButton, _fontSizeLabel, _fontSizeStepper,
             _textColorButton, _fillColorButton, _textAlignmentSegmentedControl, _doneButton }) {
        control->setParent(barView_.get());
    }
    if (textElement) {
        _alignment = textElement->alignment;
        _textColor = textElement->textColor;
        _fillColor = textElement->fillColor;
        _fontDescriptor = textElement->fontDescriptor;
        // A descriptor that leaves its size open has none to give.
        const bool hasSize = (textElement->fontDescriptor.resolveMask() & QFont::SizeResolved) != 0;
        const double size = hasSize ? platform::text::descriptorSize(textElement->fontDescriptor) : 0;
        _fontSize = size > 0 ? size : defaultFontSize;
    } else {
        _fontDescriptor = defaultFontDescriptor();
    }
    // The stepper keeps its value in its range; its first report below sets the size.
    _fontSizeStepper->setValue(_fontSize);
    const auto segment = std::find(alignmentSegments.begin(), alignmentSegments.end(), _alignment);
    _textAlignmentSegmentedControl->setSelectedIndex(
        segment == alignmentSegments.end() ? 0 : static_cast<int>(segment - alignmentSegments.begin()));
    applyColors(platform::ui::currentAppearance());
    updateFont();
    updateFontSize();
    updateFillColor();
    setTextColor(_textColor);
    if (_textView) {
        _textView->setParagraphAlignment(viewAlignment(_alignment));
    }
    bindControls();
}

UpperToolViewController::~UpperToolViewController() = default;

void UpperToolViewController::bindControls()
{
    const QPointer<UpperToolViewController> weakSelf(this);
    _fontButton->clicks()
        .subscribe([weakSelf](auto) {
            if (weakSelf) {
                weakSelf->presentFontPicker();
            }
        })
        .disposed(_disposeBag);
    _fontSizeStepper->valueChanges()
        .startWith(_fontSizeStepper->value())
        .subscribe([weakSelf](double value) {
            if (weakSelf) {
                weakSelf->_fontSize = value;
                weakSelf->updateFontSize();
            }
        })
        .disposed(_disposeBag);
    const auto bindChooser = [this, weakSelf](platform::ui::Button* button, TextEditorColorType colorType) {
        const QPointer<QWidget> source(button);
        button->clicks()
            .subscribe([weakSelf, source, colorType](auto) {
                if (!weakSelf) {
                    return;
                }
                if (weakSelf->_textView) {
                    weakSelf->_textView->clearFocus();
                }
                weakSelf->presentColorViewController(source.data(), colorType);
            })
            .disposed(_disposeBag);
    };
    bindChooser(_textColorButton, TextEditorColorType::text);
    bindChooser(_fillColorButton, TextEditorColorType::fill);
    _textAlignmentSegmentedControl->selections()
        .startWith(_textAlignmentSegmentedControl->selectedIndex())
        .filter([](int index) { return index >= 0 && index < static_cast<int>(alignmentSegments.size()); })
        .subscribe([weakSelf](int index) {
            if (!weakSelf) {
                return;
            }
            weakSelf->_alignment = alignmentSegments[static_cast<std::size_t>(index)];
            if (weakSelf->_textView) {
                weakSelf->_textView->setParagraphAlignment(viewAlignment(weakSelf->_alignment));
            }
        })
        .disposed(_disposeBag);
}

void UpperToolViewController::updateFont()
{
    if (_textView) {
        _textView->setTextFont(platform::text::fontAtSize(_fontDescriptor, _fontSize));
    }
    _fontButton->setText(fontButtonTitle(_fontDescriptor).value_or(QString()));
}

void UpperToolViewController::updateFontSize()
{
    if (_textView) {
        _textView->setTextFont(platform::text::fontAtSize(_fontDescriptor, _fontSize));
    }
    _fontSizeLabel->setText(QString::asprintf("%1.0f pt", _fontSize));
}

void UpperToolViewController::updateFillColor()
{
    const QBrush fill = _fillColor ? QBrush(*_fillColor) : _clearColor;
    if (_textView) {
        _textView->setBackgroundBrush(fill);
    }
    rounded(_fillColorButton)->setFill(fill);
}

void UpperToolViewController::setTextColor(const QColor& color)
{
    _textColor = color;
    if (_textView) {
        _textView->setForegroundColor(color);
    }
    _textColorButton->setTitleColor(color);
    _textColorButton->update();
}

void UpperToolViewController::fontPickerDidPickFontDescriptor(const QFont& descriptor)
{
    _fontDescriptor = descriptor;
    updateFont();
}

void UpperToolViewController::present(
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    ViewController::present(controller, animated, [completion = std::move(completion)] {
        if (completion) {
            completion();
        }
        if (const auto player = help_view::FloatingViewController::current()) {
            player->bringToFront();
        }
    });
}

void UpperToolViewController::presentFontPicker()
{
    auto families = std::make_shared<FontNamesTableViewController>();
    families->setTitle(tr("Fonts"));
    families->setDelegate(std::static_pointer_cast<UpperToolViewController>(shared_from_this()));
    auto navigation = std::make_shared<platform::ui::NavigationController>(families);
    navigation->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    navigation->setPreferredContentSize(colorChooserSize);
    auto& options = navigation->popoverOptions();
    options.sourceView = _fontButton;
    options.permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::up);
    present(navigation, true);
}

void UpperToolViewController::presentColorViewController(QWidget* sourceView, TextEditorColorType colorType)
{
    const std::shared_ptr<color_view::ColorViewController> chooser = colorType == TextEditorColorType::text
        ? color_view::ColorViewController::make(_textColor, _colorSettingsProvider, {})
        : color_view::ColorViewController::makeAllowingClear(_fillColor, _colorSettingsProvider, {});
    // Its own size is set as its view loads; the popover's is this one.
    chooser->view();
    chooser->setPreferredContentSize(colorChooserSize);
    chooser->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    auto& options = chooser->popoverOptions();
    options.sourceView = sourceView;
    options.permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::up);
    // The chooser stays a popover in every size class.
    options.adaptivePresentationStyle = [](const platform::ui::TraitCollection&) {
        return std::optional(platform::ui::PresentationStyle::none);
    };
    present(chooser, true);
    const QPointer<UpperToolViewController> weakSelf(this);
    chooser->pickerObservable()
        .subscribe([weakSelf, colorType](const color_view::ColorChooserEvent& event) {
            if (weakSelf) {
                weakSelf->handleColorChooserEvent(event, colorType);
            }
        })
        .disposed(_disposeBag);
}

void UpperToolViewController::handleColorChooserEvent(
    const color_view::ColorChooserEvent& event, TextEditorColorType colorType)
{
    using Kind = color_view::ColorChooserEvent::Kind;
    if ((event.kind() != Kind::changed && event.kind() != Kind::selected) || !event.color()) {
        return;
    }
    const model::Color& color = *event.color();
    ViewController* presented = presentedViewController();
    if (auto* navigation = dynamic_cast<platform::ui::NavigationController*>(presented)) {
        presented = navigation->topViewController();
    }
    if (auto* chooser = dynamic_cast<color_view::ColorViewController*>(presented)) {
        chooser->setCurrentColor(color);
    }
    if (const auto solid = color.solidColor()) {
        if (colorType == TextEditorColorType::text) {
            setTextColor(*solid);
        } else {
            _fillColor = *solid;
            updateFillColor();
        }
    } else if (color.isClear() && colorType == TextEditorColorType::fill) {
        _fillColor.reset();
        updateFillColor();
    }
}

void UpperToolViewController::handleKeyboardNotification(
    KeyboardNotification notification, const std::optional<QRectF>& endFrame)
{
    if (!endFrame || !_textView) {
        return;
    }
    if (notification == KeyboardNotification::willHide) {
        _textView->setContentInset({});
    } else {
        // The keyboard's top in the coordinates the text view's frame is given in.
        QWidget* container = _textView->parentWidget();
        const double keyboardTop = container != nullptr
            ? container->mapFromGlobal(endFrame->topLeft().toPoint()).y()
            : endFrame->top();
        const double frameBottom = _textView->geometry().y() + _textView->height();
        // A keyboard below the text view covers none of it.
        _textView->setContentInset({ 0, 0, std::max(0.0, frameBottom - keyboardTop), 0 });
    }
    _textView->scrollSelectionToVisible();
}

void UpperToolViewController::addShortcuts(QWidget& host)
{
    const std::pair<QKeySequence, QToolButton*> keys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_Plus), _fontSizeStepper->incrementButton() },
        { QKeySequence(Qt::CTRL | Qt::Key_Equal), _fontSizeStepper->incrementButton() },
        { QKeySequence(Qt::CTRL | Qt::Key_Minus), _fontSizeStepper->decrementButton() },
    };
    for (const auto& [sequence, button] : keys) {
        auto* shortcut = new QShortcut(sequence, &host);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

std::unique_ptr<QWidget> UpperToolViewController::loadView()
{
    return std::move(barView_);
}

void UpperToolViewController::viewDidLoad()
{
    view()->installEventFilter(this);
    layOut();
}

void UpperToolViewController::viewWillAppear(bool)
{
    activateConstraints(traitCollection());
}

void UpperToolViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (traitCollection().appearance != previous.appearance) {
        applyColors(traitCollection().appearance);
    }
    activateConstraints(traitCollection());
}

void UpperToolViewController::applyColors(platform::ui::Appearance appearance)
{
    rounded(_fontButton)->setFill(requiredColor("standardPanelBackground", appearance));
    _fontButton->setTitleColor(requiredColor("standardLabel", appearance));
    rounded(_textColorButton)->setFill(requiredColor("secondarySystemFillColor", appearance));
    _doneButton->setTitleColor(requiredColor(common::standardButtonColorName, appearance));
}

void UpperToolViewController::activateConstraints(const platform::ui::TraitCollection& traits)
{
    twoRows_ = traits.isCompactRegular();
    if (isViewLoaded()) {
        layOut();
    }
}

bool UpperToolViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        layOut();
    }
    return ViewController::eventFilter(watched, event);
}

void UpperToolViewController::layOut()
{
    // The title with room for the rounded corners on both sides.
    const int titleWidth = _fontButton->fontMetrics().horizontalAdvance(_fontButton->text()) + 4 * cornerRadius;
    const TextToolBarLayout layout
        = textToolBarLayout(view()->size(), twoRows_, titleWidth, _fontSizeStepper->size());
    _fontButton->setGeometry(layout.fontButton);
    _fontSizeLabel->setGeometry(layout.fontSizeLabel);
    _fontSizeStepper->setGeometry(layout.fontSizeStepper);
    _textColorButton->setGeometry(layout.textColorButton);
    _fillColorButton->setGeometry(layout.fillColorButton);
    _textAlignmentSegmentedControl->setGeometry(layout.alignmentControl);
    _doneButton->setGeometry(layout.doneButton);
}

} // namespace text
