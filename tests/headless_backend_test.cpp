// The headless toolkit's edit boxes take typed text as the real ones do.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "toolkit/headless/headless.h"
#include "toolkit/toolkit.h"

namespace {

// Program texts in GB18030: 冒, 保, and U+1F600, a four-byte character.
const std::string kRisk = "\xC3\xB0";
const std::string kKeep = "\xB1\xA3";
const std::string kSmile = "\x94\x39\xFC\x36";

void Ignore(const tk::Event&) {}

enum Role { Window, Field, Plain };
const tk::ControlLayout kControls[] = {
    {Field, "Field", tk::ControlKind::EditBox, tk::kWindowRole, 8, 8, 200, 20, true, true, true, "",
     tk::kFieldText},
    {Plain, "Plain", tk::ControlKind::EditBox, tk::kWindowRole, 8, 40, 200, 20, true, true, true,
     ""},
};
const tk::WindowLayout kLayout{1, "RuleWindow", "", 240, 120, 0, kControls, Ignore};

// The character the rule of the case refuses.
std::string refused;
bool NotRefused(std::string_view character) {
    return character != refused;
}

TEST(HeadlessBackend, AnEditBoxRefusesWhatItsCharacterRuleDoesNotHoldFor) {
    const struct {
        const char* name;
        int role;
        std::string refused;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"a two-byte character", Plain, kRisk, "a" + kRisk + kKeep + ";" + kSmile,
         "a" + kKeep + ";" + kSmile},
        {"a four-byte character, whole", Plain, kSmile, kSmile + "1" + kKeep + kSmile, "1" + kKeep},
        {"in a field, with its own rule", Field, kRisk, "x;" + kRisk + "y", "xy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tk::headless::Reset();
        tk::OpenWindow(kLayout);
        refused = c.refused;
        tk::SetCharacterRule({1, c.role}, NotRefused);
        tk::headless::Focus({1, c.role});
        tk::headless::Type(c.typed);
        EXPECT_EQ(tk::Text({1, c.role}), c.kept);
    }
    // A null rule takes every character again.
    tk::SetCharacterRule({1, Field}, nullptr);
    tk::headless::Type(kRisk);
    EXPECT_EQ(tk::Text({1, Field}), "xy" + kRisk);
    tk::headless::Reset();
}

}  // namespace
