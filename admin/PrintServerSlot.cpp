/*
 * Keeps one shared callback, empty until someone assigns it through the reference.
 */
#include "admin/PrintServerSlot.h"

std::function<int(int)>& PrintServerSetupSlot()
{
    static std::function<int(int)> setup;
    return setup;
}
