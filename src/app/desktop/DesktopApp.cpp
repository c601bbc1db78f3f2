#include "app/desktop/DesktopApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "app/desktop/FixedStep.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/MixerAudioBackend.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/StandInComponent.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"

namespace desktop {
namespace {
constexpr float kFrame = host::GameHost::kFrame;
// Steps of catch-up for one drawn frame at most: below 15 frames a second the game slows down.
constexpr int kMaxStepsPerFrame = 4;

// The processor time of all the program's threads so far (the software renderer's included):
// what a frame costs, whatever else the machine is busy with.
double ProcessorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}
// Whether the processor draws (Mesa's llvmpipe and the like), not a graphics chip.
bool SoftwareRenderer(const GlFunctions& gl) {
    const auto* name = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"}) {
        if (renderer.find(software) != std::string::npos) return true;
    }
    return false;
}
} // namespace

host::HostOptions DesktopApp::HostOptionsFor(const DesktopOptions& options, const DesktopWindow& window) {
    host::HostOptions host = options.host;
    window.DrawableSize(host.screenWidth, host.screenHeight);
    host.screenWidth = std::max(1, host.screenWidth);
    host.screenHeight = std::max(1, host.screenHeight);
    return host;
}

std::filesystem::path DesktopApp::FontFor(const DesktopOptions& options) {
    std::string tried;
    if (auto font = GlyphAtlas::FindFont(options.font, tried)) return *font;
    throw std::runtime_error("no font for the game's texts (tried " + tried +
                             "): install fonts-wqy-microhei (scripts/setup does) or give --font FILE");
}

DesktopApp::DesktopApp(DesktopOptions options)
    : options_(std::move(options)), sdl_(!options_.screenshot.empty() || options_.frames > 0),
      window_("Longshot", options_.width, options_.height, options_.fullscreen),
      host_(HostOptionsFor(options_, window_)), renderer_(window_.gl(), host_.engine()),
      glyphs_(window_.gl(), FontFor(options_)), ui_(window_.gl(), host_.engine(), renderer_.targets(), glyphs_),
      input_(host_.engine().Get<platform::Input>()) {
    if (!options_.events.empty()) events_ = EventScript::Load(options_.events);
    platform::Engine& engine = host_.engine();
    if (options_.standIns) {
        std::string names;
        for (const std::string& type :
             StandInComponent::RegisterMissing(engine, options_.host.data, options_.host.scene))
            names += (names.empty() ? "" : ", ") + type;
        if (!names.empty()) std::fprintf(stderr, "longshot: stand-ins for %s\n", names.c_str());
    }
    engine.time().targetFrameRate = 60;
    // The device's quality level, which the graphics quality defaults to: the lowest where the
    // processor draws (60 frames a second at 1334 × 750 on llvmpipe), else the engine's highest.
    if (SoftwareRenderer(window_.gl())) engine.Get<platform::Application>().SetQualityLevel(0);
    if (options_.log) platform::Log::SetEcho(true);
    // Store pages and mails go to the desktop's own handler (xdg-open), the URL as one argument.
    host_.device().SetUrlHandler([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) platform::Log::Error("cannot open " + url + ": " + SDL_GetError());
    });
    if (audio_.isOpen()) {
        auto mixer = std::make_unique<MixerAudioBackend>();
        mixer_ = mixer.get();
        mixer_->logPlays = options_.log;
        engine.Get<platform::Audio>().SetBackend(std::move(mixer));
    }
    renderer_.AddLayer(ui_);
    engine.SetRenderCallback([this] {
        if (!drawThisStep_) return;
        renderer_.SetQuality(QualityNow());
        int width = 0, height = 0;
        window_.DrawableSize(width, height);
        renderer_.Render(width, height);
    });
}

DesktopApp::~DesktopApp() {
    host_.engine().SetRenderCallback({});
    renderer_.RemoveLayer(ui_);
}

GraphicsProfile DesktopApp::QualityNow() {
    // The player's choice in the settings window takes hold from the next frame.
    const game::GraphicsQuality quality =
        options_.quality ? *options_.quality
                         : game::LoadGraphicsQuality(host_.engine().Get<platform::Application>().qualityLevel);
    return GraphicsProfile::For(quality, options_.renderScale, options_.textures);
}

bool DesktopApp::SaveWindow(const std::filesystem::path& file) {
    int width = 0, height = 0;
    window_.DrawableSize(width, height);
    try {
        SaveScreenshot(window_.gl(), width, height, file);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "longshot: %s\n", e.what());
        return false;
    }
}

DesktopInput::Geometry DesktopApp::WindowGeometry() const {
    DesktopInput::Geometry g;
    window_.WindowSize(g.windowWidth, g.windowHeight);
    window_.DrawableSize(g.pixelWidth, g.pixelHeight);
    return g;
}

void DesktopApp::LogView() const {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const platform::Transform& t = camera->transform();
    const platform::Vector3 at = t.position();
    const platform::Vector3 angles = t.eulerAngles();
    char line[160];
    std::snprintf(line, sizeof line, "view at %.3f %.3f %.3f turned %.2f %.2f field of view %.2f", at.x, at.y, at.z,
                  angles.y, angles.x, camera->fieldOfView);
    platform::Log::Info(line);
}

void DesktopApp::PumpEvents() {
    DesktopInput::Geometry g = WindowGeometry();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (input_.Handle(e, g)) continue;
        switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) host_.engine().SetApplicationPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) host_.engine().SetApplicationPaused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.ReleaseAll();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_.DrawableSize(g.pixelWidth, g.pixelHeight);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_.WindowSize(g.windowWidth, g.windowHeight);
            break;
        default:
            break;
        }
    }
}

void DesktopApp::FollowWindowSize() {
    int width = 0, height = 0;
    window_.DrawableSize(width, height);
    width = std::max(1, width);
    height = std::max(1, height);
    platform::Screen& screen = host_.engine().Get<platform::Screen>();
    if (screen.width() == width && screen.height() == height) return;
    screen.SetSize(width, height);
    host_.device().SetScreenSize(width, height);
}

bool DesktopApp::WriteReport() const {
    std::ofstream out(options_.report);
    if (!out) {
        std::fprintf(stderr, "longshot: cannot write the report %s\n", options_.report.string().c_str());
        return false;
    }
    int width = 0, height = 0;
    window_.DrawableSize(width, height);
    out << "# longshot frame times in milliseconds: " << frameTimes_.size() << " frames at " << width << " x " << height
        << ", first scene " << (options_.host.scene.empty() ? "Splash" : options_.host.scene)
        << "; a line a frame: the wall clock's time, then the processor time of all the program's threads\n";
    for (const FrameTime& t : frameTimes_) out << t.wall << " " << t.processor << "\n";
    return static_cast<bool>(out);
}

void DesktopApp::ShowError(const std::string& message) const {
    if (options_.frames > 0 || !options_.screenshot.empty() || !events_.empty()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Longshot", message.c_str(), window_.handle());
}

int DesktopApp::Run() {
    if (!host_.Boot()) {
        // A scene that is not there was named on the command line: a command-line error, as in the driver.
        std::fprintf(stderr, "longshot: %s\n", host_.BootError().c_str());
        return 2;
    }
    if (!options_.bot.empty()) {
        bot_ = std::make_unique<host::Bot>(host_.engine());
        bot_->Start(*host::Bot::ParseAim(options_.bot));
    }
    const bool screenshot = !options_.screenshot.empty();
    // The screenshot is of the first frame at least `screenshotAfter` seconds of game time in.
    const int screenshotFrame = std::max(1, static_cast<int>(std::ceil(options_.screenshotAfter / kFrame - 1e-6)));
    const bool reporting = !options_.report.empty();
    // A scripted run steps once a frame, so that its frame counts, screenshot and event times
    // are game time and repeat exactly; in the window, game time follows the wall clock.
    const bool scripted = options_.frames > 0 || screenshot || !events_.empty();
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    auto seconds = [ticksPerMs](Uint64 ticks) { return static_cast<double>(ticks) / (ticksPerMs * 1000.0); };
    FramePacer pacer(60);
    FixedStep pace(kFrame, kMaxStepsPerFrame);
    int frame = 0; // frames drawn
    int steps = 0; // steps of game time
    int exitCode = 0;
    auto step = [&](bool draw) {
        if (host_.quitRequested()) return;
        drawThisStep_ = draw;
        if (bot_) bot_->BeforeFrame();
        host_.Step();
        ++steps;
    };
    const Uint64 began = SDL_GetPerformanceCounter();
    Uint64 last = began;
    input_.SetFocused((SDL_GetWindowFlags(window_.handle()) & SDL_WINDOW_INPUT_FOCUS) != 0);
    while (!closed_ && !host_.quitRequested()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        const double startProcessor = reporting ? ProcessorMs() : 0;
        const std::vector<std::filesystem::path> shots =
            events_.PushDue(steps * static_cast<double>(kFrame), window_.handle());
        PumpEvents();
        FollowWindowSize();
        int stepped = 1;
        if (scripted) {
            step(true);
        } else {
            stepped = pace.Run(seconds(start - last), step);
        }
        last = start;
        // The game may have asked for the mouse (a mission under way) or let it go (a window).
        input_.ApplyCursorLock(WindowGeometry());
        if (options_.log && stepped > 0 && frame % 30 == 0) LogView();
        if (mixer_) mixer_->Update();
        if (stepped == 0) { // too soon for a step: nothing new to draw
            pacer.Wait();
            continue;
        }
        ++frame;
        for (const std::filesystem::path& shot : shots) {
            if (!SaveWindow(shot)) exitCode = 1;
        }
        if (screenshot && frame >= screenshotFrame) {
            if (!SaveWindow(options_.screenshot)) exitCode = 1;
            break;
        }
        window_.Swap();
        if (reporting) {
            window_.gl().Finish(); // the frame counts once the driver has drawn it
            frameTimes_.push_back({static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerMs,
                                   ProcessorMs() - startProcessor});
        }
        if (options_.frames > 0) {
            if (frame >= options_.frames) break;
        } else {
            pacer.Wait();
        }
    }
    const bool gameQuit = host_.quitRequested();
    host_.Quit(); // the player's store is flushed however the run ends
    if (reporting && !WriteReport()) exitCode = 1;
    if (exitCode != 0) return exitCode;
    const char* end = gameQuit ? "the game quit" : closed_ ? "the window was closed" : "done";
    std::printf("longshot: %d frames, %.2f s of game time in %.2f s, %s\n", frame, host_.engine().time().time,
                seconds(SDL_GetPerformanceCounter() - began), end);
    return 0;
}

} // namespace desktop
