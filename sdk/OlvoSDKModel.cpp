/*
 * Keeps one user record in memory, read from the stored settings when Instance first creates it.
 * Each accepted setter changes the memory copy and passes through Save, which writes the whole
 * record. ResetRecord blocks Save until the next setter, so deleting the data takes ClearData for
 * the store and ResetRecord for memory.
 */
#include "sdk/OlvoSDKModel.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/platform/PrefsStore.h"

namespace Olvo {

namespace {
std::unique_ptr<OlvoSDKModel>& Slot() {
    static std::unique_ptr<OlvoSDKModel> m;
    return m;
}
} // namespace

OlvoSDKModel& OlvoSDKModel::Instance() {
    auto& m = Slot();
    if (!m) m.reset(new OlvoSDKModel());
    return *m;
}

void OlvoSDKModel::ResetForTests() {
    Slot().reset();
}

OlvoSDKModel::OlvoSDKModel() {
    std::string text = engine::PrefsStore::GetString(SaveKey, "");
    if (text.empty()) return;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Debug::LogError("[SDK] the stored SDK model is unreadable; starting from a fresh record");
        return;
    }
    // A member of the wrong type throws. With a valid uid and the text "7" as b_level, the uid is
    // already assigned when that happens, so the handler clears all three fields and no half-read
    // record remains.
    try {
        _uid = j.value("uid", std::string());
        _bLevel = j.value("b_level", 0);
        _bPlay = j.value("b_play", 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[SDK] the stored SDK model is unreadable: ") + e.what());
        _uid.clear();
        _bLevel = _bPlay = 0;
    }
}

void OlvoSDKModel::SetBLevel(int level) {
    if (level < _bLevel) {
        engine::Debug::LogWarning("[SDK] :: Set b_level [" + std::to_string(level) +
                                  "] should not be less than original value [" + std::to_string(_bLevel) +
                                  "]");
        return;
    }
    _bLevel = level;
    _resetUnchanged = false;
    Save(false);
}

void OlvoSDKModel::SetBPlay(int play) {
    _bPlay = play;
    _resetUnchanged = false;
    Save(false);
}

void OlvoSDKModel::SetUserId(const std::string& uid) {
    _uid = uid;
    _resetUnchanged = false;
    Save(false);
}

void OlvoSDKModel::Save(bool forceSave) {
    if (_resetUnchanged) return;
    nlohmann::ordered_json j;
    j["uid"] = _uid;
    j["b_level"] = _bLevel;
    j["b_play"] = _bPlay;
    engine::PrefsStore::SetString(SaveKey, j.dump());
    auto now = Now();
    // After a flush at 0 s, a save at 1 s only updates the store in memory and one at 3 s flushes
    // again. Nothing is scheduled for the skipped flush, so a last change needs a later or forced
    // save.
    if (!forceSave && _everSaved &&
        std::chrono::duration<double>(now - _lastSavedTime).count() < FlushIntervalSeconds)
        return;
    _lastSavedTime = now;
    _everSaved = true;
    engine::PrefsStore::Save();
}

void OlvoSDKModel::ClearData() {
    engine::PrefsStore::DeleteKey(SaveKey);
}

void OlvoSDKModel::ResetRecord() {
    _uid.clear();
    _bLevel = _bPlay = 0;
    _resetUnchanged = true;
}

} // namespace Olvo
