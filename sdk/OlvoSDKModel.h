// The SDK's small persisted user record (user id, best level, play count), stored as compact JSON
// under the stored-settings key "com.olvo.sdk.model.save". Setters write the JSON at once and flush
// the stored settings at most every 3 seconds unless forced.
#pragma once
#include <chrono>
#include <string>

namespace Olvo {

class OlvoSDKModel {
public:
    static inline const std::string SaveKey = "com.olvo.sdk.model.save";
    static constexpr double FlushIntervalSeconds = 3.0;

    static OlvoSDKModel& Instance();
    // Forgets the loaded record (tests, a new data folder); the next Instance reads the store again.
    static void ResetForTests();

    int BLevel() const { return _bLevel; }
    // A lower value is refused with a warning.
    void SetBLevel(int level);
    int BPlay() const { return _bPlay; }
    void SetBPlay(int play);
    const std::string& UserId() const { return _uid; }
    void SetUserId(const std::string& uid);
    void Save(bool forceSave);
    // Deletes the key only.
    void ClearData();
    // The data reset: the record in memory becomes an empty one that is not written back (a save on
    // quit would otherwise store the deleted record again) until a setter changes it.
    void ResetRecord();

    // The local clock the flush interval is measured on (tests move it).
    using Clock = std::chrono::steady_clock;
    static inline Clock::time_point (*Now)() = [] { return Clock::now(); };

private:
    OlvoSDKModel();
    Clock::time_point _lastSavedTime{};
    bool _everSaved = false;
    bool _resetUnchanged = false;
    int _bLevel = 0;
    int _bPlay = 0;
    std::string _uid;
};

} // namespace Olvo
