#include "Drawing/LowerToolViewController.hpp"

#include "Drawing/DrawingTool.hpp"

#include <Common/ControlBuilders.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

using Arrangement = LowerToolBarArrangement;
using model::DrawingToolType;

constexpr int rowHeight = 44;
constexpr int toolButtonWidth = 40;
constexpr int shapeToolCount = 7;
constexpr int modifyToolCount = 2;
constexpr int discSide = 32;

struct ToolButtonEntry {
    const char* imageStem;
    const char* toolTip;
    Qt::Key key;
};

// In tool-bar order.
constexpr std::array<ToolButtonEntry, 9> toolButtonEntries { {
    { "brush", QT_TR_NOOP("Brush (B)"), Qt::Key_B },
    { "rectangle", QT_TR_NOOP("Rectangle (R)"), Qt::Key_R },
    { "ellipse", QT_TR_NOOP("Ellipse (O)"), Qt::Key_O },
    { "polygon", QT_TR_NOOP("Polygon (P)"), Qt::Key_P },
    { "flower", QT_TR_NOOP("Flower (W)"), Qt::Key_W },
    { "fill", QT_TR_NOOP("Fill (G)"), Qt::Key_G },
    { "erase", QT_TR_NOOP("Eraser (E)"), Qt::Key_E },
    { "transform", QT_TR_NOOP("Select and transform (V)"), Qt::Key_V },
    { "modify", QT_TR_NOOP("Edit nodes (A)"), Qt::Key_A },
} };

platform::ui::Button* makeBarButton(const QString& image, const QString& selectedImage, const QString& toolTip)
{
    auto* button = common::makeStandardButton(new platform::ui::Button, image);
    button->setSelectedImage(platform::ui::namedImage(selectedImage));
    button->setToolTip(toolTip);
    return button;
}

QWidget* makeToolGroup(const std::vector<platform::ui::Button*>& buttons)
{
    auto* group = new QWidget;
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto* button : buttons) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        layout->addWidget(button, 1);
    }
    return group;
}

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// Lays frames from the left: each piece a width, gaps included.
class RowCursor {
public:
    RowCursor(double x, int y)
        : x_(x)
        , y_(y)
    {
    }
    QRect take(double width)
    {
        const QRect frame(rounded(x_), y_, rounded(x_ + width) - rounded(x_), rowHeight);
        x_ += width;
        return frame;
    }
    void skip(double width) { x_ += width; }

private:
    double x_;
    int y_;
};

} // namespace

Arrangement lowerToolBarArrangement(const platform::ui::TraitCollection& traits)
{
    if (traits.horizontalSizeClass == platform::ui::SizeClass::regular) {
        return Arrangement::regularWidth;
    }
    if (traits.verticalSizeClass == platform::ui::SizeClass::regular) {
        return Arrangement::compactWidthRegularHeight;
    }
    return Arrangement::compact;
}

int lowerToolBarHeight(Arrangement arrangement)
{
    return arrangement == Arrangement::compactWidthRegularHeight ? 2 * rowHeight : rowHeight;
}

LowerToolBarLayout lowerToolBarLayout(int width, Arrangement arrangement, bool isAdvancedDrawingToolsEnabled)
{
    const bool advanced = isAdvancedDrawingToolsEnabled;
    const double shapeTools = shapeToolCount * toolButtonWidth;
    const double modifyTools = advanced ? modifyToolCount * toolButtonWidth : 0.0;
    const bool twoRows = arrangement == Arrangement::compactWidthRegularHeight;
    const double toggle = arrangement == Arrangement::compact ? toolButtonWidth : 0.0;
    const double button = arrangement == Arrangement::compact ? toolButtonWidth : rowHeight;

    // The top row: toggle, lead gap w, tools, (group gap w/3, modify tools), tools gap (w/3, or w on two rows),
    // and on one row colour button, middle gap w, play button, end gap w.
    const double gapShares = twoRows ? 2.0 + (advanced ? 1.0 / 3.0 : 0.0) : 3.0 + (advanced ? 2.0 : 1.0) / 3.0;
    const double fixed = toggle + (twoRows ? 0.0 : 2.0 * button);
    double tools = shapeTools + modifyTools;
    double gap = (width - fixed - tools) / gapShares;
    if (gap < 0) {
        gap = 0;
        tools = std::max(0.0, width - fixed);
    }
    const double scale = (shapeTools + modifyTools) > 0 ? tools / (shapeTools + modifyTools) : 0.0;

    LowerToolBarLayout layout;
    layout.toggle = QRect(arrangement == Arrangement::compact ? 0 : -toolButtonWidth, 0, toolButtonWidth, rowHeight);
    RowCursor top(toggle, 0);
    top.skip(gap);
    layout.shapeTools = top.take(shapeTools * scale);
    if (advanced) {
        top.skip(gap / 3.0);
        layout.modifyTools = top.take(modifyTools * scale);
    }
    if (twoRows) {
        const double spread = std::max(0.0, (width - 2.0 * button) / 3.0);
        RowCursor bottom(spread, rowHeight);
        layout.colorButton = bottom.take(button);
        bottom.skip(spread);
        layout.playButton = bottom.take(button);
        return layout;
    }
    top.skip(gap / 3.0);
    layout.colorButton = top.take(button);
    top.skip(gap);
    layout.playButton = top.take(button);
    return layout;
}

DrawingReducer toolSelectionReducer(DrawingToolType toolType)
{
    return [toolType](const DrawingModel& model) -> std::optional<DrawingState> {
        if (model.document.selectedTool == toolType) {
            return std::nullopt;
        }
        auto document = model.document;
        document.selectedTool = toolType;
        return DrawingState { DrawingModel { std::move(document), {}, std::nullopt },
            DrawingAction::selectedToolModified };
    };
}

QImage colorDiscImage(const model::Color& color, qreal scale)
{
    const int side = static_cast<int>(std::ceil(discSide * scale));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color.solidColor().value_or(QColor(142, 142, 147)));
    painter.setPen(QPen(QColor::fromRgbF(0.8F, 0.8F, 0.8F), 1.0));
    painter.drawEllipse(QRectF(0.5, 0.5, discSide - 1.0, discSide - 1.0));
    return image;
}

LowerToolViewController::LowerToolViewController(bool isAdvancedDrawingToolsEnabled)
    : isAdvancedDrawingToolsEnabled_(isAdvancedDrawingToolsEnabled)
    , containerView_(std::make_unique<QWidget>())
{
    toggleTimelineButton_ = makeBarButton(
        QStringLiteral("btn_caret_down"), QStringLiteral("btn_caret_up"), tr("Show or hide the frames"));
    for (std::size_t tag = 0; tag < toolButtonEntries.size(); ++tag) {
        const auto& entry = toolButtonEntries[tag];
        const QString stem = QStringLiteral("btn_tool_%1_").arg(QString::fromLatin1(entry.imageStem));
        toolButtons_[tag] = makeBarButton(stem + "small", stem + "large", tr(entry.toolTip));
    }
    colorButton_ = new platform::ui::Button;
    colorButton_->setToolTip(tr("Fill colour"));
    playButton_ = makeBarButton(QStringLiteral("btn_play"), QStringLiteral("btn_pause"), tr("Play or pause"));

    shapeToolsView_ = makeToolGroup({ toolButtons_.begin(), toolButtons_.begin() + shapeToolCount });
    modifyToolsView_ = makeToolGroup({ toolButtons_.begin() + shapeToolCount, toolButtons_.end() });
    for (QWidget* child : { static_cast<QWidget*>(toggleTimelineButton_), shapeToolsView_,
             static_cast<QWidget*>(colorButton_), static_cast<QWidget*>(playButton_), modifyToolsView_ }) {
        child->setParent(containerView_.get());
    }
    // Without the advanced tools their buttons exist, with anchors and streams, but are never shown.
    modifyToolsView_->setVisible(isAdvancedDrawingToolsEnabled);

    const QPointer<LowerToolViewController> weakBar(this);
    for (std::size_t tag = 0; tag < toolButtons_.size(); ++tag) {
        const DrawingToolType type = toolBarToolTypes()[tag];
        platform::ui::Button* button = toolButtons_[tag];
        const DrawingReducer selecting = toolSelectionReducer(type);
        stateObservables_.push_back(button->clicks().map([selecting](auto) { return selecting; }));
        toggleToolPanelObservables_.push_back(button->clicks()
                                                  .map([type](auto) { return type; })
                                                  .filter([weakBar](DrawingToolType tapped) {
                                                      const auto store = weakBar ? weakBar->store() : nullptr;
                                                      return store && store->model().document.selectedTool == tapped;
                                                  })
                                                  .share());
        toolButtonAnchorMap_.emplace(type,
            DrawingToolButtonAnchors { platform::ui::XAxisAnchor { button },
                platform::ui::YAxisAnchor { button, platform::ui::YAxisAnchor::Edge::top } });
    }
}

LowerToolViewController::~LowerToolViewController()
{
    storeDisposable_.dispose();
}

void LowerToolViewController::setStore(const std::shared_ptr<DrawingStore>& store)
{
    storeDisposable_.dispose();
    storeDisposable_ = platform::reactive::Disposable();
    store_ = store;
    if (!store) {
        return;
    }
    const QPointer<LowerToolViewController> weakBar(this);
    storeDisposable_ = store->stateObservable().subscribe([weakBar](const DrawingState& state) {
        if (weakBar) {
            weakBar->handleStoreUpdate(state);
        }
    });
}

void LowerToolViewController::handleStoreUpdate(const DrawingState& state)
{
    const auto& document = state.model.document;
    switch (state.action.value()) {
    case DrawingAction::initState:
    case DrawingAction::undo:
    case DrawingAction::fillColorPicked:
        updateToolButtons(document.selectedTool);
        setColorButtonImage(document.fillColor);
        break;
    case DrawingAction::elementSelectionModified:
    case DrawingAction::fillColorModified:
        setColorButtonImage(document.fillColor);
        break;
    case DrawingAction::selectedToolModified:
        updateToolButtons(document.selectedTool);
        break;
    default:
        break;
    }
}

void LowerToolViewController::updateToolButtons(DrawingToolType selectedTool)
{
    const auto position = toolBarPosition(selectedTool);
    for (std::size_t index = 0; index < toolButtons_.size(); ++index) {
        toolButtons_[index]->setSelected(position && *position == index);
    }
    tintToolButtons(platform::ui::currentAppearance());
}

void LowerToolViewController::tintToolButtons(platform::ui::Appearance appearance)
{
    const auto selectedColor = platform::ui::namedColor(QStringLiteral("standardButton"), appearance);
    const auto unselectedColor = platform::ui::namedColor(QStringLiteral("unselectedButton"), appearance);
    for (platform::ui::Button* button : toolButtons_) {
        if (const auto& tint = button->isSelected() ? selectedColor : unselectedColor) {
            button->setTintColor(*tint);
        }
    }
}

void LowerToolViewController::applyColors(platform::ui::Appearance appearance)
{
    if (const auto background = platform::ui::namedColor(QStringLiteral("standardBackground"), appearance)) {
        QPalette colors = view()->palette();
        colors.setColor(QPalette::Window, *background);
        view()->setPalette(colors);
    }
    if (const auto tint = platform::ui::namedColor(QStringLiteral("standardButton"), appearance)) {
        for (platform::ui::Button* button : { toggleTimelineButton_, playButton_ }) {
            button->setTintColor(*tint);
        }
    }
    tintToolButtons(appearance);
}

void LowerToolViewController::setColorButtonImage(const model::Color& color)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    colorButton_->setImage(colorDiscImage(color, screen != nullptr ? screen->devicePixelRatio() : 1.0));
}

void LowerToolViewController::addShortcuts(QWidget& host)
{
    for (std::size_t tag = 0; tag < toolButtons_.size(); ++tag) {
        auto* shortcut = new QShortcut(QKeySequence(toolButtonEntries[tag].key), &host);
        platform::ui::Button* button = toolButtons_[tag];
        connect(shortcut, &QShortcut::activated, this, [button] {
            if (button->isVisibleTo(button->window())) {
                button->click();
            }
        });
    }
}

std::unique_ptr<QWidget> LowerToolViewController::loadView()
{
    return std::move(containerView_);
}

void LowerToolViewController::viewDidLoad()
{
    QWidget* bar = view();
    bar->setAutoFillBackground(true);
    applyColors(platform::ui::currentAppearance());
    bar->installEventFilter(this);
}

void LowerToolViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    activateArrangement(traitCollection());
}

void LowerToolViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    ViewController::traitCollectionDidChange(previous);
    if (isViewLoaded() && traitCollection().appearance != previous.appearance) {
        applyColors(traitCollection().appearance);
    }
    activateArrangement(traitCollection());
}

void LowerToolViewController::activateArrangement(const platform::ui::TraitCollection& traits)
{
    arrangement_ = lowerToolBarArrangement(traits);
    if (isViewLoaded()) {
        layOut();
    }
}

bool LowerToolViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        layOut();
    }
    return ViewController::eventFilter(watched, event);
}

void LowerToolViewController::layOut()
{
    const auto layout = lowerToolBarLayout(view()->width(), arrangement_, isAdvancedDrawingToolsEnabled_);
    toggleTimelineButton_->setGeometry(layout.toggle);
    shapeToolsView_->setGeometry(layout.shapeTools);
    modifyToolsView_->setGeometry(layout.modifyTools);
    colorButton_->setGeometry(layout.colorButton);
    playButton_->setGeometry(layout.playButton);
}

} // namespace drawing
