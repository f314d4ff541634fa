#include <ComposerTools/UpperToolViewController.hpp>

#include <ComposerTools/ToolButton.hpp>

#include <Common/ControlBuilders.hpp>
#include <HelpView/FloatingPlayerPresentation.hpp>
#include <HelpView/HelpViewController.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QEvent>

namespace composer_tools {

namespace {

constexpr double buttonWidth = 44;
constexpr double trailingMargin = 8;

QColor requiredColor(const char* name, platform::ui::Appearance appearance)
{
    const auto color = platform::ui::namedColor(QString::fromLatin1(name), appearance);
    if (!color) {
        qFatal("named colour %s is missing", name);
    }
    return *color;
}

} // namespace

UpperToolbarLayout upperToolbarLayout(double width, double height, bool isCompactRegular)
{
    // The chain s1, reset, s2, undo, redo, s3, help, s4, Done and the trailing margin spans the width; s1, s3
    // and s4 follow s2 by the active set.
    UpperToolbarLayout layout;
    double s2 = 0;
    if (isCompactRegular) {
        s2 = (width - 316) / 4;
        layout.spacerWidths[0] = s2;
        layout.spacerWidths[2] = s2 + 88;
        layout.spacerWidths[3] = s2;
    } else {
        s2 = (width - 609) / 6;
        layout.spacerWidths[0] = s2 + 52;
        layout.spacerWidths[2] = s2 * 2.5 + 329;
        layout.spacerWidths[3] = s2 * 1.5;
    }
    layout.spacerWidths[1] = s2;
    double x = layout.spacerWidths[0];
    layout.reset = QRectF(x, 0, buttonWidth, height);
    x += buttonWidth + layout.spacerWidths[1];
    layout.undo = QRectF(x, 0, buttonWidth, height);
    x += buttonWidth;
    layout.redo = QRectF(x, 0, buttonWidth, height);
    x += buttonWidth + layout.spacerWidths[2];
    layout.help = QRectF(x, (height - buttonWidth) / 2, buttonWidth, buttonWidth);
    layout.done = QRectF(width - trailingMargin - buttonWidth, 0, buttonWidth, height);
    return layout;
}

UpperToolViewController::UpperToolViewController() = default;
UpperToolViewController::~UpperToolViewController() = default;

void UpperToolViewController::viewDidLoad()
{
    QWidget* root = view();
    root->setAutoFillBackground(true);

    resetViewButton_ = common::makeStandardButton(new platform::ui::Button(root), QStringLiteral("btn_scale_reset"));
    undoButton_ = common::makeStandardButton(new platform::ui::Button(root), QStringLiteral("btn_undo"));
    redoButton_ = common::makeStandardButton(new platform::ui::Button(root), QStringLiteral("btn_redo"));

    helpButton_ = new ToolButton(QStringLiteral("img_help"), ToolButton::BackgroundShown::always, root);
    helpButton_->setText(QStringLiteral("?"));
    QFont helpFont = platform::ui::systemFont(18);
    helpFont.setWeight(QFont::DemiBold);
    helpButton_->setFont(helpFont);

    doneButton_ = new platform::ui::Button(root);
    doneButton_->setText(QStringLiteral("Done"));
    QFont doneFont = platform::ui::systemFont(17);
    doneFont.setWeight(QFont::Medium);
    doneButton_->setFont(doneFont);

    helpButton_->clicks()
        .subscribe([weak = weak_from_this(), this](platform::reactive::Unit) {
            if (!weak.expired()) {
                presentHelp();
            }
        })
        .disposed(disposeBag_);
    root->installEventFilter(this);
    applyColors(platform::ui::currentAppearance());
    applySpacers(traitCollection());
}

void UpperToolViewController::applyColors(platform::ui::Appearance appearance)
{
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, requiredColor("standardBackground", appearance));
    view()->setPalette(palette);
    const QColor tint = requiredColor("standardButton", appearance);
    for (platform::ui::Button* button : { resetViewButton_.data(), undoButton_.data(), redoButton_.data() }) {
        button->setTintColor(tint);
    }
    helpButton_->setTitleColor(tint);
    doneButton_->setTitleColor(tint);
}

const std::vector<ControllerMutationStream>& UpperToolViewController::stateObservables()
{
    if (!stateObservables_) {
        view();
        stateObservables_ = std::vector { resetViewButton_->clicks().map(
            [](platform::reactive::Unit) { return resetViewReducer(); }) };
    }
    return *stateObservables_;
}

void UpperToolViewController::viewWillAppear(bool)
{
    applySpacers(traitCollection());
}

void UpperToolViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (isViewLoaded()) {
        if (traitCollection().appearance != previous.appearance) {
            applyColors(traitCollection().appearance);
        }
        applySpacers(traitCollection());
    }
}

void UpperToolViewController::applySpacers(const platform::ui::TraitCollection& traits)
{
    compactRegularSpacers_ = traits.isCompactRegular();
    layoutButtons();
}

void UpperToolViewController::layoutButtons()
{
    const QSize size = view()->size();
    const UpperToolbarLayout layout = upperToolbarLayout(size.width(), size.height(), compactRegularSpacers_);
    resetViewButton_->setGeometry(layout.reset.toRect());
    undoButton_->setGeometry(layout.undo.toRect());
    redoButton_->setGeometry(layout.redo.toRect());
    helpButton_->setGeometry(layout.help.toRect());
    doneButton_->setGeometry(layout.done.toRect());
}

bool UpperToolViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        layoutButtons();
    }
    return platform::ui::ViewController::eventFilter(watched, event);
}

void UpperToolViewController::presentHelp()
{
    // A phone's page in a window as narrow as a phone, the tablet's otherwise.
    const QString page = help_view::HelpViewController::helpPageName(traitCollection());
    auto help = std::make_shared<help_view::HelpViewController>(
        page, std::nullopt, platform::ui::PresentationStyle::fullScreen);
    auto navigation = std::make_shared<platform::ui::NavigationController>(help);
    navigation->setModalPresentationStyle(platform::ui::PresentationStyle::pageSheet);
    if (ViewController* parent = parentViewController()) {
        // The floating tutorial player stays above what the tools screen presents.
        help_view::presentRaisingFloatingPlayer(*parent, navigation, true);
    }
}

} // namespace composer_tools
