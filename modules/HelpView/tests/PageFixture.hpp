#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace help_view::testing {

// A tutorial page and its picture in a folder of their own.
struct PageFixture {
    QTemporaryDir folder;
    QUrl page;
    QUrl picture;

    explicit PageFixture(
        const QByteArray& html = "<html><body><h1>Steps</h1><p>First key the colour.</p></body></html>")
    {
        EXPECT_TRUE(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("index.html")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
        file.close();
        QImage image(96, 96, QImage::Format_RGB32);
        image.fill(QColor(230, 26, 128));
        EXPECT_TRUE(image.save(folder.filePath(QStringLiteral("picture.png"))));
        page = QUrl::fromLocalFile(folder.filePath(QStringLiteral("index.html")));
        picture = QUrl::fromLocalFile(folder.filePath(QStringLiteral("picture.png")));
    }
};

} // namespace help_view::testing
