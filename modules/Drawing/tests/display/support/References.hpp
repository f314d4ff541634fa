#pragma once

// Pictures compared with the references kept beside the tests, in tests/display/references. The picture is
// also written to the test artifacts, so that a missing or changed reference can be looked at and taken over.
#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace drawing_test {

// Antialiased edges may differ by a few levels between painters.
inline constexpr int referenceTolerance = 24;

inline ::testing::AssertionResult matchesReference(const QImage& image, const QString& name)
{
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    actual.save(platform::testing::artifactPath(name + QStringLiteral(".png")));
    const QImage reference(
        QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/display/references/") + name + QStringLiteral(".png"));
    if (reference.isNull()) {
        return ::testing::AssertionFailure() << "no reference " << name.toStdString();
    }
    return platform::testing::imagesMatch(actual, reference.convertToFormat(QImage::Format_ARGB32), referenceTolerance);
}

} // namespace drawing_test
