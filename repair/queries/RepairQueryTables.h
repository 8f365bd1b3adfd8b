#pragma once
// What the repair statistics windows build their tables from: columns by caption, field and
// note, conditions by kind code and caption, and a bar of their own on the title panel.
#include <QtCore/QString>

#include <initializer_list>
#include <utility>

class QHBoxLayout;
class TfrmBaseSimpleQueryForm_QX;
class TSimpleSelectClass;

// A column: caption, field and its note (0 text, 'i' integer, 'q' quantity, 'd' decimal,
// 'p' price, 'a' amount).
struct TRepairQueryColumn {
    const char* caption;
    const char* field;
    char note;
};

// The window's columns from 1 on, and its column count.
void SetRepairQueryColumns(TfrmBaseSimpleQueryForm_QX& w, std::initializer_list<TRepairQueryColumn> columns);
void AddRepairQueryConditions(TSimpleSelectClass& list, std::initializer_list<std::pair<const char*, const char*>> conditions);
// The value of the condition `caption` (UTF-8).
QString RepairConditionValue(const TSimpleSelectClass& list, const char* caption);
// A bar named `name` on the window's title panel for its own controls.
QHBoxLayout* AddRepairTitleBar(TfrmBaseSimpleQueryForm_QX& w, const char* name);
