// Composes the support mail and the rating feedback mail and hands them to the system mail
// application as a "mailto:" address. Subject and body are percent-encoded, so typed text cannot
// add fields, and the address is opened through the platform's argument-vector opener.
#pragma once
#include <string>
#include <vector>

class MailUtil {
public:
    static std::string ProductName();
    static std::vector<std::string> GetEmails();
    static void SendContactUsMail();
    static void SendRateMail(const std::string& advice, int stars);
    // The user block: report time, version, ids, progress, wallet, region, language, device.
    static void GenerateMailUserContent(std::string& builder);
    // "mailto:" + addresses joined by "," + "?subject=" + escaped subject + "&body=" + escaped body.
    static std::string BuildMailUrl(const std::vector<std::string>& emails, const std::string& subject,
                                    const std::string& body);
    static void SendMailByMailApp(const std::vector<std::string>& emails, const std::string& subject,
                                  const std::string& body);
};
