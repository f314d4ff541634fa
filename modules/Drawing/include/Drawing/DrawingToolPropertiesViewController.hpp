#pragma once

#include "Drawing/DrawingStore.hpp"

#include <Common/ToolPropertiesViewController.hpp>

#include <Model/ToolType.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

#include <memory>
#include <optional>
#include <vector>

namespace drawing {

// The base of the drawing tools' property panels. A panel never edits the document itself: its controls publish
// reducers (`stateObservables`) that the editor hands to its store, and it refreshes its controls from the models
// the store publishes once `setStore` gave it the store. At most one panel is on screen: `current`.
class DrawingToolPropertiesViewController : public common::ToolPropertiesViewController {
    Q_OBJECT

public:
    explicit DrawingToolPropertiesViewController(const QSize& viewSize);
    ~DrawingToolPropertiesViewController() override;

    // The panel on screen: set by every show, cleared by any panel's hide; null once that panel is released.
    [[nodiscard]] static DrawingToolPropertiesViewController* current();

    [[nodiscard]] virtual std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables() const
    {
        return {};
    }
    // The tool whose button the panel stands above; nothing for a panel of no tool button.
    [[nodiscard]] virtual std::optional<model::DrawingToolType> toolType() const = 0;

    [[nodiscard]] std::shared_ptr<DrawingStore> store() const { return store_.lock(); }
    // Held weakly. Each non-null store adds a refresh subscription for the panel's life; earlier ones stay.
    void setStore(const std::shared_ptr<DrawingStore>& store);

    // Makes the panel current even when it is already on screen. While it is on screen, Escape in its parent's
    // window hides it unless a gesture runs.
    void show(platform::ui::ViewController& parent, QWidget* above, platform::ui::XAxisAnchor centerX,
        platform::ui::YAxisAnchor bottom);
    platform::async::Promise<void> hide() override;

    // The panel's keys on `host` (the editor's window while the panel's tool is active); a panel without keys
    // adds none. `removeShortcuts` takes away what it added, when another tool is chosen.
    virtual void addShortcuts(QWidget& host) { (void)host; }
    void removeShortcuts();

protected:
    // A key on `host` that clicks `button` only while it is enabled, so that a disabled command stays without
    // effect. Removed with the panel's other keys.
    void addButtonShortcut(QWidget& host, const QKeySequence& keys, QAbstractButton& button);

    // Whether a published state refreshes the panel.
    [[nodiscard]] virtual bool refreshes(const DrawingState& state) const = 0;
    // Sets the controls from a published model; publishes nothing.
    virtual void refresh(const DrawingModel& model) = 0;

    platform::reactive::DisposeBag& disposeBag() { return disposeBag_; }

private:
    platform::reactive::DisposeBag disposeBag_;
    std::weak_ptr<DrawingStore> store_;
    QPointer<QShortcut> escape_;
    std::vector<QPointer<QShortcut>> shortcuts_;
};

} // namespace drawing
