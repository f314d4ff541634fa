#include "Drawing/DrawingToolPropertiesViewController.hpp"

#include <QPointer>

namespace drawing {

namespace {

QPointer<DrawingToolPropertiesViewController>& currentPanel()
{
    static QPointer<DrawingToolPropertiesViewController> panel;
    return panel;
}

} // namespace

DrawingToolPropertiesViewController::DrawingToolPropertiesViewController(const QSize& viewSize)
    : ToolPropertiesViewController(viewSize)
{
}

DrawingToolPropertiesViewController::~DrawingToolPropertiesViewController()
{
    delete escape_.data();
    removeShortcuts();
}

void DrawingToolPropertiesViewController::removeShortcuts()
{
    for (const auto& shortcut : shortcuts_) {
        delete shortcut.data();
    }
    shortcuts_.clear();
}

void DrawingToolPropertiesViewController::addButtonShortcut(
    QWidget& host, const QKeySequence& keys, QAbstractButton& button)
{
    auto* shortcut = new QShortcut(keys, &host);
    connect(shortcut, &QShortcut::activated, &button, [target = &button] {
        if (target->isEnabled()) {
            target->click();
        }
    });
    shortcuts_.emplace_back(shortcut);
}

DrawingToolPropertiesViewController* DrawingToolPropertiesViewController::current()
{
    return currentPanel().data();
}

void DrawingToolPropertiesViewController::setStore(const std::shared_ptr<DrawingStore>& store)
{
    store_ = store;
    if (!store) {
        return;
    }
    const QPointer<DrawingToolPropertiesViewController> weakPanel(this);
    store->stateObservable()
        .asObservable()
        .filter([weakPanel](const DrawingState& state) { return weakPanel && weakPanel->refreshes(state); })
        .subscribe([weakPanel](const DrawingState& state) {
            if (weakPanel) {
                weakPanel->refresh(state.model);
            }
        })
        .disposed(disposeBag_);
}

void DrawingToolPropertiesViewController::show(platform::ui::ViewController& parent, QWidget* above,
    platform::ui::XAxisAnchor centerX, platform::ui::YAxisAnchor bottom)
{
    currentPanel() = this;
    ToolPropertiesViewController::show(parent, above, std::move(centerX), std::move(bottom));
    if (escape_.isNull() && parent.view() != nullptr) {
        escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), parent.view());
        connect(escape_, &QShortcut::activated, this, [this] {
            const auto current = store();
            if (!current || !current->model().hasScratch()) {
                hide();
            }
        });
    }
}

platform::async::Promise<void> DrawingToolPropertiesViewController::hide()
{
    currentPanel() = nullptr;
    delete escape_.data();
    return ToolPropertiesViewController::hide();
}

} // namespace drawing
