// The 104 game settings the editor offers, always in this order.
#pragma once

#include <span>

extern const std::span<const char* const> kSettingCatalogue;
