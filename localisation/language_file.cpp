/*
 * Builds messages from the current language's section of the language file. A key's text has its
 * marks filled and any failure detail added after a blank line, then goes to the toolkit as a
 * message box or a Yes/No/Cancel question.
 */
#include "localisation/language_file.h"

#include "ini/profile_access.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "text/byte_text.h"

std::string ReadLanguageText(std::string_view key, std::string_view defaultValue) {
    return ReadProfileValue(LanguageFilePath(), State().languageSection, key, defaultValue);
}

std::string FailureDetail(const std::string& path) {
    return platform::DisplayPath(path) + ": " + platform::LastFailure();
}

std::string FillMarks(std::string text, std::initializer_list<MessageFill> fills) {
    for (const MessageFill& fill : fills) {
        // Marks are replaced in the order given, so a later mark inside an earlier fill's text is
        // replaced as well.
        text = ReplaceInText(text, fill.mark, fill.text, 0, kAllReplacements, true);
    }
    return text;
}

void ShowLanguageMessage(const LanguageMessage& message, const std::string& detail,
                         std::initializer_list<MessageFill> fills) {
    std::string text = FillMarks(ReadLanguageText(message.key, message.fallback), fills);
    if (!detail.empty()) {
        text.append("\r\n\r\n").append(detail);
    }
    tk::ShowMessage(message.kind, message.caption, text);
}

tk::Answer AskLanguageQuestion(const LanguageMessage& message, const std::string& detail) {
    // Questions fill no marks.
    std::string text = ReadLanguageText(message.key, message.fallback);
    if (!detail.empty()) {
        text.append("\r\n\r\n").append(detail);
    }
    return tk::AskYesNoCancel(message.caption, text);
}
