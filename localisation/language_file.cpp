#include "localisation/language_file.h"

#include "app/app_state.h"
#include "platform/platform.h"
#include "settings/profile_access.h"

std::string ReadLanguageText(std::string_view key, std::string_view defaultValue) {
    return ReadProfileValue(LanguageFilePath(), State().languageSection, key, defaultValue);
}

std::string FailureDetail(const std::string& path) {
    return platform::DisplayPath(path) + ": " + platform::LastFailure();
}

void ShowLanguageMessage(const LanguageMessage& message, const std::string& detail) {
    std::string text = ReadLanguageText(message.key, message.fallback);
    if (!detail.empty()) {
        text.append("\r\n\r\n").append(detail);
    }
    tk::ShowMessage(message.kind, message.caption, text);
}
