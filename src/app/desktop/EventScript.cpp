#include "app/desktop/EventScript.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <SDL.h>

namespace desktop {

EventScript EventScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the event script " + file.string());
    EventScript script;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string& what) {
            return std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + what);
        };
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        Event e;
        try {
            std::size_t used = 0;
            e.at = std::stod(first, &used);
            if (used != first.size() || !(e.at >= 0)) throw std::invalid_argument(first);
        } catch (const std::exception&) {
            throw fail("a line starts with the time in seconds, not \"" + first + "\"");
        }
        std::string kind;
        words >> kind;
        if (kind == "click" || kind == "touch") {
            e.kind = kind == "click" ? Kind::Click : Kind::Touch;
            if (!(words >> e.x >> e.y) || e.x < 0 || e.x > 1 || e.y < 0 || e.y > 1) {
                throw fail(kind + " needs X and Y, fractions of the window from 0 to 1");
            }
        } else if (kind == "key") {
            e.kind = Kind::Key;
            std::string name;
            std::getline(words >> std::ws, name);
            e.key = SDL_GetKeyFromName(name.c_str());
            if (e.key == SDLK_UNKNOWN) throw fail("no key is called \"" + name + "\"");
        } else if (kind == "text") {
            e.kind = Kind::Text;
            std::getline(words >> std::ws, e.text);
            if (e.text.empty() || e.text.size() >= sizeof(SDL_TextInputEvent::text)) {
                throw fail("text needs 1 to " + std::to_string(sizeof(SDL_TextInputEvent::text) - 1) + " bytes");
            }
        } else if (kind == "resize") {
            e.kind = Kind::Resize;
            if (!(words >> e.width >> e.height) || e.width < 16 || e.height < 16 || e.width > 16384 ||
                e.height > 16384) {
                throw fail("resize needs a width and a height in points from 16 to 16384");
            }
        } else if (kind == "shot") {
            e.kind = Kind::Shot;
            std::string name;
            std::getline(words >> std::ws, name);
            e.shot = name;
            if (name.empty()) throw fail("shot needs a file name");
            const std::filesystem::path folder = e.shot.has_parent_path() ? e.shot.parent_path() : ".";
            if (!std::filesystem::is_directory(folder)) {
                throw fail("the folder \"" + folder.string() + "\" of the shot does not exist");
            }
        } else {
            throw fail("unknown event \"" + kind + "\" (click, touch, key, text, resize or shot)");
        }
        script.events_.push_back(e);
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    return script;
}

std::vector<std::filesystem::path> EventScript::PushDue(double seconds, SDL_Window* window) {
    std::vector<std::filesystem::path> shots;
    for (; next_ < events_.size() && events_[next_].at <= seconds + 1e-9; ++next_) {
        if (events_[next_].kind == Kind::Shot) {
            shots.push_back(events_[next_].shot);
        } else {
            Push(events_[next_], window);
        }
    }
    return shots;
}

void EventScript::Push(const Event& e, SDL_Window* window) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    const Uint32 windowId = SDL_GetWindowID(window);
    const int x = std::min(w - 1, static_cast<int>(e.x * static_cast<float>(w)));
    const int y = std::min(h - 1, static_cast<int>(e.y * static_cast<float>(h)));
    SDL_Event ev;
    switch (e.kind) {
    case Kind::Click:
        SDL_zero(ev);
        ev.type = SDL_MOUSEMOTION;
        ev.motion.windowID = windowId;
        ev.motion.x = x;
        ev.motion.y = y;
        SDL_PushEvent(&ev);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_zero(ev);
            ev.type = type;
            ev.button.windowID = windowId;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.button.clicks = 1;
            ev.button.x = x;
            ev.button.y = y;
            SDL_PushEvent(&ev);
        }
        break;
    case Kind::Touch:
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_zero(ev);
            ev.type = type;
            ev.tfinger.touchId = 1;
            ev.tfinger.fingerId = 1;
            ev.tfinger.x = e.x;
            ev.tfinger.y = e.y;
            ev.tfinger.pressure = 1;
            ev.tfinger.windowID = windowId;
            SDL_PushEvent(&ev);
        }
        break;
    case Kind::Key:
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_zero(ev);
            ev.type = type;
            ev.key.windowID = windowId;
            ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.sym = e.key;
            ev.key.keysym.scancode = SDL_GetScancodeFromKey(e.key);
            SDL_PushEvent(&ev);
        }
        break;
    case Kind::Resize:
        SDL_SetWindowSize(window, e.width, e.height);
        break;
    case Kind::Text:
        SDL_zero(ev);
        ev.type = SDL_TEXTINPUT;
        ev.text.windowID = windowId;
        std::memcpy(ev.text.text, e.text.data(), e.text.size());
        SDL_PushEvent(&ev);
        break;
    case Kind::Shot: // taken by the caller
        break;
    }
}

} // namespace desktop
