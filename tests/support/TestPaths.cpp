#include "support/TestPaths.h"

#include "platform/resources/DataFolder.h"

namespace testing_support {

std::filesystem::path DataFolder() { return platform::DefaultDataFolder(); }
std::filesystem::path HeadlessBinary() { return LONGSHOT_HEADLESS_BIN; }
std::filesystem::path TestSources() { return LONGSHOT_TEST_DIR; }

} // namespace testing_support
