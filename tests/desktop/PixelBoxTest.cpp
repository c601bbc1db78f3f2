#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/PixelBox.h"

using desktop::PixelBox;

namespace {

TEST(PixelBoxTest, CoversTakeOffTheSidesTheyReachAcross) {
    const PixelBox window{0, 0, 1334, 750};
    struct Case {
        const char* what;
        std::vector<PixelBox> covers;
        PixelBox open;
    };
    const std::vector<Case> cases = {
        {"nothing covers", {}, window},
        {"a panel in the middle leaves the box", {{400, 200, 900, 500}}, window},
        {"a bar along the top", {{0, 600, 1334, 750}}, {0, 0, 1334, 600}},
        {"a bar larger than the window at the bottom", {{-50, -100, 1400, 90}}, {0, 90, 1334, 750}},
        // A scope: bars above and below span the window; those at the sides only span what
        // is left between them, so the order they come in must not matter.
        {"bars round a scope, sides first",
         {{0, 0, 310, 650}, {1024, 100, 1334, 650}, {0, 650, 1334, 750}, {0, 0, 1334, 100}},
         {310, 100, 1024, 650}},
        {"bars round a scope, top first",
         {{0, 650, 1334, 750}, {0, 0, 1334, 100}, {0, 0, 310, 650}, {1024, 100, 1334, 650}},
         {310, 100, 1024, 650}},
        {"a cover over all of it", {{0, 0, 1334, 750}}, {}},
        {"two halves", {{0, 0, 700, 750}, {600, 0, 1334, 750}}, {}},
        {"a bar that does not reach across", {{0, 600, 1300, 750}}, window},
    };
    for (const Case& c : cases) {
        const PixelBox got = window.Uncovered(c.covers);
        EXPECT_EQ(got, c.open) << c.what << ": got " << got.x0 << "," << got.y0 << " to " << got.x1 << "," << got.y1;
    }
}

} // namespace
