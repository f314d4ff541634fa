#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace common {

class TouchReportingViewDelegate {
public:
    virtual ~TouchReportingViewDelegate() = default;
    // Called on the main thread.
    virtual void touchReportingViewDidReportTouch() = 0;
};

// A transparent view that never keeps a touch: presses go on to the views beneath it. A press inside it is
// reported to the delegate when it lies in one of the included views, or in none of the excluded views;
// the view reports at most once and then lets go of its delegate, which it holds weakly.
class TouchReportingView : public QWidget {
    Q_OBJECT

public:
    TouchReportingView(std::vector<QPointer<QWidget>> excludedViews, std::vector<QPointer<QWidget>> includedViews,
        std::weak_ptr<TouchReportingViewDelegate> delegate, const QRect& frame, QWidget* parent = nullptr);
    ~TouchReportingView() override;

    bool hasDelegate() const { return !delegate_.expired(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shouldReport(const QPointF& global) const;

    std::vector<QPointer<QWidget>> excludedViews_;
    std::vector<QPointer<QWidget>> includedViews_;
    std::weak_ptr<TouchReportingViewDelegate> delegate_;
};

} // namespace common
