/*
 * One process-wide Limits; a ScopedLimits replaces it for its lifetime and then restores the
 * previous values.
 */
#include "net/Limits.h"

namespace zan::net {

namespace {
Limits g_limits;
}  // namespace

const Limits& CurrentLimits() { return g_limits; }

ScopedLimits::ScopedLimits(const Limits& limits) : m_previous(g_limits) { g_limits = limits; }

ScopedLimits::~ScopedLimits() { g_limits = m_previous; }

}  // namespace zan::net
