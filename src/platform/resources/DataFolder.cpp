#include "platform/resources/DataFolder.h"

namespace platform {

std::filesystem::path DefaultDataFolder() { return LONGSHOT_DATA_DIR; }

} // namespace platform
