/*
 * Gives the journal typed functions over numbered server methods. Most build an argument list with
 * the user and a company in front, send it through CallServer and reduce the answer to a result
 * code. The answer mirrors the argument list: texts and counts filled in by the server are read at
 * the position where an empty value was sent, so argument order and read indexes have to change
 * together.
 */
#include "bills/journal/JournalCalls.h"

#include "bills/framework/BillPayNumber.h"
#include "bills/journal/uQueryBillMasterEdit.h"
#include "core/util/NumberUtils.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

namespace ycb::journal {

int SrvCopyBillToDraft(int billId) { return ResultCode(CallServer(1111, {GetUserID(), GetCompanyID(), billId, 0})); }

int SrvRedReverseBill(const QString& companyId, int billId, QString& goods)
{
    const QVariantList r = CallServer(1037, {GetUserID(), companyId, billId, QString(), QString(), QString(), QString(), 0});
    goods = r.value(3).toString();
    return ResultCode(r);
}

int SrvSetBillOver(int billId) { return ResultCode(CallServer(1047, {GetUserID(), GetCompanyID(), billId, -1, 1, 0})); }

int SrvDeleteOrderBill(int billId) { return ResultCode(CallServer(1062, {GetUserID(), GetCompanyID(), billId, 0})); }

int SrvEditBillMaster(int billId, const TPostedBillHeader& h)
{
    return ResultCode(CallServer(1036, {GetUserID(), GetCompanyID(), billId, h.PersonID, h.BranchID, h.Number, h.Summary, QString(),
                                        h.InvoiceType, h.InvoiceNo, ParseFloat(h.InvoiceSumTo), h.FirstDate, h.SecondDate,
                                        h.FreightID, h.InvoiceTypeIndex, 0}));
}

int SrvSetPostedSummary(int billId, int billType, const QString& text) { return SetBillSummary(billId, billType, text); }

int SrvQueryBillListFirst(TClientDataSet& into, const QString& companyId, const QVariantList& conditions, int first,
                          int& listed, QByteArray& marks)
{
    // -1 stays as the mark that no list size came back, which keeps that case apart from the 0 of
    // an empty list.
    listed = -1;
    marks.clear();
    return PullPrepared(into, QStringLiteral("QueryProvider"), [&] {
        const QVariantList args = QVariantList{GetUserID(), companyId} + conditions + QVariantList{first, 0, QByteArray(), 0};
        const QVariantList out = CallServer(1114, args);
        // `conditions` varies in length, so the outputs are counted from the end: of first, 0,
        // empty bytes, 0 the second is the list size and the third the marks. An answer of another
        // length leaves both at their start values.
        if (out.size() == args.size()) {
            listed = out[args.size() - 3].toInt();
            marks = out[args.size() - 2].toByteArray();
        }
        return ResultCode(out);
    });
}

int SrvTransferBillToAccounting(int billId, QString& message)
{
    const QVariantList r = CallServer(1030, {GetUserID(), GetCompanyID(), billId, QString(), 0});
    message = r.value(3).toString();
    return ResultCode(r);
}

int SrvTransferPeriodToAccounting(int billType, const QString& firstDate, const QString& lastDate, QString& message)
{
    const QVariantList r = CallServer(1299, {GetUserID(), GetCompanyID(), billType, firstDate, lastDate, QString(), 0});
    message = r.value(5).toString();
    return ResultCode(r);
}

} // namespace ycb::journal
