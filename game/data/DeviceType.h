// Phone or tablet, by the screen's width-to-height ratio (UIUtils::CheckDeviceType).
#pragma once

enum class DeviceType : int { Phone = 0, Pad = 1 };
