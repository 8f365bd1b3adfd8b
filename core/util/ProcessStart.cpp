#include "core/util/ProcessStart.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

void PrepareProcess(char** argv)
{
    // Without TZ the C library re-reads the zone file on every local-time conversion, which
    // dominates turning many stored dates into values; the zone stays the system's.
    if (!std::getenv("TZ") && access("/etc/localtime", R_OK) == 0)
        setenv("TZ", ":/etc/localtime", 1);
    // A large report fills tens of megabytes of fresh memory a page fault at a time; where
    // the kernel backs memory with huge pages only on request, the allocator asking for them
    // for its large blocks halves the time of such a window. The allocator reads its tunables
    // at start-up only, hence the restart; a failed restart runs on untuned.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (!argv || std::getenv("YCB_ALLOCATOR_TUNED") || (tunables && std::strstr(tunables, "glibc.malloc.hugetlb")))
        return;
    std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
    value += "glibc.malloc.hugetlb=1";
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    setenv("YCB_ALLOCATOR_TUNED", "1", 1);
    execv("/proc/self/exe", argv);
}
