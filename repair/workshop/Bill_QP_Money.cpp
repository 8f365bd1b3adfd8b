/*
 * Shows the repair order's number, insured person and plate beside each settled bill in the money
 * bill window, and opens that window. One hook adds three read-only columns when the grid is set
 * up, the other fills them row by row. Both test the industry code, mode 0 and the bill type, and
 * these tests must stay in step or the columns remain empty.
 */
#include "repair/workshop/Bill_QP_Money.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/AppInfo.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QCheckBox>

namespace partsmoney {

bool settlesRepairBills(int billType) { return billType == 171 || billType == 172; }

// The repair order's number, insured person and plate of a settled bill that is a repair order;
// the dataset's own columns win where the server gives them.
QStringList repairFactsOf(TClientDataSet& data)
{
    // A missing column reads as empty text, which toInt turns into 0, so the checks below then
    // give three blanks.
    const auto field = [&](const char* name) {
        const TField* f = data.FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    // The presence of this column decides, not its content: an empty number is still taken and no
    // query runs.
    if (data.FindField(QStringLiteral("RepairBillNumber")))
        return {field("RepairBillNumber"), field("InsurePersonName"), field("RegisterNo")};
    const int type = field("BillType").toInt();
    const int billId = field("BillID").toInt();
    // Type 253 with bill 40 goes on to the query; type 171 or bill 0 returns blanks.
    if (type < 251 || type > 255 || billId <= 0)
        return {QString(), QString(), QString()};
    TClientDataSet facts;
    try {
        // The left joins keep the order's number even when it has no car or insured person. This
        // runs once per row that needs it.
        if (PrepareSQLInto(facts, QStringLiteral("SELECT B.Number, ISNULL(P.LongName, '') AS InsurePersonName, "
                                                 "ISNULL(C.LongName, '') AS RegisterNo FROM AAAAABG B "
                                                 "LEFT JOIN AAAABYW Y ON Y.STBillID = B.BillID "
                                                 "LEFT JOIN AAAABZI C ON C.IndexID = CAST(Y.CarID AS INTEGER) "
                                                 "LEFT JOIN AAAAABY P ON P.SelfID = Y.InsurePersonID WHERE B.BillID = %1")
                                      .arg(billId)) < 0 ||
            facts.RecordCount() == 0)
            return {QString(), QString(), QString()};
    } catch (const std::exception&) {
        // A failed query costs only these three cells; the row itself still loads.
        return {QString(), QString(), QString()};
    }
    facts.First();
    return {facts.FieldByName(QStringLiteral("Number")).AsString(),
            facts.FieldByName(QStringLiteral("InsurePersonName")).AsString(),
            facts.FieldByName(QStringLiteral("RegisterNo")).AsString()};
}

} // namespace partsmoney

using namespace partsmoney;

void TfrmBill_QP_MoneyExes::SetupSettleGridColumns(int mode, int billType, TStringExGrid* grid)
{
    TfrmBillMoneyExes::SetupSettleGridColumns(mode, billType, grid);
    if (AppInfo().IndustryCode == QLatin1String("QX") && mode == 0 && settlesRepairBills(billType)) {
        // LoadSettleRowExtras checks for this width before it writes.
        grid->SetColCount(17);
        const char* captions[] = {"维修单号", "被保险人", "车牌号"};
        for (int i = 0; i < 3; ++i) {
            TGridCol* c = grid->GridCol(kRepairBillColumn + i);
            c->ColIndex = kRepairBillColumn + i;
            c->SetCaption(QString::fromUtf8(captions[i]));
            c->SetReadOnly(true);
        }
    }
    // The saved layout after the columns, so that it may hide or move them too.
    grid->LoadColCustom(QString::number(mode));
}

void TfrmBill_QP_MoneyExes::LoadSettleRowExtras(const QString& source, TStringExGrid* grid, TClientDataSet& data, int row)
{
    TfrmBillMoneyExes::LoadSettleRowExtras(source, grid, data, row);
    // The base has already filled its own cells, so returning here skips only the three extra
    // ones. A missing prepare box counts as unchecked.
    if ((source != QLatin1String("AAAAABY") && source != QLatin1String("ClientInfoSend")) ||
        AppInfo().IndustryCode != QLatin1String("QX") || BalanceMode() != 0 || !settlesRepairBills(BillType) ||
        (cbxIsPrepare && cbxIsPrepare->isChecked()) || grid->ColCount() < 17)
        return;
    const QStringList facts = repairFactsOf(data);
    for (int i = 0; i < 3; ++i)
        grid->SetGridCell(kRepairBillColumn + i, row, facts.value(i));
}

TfrmBill_QP_MoneyExes* OpenMoneyBill_QP(int billType, int billId, QChar state, QChar action,
                                        const std::function<void()>& onChanged)
{
    auto* form = new TfrmBill_QP_MoneyExes;
    // Connected before OpenBill, so the callback is in place once the bill is open; the bill's own
    // arguments are dropped.
    if (onChanged)
        form->FOnBillSaved = [onChanged](TfrmBaseBillForm*, int, int, int) { onChanged(); };
    // No colour and size grid mode here: the variant's columns are its own.
    form->OpenBill(billType, billId, state, action);
    // Callers must expect null when the form did not become ready; otherwise the returned form is
    // already shown.
    if (!form->Ready)
        return nullptr;
    form->ShowInMdiArea();
    return form;
}
