// The settings conversion both ways on any settings file: the working profile
// and the saved file are what the documented rules make of it.
#include "fuzz/fuzz_support.h"
#include "settings/settings_conversion.h"
#include "state/app_state.h"
#include "toolkit/headless/headless.h"

namespace {

// The text of a settings file: up to its first character that is a zero byte or 0x1A.
std::string ModelText(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size(); pos += fuzz::ModelCharLength(bytes, pos)) {
        if (bytes[pos] == '\0' || bytes[pos] == '\x1A') {
            return std::string(bytes.substr(0, pos));
        }
    }
    return std::string(bytes);
}

std::string ModelSaved(std::string_view profile) {
    std::string text = fuzz::ModelReplaceAll(profile, "=", ";");
    text = fuzz::ModelReplaceAll(text, "[ini]", "");
    while (text.size() >= 2 && text[0] == '\r' && text[1] == '\n') {
        text.erase(0, 2);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::StartFresh();
    fuzz::WriteFile("data/ini.txt", bytes);

    BuildWorkingProfile();
    const std::string profile = "[ini]\r\n" + fuzz::ModelReplaceAll(ModelText(bytes), ";", "=");
    fuzz::Check(fuzz::ReadFile("data/nolt.ini") == profile, "the working profile as documented");
    fuzz::Check(tk::headless::Messages().empty(), "a readable file is read without a word");

    std::string failure;
    fuzz::Check(WriteBackSettings(failure), "Save writes");
    fuzz::Check(fuzz::ReadFile("data/ini.txt") == ModelSaved(profile),
                "the saved file as documented");
    // Once saved, the file is in its final form: saving again changes nothing.
    const std::string saved = fuzz::ReadFile("data/ini.txt");
    if (saved.find('\0') == std::string::npos && saved.find('\x1A') == std::string::npos) {
        BuildWorkingProfile();
        fuzz::Check(WriteBackSettings(failure), "Save writes again");
        fuzz::Check(fuzz::ReadFile("data/ini.txt") ==
                        ModelSaved("[ini]\r\n" + fuzz::ModelReplaceAll(saved, ";", "=")),
                    "a second round as documented");
    }
    DeleteWorkingProfile();
    return 0;
}
