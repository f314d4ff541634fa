#pragma once

#include <platform/ui/Label.hpp>

#include <QPointer>
#include <QWidget>

namespace project_view {

// One second of the scrubber: a white tick mark at its left edge and the second's number right of it.
class ProjectScrubberCollectionViewCell : public QWidget {
    Q_OBJECT

public:
    ProjectScrubberCollectionViewCell(QSize size, QWidget* parent);

    [[nodiscard]] int index() const { return index_; }
    void setIndex(int index);
    [[nodiscard]] platform::ui::Label* label() const { return _label; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    int index_ = -1;
    QPointer<QWidget> tickMark_;
    QPointer<platform::ui::Label> _label;
};

} // namespace project_view
