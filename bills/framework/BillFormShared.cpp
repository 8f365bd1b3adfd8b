// The steps every bill window repeats, kept once in the base form; the windows pass what differs.
#include "bills/framework/BaseBillForm.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

void TfrmBaseBillForm::ShowInMdiArea()
{
    if (QMdiArea* area = MainMdiArea()) {
        QMdiSubWindow* sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        show();
    }
}
