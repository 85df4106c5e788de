// Shows a one-line toast (TipView) for 1.5 seconds. Callers pass text already translated
// (ILUtil::Translate("tip/download_fail")) or plain debug texts.
#pragma once
#include <string>

class TipView;

class TipUtil {
public:
    static void ShowTip(const std::string& content);
    // The toast view, made on first use; null before any toast was shown.
    static TipView* View();
};
