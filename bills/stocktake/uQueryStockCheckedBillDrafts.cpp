// The differences of a count as draft bills: rows counted below their book quantity go into
// loss drafts (133), rows counted above it into gain drafts (134), serial-managed rows by their
// lost and found serials. Each kind is split into drafts of a bounded number of rows; the drafts
// are written through the bill-saving methods and post as any stock adjustment bill.
#include "bills/framework/BillFrameCalls.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <cmath>

using namespace chk;

namespace {

// Lengths of the value lists for calls 1006 and 1007. The last master position also serves as the
// index at which the new draft's id is read from the answer, so the length and that read change
// together.
constexpr int kDraftMasterValues = 60;
constexpr int kDraftLineValues = 72;

void draftMessage(const QString& caption, const char* text, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, QString::fromUtf8(text), QStringLiteral("myok"), answer, icon);
}

// A failed toInt yields 0, so the ok flag is what separates a stored 0 from an empty or
// non-numeric parameter, and only the latter two give def.
int draftIntParam(const char* name, int def)
{
    bool ok = false;
    const int v = GetSysParam(QString::fromLatin1(name), QString()).trimmed().toInt(&ok);
    return ok ? v : def;
}

} // namespace

// Reads the serial text as groups of three lines, the third being the status: "1" is taken for 133
// and "2" for 134. The first two lines of each match are joined with a carriage return after each.
// "A\rB\r1\rC\rD\r2" gives {1, "A\rB\r"} for 133 and {1, "C\rD\r"} for 134. Any other bill type
// gives an empty result.
std::pair<int, QString> TfrmQueryStockCheckedBill::PickSerialsByStatus(const QString& serialText, int billType)
{
    const QString wanted = billType == 133 ? QStringLiteral("1") : billType == 134 ? QStringLiteral("2") : QString();
    if (wanted.isEmpty())
        return {0, QString()};
    QString normal = serialText;
    // CRLF has to be folded before the single LF. The other way round each CRLF would become two
    // separators, and the extra empty line would shift every group after it.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList lines = normal.split(QLatin1Char('\r'));
    int count = 0;
    QString pairs;
    // The bound skips an incomplete group at the end, including the empty piece that split leaves
    // after a closing separator.
    for (int i = 0; i + 2 < lines.size(); i += 3) {
        if (lines[i + 2].trimmed() != wanted)
            continue;
        pairs += lines[i] + QLatin1Char('\r') + lines[i + 1] + QLatin1Char('\r');
        ++count;
    }
    return {count, pairs};
}

void TfrmQueryStockCheckedBill::tbDraftClick()
{
    if (MainGrid->GetGridCell(vRow, 1).trimmed().isEmpty())
        return;
    // The parameter is read again on each run, and values below 6 are raised to 6.
    DraftRowLimit = qMax(6, draftIntParam("BillRowCount", 50));
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("是否将当前盘点数据生成草稿？"), QStringLiteral("myokcancel"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    // CreateCheckDraft counts up from here across both kinds, so the total in the message covers
    // losses and gains together.
    DraftsCreated = 0;
    // Both results are stored before they are tested. Putting the calls straight into the || would
    // skip the gain drafts whenever loss drafts were made.
    const bool losses = GenerateCheckDrafts(133);
    const bool gains = GenerateCheckDrafts(134);
    if (losses || gains)
        ShowMessageForm(QStringLiteral("提示"),
                        QStringLiteral("当前仓库的盘点数据成功生成草稿！共") + QString::number(DraftsCreated) + QStringLiteral("张。"),
                        QStringLiteral("myok"), answer, QStringLiteral("info"));
    else
        ShowMessageForm(QStringLiteral("警告"), QStringLiteral("盈亏数量为0，不能生成草稿"), QStringLiteral("myok"), answer, QStringLiteral("j"));
}

// Works in two passes over the numbered rows. The first finds out whether this kind has anything
// to write and prepares the serial pairs; the second writes the lines and opens further drafts as
// they fill up. The result is false when there is nothing to write or when a draft or line fails.
bool TfrmQueryStockCheckedBill::GenerateCheckDrafts(int billType)
{
    if (billType != 133 && billType != 134)
        return false;
    // Turns the difference into a positive quantity for the kind being run. A difference of -3
    // becomes 3 for 133 and is written; for 134 it stays -3 and is passed over.
    const int sign = billType == 133 ? -1 : 1;
    m_runType = billType;
    m_detailValue = 0;
    // The first row without a row number ends both passes, so rows below a gap are not reached.
    const auto numbered = [this](int r) { return !MainGrid->GetGridCell(vRow, r).trimmed().isEmpty(); };
    bool any = false;
    // This pass must not stop at the first hit: it also fills bPairs and bPairCount for each
    // serial row, replacing what the run for the other kind left there.
    for (int r = 1; r < MainGrid->RowCount() && numbered(r); ++r) {
        if (GridTemp->Cells(bSerial, r).trimmed() != QLatin1String("1")) {
            any = any || ParseFloat(MainGrid->GetGridCell(vDiff, r)) * sign > 0;
            continue;
        }
        const auto [count, pairs] = PickSerialsByStatus(GridTemp->Cells(bSerialText, r), billType);
        GridTemp->SetCells(bPairs, r, pairs);
        GridTemp->SetCells(bPairCount, r, RoundByKindText(1, count));
        any = any || count > 0;
    }
    // The first draft is created only once a row is known to qualify, which avoids a draft without
    // lines.
    if (!any || !CreateCheckDraft())
        return false;
    for (int r = 1; r < MainGrid->RowCount() && numbered(r); ++r) {
        QString pairs;
        double qty = 0, referQty = 0, ratio = 0;
        if (GridTemp->Cells(bSerial, r).trimmed() == QLatin1String("1")) {
            qty = ParseFloat(GridTemp->Cells(bPairCount, r));
            if (qty <= 0.00001)
                continue;
            pairs = GridTemp->Cells(bPairs, r);
        } else {
            qty = ParseFloat(MainGrid->GetGridCell(vDiff, r));
            referQty = ParseFloat(MainGrid->GetGridCell(vReferDiff, r));
            // Zero differences leave here, ahead of the division that forms the ratio.
            if (std::fabs(qty) < 1e-12)
                continue;
            qty *= sign;
            referQty *= sign;
            // Both quantities carry the same sign factor, so the ratio is unaffected by it: -6
            // over -3 gives 2, just as 6 over 3 does. Serial rows keep a reference quantity and
            // ratio of 0.
            ratio = referQty / qty;
            if (qty < 0)
                continue;
        }
        // Tested before a line is added, so a further draft is opened only when another row is
        // waiting for it. CreateCheckDraft sets the counter back to 1; with a limit of 6, lines
        // are added at counter values 1 to 5 and the next row starts a new draft.
        if (m_rowCounter >= DraftRowLimit && !CreateCheckDraft())
            return false;
        try {
            if (!AddCheckDraftRow(r, qty, referQty, ratio, pairs))
                return false;
        } catch (const ServerError&) {
            draftMessage(QStringLiteral("错误"), "连接服务器失败，请检查网络是否正确连接。", QStringLiteral("stop"));
            return false;
        }
        ++m_rowCounter;
    }
    return true;
}

// Saves the master record for the current m_runType and makes it the target of the lines that
// follow. m_draftId, the row counter and DraftsCreated change only after the server has returned a
// non-negative id; on failure the user has already been told when false comes back.
bool TfrmQueryStockCheckedBill::CreateCheckDraft()
{
    const QString person = PersonID == QLatin1String("00000") ? QString() : PersonID;
    // Kept in a member because every line of the draft is sent with the same date as its master.
    m_draftDate = CheckDate.trimmed().isEmpty() ? GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd")) : CheckDate;
    try {
        QString number;
        // A number is drawn from the server counter only if option 13 is on and the two parameters
        // are not at 1 and 2 together. Otherwise the draft is sent with an empty number.
        if (SysOption(13) && !(draftIntParam("BillNumberNewBill", 0) == 1 && draftIntParam("BillNumberEffect", 0) == 2)) {
            const QVariant counter = ycb::bills::frame::SrvBillNumber(ycb::bills::frame::BillNumberPrefix(), 2, m_runType, QString(), QString());
            number = ycb::FormatBillNumber(counter.toInt(), ycb::bills::frame::BillNumberFormat(m_runType), QDateTime(GetBusinessDate(), QTime()));
        }
        QVariantList a(kDraftMasterValues);
        // Positions are 1-based here while the list is 0-based: position 60 is a[59], the element
        // read back as the id.
        const auto put = [&a](int pos, const QVariant& v) { a[pos - 1] = v; };
        // Everything is first set to empty text, then the numeric positions to 0, then the real
        // values. The order matters, since later puts overwrite earlier ones.
        for (int i = 1; i <= kDraftMasterValues; ++i)
            put(i, QString());
        for (int i : {3, 6, 17, 22, 23, 25, 30, 31, 35, 36, 38, 42, 47, 48, 51, 54, 57, 58, 59})
            put(i, 0);
        for (int i : {27, 40, 41, 43, 44, 45, 46})
            put(i, 0);
        put(1, GetUserID());
        put(2, GetCompanyID());
        put(4, m_draftDate);
        put(5, number);
        put(7, m_runType);
        put(12, person);
        put(13, StockID);
        put(15, QStringLiteral("1"));
        put(16, QStringLiteral("checke"));
        put(18, QStringLiteral("accounte"));
        put(19, GetUserID());
        put(20, 1);
        put(21, QStringLiteral("F"));
        put(28, false);
        put(29, false);
        put(52, GetShopID());
        put(60, 0);
        const qint64 id = CallServer(1006, a).value(kDraftMasterValues - 1).toLongLong();
        if (id < 0) {
            draftMessage(QStringLiteral("错误"), "保存数据失败，请检查网络是否正确连接。", QStringLiteral("stop"));
            return false;
        }
        m_draftId = id;
    } catch (const ServerError&) {
        draftMessage(QStringLiteral("错误"), "连接服务器失败，请检查网络是否正确连接。", QStringLiteral("stop"));
        return false;
    }
    m_rowCounter = 1;
    ++DraftsCreated;
    return true;
}

// Sends one line to the draft in m_draftId, so CreateCheckDraft must have succeeded first. The
// quantity arrives positive for losses and gains alike; the bill type at position 38 tells them
// apart. A negative result is reported here, whereas a ServerError passes through to
// GenerateCheckDrafts, which shows the message.
bool TfrmQueryStockCheckedBill::AddCheckDraftRow(int row, double quantity, double referQuantity, double referRatio,
                                                 const QString& pairs)
{
    const double p = ParseFloat(GridTemp->Cells(bPrice, row));
    const double retail = ParseFloat(GridTemp->Cells(bRetail, row));
    const double amount = std::fabs(p * quantity);
    const QString ware = GridTemp->Cells(bWare, row);
    int unitNo = 0;
    QString unitId, unitName;
    double rate = 1;
    ycb::GetWareBaseUnit(ware, unitNo, unitId, unitName, rate);
    const int costing = GridTemp->Cells(bCosting, row).trimmed().toInt();
    // Only costing 3 sends the price and amount at positions 17 and 18 as well; other costings
    // send 0 there. With price 2.5 and quantity 4, position 17 gets 10 or 0, while positions 22
    // and 28 get 10 in both cases.
    const bool manual = costing == 3;
    bool batchOk = false;
    const int batch = GridTemp->Cells(bBatch, row).trimmed().toInt(&batchOk);
    QString account = ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    if (account.isEmpty())
        account = QStringLiteral("0000100001");

    QVariantList a(kDraftLineValues);
    const auto put = [&a](int pos, const QVariant& v) { a[pos - 1] = v; };
    for (int i = 1; i <= kDraftLineValues; ++i)
        put(i, QString());
    for (int i : {32, 33, 34, 35, 68})
        put(i, 0);
    for (int i = 43; i <= 55; ++i)
        put(i, 0);
    for (int i = 61; i <= 66; ++i)
        put(i, 0);
    put(1, GetUserID());
    put(2, GetCompanyID());
    put(3, m_draftId);
    put(4, account);
    put(7, StockID);
    put(9, ware);
    put(10, GridTemp->Cells(bPosition, row));
    put(12, quantity);
    put(13, referRatio);
    put(14, referQuantity);
    put(15, 1);
    put(16, p);
    put(17, manual ? amount : 0.0);
    put(18, manual ? p : 0.0);
    put(19, GridTemp->Cells(bBatchCode, row));
    // Batch text that is not an integer, empty text included, is sent as -9999, which keeps it
    // distinct from a real batch 0.
    put(20, batchOk ? batch : -9999);
    put(21, p);
    put(22, amount);
    put(23, GridTemp->Cells(bProduceDate, row));
    put(24, GridTemp->Cells(bExpiry, row));
    put(27, p);
    put(28, amount);
    put(30, m_draftDate);
    put(31, 1001);
    put(36, pairs);
    put(37, 1);
    put(38, m_runType);
    put(39, costing);
    put(40, unitNo);
    put(41, unitId);
    put(42, rate);
    put(60, retail);
    // Position 71 goes both ways: the value returned by one line is sent with the next. It
    // restarts at 0 for each bill type, not for each draft.
    put(71, m_detailValue);
    put(72, 0);
    const QVariantList back = CallServer(1007, a);
    m_detailValue = back.value(70).toInt();
    if (back.value(71).toLongLong() < 0) {
        draftMessage(QStringLiteral("错误"), "保存数据失败，请检查网络是否正确连接。", QStringLiteral("stop"));
        return false;
    }
    return true;
}
