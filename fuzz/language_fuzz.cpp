// A start of the program on the headless toolkit with any language file,
// switching through all three languages: every list keeps its 104 settings
// and a picked setting shows its value whatever the texts are.
#include "app/start_up.h"
#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "settings_window/settings_window_layout.h"
#include "state/app_state.h"
#include "toolkit/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setenv("XDG_RUNTIME_DIR", fuzz::Folder().c_str(), 1);

    fuzz::WriteFile("language.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::WriteFile("data/ini.txt", "startDate;1976\r\nstartMoney;5000\r\n");
    tk::headless::Reset();
    StartProgram(fuzz::ProgramFolder() + "\\brask-tools");
    fuzz::Check(tk::headless::IsOpen(kSettingsWindow), "the main window opens");
    using namespace SettingsRole;
    for (const int item : {2, 1, 0, 2}) {
        tk::headless::Pick(SettingsControl(change), item);
        fuzz::Check(tk::ItemCount(SettingsControl(SettingList)) == 104, "104 settings");
        tk::headless::Pick(SettingsControl(SettingList), 6);
        fuzz::Check(tk::Text(SettingsControl(ValueEdit)) == "5000", "the value shows");
    }
    tk::headless::Close(kSettingsWindow);
    fuzz::Check(!tk::headless::IsOpen(kSettingsWindow), "the window closes");
    // As the end of the process would.
    platform::ReleaseInstanceMarkerForTest();
    return 0;
}
