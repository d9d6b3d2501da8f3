#pragma once
// The wallet tests answer its dialogs and message boxes for the person in
// one given order: the shared observer in strict order, so that a box or a
// dialog out of turn is cancelled and noted and a test fails instead of
// waiting.

#include "UiObserver.h"

namespace zantest {

class ScriptedPerson : public zantest::UiObserver {
public:
    ScriptedPerson() : UiObserver(Order::Strict) {}
};

}  // namespace zantest
