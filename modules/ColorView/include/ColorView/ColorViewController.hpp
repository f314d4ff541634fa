#pragma once

// The model and settings headers use language features the meta-object compiler cannot read, and it needs
// none of them.
#ifndef Q_MOC_RUN
#include <ColorView/ColorChooserEvent.hpp>

#include <Common/ColorChooserTab.hpp>
#include <Common/ColorSettingsProvider.hpp>
#endif

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/ViewController.hpp>

#include <QColor>

#include <memory>
#include <optional>

class QToolButton;

namespace color_view {

class ClearColorButton;
class ColorRingView;
class ColorSampleView;
class PaletteView;

// The colour chooser: the current colour, an optional clear button, a palette page and a colour-ring page
// (the tab is kept in the colour settings), and the user's palette. It publishes what the user does as
// ColorChooserEvent values: a tap selects, a drag on the ring reports began, the changing colour, ended.
// Collapsed it shows only the current colour and the user's palette.
class ColorViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    struct Options {
        // True: the chooser sits on an opaque background of its own (white in the light appearance).
        bool opaqueBackground = false;
        bool collapsed = false;
    };

    static constexpr int width = 320;
    static constexpr int collapsedHeight = 168;
    static constexpr int expandedHeight = 538;

    // A chooser of solid colours.
    static std::shared_ptr<ColorViewController> make(
        const QColor& color, common::ColorSettingsProvider& settings, Options options);
    // The same with a clear-colour button; no colour shows the checkerboard of clear.
    static std::shared_ptr<ColorViewController> makeAllowingClear(
        std::optional<QColor> color, common::ColorSettingsProvider& settings, Options options);

    // The settings must outlive the chooser.
    ColorViewController(
        std::optional<QColor> color, bool allowsClear, common::ColorSettingsProvider& settings, Options options);

    platform::reactive::Observable<ColorChooserEvent> pickerObservable() const { return events_.asObservable(); }

    // A solid colour becomes the current one and is selected in the palettes and the ring; clear shows the
    // checkerboard; a gradient changes nothing.
    void setCurrentColor(const model::Color& color);
    // Nothing for clear.
    std::optional<QColor> currentColor() const { return current_; }

    bool isCollapsed() const { return collapsed_; }
    // In a tool panel the panel's height follows: 168 collapsed, 538 expanded, its width kept.
    void setCollapsed(bool collapsed);

    common::ColorChooserTab tab() const { return tab_; }
    void setTab(common::ColorChooserTab tab);

    // Parts, for layout by hosts and for simulated input.
    ColorSampleView* sampleView() const { return sample_; }
    ClearColorButton* clearButton() const { return clearButton_; }
    QToolButton* collapseButton() const { return collapseButton_; }
    platform::ui::SegmentedControl* tabControl() const { return tabs_; }
    PaletteView* standardPaletteView() const { return standardPalette_; }
    PaletteView* userPaletteView() const { return userPalette_; }
    ColorRingView* ringView() const { return ring_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void choose(const QColor& color);
    void showCurrent();
    void showPage();
    void publish(const ColorChooserEvent& event) { events_.onNext(event); }

    common::ColorSettingsProvider* settings_;
    bool allowsClear_;
    Options options_;
    std::optional<QColor> current_;
    bool collapsed_;
    common::ColorChooserTab tab_;
    platform::reactive::PublishSubject<ColorChooserEvent> events_;

    ColorSampleView* sample_ = nullptr;
    ClearColorButton* clearButton_ = nullptr;
    QToolButton* collapseButton_ = nullptr;
    platform::ui::SegmentedControl* tabs_ = nullptr;
    PaletteView* standardPalette_ = nullptr;
    PaletteView* userPalette_ = nullptr;
    ColorRingView* ring_ = nullptr;
};

} // namespace color_view
