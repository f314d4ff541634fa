#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace common {

// Small combinators for building behaviour out of functions. Every function value here is an ordinary
// callable (lambda, function pointer, std::function); the results are lambdas that capture their inputs by
// value, so they can be stored and passed on freely.

// f(a).
template <class A, class F> constexpr decltype(auto) pipe(A&& a, F&& f)
{
    return std::invoke(std::forward<F>(f), std::forward<A>(a));
}

// a ↦ g(f(a)). When f changes its argument in place (returns nothing), the composition applies f and then
// g to the same argument.
template <class F, class G> constexpr auto composeForward(F f, G g)
{
    return [f = std::move(f), g = std::move(g)]<class... Args>(Args&&... args) -> decltype(auto) {
        if constexpr (std::is_void_v<std::invoke_result_t<const F&, Args&...>>) {
            std::invoke(f, args...);
            return std::invoke(g, args...);
        } else {
            return std::invoke(g, std::invoke(f, std::forward<Args>(args)...));
        }
    };
}

// a ↦ f(g(a)).
template <class F, class G> constexpr auto composeBackward(F f, G g)
{
    return composeForward(std::move(g), std::move(f));
}

// A value with the lines logged while making it.
template <class T> using Logged = std::pair<T, std::vector<std::string>>;

// a ↦ (g(f(a)), f's log followed by g's log).
template <class F, class G> constexpr auto composeLogged(F f, G g)
{
    return [f = std::move(f), g = std::move(g)]<class A>(A&& a) {
        auto [b, firstLog] = std::invoke(f, std::forward<A>(a));
        auto [c, secondLog] = std::invoke(g, std::move(b));
        firstLog.insert(
            firstLog.end(), std::make_move_iterator(secondLog.begin()), std::make_move_iterator(secondLog.end()));
        return Logged<decltype(c)> { std::move(c), std::move(firstLog) };
    };
}

// ((a, b) ↦ c) ↦ (a ↦ b ↦ c).
template <class F> constexpr auto curry(F f)
{
    return [f = std::move(f)](auto a) {
        return [f, a = std::move(a)](auto&& b) { return std::invoke(f, a, std::forward<decltype(b)>(b)); };
    };
}

// (A ↦ B) ↦ (list of A ↦ list of B), element by element in order.
template <class F> constexpr auto arrayMap(F f)
{
    return [f = std::move(f)]<class A>(const std::vector<A>& values) {
        std::vector<std::decay_t<std::invoke_result_t<const F&, const A&>>> mapped;
        mapped.reserve(values.size());
        for (const A& value : values) {
            mapped.push_back(std::invoke(f, value));
        }
        return mapped;
    };
}

// (A ↦ B) ↦ (optional A ↦ optional B); absent stays absent.
template <class F> constexpr auto optionalMap(F f)
{
    return [f = std::move(f)]<class A>(const std::optional<A>& value) {
        using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
        return value ? std::optional<B>(std::invoke(f, *value)) : std::optional<B>();
    };
}

// min(max(value, lower), upper). Unlike std::clamp this is defined for every input, as long as T is ordered.
template <class T> constexpr T clamped(const T& value, const T& lower, const T& upper)
{
    return std::min(std::max(value, lower), upper);
}

} // namespace common
