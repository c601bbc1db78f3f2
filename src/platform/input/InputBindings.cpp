#include "platform/input/InputBindings.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace platform {
namespace {
const std::vector<std::string> kNone;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
} // namespace

InputBindings::InputBindings(Table defaults) : defaults_(std::move(defaults)) {
    if (const std::string problem = Check(defaults_); !problem.empty()) {
        throw std::invalid_argument("input bindings: " + problem);
    }
    table_ = defaults_;
}

bool InputBindings::IsGoodInputName(std::string_view input) {
    if (input.empty() || input != Trim(input)) return false;
    return std::none_of(input.begin(), input.end(), [](char c) { return c == '=' || c == ',' || c == '\n'; }) &&
           Input::KeyName(input) == input;
}

std::string InputBindings::Check(const Table& table) {
    std::map<std::string, std::string, std::less<>> holders; // input → action
    std::vector<std::string_view> names;
    for (const Action& a : table) {
        if (a.name.empty() || a.name != Trim(a.name) || a.name.find_first_of("=,\n") != std::string::npos) {
            return "the action name \"" + a.name + "\" is not allowed";
        }
        if (std::find(names.begin(), names.end(), a.name) != names.end()) {
            return "the action " + a.name + " is named twice";
        }
        names.push_back(a.name);
        for (const std::string& in : a.inputs) {
            if (!IsGoodInputName(in)) return "the input \"" + in + "\" of " + a.name + " is not an input name";
            if (auto [it, added] = holders.emplace(in, a.name); !added) {
                return it->second == a.name
                           ? "the input \"" + in + "\" is given to " + a.name + " twice"
                           : "the input \"" + in + "\" is given to both " + it->second + " and " + a.name;
            }
        }
    }
    return "";
}

InputBindings::Action* InputBindings::Find(std::string_view action) {
    auto it = std::find_if(table_.begin(), table_.end(), [&](const Action& a) { return a.name == action; });
    return it == table_.end() ? nullptr : &*it;
}

const InputBindings::Action* InputBindings::Find(std::string_view action) const {
    auto it = std::find_if(table_.begin(), table_.end(), [&](const Action& a) { return a.name == action; });
    return it == table_.end() ? nullptr : &*it;
}

const std::vector<std::string>& InputBindings::InputsOf(std::string_view action) const {
    const Action* a = Find(action);
    return a ? a->inputs : kNone;
}

std::string InputBindings::ActionOf(std::string_view input) const {
    for (const Action& a : table_) {
        if (std::find(a.inputs.begin(), a.inputs.end(), input) != a.inputs.end()) return a.name;
    }
    return "";
}

bool InputBindings::IsPadInput(std::string_view input) { return input.starts_with("pad "); }

InputBindings::BindResult InputBindings::Bind(std::string_view action, std::string_view input) {
    using Outcome = BindResult::Outcome;
    Action* a = Find(action);
    if (!a) return {Outcome::UnknownAction, ""};
    if (!IsGoodInputName(input)) return {Outcome::BadInput, ""};
    const std::string holder = ActionOf(input);
    if (holder == a->name) return {Outcome::AlreadyBound, ""};
    if (!holder.empty()) return {Outcome::Clash, holder};
    a->inputs.emplace_back(input);
    return {Outcome::Bound, ""};
}

InputBindings::BindResult InputBindings::Rebind(std::string_view action, std::string_view input) {
    using Outcome = BindResult::Outcome;
    Action* a = Find(action);
    if (!a) return {Outcome::UnknownAction, ""};
    if (!IsGoodInputName(input)) return {Outcome::BadInput, ""};
    const std::string holder = ActionOf(input);
    if (!holder.empty() && holder != a->name) return {Outcome::Clash, holder};
    const bool pad = IsPadInput(input);
    const bool onlyOne = std::count_if(a->inputs.begin(), a->inputs.end(),
                                       [&](const std::string& in) { return IsPadInput(in) == pad; }) == 1;
    if (holder == a->name && onlyOne) return {Outcome::AlreadyBound, ""};
    // The new input goes where the first of its kind was, so the list keeps its order.
    auto first =
        std::find_if(a->inputs.begin(), a->inputs.end(), [&](const std::string& in) { return IsPadInput(in) == pad; });
    const auto at = first - a->inputs.begin();
    std::erase_if(a->inputs, [&](const std::string& in) { return IsPadInput(in) == pad; });
    a->inputs.insert(a->inputs.begin() + std::min<std::ptrdiff_t>(at, std::ssize(a->inputs)), std::string(input));
    return {Outcome::Bound, ""};
}

bool InputBindings::Unbind(std::string_view action, std::string_view input) {
    Action* a = Find(action);
    return a && std::erase(a->inputs, input) > 0;
}

std::string InputBindings::ToText() const {
    std::string text;
    for (const Action& a : table_) {
        text += a.name;
        text += '=';
        for (std::size_t i = 0; i < a.inputs.size(); ++i) {
            if (i) text += ',';
            text += a.inputs[i];
        }
        text += '\n';
    }
    return text;
}

bool InputBindings::FromText(std::string_view text) {
    Table read;
    std::string problem;
    std::size_t lineNumber = 0;
    while (!text.empty() && problem.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        const std::string where = "line " + std::to_string(lineNumber);
        if (eq == std::string_view::npos) {
            problem = where + " \"" + std::string(line) + "\" has no '='";
            break;
        }
        const std::string name(Trim(line.substr(0, eq)));
        if (!HasAction(name)) {
            problem = where + " names no action of the game: \"" + name + "\"";
            break;
        }
        if (std::any_of(read.begin(), read.end(), [&](const Action& a) { return a.name == name; })) {
            problem = where + " names " + name + " a second time";
            break;
        }
        Action action{name, {}};
        std::string_view list = Trim(line.substr(eq + 1));
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const std::string_view in = Trim(list.substr(0, comma));
            if (!IsGoodInputName(in)) {
                problem =
                    where + " gives " + name + " the input \"" + std::string(in) + "\", which is not an input name";
                break;
            }
            action.inputs.emplace_back(in);
            list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        }
        read.push_back(std::move(action));
    }
    if (problem.empty()) problem = Check(read);
    if (!problem.empty()) {
        table_ = defaults_;
        Log::Error("input bindings: the stored bindings are unreadable (" + problem + "); using the defaults");
        return false;
    }

    // In the order of the defaults; an action the text leaves out keeps the defaults no other
    // action took.
    Table merged;
    for (const Action& d : defaults_) {
        auto it = std::find_if(read.begin(), read.end(), [&](const Action& a) { return a.name == d.name; });
        merged.push_back(it != read.end() ? *it : Action{d.name, {}});
    }
    table_ = std::move(merged);
    for (const Action& d : defaults_) {
        if (std::any_of(read.begin(), read.end(), [&](const Action& a) { return a.name == d.name; })) continue;
        for (const std::string& in : d.inputs) Bind(d.name, in);
    }
    return true;
}

bool InputBindings::Held(const Input& input, std::string_view action) const {
    const auto& inputs = InputsOf(action);
    return std::any_of(inputs.begin(), inputs.end(), [&](const std::string& in) { return input.GetKey(in); });
}

bool InputBindings::Pressed(const Input& input, std::string_view action) const {
    const auto& inputs = InputsOf(action);
    return std::any_of(inputs.begin(), inputs.end(), [&](const std::string& in) { return input.GetKeyDown(in); });
}

} // namespace platform
