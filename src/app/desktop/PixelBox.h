#pragma once

// Rectangles of whole window pixels. Header-only and free of SDL and GL so the engine's tests
// can check them.

#include <algorithm>
#include <vector>

namespace desktop {

// The pixels of columns x0 to x1 − 1 and rows y0 to y1 − 1, rows counted from the bottom.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(const PixelBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
    bool operator==(const PixelBox&) const = default;

    // The smallest box holding what of this one `covers` leave uncovered, as far as covers
    // that reach right across it take off its sides (bars around a view, a panel along an
    // edge); a cover in the middle leaves the box as it is. Empty when it is all covered.
    PixelBox Uncovered(const std::vector<PixelBox>& covers) const {
        PixelBox open = *this;
        for (bool changed = true; changed && !open.empty();) {
            changed = false;
            for (const PixelBox& c : covers) {
                const PixelBox before = open;
                if (c.Contains(open)) return {};
                if (c.x0 <= open.x0 && c.x1 >= open.x1) TakeOff(open.y0, open.y1, c.y0, c.y1);
                if (c.y0 <= open.y0 && c.y1 >= open.y1) TakeOff(open.x0, open.x1, c.x0, c.x1);
                changed = changed || !(open == before);
            }
        }
        return open.empty() ? PixelBox{} : open;
    }

private:
    // Takes the span from − to of a cover off the low or high end of low..high.
    static void TakeOff(int& low, int& high, int from, int to) {
        if (from <= low && to > low) {
            low = std::min(to, high);
        } else if (to >= high && from < high) {
            high = std::max(from, low);
        }
    }
};

} // namespace desktop
