#pragma once
// The main-menu items whose window is not built yet: the only items the administrator finds
// disabled, in either main window (menus_test checks both ways, so an item whose window is
// registered must leave the list). The list only shrinks: the change that builds a window
// registers it and takes its items out here, one line each.
#include <array>

// Empty now: every item has its window.
inline constexpr std::array<const char*, 0> kUnbuiltMenuItems{};
