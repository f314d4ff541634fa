#include <OptionsView/SettingsTable.hpp>

#include <platform/ui/Animation.hpp>

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>

namespace options_view {

SettingsTable::SettingsTable(QWidget* parent)
    : QScrollArea(parent)
    , body_(new QWidget)
    , layout_(new QVBoxLayout(body_))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addStretch(1);
    setWidget(body_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A wheel notch moves as many rows as the desktop's wheel setting has lines (three unless the user changed it),
    // as desktop lists do; the scroll area's own step is 20 pixels, under half a row.
    verticalScrollBar()->setSingleStep(standardRowHeight);
    setBackgroundRole(QPalette::Window);
    body_->setBackgroundRole(QPalette::Window);
}

int SettingsTable::addSection(const QString& headerTitle, int headerHeight)
{
    auto* header = new QLabel(headerTitle.toUpper());
    header->setContentsMargins(16, 0, 16, 4);
    header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QFont font = header->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    header->setFont(font);
    QPalette muted = header->palette();
    QColor text = muted.color(QPalette::WindowText);
    text.setAlphaF(0.6F);
    muted.setColor(QPalette::WindowText, text);
    header->setPalette(muted);
    layout_->insertWidget(layout_->count() - 1, header);
    sections_.push_back(Section { header, {} });
    setSectionHeaderHeight(sectionCount() - 1, headerHeight);
    return sectionCount() - 1;
}

SettingsTableRow* SettingsTable::addRow(int section, int height)
{
    return addRow(section, new SettingsTableRow, height);
}

SettingsTableRow* SettingsTable::addRow(int section, SettingsTableRow* row, int height)
{
    if (section < 0 || section >= sectionCount()) {
        delete row;
        return nullptr;
    }
    row->installEventFilter(this);
    // After the section's last row.
    int position = layout_->indexOf(sections_[static_cast<std::size_t>(section)].header);
    position += static_cast<int>(sections_[static_cast<std::size_t>(section)].rows.size()) + 1;
    layout_->insertWidget(position, row);
    sections_[static_cast<std::size_t>(section)].rows.push_back(row);
    const int index = rowCount(section) - 1;
    connect(row, &SettingsTableRow::chosen, this, [this, section, index] { emit rowChosen(section, index); });
    setRowHeight(section, index, height);
    return row;
}

void SettingsTable::clear()
{
    for (const Section& section : sections_) {
        delete section.header;
        for (SettingsTableRow* row : section.rows) {
            delete row;
        }
    }
    sections_.clear();
}

int SettingsTable::rowCount(int section) const
{
    if (section < 0 || section >= sectionCount()) {
        return 0;
    }
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].rows.size());
}

SettingsTableRow* SettingsTable::row(int section, int row) const
{
    if (row < 0 || row >= rowCount(section)) {
        return nullptr;
    }
    return sections_[static_cast<std::size_t>(section)].rows[static_cast<std::size_t>(row)];
}

QLabel* SettingsTable::header(int section) const
{
    if (section < 0 || section >= sectionCount()) {
        return nullptr;
    }
    return sections_[static_cast<std::size_t>(section)].header;
}

void SettingsTable::setSectionHeaderHeight(int section, int height)
{
    if (QLabel* label = header(section)) {
        label->setFixedHeight(std::max(0, height));
        label->setVisible(height > 0);
    }
}

int SettingsTable::rowHeight(int section, int row) const
{
    const SettingsTableRow* found = this->row(section, row);
    return found == nullptr || found->isHidden() ? 0 : found->height();
}

void SettingsTable::setRowHeight(int section, int row, int height)
{
    if (SettingsTableRow* found = this->row(section, row)) {
        found->setFixedHeight(std::max(0, height));
        found->setVisible(height > 0);
    }
}

bool SettingsTable::isRowShown(int section, int row) const
{
    const SettingsTableRow* found = this->row(section, row);
    return found != nullptr && !found->isHidden();
}

void SettingsTable::reloadHeights(
    const std::function<int(int, int)>& rowHeight, const std::function<void()>& completion, int durationMilliseconds)
{
    struct Change {
        QPointer<SettingsTableRow> row;
        int from;
        int to;
    };
    auto changes = std::make_shared<std::vector<Change>>();
    for (int section = 0; section < sectionCount(); ++section) {
        for (int index = 0; index < rowCount(section); ++index) {
            const int wanted = rowHeight(section, index);
            const int current = this->rowHeight(section, index);
            if (wanted >= 0 && wanted != current) {
                changes->push_back(Change { row(section, index), current, wanted });
            }
        }
    }
    const auto apply = [changes](double progress) {
        for (const Change& change : *changes) {
            if (!change.row) {
                continue;
            }
            const int height = change.from + static_cast<int>((change.to - change.from) * progress);
            change.row->setFixedHeight(std::max(0, height));
            change.row->setVisible(progress < 1 ? height > 0 || change.to > 0 : change.to > 0);
        }
    };
    if (durationMilliseconds <= 0 || changes->empty()) {
        apply(1);
        if (completion) {
            completion();
        }
        return;
    }
    platform::ui::Timing timing;
    timing.duration = std::chrono::milliseconds(durationMilliseconds);
    const QPointer<SettingsTable> self(this);
    platform::ui::Animator::animate(
        timing, [self, apply](double progress) {
            if (self) {
                apply(std::clamp(progress, 0.0, 1.0));
            }
        },
        [self, apply, completion](bool) {
            if (!self) {
                return;
            }
            apply(1);
            if (completion) {
                completion();
            }
        },
        this);
}

std::vector<SettingsTableRow*> SettingsTable::focusableRows() const
{
    std::vector<SettingsTableRow*> rows;
    for (const Section& section : sections_) {
        std::copy_if(section.rows.begin(), section.rows.end(), std::back_inserter(rows),
            [](const SettingsTableRow* row) { return !row->isHidden() && row->isEnabled(); });
    }
    return rows;
}

void SettingsTable::moveFocus(SettingsTableRow* from, int step)
{
    const auto rows = focusableRows();
    const auto at = std::find(rows.begin(), rows.end(), from);
    if (at == rows.end()) {
        return;
    }
    const auto index = (at - rows.begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(rows.size())) {
        return;
    }
    SettingsTableRow* next = rows[static_cast<std::size_t>(index)];
    next->setFocus(Qt::OtherFocusReason);
    ensureWidgetVisible(next, 0, 0);
}

bool SettingsTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* row = qobject_cast<SettingsTableRow*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (row != nullptr && key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            moveFocus(row, key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace options_view
