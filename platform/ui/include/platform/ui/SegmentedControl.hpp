#pragma once

#include <platform/reactive/Observable.hpp>

#include <QImage>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;

namespace platform::ui {

// A row of titled segments of which at most one is selected. A click on another segment selects it and
// emits selectionChanged; selecting through setSelectedIndex is silent.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int noSegment = -1;

    explicit SegmentedControl(QWidget* parent = nullptr);

    int segmentCount() const { return static_cast<int>(segments_.size()); }
    QString segmentTitle(int index) const;
    // Inserts before the segment at index; an index beyond the ends is moved to the nearer end.
    void insertSegment(const QString& title, int index);
    // A segment showing the image as a template, drawn in the palette's button text colour.
    void insertSegment(const QImage& image, int index);
    void removeAllSegments();

    int selectedIndex() const { return selectedIndex_; }
    // An index outside the segments clears the selection.
    void setSelectedIndex(int index);

    // The index of each segment the user selects.
    reactive::Observable<int> selections() const;

    // The button that shows a segment, for drawing and for simulated input.
    QAbstractButton* segmentButton(int index) const;

signals:
    void selectionChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    QAbstractButton* insertButton(const QString& title, int index);
    void tintImages();

    void segmentClicked(QAbstractButton* button);
    void showSelection();

    QHBoxLayout* layout_;
    QButtonGroup* group_;
    std::vector<QAbstractButton*> segments_;
    // The template image of each segment (null for titled ones), in segment order.
    std::vector<QImage> images_;
    int selectedIndex_ = noSegment;
};

} // namespace platform::ui
