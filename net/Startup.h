#pragma once
// The library's start-up: the network layer is made ready when ZANnet is
// loaded and released when it is unloaded.

namespace zan::net {

// False when the network layer could not be started; the exports then do
// nothing and report failure, as if they could not be bound.
bool NetworkStarted();

}  // namespace zan::net
