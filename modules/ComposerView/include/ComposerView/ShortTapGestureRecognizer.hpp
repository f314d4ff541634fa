#pragma once

#include <platform/ui/TapGestureRecognizer.hpp>

#include <QTimer>

#include <chrono>

namespace composer_view {

// A tap that must be finished within 0.25 s of touch-down. Each touch-down replaces the pending failure, so an
// earlier touch's deadline never fails a later quick tap.
class ShortTapGestureRecognizer : public platform::ui::TapGestureRecognizer {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds failureDelay { 250 };

    explicit ShortTapGestureRecognizer(QObject* parent = nullptr, std::chrono::milliseconds delay = failureDelay);

protected:
    void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;
    void reset() override;

private:
    QTimer failureTimer_;
};

} // namespace composer_view
