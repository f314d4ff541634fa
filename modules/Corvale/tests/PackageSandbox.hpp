#pragma once

#include "ProjectFixture.hpp"
#include "Sandbox.hpp"
#include "Settled.hpp"

#include <Corvale/CorvaleErrors.hpp>
#include <Corvale/PackageServices.hpp>
#include <Corvale/ProjectPackages.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace corvale_test {

// Settles the promise; a promise that never settles fails the test.
template <typename T> Outcome<T> await(const platform::async::Promise<T>& promise)
{
    Outcome<T> outcome = settle(promise);
    EXPECT_TRUE(outcome.settled);
    return outcome;
}

// The case of a coded exception, or none (with the error's text in the test log) for anything else.
template <typename Code> std::optional<Code> codeOf(const std::exception_ptr& error)
{
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const platform::errors::CodedException<Code>& coded) {
        return coded.code();
    } catch (const std::exception& other) {
        ADD_FAILURE() << "another error: " << other.what();
    }
    return std::nullopt;
}

// The sandbox as a test fixture.
class PackageSandbox : public ::testing::Test, public Sandbox {
protected:
    // A movie (H.264 with sound, or ProRes) in the photo library's folder; gives the library's item.
    platform::photos::PhotoAsset addMovie(const QString& fileName, bool prores = false);
    // A camera, a masked image from the assets folder, a movie and a picture from the photo library, a PDF, a
    // masked text, a drawing sequence of two drawings, and a nested composition holding an image file of the
    // first image's file name and a masked image; stored with a thumbnail.
    [[nodiscard]] RoundTripProject storeRoundTripProject();

    [[nodiscard]] Outcome<QString> exportPackage(const model::CompositionDocument& document,
        std::optional<QByteArray> thumbnail = std::nullopt);
    [[nodiscard]] Outcome<model::GalleryDocument> import(const QString& packagePath);
};

} // namespace corvale_test
