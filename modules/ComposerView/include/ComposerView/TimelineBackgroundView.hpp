#pragma once

#include <platform/ui/NamedColorCache.hpp>
#include <ComposerView/TimelineLayout.hpp>

#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace composer_view {

// The row stripes behind the timeline's strip; one of them may be highlighted (the selected row of the simple
// style). Stripes are kept once made: surplus ones collapse at the bottom.
class TimelineBackgroundView final : public QWidget {
    Q_OBJECT

public:
    // Two row pitches: plain stripes repeat with this period as the rows scroll.
    static constexpr double stripePeriod = 92;

    explicit TimelineBackgroundView(QWidget* parent = nullptr);

    void update(const TimelineLayout& layout);

    [[nodiscard]] const std::optional<std::int64_t>& highlightedIndex() const { return highlightedIndex_; }
    void setHighlightedIndex(std::optional<std::int64_t> index);
    [[nodiscard]] double yOffset() const { return yOffset_; }
    // The strip's vertical offset: the stripes move up by it, modulo two rows unless one is highlighted.
    void setYOffset(double offset);

    // Each stripe's frame (its width follows the view) and whether it is highlighted.
    struct Stripe {
        double y = 0;
        double height = 0;

        bool operator==(const Stripe&) const = default;
    };
    [[nodiscard]] const std::vector<Stripe>& stripes() const { return stripes_; }
    [[nodiscard]] bool isHighlighted(std::size_t stripe) const;
    // Where a stripe shows in the view, as far as the strip has scrolled; none past the stripes.
    [[nodiscard]] std::optional<QRectF> stripeFrame(std::size_t stripe) const;

signals:
    // The stripes moved, by a layout or a scroll.
    void stripesMoved();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // How far the stripes are drawn up.
    [[nodiscard]] double drawnOffset() const;

    std::vector<Stripe> stripes_;
    std::optional<std::int64_t> highlightedIndex_;
    double yOffset_ = 0;
    platform::ui::NamedColorCache colors_;
};

} // namespace composer_view
