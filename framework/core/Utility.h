// The framework's static toolbox: Json (the one JSON entry point), Time (local time, Unix stamps, a
// duration text), Files (whole-file reads and writes, copying a packaged file), UIButton (click
// listeners with a shared pre-click hook and an optional press-scale effect) and Encrypt (two byte
// operations).
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/Task.h"

namespace engine {
class GameObject;
class Button;
enum class EventTriggerType;
} // namespace engine

class Utility {
public:
    class Json {
    public:
        // Members in the order the type writes them (an ordered document when the type supports one),
        // no indentation.
        template <class T> static std::string Serialize(const T& value) {
            if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
                return nlohmann::ordered_json(value).dump();
            } else {
                return nlohmann::json(value).dump();
            }
        }
        // Malformed text or a mismatching document fails with the JSON library's exception.
        template <class T> static T Deserialize(const std::string& value) {
            if constexpr (requires(const nlohmann::ordered_json& j) { j.get<T>(); }) {
                return nlohmann::ordered_json::parse(value).get<T>();
            } else {
                return nlohmann::json::parse(value).get<T>();
            }
        }
    };

    class Time {
    public:
        // A wall-clock date and time with no zone attached.
        using DateTime = std::chrono::local_time<std::chrono::microseconds>;
        // The current UTC time converted to local time.
        static DateTime Now();
        static int64_t Timestamp() { return GetTimestamp(); }
        // Whole seconds from 1970-01-01 00:00 UTC to now.
        static int GetTimestamp();
        // Seconds (with fraction) from 1970-01-01 00:00 to dateTime, with no zone conversion.
        static double GetTimestamp(DateTime dateTime);
        static DateTime GetDateTime(int64_t timeStamp);
        // "1小时2分钟5秒": each non-zero part of days, hours, minutes and seconds with its unit.
        static std::string ToString(int seconds);
    };

    class Files {
    public:
        // Copies packaged file `form` (relative to the packaged files folder) to `dest`, replacing it.
        // False (and logged) on failure.
        static bool CopyStreamingAssetsFile(const std::string& form, const std::string& dest);
        static std::string ReadStringByFile(const std::string& path);
        static std::optional<std::vector<uint8_t>> ReadBytesByFile(const std::string& path);
        // Create the folder when missing and replace the file (atomically). False when it failed; the
        // failure is also logged ("File Write Fail! ").
        static bool WriteStringByFile(const std::string& path, const std::string& content);
        static bool WriteBytesByFile(const std::string& path, const std::vector<uint8_t>& dataByte);
        // Written on a worker; the folder must exist. A failure ends the task with an exception
        // (std::runtime_error) that reaches whoever awaits it.
        static engine::Task<void> WriteBytesByFileAsync(std::string filePath, std::vector<uint8_t> data);
    };

    class UIButton {
    public:
        // Run before every click action that AddButtonListener installs (none by default).
        static inline std::function<void()> BtnClickPreCallback;
        // Run before every event-trigger action that AddEventTriggerListener installs.
        static inline std::function<void()> BtnTriggerPreCallback;

        // true adds the press-scale effect when missing; false removes it.
        static void ChangeClickHandler(engine::GameObject* obj, bool hasScaleEffect);
        // Replaces every click listener of the button with one that runs the pre-click hook, then action.
        static void AddButtonListener(engine::Button* btn, std::function<void()> action, bool hasScaleEffect);
        static void AddButtonListener(engine::GameObject* go, std::function<void()> action,
                                      bool hasScaleEffect);
        // Adds (never replaces) an entry for that pointer event to the object's event trigger, made
        // when missing: it runs the pre-trigger hook, then action.
        static void AddEventTriggerListener(engine::GameObject* go, std::function<void()> action,
                                            engine::EventTriggerType eventTriggerType, bool hasScaleEffect);
    };

    class Encrypt {
    public:
        static std::vector<uint8_t> ConcatenateBytes(const std::vector<uint8_t>& array1,
                                                     const std::vector<uint8_t>& array2);
        // In place; returns `data` itself.
        static std::vector<uint8_t>& XOR(std::vector<uint8_t>& data, uint8_t key);
    };
};
