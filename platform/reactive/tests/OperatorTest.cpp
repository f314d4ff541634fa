#include "Recording.hpp"

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::reactive {
namespace {

using testing::failure;
using testing::Recording;
using testing::sequence;

struct OperatorCase {
    std::string name;
    std::function<Observable<int>(Observable<int>)> apply;
    std::vector<int> input;
    std::vector<int> expected;
    bool completes = true;
    std::optional<std::string> error = std::nullopt;
};

std::ostream& operator<<(std::ostream& stream, const OperatorCase& testCase)
{
    return stream << testCase.name;
}

int throwOnThree(int value)
{
    if (value == 3) {
        throw std::runtime_error("three");
    }
    return value;
}

class SingleSourceOperator : public ::testing::TestWithParam<OperatorCase> { };

TEST_P(SingleSourceOperator, TransformsTheSequence)
{
    const auto& testCase = GetParam();
    const Recording recording(testCase.apply(sequence(testCase.input)));
    EXPECT_EQ(recording.values(), testCase.expected);
    EXPECT_EQ(recording.completed(), testCase.completes);
    EXPECT_EQ(recording.error(), testCase.error);
}

const OperatorCase operatorCases[] = {
    { "map", [](auto s) { return s.map([](int v) { return v * 10; }); }, { 1, 2 }, { 10, 20 } },
    { "mapThrows", [](auto s) { return s.map(throwOnThree); }, { 1, 3, 4 }, { 1 }, false, "three" },
    { "filter", [](auto s) { return s.filter([](int v) { return v % 2 == 0; }); }, { 1, 2, 3, 4 }, { 2, 4 } },
    { "filterThrows", [](auto s) { return s.filter([](int v) { return throwOnThree(v) > 0; }); }, { 1, 3 }, { 1 },
        false, "three" },
    { "scan", [](auto s) { return s.scan(100, [](int sum, int v) { return sum + v; }); }, { 1, 2, 3 },
        { 101, 103, 106 } },
    { "scanEmpty", [](auto s) { return s.scan(100, [](int sum, int v) { return sum + v; }); }, {}, {} },
    { "distinctUntilChanged", [](auto s) { return s.distinctUntilChanged(); }, { 1, 1, 2, 2, 1, 3, 3 },
        { 1, 2, 1, 3 } },
    { "distinctUntilChangedWithComparator",
        [](auto s) { return s.distinctUntilChanged([](int a, int b) { return a / 10 == b / 10; }); },
        { 1, 5, 12, 19, 3 }, { 1, 12, 3 } },
    { "take", [](auto s) { return s.take(2); }, { 1, 2, 3 }, { 1, 2 } },
    { "takeMoreThanThereIs", [](auto s) { return s.take(5); }, { 1, 2 }, { 1, 2 } },
    { "takeZero", [](auto s) { return s.take(0); }, { 1, 2 }, {} },
    { "skip", [](auto s) { return s.skip(2); }, { 1, 2, 3, 4 }, { 3, 4 } },
    { "skipMoreThanThereIs", [](auto s) { return s.skip(3); }, { 1, 2 }, {} },
    { "startWith", [](auto s) { return s.startWith(0); }, { 1, 2 }, { 0, 1, 2 } },
    { "startWithOnEmpty", [](auto s) { return s.startWith(0); }, {}, { 0 } },
    { "doOnNextThrows", [](auto s) { return s.doOnNext([](int v) { throwOnThree(v); }); }, { 1, 2, 3, 4 }, { 1, 2 },
        false, "three" },
    { "flatMap", [](auto s) { return s.flatMap([](int v) {
                                  return sequence<int>({ v, v });
                              }); }, { 1, 2 },
        { 1, 1, 2, 2 } },
    { "flatMapThrows", [](auto s) { return s.flatMap([](int v) { return Observable<int>::just(throwOnThree(v)); }); },
        { 1, 3, 4 }, { 1 }, false, "three" },
    { "flatMapLatestOfSynchronousInners",
        [](auto s) { return s.flatMapLatest([](int v) {
                         return sequence<int>({ v, -v });
                     }); }, { 1, 2 },
        { 1, -1, 2, -2 } },
    { "chain",
        [](auto s) { return s.skip(1).filter([](int v) { return v > 0; }).map([](int v) { return v * 2; }).take(2); },
        { 5, -1, 2, 3, 4 }, { 4, 6 } },
};

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleSourceOperator, ::testing::ValuesIn(operatorCases), [](const auto& info) { return info.param.name; });

TEST(Operators, ErrorsOfTheSourcePassThrough)
{
    const auto broken = Observable<int>::error(failure("source"));
    for (const auto& testCase : operatorCases) {
        if (testCase.name == "takeZero") {
            continue; // never subscribes to its source
        }
        const Recording recording(testCase.apply(broken));
        EXPECT_EQ(recording.error(), "source") << testCase.name;
    }
}

TEST(Operators, TakeEndsItsUpstreamSubscriptionOnceDone)
{
    const PublishSubject<int> subject;
    const Recording recording(subject.asObservable().take(1));
    EXPECT_TRUE(subject.hasObservers());
    subject.onNext(1);
    EXPECT_TRUE(recording.completed());
    EXPECT_FALSE(subject.hasObservers());
}

TEST(Operators, TakeStopsASynchronousSourceMidway)
{
    int emitted = 0;
    const auto endless = Observable<int>::create([&emitted](Observer<int> observer) {
        while (!observer.isStopped() && emitted < 1000) {
            observer.onNext(++emitted);
        }
        return Disposable::empty();
    });
    const Recording recording(endless.take(3));
    EXPECT_EQ(recording.values(), (std::vector { 1, 2, 3 }));
    EXPECT_EQ(emitted, 3);
}

TEST(Operators, ScanBuildsOnTheLatestValueWhenFedReentrantly)
{
    const PublishSubject<int> subject;
    std::vector<int> seen;
    const auto subscription
        = subject.asObservable().scan(0, [](int sum, int v) { return sum + v; }).subscribe([&](int sum) {
              seen.push_back(sum);
              if (sum == 1) {
                  subject.onNext(10);
              }
          });
    subject.onNext(1);
    subject.onNext(100);
    EXPECT_EQ(seen, (std::vector { 1, 11, 111 }));
}

} // namespace
} // namespace platform::reactive
