#pragma once
// Toolbar items of a query window taken over by the window itself.
#include <functional>
#include <initializer_list>

class TfrmBaseQueryForm;

// A toolbar item of the base query form made visible with its caption (null keeps the base's)
// and bound to `onClick` in place of whatever the base bound it to.
struct TStockToolItem {
    const char* name;
    const char* caption;
    std::function<void()> onClick;
};
void UseToolItems(TfrmBaseQueryForm& form, std::initializer_list<TStockToolItem> items);
