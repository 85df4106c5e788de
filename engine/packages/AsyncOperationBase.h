// The common face of the package manager's operations (initialisation, asset, raw-file and scene
// loads): a status, an error text and a progress from 0 to 1. Operations finish on the main loop;
// Wait lets a task await one. It does not run any work itself: the package that made it does.
#pragma once
#include <memory>
#include <string>

#include "engine/async/Task.h"

namespace engine {

enum class EOperationStatus { None = 0, Processing = 1, Succeed = 2, Failed = 3 };

class AsyncOperationBase {
public:
    virtual ~AsyncOperationBase() = default;
    EOperationStatus Status() const { return _status; }
    const std::string& Error() const { return _error; }
    float Progress() const { return _progress; }
    bool IsDone() const {
        return _status == EOperationStatus::Succeed || _status == EOperationStatus::Failed;
    }

    void SetProcessing();
    void Succeed();
    void Fail(std::string error);

    // Resumes on the main loop once the operation is done. With `throwOnFailure` a failed operation
    // ends the await with a std::runtime_error carrying its error text; a null operation is an error too.
    static Task<void> Wait(std::shared_ptr<AsyncOperationBase> op, bool throwOnFailure = false);

private:
    EOperationStatus _status = EOperationStatus::None;
    std::string _error;
    float _progress = 0.f;
};

} // namespace engine
