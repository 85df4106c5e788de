// Debug assertions for broken invariants: states the code itself must never reach, whatever the input
// (a handle its owner has just set is empty, a computed index is out of range). A failing VT_ASSERT
// logs "Assertion failed: <condition>: <message> (<file>:<line>)" as an exception line and aborts, so
// the fault stops where it happened. Release builds (VT_NO_ASSERTS, set for the Release build type)
// compile it out, and the code after it must still fail softly.
// Bad input and recoverable misuse are never asserted: they are logged and returned.
#pragma once

namespace engine {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
} // namespace engine

#if defined(VT_NO_ASSERTS)
#define VT_ASSERT(condition, message) ((void)0)
#else
#define VT_ASSERT(condition, message)                                                                      \
    ((condition) ? (void)0 : ::engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
