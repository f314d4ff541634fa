#include <ColorView/ColorViewController.hpp>

#include "ColorRingView.hpp"
#include "ColorSampleView.hpp"
#include "PaletteView.hpp"

#include <Common/ToolPropertiesViewController.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace color_view {

namespace {

// The chooser's backing view: an opaque fill of the appearance's control background, or nothing.
class ChooserBackground : public QWidget {
public:
    explicit ChooserBackground(bool opaque)
        : opaque_(opaque)
    {
        setAttribute(Qt::WA_TranslucentBackground, !opaque);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (opaque_) {
            QPainter painter(this);
            painter.fillRect(rect(),
                platform::ui::namedColor(QStringLiteral("controlBackground"))
                    .value_or(palette().color(QPalette::Base)));
        }
    }

private:
    bool opaque_;
};

} // namespace

std::shared_ptr<ColorViewController> ColorViewController::make(
    const QColor& color, common::ColorSettingsProvider& settings, Options options)
{
    return std::make_shared<ColorViewController>(color, false, settings, options);
}

std::shared_ptr<ColorViewController> ColorViewController::makeAllowingClear(
    std::optional<QColor> color, common::ColorSettingsProvider& settings, Options options)
{
    return std::make_shared<ColorViewController>(color, true, settings, options);
}

ColorViewController::ColorViewController(
    std::optional<QColor> color, bool allowsClear, common::ColorSettingsProvider& settings, Options options)
    : settings_(&settings)
    , allowsClear_(allowsClear)
    , options_(options)
    , current_(color)
    , collapsed_(options.collapsed)
    , tab_(settings.colorChooserTab())
{
    setPreferredContentSize(QSize(width, collapsed_ ? collapsedHeight : expandedHeight));
    // Shown from a popover it stays a popover, whatever the window's size.
    popoverOptions().adaptivePresentationStyle
        = [](const platform::ui::TraitCollection&) { return platform::ui::PresentationStyle::none; };
}

std::unique_ptr<QWidget> ColorViewController::loadView()
{
    auto view = std::make_unique<ChooserBackground>(options_.opaqueBackground);
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    sample_ = new ColorSampleView(view.get());
    header->addWidget(sample_);
    if (allowsClear_) {
        clearButton_ = new ClearColorButton(view.get());
        header->addWidget(clearButton_);
    }
    header->addStretch(1);
    tabs_ = new platform::ui::SegmentedControl(view.get());
    tabs_->insertSegment(QStringLiteral("Palette"), 0);
    tabs_->insertSegment(QStringLiteral("Ring"), 1);
    header->addWidget(tabs_);
    collapseButton_ = new QToolButton(view.get());
    collapseButton_->setAutoRaise(true);
    collapseButton_->setFixedSize(32, 32);
    header->addWidget(collapseButton_);
    layout->addLayout(header);

    // One page shows at a time; a hidden page takes no room, so the user's palette follows the shown one.
    standardPalette_ = new PaletteView(view.get());
    standardPalette_->setColors(standardPaletteColors());
    ring_ = new ColorRingView(view.get());
    layout->addWidget(standardPalette_, 0, Qt::AlignHCenter);
    layout->addWidget(ring_, 1);
    layout->addSpacing(4);

    userPalette_ = new PaletteView(view.get());
    userPalette_->setColors(settings_->userPalette().colors);
    layout->addWidget(userPalette_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return view;
}

void ColorViewController::viewDidLoad()
{
    if (clearButton_ != nullptr) {
        connect(clearButton_, &ClearColorButton::clicked, this, [this] {
            current_.reset();
            showCurrent();
            publish(ColorChooserEvent::selected(model::Color::clear()));
        });
    }
    for (PaletteView* palette : { standardPalette_, userPalette_ }) {
        connect(palette, &PaletteView::colorTapped, this, [this](const QColor& color) {
            choose(color);
            publish(ColorChooserEvent::selected(model::Color::solid(color)));
        });
    }
    connect(ring_, &ColorRingView::tapped, this, [this](const QColor& color) {
        choose(color);
        publish(ColorChooserEvent::selected(model::Color::solid(color)));
    });
    connect(ring_, &ColorRingView::dragBegan, this, [this] { publish(ColorChooserEvent::began()); });
    connect(ring_, &ColorRingView::dragChanged, this, [this](const QColor& color) {
        choose(color);
        publish(ColorChooserEvent::changed(model::Color::solid(color)));
    });
    connect(ring_, &ColorRingView::dragEnded, this, [this] { publish(ColorChooserEvent::ended()); });
    connect(tabs_, &platform::ui::SegmentedControl::selectionChanged, this, [this](int index) {
        if (const auto tab = common::colorChooserTabFromIndex(index)) {
            setTab(*tab);
            if (collapsed_) {
                setCollapsed(false);
            }
        }
    });
    connect(collapseButton_, &QToolButton::clicked, this, [this] { setCollapsed(!collapsed_); });

    setTab(tab_);
    setCollapsed(collapsed_);
    showCurrent();
}

void ColorViewController::choose(const QColor& color)
{
    current_ = color;
    showCurrent();
}

void ColorViewController::showCurrent()
{
    if (!isViewLoaded()) {
        return;
    }
    sample_->setColor(current_);
    standardPalette_->setSelectedColor(current_);
    userPalette_->setSelectedColor(current_);
    if (current_) {
        ring_->setColor(*current_);
    }
}

void ColorViewController::setCurrentColor(const model::Color& color)
{
    switch (color.kind()) {
    case model::Color::Case::solid:
        current_ = color.solidColor();
        break;
    case model::Color::Case::clear:
        current_.reset();
        break;
    case model::Color::Case::gradient:
        return;
    }
    showCurrent();
}

void ColorViewController::setTab(common::ColorChooserTab tab)
{
    const bool changed = tab != tab_;
    tab_ = tab;
    if (changed) {
        settings_->setColorChooserTab(tab);
    }
    if (isViewLoaded()) {
        tabs_->setSelectedIndex(common::index(tab));
        showPage();
    }
}

void ColorViewController::showPage()
{
    ring_->setVisible(!collapsed_ && tab_ == common::ColorChooserTab::ring);
    standardPalette_->setVisible(!collapsed_ && tab_ == common::ColorChooserTab::palette);
}

void ColorViewController::setCollapsed(bool collapsed)
{
    const bool changed = collapsed != collapsed_;
    collapsed_ = collapsed;
    const QSize size(width, collapsed ? collapsedHeight : expandedHeight);
    if (isViewLoaded()) {
        showPage();
        collapseButton_->setArrowType(collapsed ? Qt::UpArrow : Qt::DownArrow);
        collapseButton_->setToolTip(collapsed ? QStringLiteral("Expand") : QStringLiteral("Collapse"));
    }
    if (auto* panel = qobject_cast<common::ToolPropertiesViewController*>(parentViewController())) {
        const QSize panelSize(panel->preferredContentSize().width(), size.height());
        panel->setPreferredContentSize(panelSize, changed);
    }
    setPreferredContentSize(size);
}

} // namespace color_view
