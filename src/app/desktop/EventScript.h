#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SDL_Window;

namespace desktop {

// Window events played into SDL's own event queue at given times of game time, so that a test
// can drive the program through the same path as a person at the window. One event a line:
//   SECONDS click X Y      the left mouse button pressed and let go at (X, Y), fractions of
//                          the window from its top-left corner
//   SECONDS touch X Y      a finger tapping there
//   SECONDS key NAME       a key pressed and let go, by SDL's key name (Escape, W, Left, Space)
//   SECONDS text WORDS     text typed
//   SECONDS resize W H     the window resized to W × H points
//   SECONDS shot FILE      a PNG of the frame drawn at that time written to FILE (its folder
//                          must exist); the run goes on, so one run can show several screens
// Blank lines and lines starting with '#' are skipped.
class EventScript {
public:
    EventScript() = default;
    // Throws std::runtime_error naming the file and line of a mistake.
    static EventScript Load(const std::filesystem::path& file);

    bool empty() const { return events_.empty(); }
    // Pushes the events due by `seconds` of game time; returns the screenshots due, for the
    // caller to take of the frame it draws next.
    std::vector<std::filesystem::path> PushDue(double seconds, SDL_Window* window);

private:
    enum class Kind { Click, Touch, Key, Text, Resize, Shot };
    struct Event {
        double at = 0;
        Kind kind = Kind::Click;
        float x = 0, y = 0;
        int key = 0; // SDL_Keycode
        int width = 0, height = 0;
        std::string text;
        std::filesystem::path shot;
    };
    void Push(const Event& e, SDL_Window* window) const;

    std::vector<Event> events_; // in time order
    std::size_t next_ = 0;
};

} // namespace desktop
