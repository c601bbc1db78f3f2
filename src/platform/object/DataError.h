#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Bad content: a malformed scene or template file, an unknown component type or key, a missing
// resource. The message names the file, the object and the problem.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
