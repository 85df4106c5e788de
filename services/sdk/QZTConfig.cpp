/*
 * Answers both identifier getters with an empty string, reading no storage.
 */
#include "services/sdk/QZTConfig.h"

namespace Olvo {

std::string QZTConfig::QZT_UID() {
    return "";
}
std::string QZTConfig::QZT_DEVICE_ID() {
    return "";
}

} // namespace Olvo
