// Draws a soldier's fall as a film strip, seen from the side, with the ragdoll settings of old
// (top row) and today's (bottom row): the same shot in the chest, one picture every few frames
// until both rest. Each bone is a dot joined to the bone it hangs from. Used to check that a
// cheaper ragdoll still falls like a body, not a plank:
//
//   build/bench/longshot_ragdoll_strip docs/ragdoll-fall.png
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "RagdollSettings.h"
#include "platform/engine/Engine.h"
#include "platform/kits/KitBodies.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/object/Template.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPictures = 12;       // a row's pictures
constexpr int kFramesApart = 12;    // frames between two pictures
constexpr int kCell = 120;          // a picture's side in pixels
constexpr float kPixelsAMetre = 55; // scale of the side view
using Rgb = std::array<unsigned char, 3>;

// A body's place in the side view (x along the shot, y up) and the body it hangs from.
struct Joint {
    float x = 0, y = 0;
    int parent = -1;
};
using Pose = std::vector<Joint>;

// Every bone of the body (the ragdoll's bodies and the parts merged into them), each joined to
// the one it hangs from.
Pose PoseOf(const Transform& root) {
    Pose pose;
    std::vector<std::pair<const Transform*, int>> open{{&root, -1}};
    while (!open.empty()) {
        const auto [t, parent] = open.back();
        open.pop_back();
        pose.push_back({t->position().x, t->position().y, parent});
        const int self = static_cast<int>(pose.size()) - 1;
        for (int c = 0; c < t->childCount(); ++c) open.emplace_back(t->GetChild(c), self);
    }
    return pose;
}

// The poses of one fall, a picture every kFramesApart frames.
std::vector<Pose> Fall(bool old) {
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    RegisterKitComponents(engine.registry());
    bench::AddFloor(engine);
    nlohmann::json body = kittest::Body();
    body["components"][0] = bench::RagdollSettings(old);
    auto soldier = Template::FromJson({{"name", "Soldier"}, {"children", {body}}}, "Strip/Soldier");
    auto* ragdoll = engine.Instantiate(*soldier)->GetComponentInChildren<RagdollManager>();
    for (int i = 0; i < 2; ++i) engine.Step(kFrame);
    ragdoll->StartRagdoll({1}, {12.0f, 0, 0});
    std::vector<Pose> poses;
    for (int frame = 0; static_cast<int>(poses.size()) < kPictures; ++frame) {
        if (frame % kFramesApart == 0) poses.push_back(PoseOf(ragdoll->transform()));
        engine.Step(kFrame);
    }
    return poses;
}

class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height), pixels_(3 * width * height, 255) {}

    void Dot(int x, int y, int radius, Rgb colour) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius) Put(x + dx, y + dy, colour);
    }
    void Line(int x0, int y0, int x1, int y1, Rgb colour) {
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int s = 0; s <= steps; ++s) {
            const float f = static_cast<float>(s) / static_cast<float>(steps);
            Dot(x0 + static_cast<int>(std::lround(f * static_cast<float>(x1 - x0))),
                y0 + static_cast<int>(std::lround(f * static_cast<float>(y1 - y0))), 1, colour);
        }
    }
    bool Write(const std::string& file) const {
        return stbi_write_png(file.c_str(), width_, height_, 3, pixels_.data(), 3 * width_) != 0;
    }

private:
    void Put(int x, int y, Rgb colour) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        std::copy(colour.begin(), colour.end(), pixels_.begin() + 3 * (y * width_ + x));
    }
    int width_, height_;
    std::vector<unsigned char> pixels_;
};

void Draw(Picture& picture, const Pose& pose, int cellX, int cellY) {
    const Rgb floor{150, 150, 150}, bone{40, 40, 40}, joint{200, 60, 40};
    const int groundY = cellY + kCell - 12;
    picture.Line(cellX + 4, groundY, cellX + kCell - 4, groundY, floor);
    auto at = [&](const Joint& j) {
        return std::array<int, 2>{cellX + 30 + static_cast<int>(j.x * kPixelsAMetre),
                                  groundY - static_cast<int>(j.y * kPixelsAMetre)};
    };
    for (const Joint& j : pose) {
        if (j.parent < 0) continue;
        const auto a = at(j);
        const auto b = at(pose[static_cast<std::size_t>(j.parent)]);
        picture.Line(a[0], a[1], b[0], b[1], bone);
    }
    for (const Joint& j : pose) {
        const auto a = at(j);
        picture.Dot(a[0], a[1], 3, joint);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    Picture picture(kPictures * kCell, 2 * kCell);
    for (int row = 0; row < 2; ++row) {
        const std::vector<Pose> poses = Fall(row == 0);
        for (int i = 0; i < kPictures; ++i) Draw(picture, poses[static_cast<std::size_t>(i)], i * kCell, row * kCell);
    }
    if (!picture.Write(argv[1])) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
