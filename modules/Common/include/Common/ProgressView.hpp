#pragma once

#include <Common/Progress.hpp>

#include <platform/ui/Label.hpp>

#include <QPointer>
#include <QWidget>

class QProgressBar;

namespace common {

// An overlay that dims what lies beneath and shows, in a rounded box, a title and a bar that follows a
// progress by itself.
class ProgressView : public QWidget {
    Q_OBJECT

public:
    static constexpr int containerWidth = 280;
    static constexpr int cornerRadius = 12;

    ProgressView(const QString& title, Progress& progress, QWidget* parent = nullptr);

    platform::ui::Label* titleLabel() const { return titleLabel_; }
    QProgressBar* progressBar() const { return bar_; }
    QWidget* container() const { return container_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFraction(double fraction);

    QWidget* container_;
    platform::ui::Label* titleLabel_;
    QProgressBar* bar_;
};

} // namespace common
