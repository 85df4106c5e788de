// The exception a task ends with when its cancellation token fired while it was waiting.
// Forget() and unobserved-task reporting treat it as a normal ending, not as an error; catch it
// where a cancelled step needs clean-up, and let it pass otherwise.
#pragma once
#include <stdexcept>

namespace engine {

class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const char* what) : std::runtime_error(what) {}
};

} // namespace engine
