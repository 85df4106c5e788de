// Shows a one-line toast (TipView) for 1.5 seconds through the UI kit. Callers pass text already
// translated (ILUtil::Translate("tip/download_fail")) or plain debug texts.
#pragma once
#include <string>

class TipView;

class TipUtil {
public:
    static void ShowTip(const std::string& content);
    // The toast view while the UI kit holds one (shown or kept hidden), else null.
    static TipView* View();
};
