// ZANnet's resource table: the progress dialog as a template table, the
// string shown when the library cannot start, and the pictures.
#include "net/res/Resources.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "fx/ui/DialogTemplate.h"
#include "zan/Protocol.h"
#include "zanres/NetImages.h"

namespace zan::net {

namespace {

using fx::ControlKind;

constexpr char kSocketsFailed[] = "Windows sockets initialization failed.";

constexpr fx::ControlTemplate kProgressControls[] = {
    {kAnimationControl, ControlKind::Animation, 6, 5, 30, 28, "Animate1", fx::WS_CHILD | fx::WS_VISIBLE},
    {kCaptionControl, ControlKind::StaticText, 42, 4, 174, 9, "ZANvel플러그인128 Update 진행중", fx::WS_CHILD | fx::WS_VISIBLE},
    {kProgressBarControl, ControlKind::ProgressBar, 42, 15, 174, 8, "Progress1", fx::WS_CHILD | fx::WS_VISIBLE | fx::WS_BORDER},
    {kByteCounterControl, ControlKind::StaticText, 42, 26, 174, 9, "0 / 0 (0 %)", fx::WS_CHILD | fx::WS_VISIBLE | fx::SS_RIGHT},
};

constexpr fx::DialogTemplate kProgressTemplate{
    kProgressDialog, 0, 0, 222, 38, "", "굴림", 9,
    fx::WS_POPUP | fx::WS_VISIBLE | fx::WS_BORDER | fx::DS_CENTER,
    kProgressControls,
};

const fx::DialogTemplate* const kDialogs[] = {&kProgressTemplate};

// The string first, then the generated pictures (background 130, clip 129).
using Blobs = std::array<fx::ResourceBlob, 1 + std::size(zanres::kNetImages)>;

Blobs joinBlobs()
{
    Blobs all{};
    all[0] = {kSocketsFailedText, fx::ResourceKind::Text, reinterpret_cast<const unsigned char*>(kSocketsFailed),
              sizeof kSocketsFailed};
    std::copy(std::begin(zanres::kNetImages), std::end(zanres::kNetImages), all.begin() + 1);
    return all;
}

}  // namespace

const fx::ModuleResources& Resources()
{
    // Made on first use: the library's start-up may need the table before
    // the other initialisers of this object have run.
    static const Blobs blobs = joinBlobs();
    static const fx::ModuleResources module{zan::kNetLibrary, blobs, kDialogs};
    return module;
}

const char* StringResource(int id)
{
    for (const fx::ResourceBlob& blob : Resources().blobs)
        if (blob.id == id && blob.kind == fx::ResourceKind::Text)
            return reinterpret_cast<const char*>(blob.data);
    return "";
}

}  // namespace zan::net
