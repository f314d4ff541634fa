#include "Drawing/ModifyToolPropertiesViewController.hpp"

#include "Drawing/NodeEditing.hpp"
#include "PanelViews.hpp"

namespace drawing {

namespace {

platform::reactive::Observable<DrawingReducer> tapReducers(
    const platform::ui::Button& button, DocumentOperation operation)
{
    const DrawingReducer reducer = documentReducer(std::move(operation), DrawingAction::selectedElementsModified);
    return button.clicks().map([reducer](auto) { return reducer; });
}

} // namespace

ModifyToolPropertiesViewController::ModifyToolPropertiesViewController()
    : DrawingToolPropertiesViewController(panelSize)
    , nodeToolsLabel_(panel_views::makeSectionLabel(QStringLiteral("NODE TOOLS")))
    , smoothButton_(panel_views::makeToolButton(QStringLiteral("btn_node_smooth"), tr("Smooth nodes")))
    , cornerButton_(panel_views::makeToolButton(QStringLiteral("btn_node_corner"), tr("Corner nodes")))
    , deleteButton_(panel_views::makeToolButton(QStringLiteral("btn_delete"), tr("Delete nodes (Delete)")))
{
    // Named lists: clang 14 misreads a braced std::initializer_list<T> temporary as a deduction.
    const std::initializer_list<platform::ui::Button*> nodeButtons { smoothButton_, cornerButton_ };
    const std::initializer_list<platform::ui::Button*> deleteButtons { deleteButton_ };
    nodeToolsView_ = std::make_unique<panel_views::ToolView>(nodeButtons);
    deleteToolView_ = std::make_unique<panel_views::ToolView>(deleteButtons);
    stateObservables_ = {
        tapReducers(*smoothButton_, smoothingSelectedNodes),
        tapReducers(*cornerButton_, corneringSelectedNodes),
        tapReducers(*deleteButton_, deletingSelectedNodes),
    };
}

ModifyToolPropertiesViewController::~ModifyToolPropertiesViewController() = default;

void ModifyToolPropertiesViewController::addShortcuts(QWidget& host)
{
    addButtonShortcut(host, QKeySequence(Qt::Key_Delete), *deleteButton_);
}

void ModifyToolPropertiesViewController::viewDidLoad()
{
    DrawingToolPropertiesViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* label = nodeToolsLabel_.release();
    auto* nodeTools = nodeToolsView_.release();
    auto* deleteTool = deleteToolView_.release();
    for (QWidget* child : { static_cast<QWidget*>(label), nodeTools, deleteTool }) {
        child->setParent(content);
    }
    label->setGeometry(16, 6, panelSize.width() - 16, 16);
    nodeTools->setGeometry(12, 22, 88, 40);
    deleteTool->setGeometry(12 + 88 + 12, 22, 44, 40);
}

void ModifyToolPropertiesViewController::refresh(const DrawingModel& model)
{
    const auto& nodes = model.document.selectedNodeAddresses;
    const bool hasNodes = nodes && !nodes->empty();
    for (auto* button : { smoothButton_, cornerButton_, deleteButton_ }) {
        button->setEnabled(hasNodes);
    }
}

} // namespace drawing
