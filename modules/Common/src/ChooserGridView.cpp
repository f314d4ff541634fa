#include <Common/ChooserGridView.hpp>
#include <Common/GridKeys.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace common {

ChooserGridView::SquareColumns ChooserGridView::squareColumns(int width)
{
    constexpr int spacing = 2;
    constexpr int columnWidth = 92;
    SquareColumns layout;
    const int usable = width - spacing;
    layout.columns = std::max(1, usable / columnWidth);
    layout.side = std::max(1, static_cast<int>(std::floor(double(usable) / layout.columns - spacing)));
    layout.horizontalInset
        = std::max(0, static_cast<int>(std::floor((width - layout.columns * (layout.side + spacing) + spacing) * 0.5)));
    return layout;
}

int ChooserGridView::itemAreaWidth() const
{
    return viewport()->width();
}

ChooserGridView::ChooserGridView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(30);
}

ChooserGridView::~ChooserGridView() = default;

void ChooserGridView::setDataSource(DataSource dataSource)
{
    dataSource_ = std::move(dataSource);
    reloadData();
}

void ChooserGridView::setBackgroundColorName(const QString& name)
{
    backgroundColorName_ = name;
    applyBackgroundColor();
}

void ChooserGridView::applyBackgroundColor()
{
    const std::optional<QColor> color = platform::ui::namedColor(backgroundColorName_);
    if (!color || applyingBackground_) {
        return;
    }
    applyingBackground_ = true;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, *color);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    applyingBackground_ = false;
}

void ChooserGridView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        applyBackgroundColor();
    }
}

void ChooserGridView::setLayout(Layout layout)
{
    if (layout == layout_) {
        return;
    }
    layout_ = layout;
    invalidateLayout();
}

void ChooserGridView::computeFrames()
{
    const int count = dataSource_.numberOfItems ? std::max(0, dataSource_.numberOfItems()) : 0;
    frames_.assign(static_cast<std::size_t>(count), QRect());
    tallestItem_ = 0;
    const int left = layout_.sectionInsets.left();
    const int right = viewport()->width() - layout_.sectionInsets.right();
    int x = left;
    int y = layout_.sectionInsets.top();
    int rowHeight = 0;
    for (int index = 0; index < count; ++index) {
        QSize size = dataSource_.sizeForItem ? dataSource_.sizeForItem(index) : layout_.itemSize;
        size = size.expandedTo(QSize(1, 1));
        if (x > left && x + size.width() > right) {
            x = left;
            y += rowHeight + layout_.lineSpacing;
            rowHeight = 0;
        }
        frames_[static_cast<std::size_t>(index)] = QRect(QPoint(x, y), size);
        x += size.width() + layout_.interitemSpacing;
        rowHeight = std::max(rowHeight, size.height());
        tallestItem_ = std::max(tallestItem_, size.height());
    }
    const int height = count == 0 ? 0 : y + rowHeight + layout_.sectionInsets.bottom();
    contentSize_ = QSize(viewport()->width(), height);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

QRect ChooserGridView::frameOfItem(int index) const
{
    if (index < 0 || index >= numberOfItems()) {
        return {};
    }
    return frames_[static_cast<std::size_t>(index)];
}

QRect ChooserGridView::bounds() const
{
    return { 0, verticalScrollBar()->value(), viewport()->width(), viewport()->height() };
}

std::vector<int> ChooserGridView::indexesOfItems(const QRect& rect) const
{
    std::vector<int> found;
    if (rect.isEmpty()) {
        return found;
    }
    // Rows only go down, so no item starting more than the highest item above the rectangle can meet it.
    const auto first = std::lower_bound(frames_.begin(), frames_.end(), rect.top() - tallestItem_,
        [](const QRect& frame, int top) { return frame.top() < top; });
    for (auto frame = first; frame != frames_.end() && frame->top() <= rect.bottom(); ++frame) {
        if (frame->intersects(rect)) {
            found.push_back(static_cast<int>(frame - frames_.begin()));
        }
    }
    return found;
}

QWidget* ChooserGridView::cellForItem(int index) const
{
    return cells_.cellForItem(index);
}

std::vector<int> ChooserGridView::visibleItems() const
{
    return cells_.items();
}

QWidget* ChooserGridView::dequeueCell(int index)
{
    QWidget* cell = cells_.takeReusable();
    if (cell != nullptr) {
        if (dataSource_.prepareForReuse) {
            dataSource_.prepareForReuse(*cell);
        }
    } else if (dataSource_.makeCell) {
        cell = dataSource_.makeCell();
        cell->setParent(viewport());
    } else {
        cell = new QWidget(viewport());
    }
    cell->setGeometry(frameOfItem(index).translated(0, -verticalScrollBar()->value()));
    if (dataSource_.configureCell) {
        dataSource_.configureCell(*cell, index);
    }
    cell->show();
    return cell;
}

void ChooserGridView::layoutCells()
{
    const int offset = verticalScrollBar()->value();
    cells_.show(
        indexesOfItems(bounds()),
        [this, offset](QWidget& cell, int index) { cell.setGeometry(frameOfItem(index).translated(0, -offset)); },
        [this](int index) { return dequeueCell(index); });
}

void ChooserGridView::reloadData()
{
    cells_.recycleAll();
    computeFrames();
    currentItem_ = std::min(currentItem_, numberOfItems() - 1);
    layoutCells();
}

void ChooserGridView::insertItems(const std::vector<int>&)
{
    invalidateLayout();
}

void ChooserGridView::invalidateLayout()
{
    computeFrames();
    cells_.recycleIf([this](int index) { return index >= numberOfItems(); });
    currentItem_ = std::min(currentItem_, numberOfItems() - 1);
    layoutCells();
}

void ChooserGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    invalidateLayout();
    if (didResize) {
        didResize();
    }
}

void ChooserGridView::scrollContentsBy(int, int)
{
    layoutCells();
    if (didScroll) {
        didScroll();
    }
}

bool ChooserGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint point = mouse->position().toPoint() + QPoint(0, verticalScrollBar()->value());
            const std::vector<int> hit = indexesOfItems(QRect(point, QSize(1, 1)));
            if (!hit.empty()) {
                currentItem_ = hit.front();
                if (didSelectItem) {
                    didSelectItem(hit.front());
                }
            }
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

int ChooserGridView::itemsPerRow() const
{
    int count = 0;
    for (const QRect& frame : frames_) {
        if (frame.top() != frames_.front().top()) {
            break;
        }
        ++count;
    }
    return std::max(1, count);
}

void ChooserGridView::moveCurrentItem(int step)
{
    const int total = numberOfItems();
    if (total == 0) {
        return;
    }
    currentItem_ = std::clamp(currentItem_ < 0 ? 0 : currentItem_ + step, 0, total - 1);
    scrollToShowItem(*verticalScrollBar(), frameOfItem(currentItem_), layout_.sectionInsets, viewport()->height());
}

void ChooserGridView::keyPressEvent(QKeyEvent* event)
{
    const common::GridKeyActions actions { [this](int step) { moveCurrentItem(step); }, itemsPerRow(), currentItem_,
        didSelectItem, didRequestClose };
    if (common::handleGridKey(*event, actions)) {
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

std::unique_ptr<QWidget> makeGridRootView(QPointer<ChooserGridView>& grid)
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* made = new ChooserGridView;
    layout->addWidget(made);
    grid = made;
    return view;
}

} // namespace common
