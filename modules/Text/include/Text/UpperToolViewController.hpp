#pragma once

// The model and settings headers use language features the meta-object compiler cannot read.
#ifndef Q_MOC_RUN
#include <Text/FontPickerDelegate.hpp>

#include <ColorView/ColorChooserEvent.hpp>
#include <Common/ColorSettingsProvider.hpp>
#include <Model/TextElement.hpp>
#endif

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Stepper.hpp>
#include <platform/ui/TextView.hpp>
#include <platform/ui/ViewController.hpp>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace text {

// Which colour a colour chooser of the tool bar edits.
enum class TextEditorColorType { text, fill };

// The segments of the alignment control, in order.
inline constexpr std::array<model::TextAlignment, 4> alignmentSegments { model::TextAlignment::left,
    model::TextAlignment::center, model::TextAlignment::right, model::TextAlignment::justified };

// The face a new text starts in: Hoefler Text when installed, else DejaVu Serif.
[[nodiscard]] QFont defaultFontDescriptor();
// The font button's title for a descriptor: its display name (family and face), else its family; none without.
[[nodiscard]] std::optional<QString> fontButtonTitle(const QFont& descriptor);

// The text editor's tool bar: font, size, text and fill colours, alignment, and Done. Its controls act at once on
// the editor's text view, and it keeps the colours and alignment the editor reads when the user is done. Done
// itself is the host's to watch. Main thread.
class UpperToolViewController final : public platform::ui::ViewController, public FontPickerDelegate {
    Q_OBJECT

public:
    static constexpr double defaultFontSize = 72;
    static constexpr double minimumFontSize = 1;
    static constexpr double maximumFontSize = 300;
    static constexpr QSize colorChooserSize { 320, 554 };

    // The text view is the host's and must outlive the tool bar; so must the settings.
    UpperToolViewController(platform::ui::TextView* textView, const std::optional<model::TextElement>& textElement,
        common::ColorSettingsProvider& colorSettingsProvider);
    ~UpperToolViewController() override;

    // What the host reads.
    [[nodiscard]] platform::ui::Button* doneButton() const { return _doneButton; }
    [[nodiscard]] model::TextAlignment alignment() const { return _alignment; }
    [[nodiscard]] const std::optional<QColor>& fillColor() const { return _fillColor; }
    [[nodiscard]] const QColor& textColor() const { return _textColor; }
    [[nodiscard]] const QFont& fontDescriptor() const { return _fontDescriptor; }
    [[nodiscard]] double fontSize() const { return _fontSize; }

    // The controls, for layout checks and simulated input.
    [[nodiscard]] platform::ui::Button* fontButton() const { return _fontButton; }
    [[nodiscard]] platform::ui::Label* fontSizeLabel() const { return _fontSizeLabel; }
    [[nodiscard]] platform::ui::Stepper* fontSizeStepper() const { return _fontSizeStepper; }
    [[nodiscard]] platform::ui::Button* textColorButton() const { return _textColorButton; }
    [[nodiscard]] platform::ui::Button* fillColorButton() const { return _fillColorButton; }
    [[nodiscard]] platform::ui::SegmentedControl* textAlignmentSegmentedControl() const
    {
        return _textAlignmentSegmentedControl;
    }
    // True while the bar is laid out in two rows.
    [[nodiscard]] bool isTwoRowLayout() const { return twoRows_; }

    // Takes the face (or family) and sets the text in it at the current size.
    void fontPickerDidPickFontDescriptor(const QFont& descriptor) override;

    // Presents, then runs the completion and brings the floating tutorial player, if one is shown, to the front.
    void present(const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
        std::function<void()> completion = {});

    // A software keyboard's frame (in window coordinates) is about to change or the keyboard to hide: the text
    // view keeps its bottom free of it. No frame: nothing changes. A desktop has no such keyboard.
    enum class KeyboardNotification { willHide, willChangeFrame };
    void handleKeyboardNotification(KeyboardNotification notification, const std::optional<QRectF>& endFrame);

    // Ctrl+Plus and Ctrl+Minus on `host` step the size as the stepper's buttons do.
    void addShortcuts(QWidget& host);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindControls();
    void updateFont();
    void updateFontSize();
    void updateFillColor();
    void setTextColor(const QColor& color);
    void presentFontPicker();
    void presentColorViewController(QWidget* sourceView, TextEditorColorType colorType);
    void handleColorChooserEvent(const color_view::ColorChooserEvent& event, TextEditorColorType colorType);
    void activateConstraints(const platform::ui::TraitCollection& traits);
    void layOut();
    // The bar's own colours for the appearance.
    void applyColors(platform::ui::Appearance appearance);

    platform::reactive::DisposeBag _disposeBag;
    QBrush _clearColor;
    // The bar's controls until its view takes them.
    std::unique_ptr<QWidget> barView_;
    platform::ui::Button* _fontButton;
    platform::ui::Label* _fontSizeLabel;
    platform::ui::Stepper* _fontSizeStepper;
    platform::ui::Button* _textColorButton;
    platform::ui::Button* _fillColorButton;
    platform::ui::SegmentedControl* _textAlignmentSegmentedControl;
    platform::ui::Button* _doneButton;
    bool twoRows_ = false;
    QFont _fontDescriptor;
    double _fontSize = defaultFontSize;
    std::optional<QColor> _fillColor;
    QColor _textColor = Qt::black;
    model::TextAlignment _alignment = model::TextAlignment::left;
    QPointer<platform::ui::TextView> _textView;
    common::ColorSettingsProvider& _colorSettingsProvider;
};

} // namespace text
