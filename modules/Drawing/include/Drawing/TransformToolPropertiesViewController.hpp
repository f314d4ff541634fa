#pragma once

#include "Drawing/DrawingToolPropertiesViewController.hpp"

#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>

#include <QRect>

#include <array>

namespace drawing {

// Where the transform panel's tool views sit in a content view of a given width: the upper row holds select (two
// buttons), edit (three), duplicate, delete and a filler; the lower row group (two), arrange (four) and flip
// (two). Every button of a row is equally wide.
struct TransformPanelLayout {
    QRect select, edit, duplicate, remove, filler;
    QRect group, arrange, flip;
};
[[nodiscard]] TransformPanelLayout transformPanelLayout(int contentWidth);

// The transform tool's panel: select all or none, cut, copy, paste, duplicate, delete, group, ungroup, the four
// arrange commands and the two flips. Only the buttons whose command would change something are enabled.
class TransformToolPropertiesViewController final : public DrawingToolPropertiesViewController {
    Q_OBJECT

public:
    static constexpr QSize panelSize { 360, 132 };

    // The buttons in the order of their commands.
    enum class Command {
        cut,
        paste,
        duplicate,
        remove,
        selectAll,
        selectNone,
        group,
        ungroup,
        toFront,
        forward,
        backward,
        toBack,
        flipHorizontally,
        flipVertically,
        copy,
    };
    static constexpr std::size_t commandCount = static_cast<std::size_t>(Command::copy) + 1;

    TransformToolPropertiesViewController();
    ~TransformToolPropertiesViewController() override;

    // One stream per command but copy, in the order of `Command`.
    [[nodiscard]] std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables() const override
    {
        return stateObservables_;
    }
    [[nodiscard]] std::optional<model::DrawingToolType> toolType() const override
    {
        return model::DrawingToolType::transform;
    }

    [[nodiscard]] platform::ui::Button* button(Command command) const
    {
        return buttons_[static_cast<std::size_t>(command)];
    }

    // Enables each button whose command would change the model's document; paste follows the pasteboard.
    void updateButtons(const DrawingModel& model);

    // Writes the selection of the store's model to the pasteboard and refreshes paste; false when nothing was
    // written (no store, nothing selected, or the elements could not be archived).
    bool copySelectedElementsToPasteboard();

    // The commands' keys, each clicking its button.
    void addShortcuts(QWidget& host) override;

protected:
    void viewDidLoad() override;
    void didMoveToParent(platform::ui::ViewController* parent) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    [[nodiscard]] bool refreshes(const DrawingState& state) const override { return !state.model.hasScratch(); }
    void refresh(const DrawingModel& model) override { updateButtons(model); }

private:
    void fitToSuperview();
    void layOutContent();
    [[nodiscard]] platform::reactive::Observable<DrawingReducer> cutReducers();
    [[nodiscard]] platform::reactive::Observable<DrawingReducer> pasteReducers();

    std::array<platform::ui::Button*, commandCount> buttons_ {};
    // Owned here until the panel's view takes them.
    std::vector<std::unique_ptr<QWidget>> unplacedViews_;
    std::array<QWidget*, 8> toolViews_ {};
    std::array<platform::ui::Label*, 5> sectionLabels_ {};
    std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables_;
};

} // namespace drawing
