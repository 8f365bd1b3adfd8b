#pragma once
// The main-menu items whose window is not built yet: the only items the administrator finds
// disabled, in either main window (menus_test checks both ways, so an item whose window is
// registered must leave the list). The list only shrinks: the change that builds a window
// registers it and takes its items out here, one line each.
inline constexpr const char* kUnbuiltMenuItems[] = {
    "menu_bz_256", // 基本工资设置
    "menu_bz_289", // 打印工资条
    "menu_bz_290", // 工资发放表
    "menu_bz_291", // 工资汇总表
    "menu_bz_292", // 人员结构分析
    "menu_bz_368", // 服务状况查询
};
