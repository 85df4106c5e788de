// The life record: unlimited flag, lives left and the two game-clock stamps (64-bit) at which lives
// are full again and unlimited lives end. Stored as compact JSON with the fields in this order.
#pragma once
#include <cstdint>
#include <string>

class PlayerLifeData {
public:
    bool isUnlimited = false;
    int life = 0;
    int64_t lifeFullTimestamp = 0;
    int64_t unlimitedEndTimestamp = 0;

    void SetDefaultValue();
    std::string ToJson() const;
    // False for text that is not a life record (the caller then uses the default record).
    bool FromJson(const std::string& text);
};
