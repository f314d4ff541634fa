#include "Drawing/UpperToolViewController.hpp"

#include <Common/ControlBuilders.hpp>

#include <HelpView/FloatingPlayerPresentation.hpp>
#include <HelpView/HelpViewController.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QEvent>
#include <QPainter>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

constexpr int buttonSide = 44;
constexpr int doneInset = 8;

QColor requiredColor(const char* name, platform::ui::Appearance appearance)
{
    const auto color = platform::ui::namedColor(QString::fromLatin1(name), appearance);
    if (!color) {
        qFatal("missing named colour %s", name);
    }
    return *color;
}

// "?" in semibold 18 over the tinted "img_help" disc.
class HelpButton final : public platform::ui::Button {
public:
    HelpButton()
    {
        setText(QStringLiteral("?"));
        QFont font = platform::ui::systemFont(18);
        font.setWeight(QFont::DemiBold);
        setFont(font);
    }

    void applyTint(const QColor& tint)
    {
        setTintColor(tint);
        setTitleColor(tint);
        background_ = platform::ui::tintedImage(platform::ui::namedImage(QStringLiteral("img_help")), tint);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!background_.isNull()) {
            const QSizeF size = background_.deviceIndependentSize();
            painter.drawImage(
                QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), background_);
        }
        painter.setFont(font());
        painter.setPen(isEnabled() ? titleColor() : palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QImage background_;
};

platform::ui::Button* makeDoneButton()
{
    auto* button = new platform::ui::Button;
    button->setText(QStringLiteral("Done"));
    QFont font = platform::ui::systemFont(17);
    font.setWeight(QFont::Medium);
    button->setFont(font);
    return button;
}

platform::ui::Button* withToolTip(platform::ui::Button* button, const QString& toolTip)
{
    button->setToolTip(toolTip);
    return button;
}

} // namespace

UpperToolBarLayout upperToolBarLayout(QSize bar, const platform::ui::TraitCollection& traits)
{
    const bool compactRegular = traits.isCompactRegular();
    // Spacer 2 is the unit; spacers 1, 3 and 4 follow from it.
    const double free = bar.width() - 6.0 * buttonSide - doneInset;
    const double unit = std::max(0.0, compactRegular ? (free - 44.0) / 4.0 : (free - 52.0 - 285.0) / 6.0);
    const double spacer1 = compactRegular ? unit : unit + 52.0;
    const double spacer3 = compactRegular ? unit + 44.0 : 2.5 * unit + 285.0;
    const int height = bar.height();
    const auto at = [height](double x) { return QRect(static_cast<int>(std::lround(x)), 0, buttonSide, height); };
    UpperToolBarLayout layout;
    double x = spacer1;
    layout.resetView = at(x);
    x += buttonSide + unit;
    layout.undo = at(x);
    layout.redo = at(x + buttonSide);
    x += 2 * buttonSide + spacer3;
    layout.settings = at(x);
    layout.help = QRect(layout.settings.right() + 1, (height - buttonSide) / 2, buttonSide, buttonSide);
    layout.done = QRect(bar.width() - doneInset - buttonSide, 0, buttonSide, height);
    return layout;
}

DrawingReducer resetViewReducer()
{
    return [](const DrawingModel& model) -> std::optional<DrawingState> {
        const auto& document = model.document;
        if (document.viewCenter == QPointF(0, 0) && document.viewScale == 1) {
            return std::nullopt;
        }
        auto next = document;
        next.viewCenter = QPointF(0, 0);
        next.viewScale = 1;
        return DrawingState { DrawingModel { std::move(next), {}, std::nullopt }, DrawingAction::viewCenterScale };
    };
}

UpperToolViewController::UpperToolViewController()
    : barView_(std::make_unique<QWidget>())
    , resetViewButton_(
          withToolTip(common::makeStandardButton(new platform::ui::Button, QStringLiteral("btn_scale_reset")),
              tr("Reset the view (Ctrl+0)")))
    , undoButton_(withToolTip(
          common::makeStandardButton(new platform::ui::Button, QStringLiteral("btn_undo")), tr("Undo (Ctrl+Z)")))
    , redoButton_(withToolTip(
          common::makeStandardButton(new platform::ui::Button, QStringLiteral("btn_redo")), tr("Redo (Shift+Ctrl+Z)")))
    , helpButton_(withToolTip(new HelpButton, tr("Help (F1)")))
    , settingsButton_(withToolTip(
          common::makeStandardButton(new platform::ui::Button, QStringLiteral("btn_prefs")), tr("Animation settings")))
    , doneButton_(makeDoneButton())
{
    for (auto* button : { resetViewButton_, undoButton_, redoButton_, settingsButton_, helpButton_, doneButton_ }) {
        button->setParent(barView_.get());
    }
    const DrawingReducer resetting = resetViewReducer();
    stateObservables_.push_back(resetViewButton_->clicks().map([resetting](auto) { return resetting; }));
    const QPointer<UpperToolViewController> weakBar(this);
    connect(helpButton_, &QPushButton::clicked, this, [weakBar] {
        if (weakBar) {
            weakBar->presentHelp();
        }
    });
}

UpperToolViewController::~UpperToolViewController() = default;

void UpperToolViewController::presentHelp()
{
    ViewController* parent = parentViewController();
    if (parent == nullptr) {
        return;
    }
    auto help = std::make_shared<help_view::HelpViewController>(
        QStringLiteral("help_drawing"), std::nullopt, platform::ui::PresentationStyle::fullScreen);
    auto navigation = std::make_shared<platform::ui::NavigationController>(help);
    navigation->setModalPresentationStyle(platform::ui::PresentationStyle::pageSheet);
    help_view::presentRaisingFloatingPlayer(*parent, navigation, true);
}

void UpperToolViewController::present(
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    help_view::presentRaisingFloatingPlayer(*this, controller, animated, std::move(completion));
}

void UpperToolViewController::addShortcuts(QWidget& host)
{
    const std::pair<QKeySequence, platform::ui::Button*> keys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_Z), undoButton_ },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redoButton_ },
        { QKeySequence(Qt::CTRL | Qt::Key_Y), redoButton_ },
        { QKeySequence(Qt::CTRL | Qt::Key_0), resetViewButton_ },
        { QKeySequence(Qt::Key_F1), helpButton_ },
    };
    for (const auto& [sequence, button] : keys) {
        auto* shortcut = new QShortcut(sequence, &host);
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

std::unique_ptr<QWidget> UpperToolViewController::loadView()
{
    return std::move(barView_);
}

void UpperToolViewController::viewDidLoad()
{
    QWidget* bar = view();
    bar->setAutoFillBackground(true);
    applyColors(platform::ui::currentAppearance());
    bar->installEventFilter(this);
}

void UpperToolViewController::applyColors(platform::ui::Appearance appearance)
{
    QPalette colors = view()->palette();
    colors.setColor(QPalette::Window, requiredColor("standardBackground", appearance));
    view()->setPalette(colors);
    const QColor tint = requiredColor(common::standardButtonColorName, appearance);
    for (auto* button : { resetViewButton_, undoButton_, redoButton_, settingsButton_ }) {
        button->setTintColor(tint);
    }
    static_cast<HelpButton*>(helpButton_)->applyTint(tint);
    doneButton_->setTitleColor(tint);
}

void UpperToolViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    layOut();
}

void UpperToolViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    ViewController::traitCollectionDidChange(previous);
    if (isViewLoaded()) {
        if (traitCollection().appearance != previous.appearance) {
            applyColors(traitCollection().appearance);
        }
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
    const auto layout = upperToolBarLayout(view()->size(), traitCollection());
    resetViewButton_->setGeometry(layout.resetView);
    undoButton_->setGeometry(layout.undo);
    redoButton_->setGeometry(layout.redo);
    settingsButton_->setGeometry(layout.settings);
    helpButton_->setGeometry(layout.help);
    doneButton_->setGeometry(layout.done);
}

} // namespace drawing
