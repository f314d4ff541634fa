#include "Drawing/TransformToolPropertiesViewController.hpp"

#include "Drawing/DrawingElementPasteboard.hpp"
#include "Drawing/DrawingTool.hpp"
#include "Drawing/NodeEditing.hpp"
#include "PanelViews.hpp"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

using Observable = platform::reactive::Observable<DrawingReducer>;
using Command = TransformToolPropertiesViewController::Command;

constexpr int rowInset = 12;
constexpr int rowSpacing = 8;
constexpr int rowHeight = 40;
constexpr int upperRowTop = 22;
constexpr int lowerRowTop = 82;
constexpr int labelHeight = 16;
constexpr int maximumWidth = 360;
constexpr int superviewMargin = 16;

struct CommandButton {
    Command command;
    const char* imageName;
    const char* toolTip;
    QKeySequence keys;
};

// In the order of `Command`.
const std::array<CommandButton, TransformToolPropertiesViewController::commandCount>& commandButtons()
{
    static const std::array<CommandButton, TransformToolPropertiesViewController::commandCount> table { {
        { Command::cut, "btn_cut", QT_TR_NOOP("Cut (Ctrl+X)"), QKeySequence(Qt::CTRL | Qt::Key_X) },
        { Command::paste, "btn_paste", QT_TR_NOOP("Paste (Ctrl+V)"), QKeySequence(Qt::CTRL | Qt::Key_V) },
        { Command::duplicate, "btn_duplicate", QT_TR_NOOP("Duplicate (Ctrl+D)"), QKeySequence(Qt::CTRL | Qt::Key_D) },
        { Command::remove, "btn_delete", QT_TR_NOOP("Delete (Delete)"), QKeySequence(Qt::Key_Delete) },
        { Command::selectAll, "btn_select_all", QT_TR_NOOP("Select all (Ctrl+A)"), QKeySequence(Qt::CTRL | Qt::Key_A) },
        { Command::selectNone, "btn_select_none", QT_TR_NOOP("Select none (Shift+Ctrl+A)"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A) },
        { Command::group, "btn_group", QT_TR_NOOP("Group (Ctrl+G)"), QKeySequence(Qt::CTRL | Qt::Key_G) },
        { Command::ungroup, "btn_ungroup", QT_TR_NOOP("Ungroup (Shift+Ctrl+G)"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G) },
        { Command::toFront, "btn_arrange_front", QT_TR_NOOP("Bring to front (Shift+Ctrl+])"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight) },
        { Command::forward, "btn_arrange_forward", QT_TR_NOOP("Bring forward (Ctrl+])"),
            QKeySequence(Qt::CTRL | Qt::Key_BracketRight) },
        { Command::backward, "btn_arrange_backward", QT_TR_NOOP("Send backward (Ctrl+[)"),
            QKeySequence(Qt::CTRL | Qt::Key_BracketLeft) },
        { Command::toBack, "btn_arrange_back", QT_TR_NOOP("Send to back (Shift+Ctrl+[)"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft) },
        { Command::flipHorizontally, "btn_flip_horz", QT_TR_NOOP("Flip horizontally"), QKeySequence() },
        { Command::flipVertically, "btn_flip_vert", QT_TR_NOOP("Flip vertically"), QKeySequence() },
        { Command::copy, "btn_copy", QT_TR_NOOP("Copy (Ctrl+C)"), QKeySequence(Qt::CTRL | Qt::Key_C) },
    } };
    return table;
}

Observable tapReducers(const platform::ui::Button& button, DocumentOperation operation, DrawingAction action)
{
    const DrawingReducer reducer = documentReducer(std::move(operation), action);
    return button.clicks().map([reducer](auto) { return reducer; });
}

// Whether the selection can move one place towards the front (or the back) of the painting order.
struct ArrangeFlags {
    bool forward = false;
    bool backward = false;
};

ArrangeFlags arrangeFlags(const IndexSet& selection, std::int64_t count)
{
    if (selection.empty()) {
        return {};
    }
    const std::int64_t first = *selection.begin();
    const std::int64_t last = *selection.rbegin();
    const bool gapped = static_cast<std::int64_t>(selection.size()) < last - first + 1;
    return { gapped || last < count - 1, gapped || first > 0 };
}

} // namespace

TransformPanelLayout transformPanelLayout(int contentWidth)
{
    const double rowWidth = contentWidth - 2.0 * rowInset;
    const double filler = 0.125 * contentWidth - 21.0;
    // Seven equal buttons above, eight below.
    const double upperButton = (rowWidth - filler - 4.0 * rowSpacing) / 7.0;
    const double lowerButton = (rowWidth - 2.0 * rowSpacing) / 8.0;
    const auto frame = [](double left, double width, int top) {
        const int x = static_cast<int>(std::lround(left));
        return QRect(x, top, static_cast<int>(std::lround(left + width)) - x, rowHeight);
    };
    TransformPanelLayout layout;
    double x = rowInset;
    const auto next = [&](double buttons, int top, double unit) {
        const QRect placed = frame(x, buttons * unit, top);
        x += buttons * unit + rowSpacing;
        return placed;
    };
    layout.select = next(2, upperRowTop, upperButton);
    layout.edit = next(3, upperRowTop, upperButton);
    layout.duplicate = next(1, upperRowTop, upperButton);
    layout.remove = next(1, upperRowTop, upperButton);
    layout.filler = frame(x, std::max(filler, 0.0), upperRowTop);
    x = rowInset;
    layout.group = next(2, lowerRowTop, lowerButton);
    layout.arrange = next(4, lowerRowTop, lowerButton);
    layout.flip = next(2, lowerRowTop, lowerButton);
    return layout;
}

TransformToolPropertiesViewController::TransformToolPropertiesViewController()
    : DrawingToolPropertiesViewController(panelSize)
{
    for (const auto& entry : commandButtons()) {
        buttons_[static_cast<std::size_t>(entry.command)]
            = panel_views::makeToolButton(QString::fromLatin1(entry.imageName), tr(entry.toolTip));
    }
    const auto made = [this](std::initializer_list<platform::ui::Button*> buttons) {
        unplacedViews_.push_back(std::make_unique<panel_views::ToolView>(buttons));
        return unplacedViews_.back().get();
    };
    toolViews_ = {
        made({ button(Command::selectAll), button(Command::selectNone) }),
        made({ button(Command::cut), button(Command::copy), button(Command::paste) }),
        made({ button(Command::duplicate) }),
        made({ button(Command::remove) }),
        nullptr,
        made({ button(Command::group), button(Command::ungroup) }),
        made(
            { button(Command::toFront), button(Command::forward), button(Command::backward), button(Command::toBack) }),
        made({ button(Command::flipHorizontally), button(Command::flipVertically) }),
    };
    unplacedViews_.push_back(std::make_unique<QWidget>());
    toolViews_[4] = unplacedViews_.back().get();
    for (const auto& [index, title] : std::array<std::pair<std::size_t, const char*>, 5> {
             { { 0, "SELECT" }, { 1, "EDIT" }, { 2, "GROUP" }, { 3, "ARRANGE" }, { 4, "FLIP" } } }) {
        unplacedViews_.push_back(std::unique_ptr<QWidget>(panel_views::makeSectionLabel(QString::fromLatin1(title))));
        sectionLabels_[index] = static_cast<platform::ui::Label*>(unplacedViews_.back().get());
    }

    const QPointer<TransformToolPropertiesViewController> weakPanel(this);
    button(Command::copy)
        ->clicks()
        .subscribe([weakPanel](auto) {
            if (weakPanel) {
                weakPanel->copySelectedElementsToPasteboard();
            }
        })
        .disposed(disposeBag());
    stateObservables_ = {
        cutReducers(),
        pasteReducers(),
        tapReducers(*button(Command::duplicate), duplicatingSelectedElements, DrawingAction::elementAddedOrRemoved),
        tapReducers(*button(Command::remove), deletingSelectedElements, DrawingAction::elementAddedOrRemoved),
        tapReducers(*button(Command::selectAll), selectingAllElements, DrawingAction::elementSelectionModified),
        tapReducers(*button(Command::selectNone), deselectingElements, DrawingAction::elementSelectionModified),
        tapReducers(*button(Command::group), groupingSelectedElements, DrawingAction::elementAddedOrRemoved),
        tapReducers(*button(Command::ungroup), ungroupingSelectedElements, DrawingAction::elementAddedOrRemoved),
        tapReducers(
            *button(Command::toFront), bringingSelectedElementsToFront, DrawingAction::selectedElementsArranged),
        tapReducers(
            *button(Command::forward), bringingSelectedElementsForward, DrawingAction::selectedElementsArranged),
        tapReducers(
            *button(Command::backward), sendingSelectedElementsBackward, DrawingAction::selectedElementsArranged),
        tapReducers(*button(Command::toBack), sendingSelectedElementsToBack, DrawingAction::selectedElementsArranged),
        tapReducers(
            *button(Command::flipHorizontally),
            [](const Document& document) { return flippingSelectedElements(document, true); },
            DrawingAction::selectedElementsModified),
        tapReducers(
            *button(Command::flipVertically),
            [](const Document& document) { return flippingSelectedElements(document, false); },
            DrawingAction::selectedElementsModified),
    };
}

TransformToolPropertiesViewController::~TransformToolPropertiesViewController() = default;

Observable TransformToolPropertiesViewController::cutReducers()
{
    const QPointer<TransformToolPropertiesViewController> weakPanel(this);
    const DrawingReducer deleting = documentReducer(deletingSelectedElements, DrawingAction::elementAddedOrRemoved);
    // The elements leave the drawing only once they are safe on the pasteboard.
    return button(Command::cut)->clicks().map([weakPanel, deleting](auto) {
        return weakPanel && weakPanel->copySelectedElementsToPasteboard() ? deleting : noChangeReducer();
    });
}

Observable TransformToolPropertiesViewController::pasteReducers()
{
    const QPointer<TransformToolPropertiesViewController> weakPanel(this);
    return button(Command::paste)->clicks().map([weakPanel](auto) -> DrawingReducer {
        if (!weakPanel) {
            return noChangeReducer();
        }
        auto elements = readDrawingElementsFromPasteboard();
        if (!elements) {
            return noChangeReducer();
        }
        return [elements = std::move(*elements)](const DrawingModel& model) -> std::optional<DrawingState> {
            return DrawingState { DrawingModel {
                                      addingElementsToSelectedDrawing(model.document, elements), {}, std::nullopt },
                DrawingAction::elementAddedOrRemoved };
        };
    });
}

bool TransformToolPropertiesViewController::copySelectedElementsToPasteboard()
{
    const auto current = store();
    const bool copied = current && drawing::copySelectedElementsToPasteboard(current->model().document);
    button(Command::paste)->setEnabled(hasDrawingElementsOnPasteboard());
    return copied;
}

void TransformToolPropertiesViewController::updateButtons(const DrawingModel& model)
{
    const auto& document = model.document;
    const auto* drawing = selectedDrawing(document);
    const std::int64_t count = drawing ? static_cast<std::int64_t>(elementsOf(*drawing).size()) : 0;
    // Indices past the elements count for nothing.
    IndexSet selection;
    for (const auto index : document.selectedElementIndexSet.value_or(IndexSet {})) {
        if (index >= 0 && index < count) {
            selection.insert(index);
        }
    }
    const bool anySelected = !selection.empty();
    const auto flags = arrangeFlags(selection, count);
    const bool anyGroup = std::any_of(selection.begin(), selection.end(),
        [&](std::int64_t index) { return elementsOf(*drawing)[static_cast<std::size_t>(index)].symbol() != nullptr; });
    const auto enable = [this](std::initializer_list<Command> commands, bool enabled) {
        for (const auto command : commands) {
            button(command)->setEnabled(enabled);
        }
    };
    enable({ Command::selectAll, Command::selectNone }, count > 0);
    enable({ Command::cut, Command::copy, Command::remove, Command::duplicate, Command::flipHorizontally,
               Command::flipVertically },
        anySelected);
    enable({ Command::toFront, Command::forward }, flags.forward);
    enable({ Command::backward, Command::toBack }, flags.backward);
    enable({ Command::group }, selection.size() > 1);
    enable({ Command::ungroup }, anyGroup);
    enable({ Command::paste }, hasDrawingElementsOnPasteboard());
}

void TransformToolPropertiesViewController::addShortcuts(QWidget& host)
{
    for (const auto& entry : commandButtons()) {
        if (entry.keys.isEmpty()) {
            continue;
        }
        addButtonShortcut(host, entry.keys, *button(entry.command));
    }
}

void TransformToolPropertiesViewController::viewDidLoad()
{
    DrawingToolPropertiesViewController::viewDidLoad();
    for (auto& view : unplacedViews_) {
        view.release()->setParent(contentView());
    }
    unplacedViews_.clear();
    contentView()->installEventFilter(this);
    layOutContent();
}

void TransformToolPropertiesViewController::layOutContent()
{
    QWidget* content = contentView();
    const auto layout = transformPanelLayout(content->width() > 0 ? content->width() : preferredContentSize().width());
    const std::array<QRect, 8> frames { layout.select, layout.edit, layout.duplicate, layout.remove, layout.filler,
        layout.group, layout.arrange, layout.flip };
    for (std::size_t index = 0; index < frames.size(); ++index) {
        toolViews_[index]->setGeometry(frames[index]);
    }
    // Each title stands on its tool view, 4 points in, reaching to the content's edge.
    const std::array<QRect, 5> titled { layout.select, layout.edit, layout.group, layout.arrange, layout.flip };
    for (std::size_t index = 0; index < titled.size(); ++index) {
        const QRect& under = titled[index];
        sectionLabels_[index]->setGeometry(
            under.left() + 4, under.top() - labelHeight, content->width() - under.left() - 4, labelHeight);
    }
}

void TransformToolPropertiesViewController::didMoveToParent(platform::ui::ViewController* parent)
{
    DrawingToolPropertiesViewController::didMoveToParent(parent);
    if (parent != nullptr) {
        fitToSuperview();
    }
}

bool TransformToolPropertiesViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (isViewLoaded() && watched == contentView()) {
            layOutContent();
        } else if (isViewLoaded() && watched == view()->parentWidget()) {
            fitToSuperview();
        }
    }
    return DrawingToolPropertiesViewController::eventFilter(watched, event);
}

void TransformToolPropertiesViewController::fitToSuperview()
{
    const QWidget* superview = isViewLoaded() ? view()->parentWidget() : nullptr;
    if (superview == nullptr) {
        return;
    }
    const QSize size(std::min(superview->width() - superviewMargin, maximumWidth), panelSize.height());
    if (size != preferredContentSize()) {
        setPreferredContentSize(size);
    }
}

} // namespace drawing
