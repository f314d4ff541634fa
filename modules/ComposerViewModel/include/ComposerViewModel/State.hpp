#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <optional>
#include <string>

namespace composer_view_model {

// What a mutation kind offers the view model and the undo ring: the four kinds they treat specially and a
// text for logs. A mutation type specialises MutationTraits with the four values.
template <class M> struct MutationTraits;

template <class M>
concept MutationProtocol = std::equality_comparable<M> && requires(const M& mutation)
{
    {
        MutationTraits<M>::pulse
        } -> std::convertible_to<M>;
    {
        MutationTraits<M>::undo
        } -> std::convertible_to<M>;
    {
        MutationTraits<M>::provisional
        } -> std::convertible_to<M>;
    {
        MutationTraits<M>::viewCenterScale
        } -> std::convertible_to<M>;
    {
        description(mutation)
        } -> std::convertible_to<std::string>;
};

template <MutationProtocol M> [[nodiscard]] bool isPulse(const M& mutation)
{
    return mutation == MutationTraits<M>::pulse;
}
template <MutationProtocol M> [[nodiscard]] bool isUndo(const M& mutation)
{
    return mutation == MutationTraits<M>::undo;
}
template <MutationProtocol M> [[nodiscard]] bool isProvisional(const M& mutation)
{
    return mutation == MutationTraits<M>::provisional;
}
template <MutationProtocol M> [[nodiscard]] bool isViewCenterScale(const M& mutation)
{
    return mutation == MutationTraits<M>::viewCenterScale;
}

// The scratch value that only marks a state as transient: a function that does nothing.
using ScratchMarker = std::function<void()>;
[[nodiscard]] inline std::any scratchMarker()
{
    return ScratchMarker([] {});
}

// The editor's state: the whole document, the kind of change that produced it, the data of an operation in
// progress (present: the state is transient) and state a tool keeps across states.
template <class D, MutationProtocol M> struct State {
    D document;
    M lastMutation;
    std::any scratchState;
    std::any toolState;

    [[nodiscard]] bool hasScratchState() const { return scratchState.has_value(); }
};

// Maps one state to the next. A mutator that returns nothing or throws changes nothing; an action without a
// mutator is a no-op.
template <class D, MutationProtocol M> struct StateAction {
    using Mutator = std::function<std::optional<State<D, M>>(const State<D, M>&)>;

    Mutator mutator;
};

} // namespace composer_view_model
