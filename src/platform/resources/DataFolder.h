#pragma once

#include <filesystem>

namespace platform {

// The resource folder a program uses when it is given none: the checkout's data/. Kept out of the
// headers so that the path of the checkout is compiled into one file only.
std::filesystem::path DefaultDataFolder();

} // namespace platform
