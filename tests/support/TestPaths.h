#pragma once

#include <filesystem>

namespace testing_support {

// Where the tests find the shipped data, the driver program and their own files. Defined in one
// file so that the checkout's path is compiled in there only.
std::filesystem::path DataFolder();
std::filesystem::path HeadlessBinary();
std::filesystem::path TestSources(); // the tests/ folder of the checkout

} // namespace testing_support
