// How the game's records reach the framework: the event bus and local storage of the running host,
// plus 64-bit time stamps. Stamps are stored as decimal text (the store's ints are 32-bit and would
// wrap in 2038); a stamp written by an older build as an int still reads.
#pragma once
#include <cstdint>
#include <string>

class EventKit;
class LocalStorageKit;

class GameStore {
public:
    // The host's kits; null before the host woke (then reads give defaults and writes are dropped).
    static EventKit* Events();
    static LocalStorageKit* Storage();

    static int64_t GetStamp(const std::string& key, int64_t defaultValue);
    static void SetStamp(const std::string& key, int64_t value);
    static bool Save();
};
