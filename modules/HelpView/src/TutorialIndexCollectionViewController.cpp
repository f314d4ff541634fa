#include <HelpView/FloatingViewController.hpp>
#include <HelpView/HelpSettings.hpp>
#include <HelpView/HelpViewController.hpp>
#include <HelpView/TutorialDescriptionViewController.hpp>
#include <HelpView/TutorialIndexCollectionViewController.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/ui/Button.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QDebug>
#include <QEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace help_view {
namespace {

const QColor systemGreen(52, 199, 89);

QPixmap rounded(const QPixmap& picture, int size, double radius)
{
    QPixmap result(size, size);
    result.fill(Qt::transparent);
    if (picture.isNull() || size <= 0) {
        return result;
    }
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    painter.setClipPath(clip);
    // Fills the square like an image view that clips its picture.
    const QPixmap scaled = picture.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawPixmap((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return result;
}

} // namespace

TutorialIndexCollectionViewCell::TutorialIndexCollectionViewCell(QWidget* parent)
    : QWidget(parent)
    , titleLabel_(new QLabel(this))
    , imageView_(new QLabel(this))
    , completedImageView_(new QLabel(this))
{
    QFont font = platform::ui::systemFont(17);
    font.setWeight(QFont::DemiBold);
    titleLabel_->setFont(font);
    titleLabel_->setAlignment(Qt::AlignCenter);
    completedImageView_->setAlignment(Qt::AlignCenter);
    completedImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
}

void TutorialIndexCollectionViewCell::configure(const Tutorial& tutorial, bool completed)
{
    titleLabel_->setText(tutorial.title);
    picture_ = QPixmap(localPath(tutorial.imageUrl));
    completedImageView_->setVisible(completed);
    resizeEvent(nullptr);
}

void TutorialIndexCollectionViewCell::resizeEvent(QResizeEvent*)
{
    const int side = width();
    titleLabel_->setGeometry(0, 0, side, std::max(0, height() - side));
    imageView_->setGeometry(0, height() - side, side, side);
    imageView_->setPixmap(rounded(picture_, side, 10));
    const QRect mark = imageView_->geometry().adjusted(20, 20, -20, -20);
    completedImageView_->setGeometry(mark);
    const int markSide = std::max(1, std::min(mark.width(), mark.height()));
    completedImageView_->setPixmap(QPixmap::fromImage(
        platform::ui::tintedImage(platform::ui::namedImage(QStringLiteral("checkmark.circle"))
                                      .scaled(markSide, markSide, Qt::KeepAspectRatio, Qt::SmoothTransformation),
            systemGreen)));
}

void TutorialIndexCollectionViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

UnreachableHeaderView::UnreachableHeaderView(QWidget* parent)
    : QWidget(parent)
    , label_(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(1.0, 0.8, 0.8, 1.0));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    QFont font = platform::ui::systemFont(17);
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setText(common::localizedString(QStringLiteral("tutorials.offline.message")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(label_);
    setFixedHeight(50);
}

TutorialIndexCollectionViewController::TutorialIndexCollectionViewController()
    : TutorialIndexCollectionViewController(
        TutorialManager::shared(), platform::network::Reachability::make(), &TutorialSetUp::standard)
{
}

TutorialIndexCollectionViewController::TutorialIndexCollectionViewController(TutorialManager& manager,
    std::unique_ptr<platform::network::Reachability> reachability, std::function<TutorialSetUp()> setUp)
    : tutorialManager_(manager)
    , reachability_(std::move(reachability))
    , makeSetUp_(std::move(setUp))
{
    if (!reachability_) {
        qWarning() << "TutorialIndex: the network's reachability cannot be watched";
    }
    setTitle(common::localizedString(QStringLiteral("tutorials.title")));
}

TutorialIndexCollectionViewController::~TutorialIndexCollectionViewController()
{
    if (viewport_) {
        viewport_->removeEventFilter(this);
    }
    if (reachability_) {
        reachability_->stopNotifier();
    }
}

QWidget* TutorialIndexCollectionViewController::header() const
{
    return header_;
}

std::unique_ptr<QWidget> TutorialIndexCollectionViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window,
        platform::ui::namedColor(QStringLiteral("standardBackground")).value_or(palette.color(QPalette::Window)));
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new UnreachableHeaderView;
    header_->hide();
    scrollArea_ = new QScrollArea;
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(false);
    grid_ = new QWidget;
    grid_->setAutoFillBackground(false);
    scrollArea_->setWidget(grid_);
    viewport_ = scrollArea_->viewport();
    viewport_->setAutoFillBackground(false);
    viewport_->installEventFilter(this);
    layout->addWidget(header_);
    layout->addWidget(scrollArea_, 1);
    return view;
}

void TutorialIndexCollectionViewController::viewDidLoad()
{
    auto* gap = new QWidget;
    gap->setFixedWidth(8);
    auto* documentation = new QPushButton(common::localizedString(QStringLiteral("tutorials.documentation.button")));
    documentation->setFlat(true);
    QFont bold = documentation->font();
    bold.setBold(true);
    documentation->setFont(bold);
    auto* done = new QPushButton(common::localizedString(QStringLiteral("action.done.button")));
    done->setFlat(true);
    done->setFont(bold);
    connect(
        documentation, &QPushButton::clicked, this, &TutorialIndexCollectionViewController::documentationButtonTapped);
    connect(done, &QPushButton::clicked, this, &TutorialIndexCollectionViewController::doneButtonTapped);
    setNavigationBarItems({ gap, documentation }, { done });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view());
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TutorialIndexCollectionViewController::doneButtonTapped);

    if (reachability_) {
        const auto update = [this](const platform::network::Reachability& monitor) {
            isHeaderVisible_ = monitor.connection() == platform::network::Connection::none;
            header_->setVisible(isHeaderVisible_);
        };
        reachability_->whenReachable = update;
        reachability_->whenUnreachable = update;
        reachability_->startNotifier();
    }
    reloadTutorials();
}

void TutorialIndexCollectionViewController::viewWillAppear(bool)
{
    // Changes made while another screen covered the index were not told to it: start from the list as it is.
    reloadTutorials();
    tutorialManager_.setDelegate(std::dynamic_pointer_cast<TutorialManagerDelegate>(shared_from_this()));
}

void TutorialIndexCollectionViewController::viewWillDisappear(bool)
{
    tutorialManager_.setDelegate({});
}

bool TutorialIndexCollectionViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the pointer kept, not asked of the scroll area: the viewport's last events come while the scroll
    // area is being destroyed around it.
    if (event->type() == QEvent::Resize && watched != nullptr && watched == viewport_.data()) {
        layoutCells();
    }
    return ViewController::eventFilter(watched, event);
}

TutorialIndexCollectionViewCell* TutorialIndexCollectionViewController::makeCell(int index)
{
    auto* cell = new TutorialIndexCollectionViewCell(grid_);
    connect(cell, &TutorialIndexCollectionViewCell::clicked, this, [this, cell] {
        const auto found = std::find(cells_.begin(), cells_.end(), cell);
        if (found != cells_.end()) {
            didSelectItem(static_cast<int>(found - cells_.begin()));
        }
    });
    const Tutorial& tutorial = tutorialManager_.tutorials()[static_cast<std::size_t>(index)];
    cell->configure(tutorial, HelpSettings::shared().isTutorialCompleted(tutorial.id));
    cell->show();
    return cell;
}

void TutorialIndexCollectionViewController::layoutCells()
{
    if (scrollArea_ == nullptr) {
        return;
    }
    const int width = scrollArea_->viewport()->width();
    // The banner sits above the scrolling grid, so the grid itself leaves no room for it.
    const auto layout = TutorialIndexLayout::forWidth(width, false);
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        const auto frame = layout.itemFrame(static_cast<int>(index));
        cells_[index]->setGeometry(QRectF(frame.x, frame.y, frame.width, frame.height).toRect());
    }
    grid_->resize(width, static_cast<int>(std::ceil(layout.contentHeight(static_cast<int>(cells_.size())))));
}

void TutorialIndexCollectionViewController::insertTutorials(const std::vector<int>& indexes)
{
    for (int index : indexes) {
        cells_.insert(cells_.begin() + index, makeCell(index));
    }
    layoutCells();
}

void TutorialIndexCollectionViewController::deleteTutorial(int index)
{
    delete cells_[static_cast<std::size_t>(index)];
    cells_.erase(cells_.begin() + index);
    layoutCells();
}

void TutorialIndexCollectionViewController::reloadTutorial(int index)
{
    const Tutorial& tutorial = tutorialManager_.tutorials()[static_cast<std::size_t>(index)];
    cells_[static_cast<std::size_t>(index)]->configure(
        tutorial, HelpSettings::shared().isTutorialCompleted(tutorial.id));
}

void TutorialIndexCollectionViewController::reloadTutorials()
{
    if (grid_ == nullptr) {
        return;
    }
    for (auto* cell : cells_) {
        delete cell;
    }
    cells_.clear();
    for (std::size_t index = 0; index < tutorialManager_.tutorials().size(); ++index) {
        cells_.push_back(makeCell(static_cast<int>(index)));
    }
    layoutCells();
}

std::shared_ptr<const TutorialSetUp> TutorialIndexCollectionViewController::setUp()
{
    if (!setUp_) {
        setUp_ = std::make_shared<const TutorialSetUp>(makeSetUp_());
    }
    return setUp_;
}

void TutorialIndexCollectionViewController::didSelectItem(int index)
{
    const auto& tutorials = tutorialManager_.tutorials();
    if (index < 0 || static_cast<std::size_t>(index) >= tutorials.size()) {
        return;
    }
    const Tutorial tutorial = tutorials[static_cast<std::size_t>(index)];
    if (tutorial.projectRecordName || tutorial.sampleId) {
        if (auto* navigation = navigationController()) {
            auto description = std::make_shared<TutorialDescriptionViewController>(tutorial, setUp());
            description->appNavigationManager = appNavigationManager;
            navigation->pushViewController(description, true);
        }
        return;
    }
    if (!tutorial.htmlUrl) {
        return;
    }
    const auto provider = referenceViewProvider;
    ViewController* outermost = this;
    while (outermost->parentViewController() != nullptr) {
        outermost = outermost->parentViewController();
    }
    outermost->dismiss(true, [tutorial, provider] {
        const auto host = provider.lock();
        FloatingViewController::show(tutorial.id, tutorial.title, *tutorial.htmlUrl, tutorial.imageUrl,
            tutorial.position.value_or(FloatingViewPosition::dockedRight()), host ? host->referenceView() : nullptr);
    });
}

void TutorialIndexCollectionViewController::documentationButtonTapped()
{
    auto* navigation = navigationController();
    if (navigation == nullptr) {
        return;
    }
    navigation->pushViewController(
        std::make_shared<HelpViewController>(HelpViewController::helpPageName(traitCollection()), std::nullopt,
            platform::ui::PresentationStyle::fullScreen),
        true);
}

void TutorialIndexCollectionViewController::doneButtonTapped()
{
    ViewController* outermost = this;
    while (outermost->parentViewController() != nullptr) {
        outermost = outermost->parentViewController();
    }
    outermost->dismiss(true);
}

} // namespace help_view
