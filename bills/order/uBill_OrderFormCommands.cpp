// Commands of the order bill window beside entry and storing: the memo book picker, the master
// records opened from the header labels, and printing (with the store options 46 and 48 ask for
// first).
#include "bills/order/uBill_OrderForm.h"

#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/framework/BillPrintSets.h"
#include "bills/framework/BillPrintData.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/gridutil/PrintDataSets.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "masterdata/RecordEdit.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>

void TfrmBillOrderForm::tbMemoClick()
{
    const bool partner = TakeBillMemo(Client_Edit, base_edit, ordcol::Name, [this] {
        int key = Qt::Key_Return;
        MainGridKeyDown(key, Qt::NoModifier);
    });
    if (partner && Client_Edit->hasFocus())
        edtBillDateEnter(Client_Edit);
}

bool TfrmBillOrderForm::labelClicked(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QString* id = nullptr;
    QChar kind;
    if (watched == Label_Supplier) {
        id = &ClientID;
        kind = QLatin1Char('B');
    } else if (watched == Label_Person || watched == lblAuditorMan) {
        id = &PersonID;
        kind = QLatin1Char('E');
    } else if (watched == Label_Stock) {
        id = &StockID;
        kind = QLatin1Char('K');
    } else if (watched == lblFreight) {
        id = &FreightID;
        kind = QLatin1Char('F');
    }
    if (!id)
        return false;
    if (!id->isEmpty())
        OpenBasicInfoFromBill(this, kind, *id, 0);
    return true;
}

void TfrmBillOrderForm::installPrintHooks()
{
    if (!PrintPopupMenu)
        return;
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { canPrint = PrintPopupMenuBeforePrint(); };
    PrintPopupMenu->OnAfterPrint = [this](QObject*, bool succeeded) { PrintPopupMenuAfterPrint(succeeded); };
}

bool TfrmBillOrderForm::PrintPopupMenuBeforePrint()
{
    if (!TfrmBaseBillForm::PrintPopupMenuBeforePrint())
        return false;
    ycb::bills::PrintSetsBuilder add(PrintTables, PrintPopupMenu->PrintDataSets);
    add(ycb::CreateClientPrintSet(ShopID), QStringLiteral("门店信息"));
    add(ycb::CreateClientContactPrintSet(FreightID), QStringLiteral("运输单位"));
    const QString sumField = GetSysParam(QStringLiteral("PrintSumField"), QString()).trimmed();
    if (!sumField.isEmpty())
        add(ycb::bills::BuildMergedPrintData(*MainGrid, sumField), QStringLiteral("合并明细"));
    // Options 46 and 48: what is printed is the stored order.
    // An order is always stored as an order, whichever option asks for it.
    return SaveBeforePrint([this](bool) { return SaveOrderBill(0) && BillID != 0; }, QLatin1Char('O'), QLatin1Char('O'));
}

void TfrmBillOrderForm::PrintPopupMenuAfterPrint(bool succeeded)
{
    if (!NewBillAfterSavedPrint(succeeded))
        return;
    FocusFirstHeaderEdit();
}
