// The bitmap loader on any bytes, as a file and as a packed resource: it
// loads or fails with one of its texts, and what it loads saves back to
// bytes that load to the same picture.

#include <cstdlib>
#include <span>

#include "skin/DibImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    for (bool packed : {false, true}) {
        zan::skin::DibImage image;
        bool loaded = packed ? image.LoadPacked(bytes) : image.LoadFileBytes(bytes);
        if (loaded != image.IsLoaded() || loaded == !image.LastFailure().empty())
            std::abort();
        if (!loaded)
            continue;
        zan::skin::DibImage again;
        if (!again.LoadFileBytes(image.FileBytes()) || again.Image() != image.Image())
            std::abort();
    }
    return 0;
}
