/*
 * Moves an operation between its states, setting status, error text and progress together, and
 * lets a task wait for the end.
 */
#include "engine/packages/AsyncOperationBase.h"

#include <stdexcept>

namespace engine {

void AsyncOperationBase::SetProcessing() {
    _status = EOperationStatus::Processing;
    _error.clear();
    _progress = 0.f;
}

void AsyncOperationBase::Succeed() {
    _status = EOperationStatus::Succeed;
    _error.clear();
    _progress = 1.f;
}

void AsyncOperationBase::Fail(std::string error) {
    _status = EOperationStatus::Failed;
    _error = std::move(error);
    // A failure also ends at full progress, so a progress bar does not hang.
    _progress = 1.f;
}

Task<void> AsyncOperationBase::Wait(std::shared_ptr<AsyncOperationBase> op, bool throwOnFailure) {
    if (!op) throw std::invalid_argument("await of no operation");
    // The raw pointer stays valid because the coroutine keeps its own copy of op while suspended.
    AsyncOperationBase* raw = op.get();
    co_await WaitUntil([raw] { return raw->IsDone(); });
    if (throwOnFailure && op->Status() == EOperationStatus::Failed) throw std::runtime_error(op->Error());
}

} // namespace engine
