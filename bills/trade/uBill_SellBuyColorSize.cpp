// The trading bill window in the apparel profiles: its grid mode, and the stored quantities of a
// bill. The grid handlers of the modes are the framework's (BillGridModes). This window reads its
// logical columns at fixed design indexes, so its colour/size block sits after column 61 and is
// shown after column 15.
#include "bills/trade/uBill_SellBuy.h"

#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridModeConvert.h"
#include "bills/framework/BillGridModes.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

using namespace ycb::bills;

void TfrmBillSellBuy::SetupSellBuyColorSize(int billType)
{
    ColorSizeBlockAtEnd = true;
    ResetColorSizeBlock();
    if (!IsColorSizeProfile())
        return;
    SetupColorSizeGridMode(billType);
}

void TfrmBillSellBuy::LoadColorSizeRows(int billId)
{
    if (!IsColorSizeProfile() || billId <= 0)
        return;
    int stored = GridMode;
    TClientDataSet master;
    if (PrepareSQLInto(master, QStringLiteral("SELECT SizeGridMode FROM AAAAABG WHERE BillID = %1").arg(billId)) >= 0
        && master.Active() && !master.IsEmpty()) {
        master.First();
        stored = int(master.FieldByName(QStringLiteral("SizeGridMode")).AsInteger());
    }
    ycb::bills::LoadColorSizeRows(*this, billId, stored, ycb::GetBillTableTag(QString(BillState), BillType),
                                  [this](int row) { readCellsIntoRow(row); });
}

void TfrmBillSellBuy::ChangeColorSizeGridMode(int newMode)
{
    ChangeBillGridMode(*this, newMode, RowCellsReader);
}
