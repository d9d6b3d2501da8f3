#include "net/Limits.h"

namespace zannet {

namespace {
Limits g_limits;
}  // namespace

const Limits& CurrentLimits() { return g_limits; }

ScopedLimits::ScopedLimits(const Limits& limits) : m_previous(g_limits) { g_limits = limits; }

ScopedLimits::~ScopedLimits() { g_limits = m_previous; }

}  // namespace zannet
