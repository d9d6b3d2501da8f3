// The leak checker's suppressions, compiled in: suppressions.txt says which
// third-party caches are ignored and why. Read by the leak checker of
// sanitizer builds, ignored otherwise.
#include "LeakSuppressionsText.h"

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return kLeakSuppressions;
}
