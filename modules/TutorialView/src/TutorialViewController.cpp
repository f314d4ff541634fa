#include <TutorialView/TutorialViewController.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/settings/UserDefaults.hpp>
#include <platform/ui/Focus.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>

#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <utility>
#include <QVBoxLayout>

namespace tutorial_view {

// One dot per page, the current one pink.
class PageDots : public QWidget {
public:
    using QWidget::QWidget;
    int count = 0;
    int current = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        constexpr double diameter = 8;
        constexpr double gap = 9;
        const double total = count * diameter + std::max(0, count - 1) * gap;
        double x = (width() - total) / 2;
        for (int index = 0; index < count; ++index) {
            painter.setBrush(index == current ? QColor(255, 45, 85) : QColor(229, 229, 234));
            painter.drawEllipse(QRectF(x, (height() - diameter) / 2, diameter, diameter));
            x += diameter + gap;
        }
    }
};

std::shared_ptr<TutorialViewController> TutorialViewController::whatsNew()
{
    auto book = TutorialBookState::read(QStringLiteral(":/Libraries_TutorialView/whats-new-2023-4.json"));
    // A book needs a page to be shown.
    if (!book || book->pageStates.empty()) {
        return nullptr;
    }
    return std::make_shared<TutorialViewController>(std::move(*book));
}

TutorialViewController::TutorialViewController(
    TutorialBookState bookState, TutorialAssetSource source, platform::settings::UserDefaults* defaults)
    : bookState_(std::move(bookState))
    , source_(std::move(source))
    , defaults_(defaults != nullptr ? defaults : &platform::settings::UserDefaults::standard())
{
    doneButton_ = new QPushButton(common::localizedString(QStringLiteral("action.done.button")));
    doneButton_->setFlat(true);
    QFont bold = doneButton_->font();
    bold.setBold(true);
    doneButton_->setFont(bold);
    connect(doneButton_, &QPushButton::clicked, this, &TutorialViewController::done);
    setNavigationBarItems({}, { doneButton_ });
}

std::unique_ptr<QWidget> TutorialViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window,
        platform::ui::namedColor(QStringLiteral("standardBackground")).value_or(palette.color(QPalette::Window)));
    view->setPalette(palette);
    view->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 8);
    pageArea_ = new QWidget;
    auto* pageLayout = new QVBoxLayout(pageArea_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    dots_ = new PageDots;
    dots_->setFixedHeight(24);
    layout->addWidget(pageArea_, 1);
    layout->addWidget(dots_);
    // The arrows page and Escape closes wherever the focus is in the book.
    const std::pair<Qt::Key, void (TutorialViewController::*)()> keys[] = {
        { Qt::Key_Right, &TutorialViewController::showNextPage },
        { Qt::Key_Left, &TutorialViewController::showPreviousPage },
        { Qt::Key_Escape, &TutorialViewController::done },
    };
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), view.get());
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }
    return view;
}

void TutorialViewController::viewDidLoad()
{
    dots_->count = presentationCount();
    if (bookState_.currentPageIndex >= 0) {
        if (auto page = makePage(bookState_.currentPageIndex)) {
            setTitle(bookState_.title);
            show(std::move(page));
        }
    }
    auto* pan = new platform::ui::PanGestureRecognizer(this);
    pan->attach(pageArea_);
    connect(pan, &platform::ui::GestureRecognizer::action, this, [this, pan](platform::ui::GestureState state) {
        if (state != platform::ui::GestureState::ended) {
            return;
        }
        const double dx = pan->translation(pageArea_).x();
        if (dx < -60) {
            showNextPage();
        } else if (dx > 60) {
            showPreviousPage();
        }
    });
}

std::shared_ptr<TutorialPageViewController> TutorialViewController::makePage(int index) const
{
    if (index < 0 || index >= presentationCount()) {
        return nullptr;
    }
    return TutorialPageViewController::make(
        index, bookState_.pageStates[static_cast<std::size_t>(index)], bookState_.tutorialKey, source_);
}

std::shared_ptr<TutorialPageViewController> TutorialViewController::pageBefore() const
{
    return page_ ? makePage(page_->pageIndex() - 1) : nullptr;
}

std::shared_ptr<TutorialPageViewController> TutorialViewController::pageAfter() const
{
    return page_ ? makePage(page_->pageIndex() + 1) : nullptr;
}

void TutorialViewController::showNextPage()
{
    if (auto page = pageAfter()) {
        show(std::move(page));
    }
}

void TutorialViewController::showPreviousPage()
{
    if (auto page = pageBefore()) {
        show(std::move(page));
    }
}

void TutorialViewController::show(std::shared_ptr<TutorialPageViewController> page)
{
    // The keys stay in the book when the page that held them goes.
    const bool hadFocus = isViewLoaded() && platform::ui::holdsFocus(*view());
    if (page_) {
        page_->unembedFromParent();
    }
    page_ = std::move(page);
    embedChild(page_, pageArea_);
    if (hadFocus && !platform::ui::holdsFocus(*view())) {
        view()->setFocus(Qt::OtherFocusReason);
    }
    dots_->current = page_->pageIndex();
    dots_->update();
}

void TutorialViewController::done()
{
    ViewController* outermost = this;
    while (outermost->parentViewController() != nullptr) {
        outermost = outermost->parentViewController();
    }
    outermost->dismiss(true);
}

void TutorialViewController::viewWillDisappear(bool)
{
    const auto* navigation = navigationController();
    const bool popped = navigation != nullptr
        && std::none_of(navigation->viewControllers().begin(), navigation->viewControllers().end(),
            [this](const auto& controller) { return controller.get() == this; });
    if (popped) {
        defaults_->remove(QStringLiteral("tutorialKey"));
        defaults_->remove(QStringLiteral("tutorialPage"));
    } else {
        defaults_->setString(QStringLiteral("tutorialKey"), bookState_.tutorialKey);
        defaults_->setInteger(QStringLiteral("tutorialPage"), presentationIndex());
    }
}

} // namespace tutorial_view
