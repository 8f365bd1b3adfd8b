#pragma once
// What the set-up windows over the bill-type tree share: no grid, none of the query tools, two
// toolbar items of their own.
#include "forms/BaseQueryForm.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace adminsetup {

// Hides the query tools and the grid; shows the named toolbar items with the given captions.
inline void PrepareSetupWindow(TfrmBaseQueryForm& w, std::initializer_list<std::pair<const char*, QString>> items)
{
    w.setAttribute(Qt::WA_DeleteOnClose);
    w.QueryOptions = 0;
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbExport", "tbPrint", "tbSmall", "tbHelp"})
        if (QAction* a = w.ToolItem(QLatin1String(name)))
            a->setVisible(false);
    w.lblSpeedFind->hide();
    w.edtSpeedFind->hide();
    w.MainGrid->hide();
    for (const auto& [name, caption] : items) {
        QAction* a = w.ToolItem(QLatin1String(name));
        a->setText(caption);
        a->setVisible(true);
    }
}

} // namespace adminsetup
