#pragma once

#include <Text/TextEditorViewController.hpp>
#include <Text/UpperToolViewController.hpp>

#include <FontAtlas/FontAtlasBuilder.hpp>

#include <MemoryColorSettings.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/text/Fonts.hpp>
#include <platform/ui/WindowHost.hpp>

#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <functional>
#include <memory>

namespace text::testing {

inline bool waitFor(
    const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    return platform::async::MainQueue::runUntil(condition, limit);
}

using common::testing::MemoryColorSettings;

inline QFont dejaVu(const QString& family, double size, const QString& style = {})
{
    QFont font(family);
    if (!style.isEmpty()) {
        font.setStyleName(style);
    }
    font.setPointSizeF(size);
    return font;
}

// A text element as the editor would have made it, in DejaVu Sans at the size.
inline model::TextElement sampleElement(const QString& text, const QFont& font, model::TextAlignment alignment,
    QRectF layoutRect = QRectF(-200, -40, 400, 80), double margin = 7)
{
    model::FontAtlas atlas = font_atlas::makeFontAtlas(platform::text::fontAtSize(font, 0), text).value();
    return model::TextElement(QUuid::createUuid(), alignment, std::nullopt, std::move(atlas), font, layoutRect,
        margin, text, QColor(20, 40, 200));
}

// The editor as the root screen of a shown, active window.
class EditorStage {
public:
    EditorStage(std::optional<model::TextElement> element, double maximumLayoutWidth, bool isNewAsset,
        metal_globals::ImageCacheManager* imageCache = nullptr, QSize size = QSize(1024, 700))
        : editor(std::make_shared<TextEditorViewController>(
            std::move(element), settings, maximumLayoutWidth, isNewAsset, imageCache))
    {
        host.setRootViewController(editor);
        host.resize(size);
        shown = platform::testing::showActive(host);
    }

    UpperToolViewController& bar() const { return editor->upperToolViewController(); }

    platform::testing::FocusLock focus;
    MemoryColorSettings settings;
    std::shared_ptr<TextEditorViewController> editor;
    platform::ui::WindowHost host;
    bool shown = false;
};

} // namespace text::testing
