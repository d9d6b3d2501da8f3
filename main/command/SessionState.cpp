/*
 * A function-local static makes the one state, built on first call.
 */
#include "main/command/SessionState.h"

namespace zan::main {

SessionState& State()
{
    static SessionState state;
    return state;
}

}  // namespace zan::main
