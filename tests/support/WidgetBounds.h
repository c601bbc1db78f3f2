#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/localization/LocalizedText.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace testing_support {

// A widget's box on its canvas, optionally grown or shrunk by `scale` about its centre (a pulse).
inline platform::Rect Bounds(const platform::RectTransform& rt, float scale = 1) {
    const auto c = rt.canvasCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
    for (const auto p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2 * scale, hh = (y1 - y0) / 2 * scale;
    return platform::Rect::MinMax(cx - hw, cy - hh, cx + hw, cy + hh);
}

inline bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

inline bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
           inner.yMax() <= outer.yMax();
}

// The text, showing `value`, fits its box (in height only when it wraps).
inline void ExpectFits(platform::Text& text, const std::string& value, bool wraps = false) {
    text.text = value;
    const platform::Rect box = text.rectTransform()->rect();
    if (!wraps) {
        EXPECT_LE(text.preferredWidth(), box.width + 0.5f) << text.gameObject().name() << " \"" << value << "\"";
    }
    EXPECT_LE(text.preferredHeight(), box.height + 0.5f) << text.gameObject().name() << " \"" << value << "\"";
}

// Every localized text below `root` has its five languages and fits its box in each; returns how
// many there are.
inline int ExpectLocalizedTextsFit(platform::GameObject& root) {
    int localized = 0;
    for (platform::Text* text : root.GetComponentsInChildren<platform::Text>(true)) {
        const auto* words = text->GetComponent<platform::LocalizedText>();
        if (!words) continue;
        ++localized;
        EXPECT_EQ(words->texts.size(), 5u) << text->gameObject().name();
        for (const auto& [language, value] : words->texts) ExpectFits(*text, value);
    }
    return localized;
}

} // namespace testing_support
