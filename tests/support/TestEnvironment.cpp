// The environment every test program starts in: the rule profiles that the build writes under
// its own folder, found as the installed ones are, through $XDG_DATA_DIRS, and no user's own
// profiles. Set before main, so that the programs a test starts inherit it too.
#include <cstdlib>

namespace {

const bool kSet = [] {
    setenv("XDG_DATA_DIRS", TALLIMO_TEST_DATA_DIRS, 1);
    setenv("XDG_DATA_HOME", TALLIMO_TEST_DATA_HOME, 1);
    return true;
}();

} // namespace
