// Built into the desktop program only under the sanitizers. SDL unloads the drivers it loaded at
// run time (Mesa's, X's) when it quits, before the leak check runs: what they keep for the life
// of the process then looks leaked, with no name to tell it from a leak of ours. Keeping every
// library loaded, as a process does until it ends, leaves the check with our leaks alone.
#include <dlfcn.h>

extern "C" int dlclose(void* /*handle*/) { return 0; }
