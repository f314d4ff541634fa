#pragma once

#include <QPointer>
#include <QPushButton>
#include <QUuid>

#include <functional>
#include <memory>

namespace gallery_view {

// Work that buttons run with an input fixed when they are bound: one project and the button tapped. One run
// at a time: while a run is under way the bound buttons are disabled and taps start nothing. The work calls
// `finished` (once) when its part on the main thread is over.
class ButtonAction : public std::enable_shared_from_this<ButtonAction> {
public:
    using Finished = std::function<void()>;
    using Work = std::function<void(const QUuid& id, QPushButton* button, Finished finished)>;

    explicit ButtonAction(Work work);

    [[nodiscard]] bool isExecuting() const { return isExecuting_; }
    // Runs the work unless a run is under way.
    void execute(const QUuid& id, QPushButton* button);

    // Binds the button (dropping an earlier binding) so that a click runs this action with the input.
    void bind(QPushButton& button, const QUuid& id);
    static void unbind(QPushButton& button);
    [[nodiscard]] static bool isBound(const QPushButton& button);

private:
    void setExecuting(bool executing);

    Work work_;
    bool isExecuting_ = false;
    std::vector<QPointer<QPushButton>> boundButtons_;
};

} // namespace gallery_view
