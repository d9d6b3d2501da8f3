#include "main/command/SessionState.h"

namespace zanmain {

SessionState& State()
{
    static SessionState state;
    return state;
}

}  // namespace zanmain
