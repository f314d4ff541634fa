#pragma once

// The haptic cue of the node handle's detent. A desk has no device to drive: the generator keeps count of what
// it was asked to do, and the snap itself is the visible cue.
namespace drawing {

class ImpactFeedbackGenerator {
public:
    enum class Style { light = 0 };

    explicit ImpactFeedbackGenerator(Style style = Style::light)
        : style_(style)
    {
    }

    [[nodiscard]] Style style() const { return style_; }
    // An impact is likely soon.
    void prepare() { ++preparations_; }
    void impactOccurred() { ++impacts_; }

    [[nodiscard]] int preparations() const { return preparations_; }
    [[nodiscard]] int impacts() const { return impacts_; }

private:
    Style style_;
    int preparations_ = 0;
    int impacts_ = 0;
};

} // namespace drawing
