/*
 * Static helpers for clock values, whole-file reads and writes, button wiring and byte arrays.
 * File access goes through AtomicFile, and failures are logged and returned as a plain result,
 * except in the asynchronous write, where they surface as an exception from the awaited task. That
 * write does its disk work on a background thread and completes its task from the main thread.
 * Both kinds of UI listener run a shared pre-callback before the caller's action and let
 * ChangeClickHandler add or remove the press-scale component.
 */
#include "framework/core/Utility.h"

#include "engine/ui/EventTrigger.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "engine/async/MainThread.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "framework/core/LogKit.h"
#include "framework/core/UIButtonClickHandler.h"

namespace fs = std::filesystem;
using namespace std::chrono;

Utility::Time::DateTime Utility::Time::Now() {
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto sinceEpoch = duration_cast<microseconds>(now.time_since_epoch());
    // The zone offset is added to the time since the epoch, so the result reads as local
    // wall-clock time: 12:00 UTC at an offset of 28800 seconds gives 20:00.
    return DateTime(sinceEpoch + seconds(local.tm_gmtoff));
}

int Utility::Time::GetTimestamp() {
    return static_cast<int>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

double Utility::Time::GetTimestamp(DateTime dateTime) {
    // The tick count is in microseconds, so 1500000 ticks give 1.5 seconds. No zone offset is
    // taken out, so a value from Now yields seconds on the local clock.
    return static_cast<double>(dateTime.time_since_epoch().count()) / 1e6;
}

Utility::Time::DateTime Utility::Time::GetDateTime(int64_t timeStamp) {
    return DateTime(seconds(timeStamp));
}

// Splits the seconds into days, hours, minutes and seconds and leaves out the parts that are zero:
// 90061 gives "1天1小时1分钟1秒", 3605 gives "1小时5秒", and 0 gives an empty string.
std::string Utility::Time::ToString(int secs) {
    int days = secs / 86400;
    int hours = secs % 86400 / 3600;
    int minutes = secs % 3600 / 60;
    int s = secs % 60;
    std::string out;
    if (days != 0) out += std::to_string(days) + "天";
    if (hours != 0) out += std::to_string(hours) + "小时";
    if (minutes != 0) out += std::to_string(minutes) + "分钟";
    if (s != 0) out += std::to_string(s) + "秒";
    return out;
}

bool Utility::Files::CopyStreamingAssetsFile(const std::string& form, const std::string& dest) {
    std::string src = engine::Platform::StreamingAssetsPath() + "/" + form;
    std::string bytes, error;
    // The write is attempted only after a successful read, so a missing source leaves the
    // destination alone and the error text belongs to the step that failed.
    if (!engine::AtomicFile::Read(src, bytes, &error) || !engine::AtomicFile::Write(dest, bytes, &error)) {
        LogKit::E("CopyStreamingAssetsFile fail: " + error);
        return false;
    }
    return true;
}

std::string Utility::Files::ReadStringByFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        LogKit::I("path dont exists ! : " + path);
        // A missing file, a failed read and an empty file all return empty text; ReadBytesByFile
        // tells them apart by returning no value for the first two.
        return "";
    }
    std::string text, error;
    if (!engine::AtomicFile::Read(path, text, &error)) {
        LogKit::E("Load text fail ! message:" + error);
        return "";
    }
    return text;
}

std::optional<std::vector<uint8_t>> Utility::Files::ReadBytesByFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        LogKit::I("path dont exists ! : " + path);
        return std::nullopt;
    }
    std::string bytes, error;
    if (!engine::AtomicFile::Read(path, bytes, &error)) {
        LogKit::E(error);
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool Utility::Files::WriteStringByFile(const std::string& path, const std::string& content) {
    return WriteBytesByFile(path, std::vector<uint8_t>(content.begin(), content.end()));
}

bool Utility::Files::WriteBytesByFile(const std::string& path, const std::vector<uint8_t>& dataByte) {
    std::string error;
    // The view borrows the vector's bytes without copying them, so it is valid only while the
    // vector is alive and unchanged.
    std::string_view bytes(reinterpret_cast<const char*>(dataByte.data()), dataByte.size());
    if (!engine::AtomicFile::Write(path, bytes, &error)) {
        engine::Debug::LogError("File Write Fail! \n" + error);
        return false;
    }
    return true;
}

namespace {
// The worker's half of the asynchronous write; returns the failure text, empty on success.
std::string WriteOnWorker(const std::string& path, const std::vector<uint8_t>& data) {
    fs::path p(path);
    std::error_code ec;
    // A bare name such as "save.dat" has no parent path, so the current directory is checked
    // instead.
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    // A missing directory is reported as a failure and is not created here.
    if (!fs::is_directory(dir, ec)) return "Could not find a part of the path " + path;
    std::string error;
    std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    if (!engine::AtomicFile::Write(path, bytes, &error)) return error;
    return "";
}
} // namespace

// Both parameters are taken by value and moved into the background job, so the caller's buffers
// need not outlive the call.
engine::Task<void> Utility::Files::WriteBytesByFileAsync(std::string filePath, std::vector<uint8_t> data) {
    engine::TaskCompletionSource<> done;
    engine::MainThread::RunInBackground(
        [done, path = std::move(filePath), bytes = std::move(data)]() mutable {
            std::string error = WriteOnWorker(path, bytes);
            // The result is handed over on the main thread, so the task is completed there and not
            // on the worker.
            engine::MainThread::Post([done = std::move(done), error = std::move(error)]() mutable {
                if (error.empty())
                    done.TrySetResult();
                else
                    done.TrySetException(std::make_exception_ptr(std::runtime_error(error)));
            });
        });
    // Rethrows the runtime_error set above when the write failed, so callers have to be ready to
    // catch it.
    co_await done.GetTask();
}

// Brings the object to the wanted state whatever it was before: an existing handler is not added
// twice, and passing false removes one left by an earlier call.
void Utility::UIButton::ChangeClickHandler(engine::GameObject* obj, bool hasScaleEffect) {
    if (!obj) return;
    auto* handler = obj->GetComponent<UIButtonClickHandler>();
    if (hasScaleEffect) {
        if (!handler) obj->AddComponent<UIButtonClickHandler>();
    } else if (handler) {
        engine::Object::Destroy(handler);
    }
}

void Utility::UIButton::AddButtonListener(engine::Button* btn, std::function<void()> action,
                                          bool hasScaleEffect) {
    if (!btn) return;
    ChangeClickHandler(btn->gameObject(), hasScaleEffect);
    // Earlier listeners are dropped, so a button runs only the latest action set this way, and
    // setting it again does not make one click fire twice.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener(engine::Delegate<void()>([action = std::move(action)] {
        // The pre-callback is read at click time, so replacing it also affects buttons already
        // wired. It runs even when the action is empty.
        if (BtnClickPreCallback) BtnClickPreCallback();
        if (action) action();
    }));
}

void Utility::UIButton::AddEventTriggerListener(engine::GameObject* go, std::function<void()> action,
                                                engine::EventTriggerType eventTriggerType,
                                                bool hasScaleEffect) {
    if (!go) return;
    auto* trigger = go->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = go->AddComponent<engine::EventTrigger>();
    engine::EventTrigger::Entry entry;
    entry.eventID = eventTriggerType;
    entry.callback.AddListener(engine::Delegate<void(engine::PointerEventData&)>(
        [action = std::move(action)](engine::PointerEventData&) {
            if (BtnTriggerPreCallback) BtnTriggerPreCallback();
            if (action) action();
        }));
    // Entries add up here, unlike the button listeners above: calling this twice for the same
    // event type runs both actions.
    trigger->triggers.push_back(std::move(entry));
    ChangeClickHandler(go, hasScaleEffect);
}

void Utility::UIButton::AddButtonListener(engine::GameObject* go, std::function<void()> action,
                                          bool hasScaleEffect) {
    if (!go) return;
    // An object without a Button passes null on, and the other overload then returns without doing
    // anything.
    AddButtonListener(go->GetComponent<engine::Button>(), std::move(action), hasScaleEffect);
}

std::vector<uint8_t> Utility::Encrypt::ConcatenateBytes(const std::vector<uint8_t>& array1,
                                                        const std::vector<uint8_t>& array2) {
    std::vector<uint8_t> out;
    // Reserving the combined size first means the two inserts need no reallocation.
    out.reserve(array1.size() + array2.size());
    out.insert(out.end(), array1.begin(), array1.end());
    out.insert(out.end(), array2.begin(), array2.end());
    return out;
}

// Changes the caller's bytes in place and returns the same vector. Applying the same key again
// restores them: 0x41 with key 0x0F becomes 0x4E, and then 0x41 again.
std::vector<uint8_t>& Utility::Encrypt::XOR(std::vector<uint8_t>& data, uint8_t key) {
    for (auto& b : data)
        b ^= key;
    return data;
}
