#pragma once
// The payments of a multiple payment, in creation order. Items keep their
// addresses for their whole life (the payment window writes into them), and
// a lookup by number finds the first item that carries it: numbers repeat
// when the host announces the count twice.

#include <cstddef>
#include <memory>
#include <vector>

#include "zan/Records.h"

namespace zan::main {

class LoopPayList {
public:
    // A real multiple payment has a handful of items; a count beyond this
    // would only exhaust memory, so no more items than this ever exist.
    static constexpr int kMaxItems = 1000;

    // Appends items numbered 1 to `count` with empty texts, as far as the
    // cap allows; answers how many were made.
    int AppendNumbered(int count);
    LoopPayItem* Find(int index) const;
    void Clear() { m_items.clear(); }
    bool IsEmpty() const { return m_items.empty(); }
    size_t Size() const { return m_items.size(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<LoopPayItem>> m_items;
};

}  // namespace zan::main
