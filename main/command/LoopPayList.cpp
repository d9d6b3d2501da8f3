/*
 * Builds and searches the multiple-payment items; each item is held on the heap, so its address
 * survives the vector growing.
 */
#include "main/command/LoopPayList.h"

namespace zan::main {

int LoopPayList::AppendNumbered(int count)
{
    int made = 0;
    // With 998 items and count 5, only items 1 and 2 are made, and 2 is returned.
    for (int index = 1; index <= count && m_items.size() < size_t(kMaxItems); ++index, ++made) {
        auto item = std::make_unique<LoopPayItem>();
        item->index = index;
        m_items.push_back(std::move(item));
    }
    return made;
}

LoopPayItem* LoopPayList::Find(int index) const
{
    for (const auto& item : m_items)
        if (item->index == index)
            return item.get();
    return nullptr;
}

}  // namespace zan::main
