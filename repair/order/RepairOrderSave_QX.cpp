/*
 * Checks, saves, walks and deletes repair orders by numbered server calls. SaveCommand has the
 * grids checked, asks a new order for its kind and saves; SaveBill then sends the header, the
 * lines of each grid, the window's own rows and a closing call, in that order, because everything
 * after the header carries the id the header call returned. Grid rows are read together with a
 * hidden link grid, whose cell 0 holds the stored line id: blank for an unused row, 0 for a new
 * one. After a save, a cancel, a step to a neighbour or a deletion, the form is filled again
 * through LoadBill.
 */
#include "repair/order/RepairOrderSave_QX.h"

#include "online/records/CarRecord.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/NegativeStock.h"
#include "bills/framework/PostErrors.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppTitle.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "repair/order/BaseBillForm_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairMaster_QX.h"

#include <QDialog>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace repairordersave {

const QString kInfoCaption = QStringLiteral("提示信息");
const QString kDbFailed = QStringLiteral("数据库操作失败！");

// The message has a single button, so the answer is dropped.
void say(const QString& text, const QString& caption = kInfoCaption, const QString& icon = {})
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// Reading cells: blank is empty or only spaces; numbers parse tolerantly; ids that are no integer
// read as 0.
struct RowReader {
    const TStringExGrid* grid;
    const TStringExGrid* link;
    int row;
    QString cell(int c) const { return grid->GetGridCell(c, row); }
    // A link grid that is missing or has fewer rows reads as empty, which makes used() false and
    // the ids 0.
    QString hidden(int c) const { return link && row < link->RowCount() ? link->GetGridCell(c, row) : QString(); }
    double number(int c) const { return ParseFloat(cell(c)); }
    static int integer(const QString& text)
    {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        return ok ? v : 0;
    }
    int hiddenId(int c) const { return integer(hidden(c)); }
    // Every check and save loop here skips unused rows by this test, so a row whose hidden cell 0
    // was never set is neither checked nor sent.
    bool used() const { return !IsBlank(hidden(0)); }
};

// One check of a used row: the failure text when it fails.
struct RowCheck {
    // Returns true when the row is wrong, not when it passes.
    std::function<bool(const RowReader&)> fails;
    const char* text;
};

// These texts follow the prefix and the row number, as in "维修项目信息,第 3 行录入错误,请录入数量！", hence the
// leading blank. They are narrow literals and have to go through fromUtf8.
const char* const kChooseAccount = " 行录入错误,请选择账类！";
const char* const kEnterQuantity = " 行录入错误,请录入数量！";
const char* const kEnterPrice = " 行录入错误,请录入单价！";

bool bothBlank(const RowReader& r, int a, int b) { return IsBlank(r.cell(a)) && IsBlank(r.cell(b)); }

// The prefix and the checks of each kind, in order; kind 4 has its own passes.
bool kindChecks(int kind, QString* prefix, QList<RowCheck>* checks)
{
    using R = const RowReader&;
    // The order in each list matters, because CheckGridRows_QX reports the first failing check and
    // stops. A kind without an entry returns false, and its grid passes unchecked.
    switch (kind) {
    case rgCheckIn:
        *prefix = QStringLiteral("进厂检测信息,第 ");
        *checks = {{[](R r) { return bothBlank(r, 1, 2); }, " 行录入错误,进厂检测代码、名称不能同时为空！"},
                   {[](R r) { return r.hiddenId(4) == 0; }, kChooseAccount}};
        return true;
    case rgRepairItems:
        *prefix = QStringLiteral("维修项目信息,第 ");
        *checks = {{[](R r) { return IsBlank(r.hidden(2)); }, " 行录入错误,请选择维修项目！"},
                   {[](R r) { return !(r.number(6) > 0) && RowReader::integer(r.cell(13)) == 1; }, kEnterQuantity},
                   {[](R r) { return r.hiddenId(4) == 0; }, kChooseAccount}};
        return true;
    case rgFreeItems:
        *prefix = QStringLiteral("会员免费项目信息,第 ");
        *checks = {{[](R r) { return IsBlank(r.hidden(2)); }, " 行录入错误,请选择会员免费项目！"},
                   {[](R r) { return !(r.number(4) > 0); }, " 行录入错误,请录入免费次数！"}};
        return true;
    case rgRequiredParts:
        *prefix = QStringLiteral("需求配件信息,第 ");
        *checks = {{[](R r) { return IsBlank(r.hidden(6)); }, " 行录入错误,请选择配件！"},
                   {[](R r) { return !(r.number(10) > 0); }, " 行录入错误,请录入需求数量！"},
                   {[](R r) { return !(r.number(11) > 0); }, kEnterPrice},
                   {[](R r) { return r.hiddenId(9) == 0; }, kChooseAccount}};
        return true;
    case rgPlusItems:
        *prefix = QStringLiteral("附加项目信息,第 ");
        *checks = {{[](R r) { return IsBlank(r.hidden(2)); }, " 行录入错误,请选择附加项目！"},
                   {[](R r) { return !(r.number(6) > 0); }, kEnterQuantity},
                   {[](R r) { return !(r.number(9) > 0); }, kEnterPrice},
                   {[](R r) { return r.hiddenId(4) == 0; }, kChooseAccount}};
        return true;
    case rgAccessories:
        *prefix = QStringLiteral("随车附件信息,第 ");
        *checks = {{[](R r) { return bothBlank(r, 1, 2); }, " 行录入错误,随车附件代码、名称不能同时为空！"},
                   {[](R r) { return !(r.number(4) > 0); }, kEnterQuantity}};
        return true;
    case rgCompletion:
        *prefix = QStringLiteral("完工检测信息,第 ");
        *checks = {{[](R r) { return bothBlank(r, 1, 2); }, " 行录入错误,完工检测代码、名称不能同时为空！"}};
        return true;
    default:
        return false;
    }
}

// The issued parts: account and cost price, quantities unless merged, and with option 204 on a
// repair or quick-service order no part given back beyond what the order holds.
bool checkIssuedParts(TStringExGrid* grid, int billType)
{
    // Runs in passes over the whole grid: first account and price of each row, then the
    // quantities, then the balance per part. A wrong account in row 5 is therefore reported before
    // a missing quantity in row 1.
    const QString prefix = QStringLiteral("领用配件信息,第 ");
    TStringExGrid* link = grid->LinkGrid();
    const auto rowOf = [&](int r) { return RowReader{grid, link, r}; };
    for (int r = 1; r < grid->RowCount(); ++r) {
        const RowReader row = rowOf(r);
        if (!row.used())
            continue;
        if (row.hiddenId(9) == 0) {
            say(prefix + QString::number(r) + QString::fromUtf8(kChooseAccount));
            return false;
        }
        // Hidden cell 21 is the cost and cell 15 the price: a cost of 100 against a price of 80 is
        // below cost, equal amounts are not.
        const bool belowCost = ParseFloat(row.hidden(21)) > row.number(15);
        // Option 16 refuses outright and is tested first, so the question of option 61 comes up
        // only when 16 is off.
        if (belowCost && SysOption(16)) {
            say(prefix + QString::number(r) + QStringLiteral(" 行售价低于成本价！"));
            return false;
        }
        if (belowCost && SysOption(61)) {
            QString answer;
            ShowMessageForm(kInfoCaption, prefix + QString::number(r) + QStringLiteral(" 行售价低于成本价，是否继续保存！"),
                            QStringLiteral("myyesno"), answer, QStringLiteral("stop"));
            // The yes button also answers "myok"; any other answer stops the save.
            if (answer != QLatin1String("myok"))
                return false;
        }
    }
    if (grid->GradingTag != 1)
        for (int r = 1; r < grid->RowCount(); ++r) {
            const RowReader row = rowOf(r);
            // Only zero is refused here. A negative quantity is a part given back and goes on to
            // the balance below.
            if (row.used() && row.number(14) == 0) {
                say(prefix + QString::number(r) + QString::fromUtf8(kEnterQuantity));
                return false;
            }
        }
    if (!link || !SysOption(204) || (billType != 251 && billType != 255))
        return true;
    // Hidden cell 22 serves as a "counted" mark for this pass. Marks left from an earlier check
    // would make rows be skipped, so they are cleared first.
    for (int r = 1; r < link->RowCount(); ++r)
        link->SetGridCell(22, r, QString());
    for (int r = 1; r < grid->RowCount() && r < link->RowCount(); ++r) {
        const RowReader row = rowOf(r);
        // A balance is started only by a new row with a negative quantity whose part has not been
        // counted yet; stored rows alone never start one.
        if (row.hidden(0) != QLatin1String("0") || !(row.number(14) < 0) || RowReader::integer(row.hidden(22)) != 0)
            continue;
        double total = 0;
        // Sums all rows of the same part, stored and new, and marks them so that each part is
        // judged once. A stored 5 and a new -3 leave 2 and pass; a stored 5 and a new -6 leave -1
        // and are refused.
        for (int o = 1; o < grid->RowCount() && o < link->RowCount(); ++o) {
            const RowReader other = rowOf(o);
            if (!other.used() || other.hidden(6) != row.hidden(6) || RowReader::integer(other.hidden(22)) != 0)
                continue;
            total += other.number(14);
            link->SetGridCell(22, o, QStringLiteral("1"));
        }
        if (total < 0) {
            say(prefix + QString::number(r) + QStringLiteral(" 行录入错误,配件数量小于0！"));
            return false;
        }
    }
    return true;
}

// ---- the line savers ----------------------------------------------------------------------------

struct LineSaver {
    int kind;
    // The number of the server call that stores one line of this kind.
    int disp;
    // Values from position 7 on: cN a cell, hN a hidden cell, with the conversion T text, I integer,
    // F number, D date-time, Y date; a bare 0 or 1 a number, '' an empty text.
    const char* values;
};

// The order of the items is the order of the call's arguments, so adding or moving one shifts
// everything behind it. In the first entry "c1T" sends cell 1 as text at position 7, and "h2I"
// sends hidden cell 2 as an integer at position 10.
const LineSaver kLineSavers[] = {
    {rgCheckIn, 10011, "c1T c2T c5T h2I c8T h3I h4I 0 c11F c12F c14F c15F c13F"},
    {rgRepairItems, 10012,
     "h2I h3T c14T h4I c5T h7I c26T h6T c30T c16F c17F c6F c7F c8F c10F c11F c12F c13I c27I c9I c28I c29I h8I c18D "
     "c19D c20D c21T h9T h10T h11T h12T h13T h14T h15T h16T h17T h18T h19T h20T h21T h22T c23F h34F h35F h36F h37F "
     "h38F h39F h40F h41F h42F h43F h44F c31T"},
    {rgFreeItems, 10184,
     "h2I c9T 0 c8T 0 '' h5T '' c11F c12F c16F c17F c18F 1 c17F c18F 1 0 0 0 h3I c4F 0 0 '' '' '' c13T h6T h7T h8T "
     "h9T h10T h11T h12T h13T h14T h15T h16T h17T h18T h19T c15F h31F h32F h33F h34F h35F h36F h37F h38F h39F h40F "
     "h41F"},
    {rgRequiredParts, 10013,
     "c27I h6T h8I h9I h7T c23D c10F c19F c20F c21F c22F c17F c28I c29T c30T c13F c14F c11F c15F c12F c25I h12I h11T "
     "h13F h14T c39T"},
    {rgIssuedParts, 10029,
     "h11I h12I h6T h8I h9I '' '' c14F c15F c16F c17F c18F c19F h13T h14T h15I c13T h16I c12T h21F h24I h23T h25F "
     "h27T c31T"},
    {rgPlusItems, 10014, "h2I h4I c6F c7F c8F c11F c9F c10F h3T c14T c15T c16T c17F c18T"},
    {rgAccessories, 10015, "c1T c2T c3I c4F c5T"},
    {rgCompletion, 10016, "c1T c2T c3T h2I c6T h3I c9I c10Y"},
};

// Null for a kind without a saver; SaveGridRows_QX then reports success and sends nothing.
const LineSaver* lineSaverOf(int kind)
{
    for (const LineSaver& s : kLineSavers)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

// The values of one line; `row` null for a deletion (0 for numbers, empty texts).
QVariantList lineValues(const LineSaver& saver, const RowReader* row)
{
    // Each item adds exactly one value, with or without a row, so a deletion has as many arguments
    // as a save.
    QVariantList out;
    for (const QString& item : QString::fromLatin1(saver.values).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (item == QLatin1String("''")) {
            out << QString();
            continue;
        }
        if (item == QLatin1String("0") || item == QLatin1String("1")) {
            // The fixed numbers stand for themselves in a saved line and become 0 in a deletion.
            out << (row ? item.toInt() : 0);
            continue;
        }
        const QChar conv = item.back();
        // Dates travel as text, so a deletion sends an empty text for them and not 0.
        const bool textual = conv == QLatin1Char('T') || conv == QLatin1Char('D') || conv == QLatin1Char('Y');
        if (!row) {
            out << (textual ? QVariant(QString()) : QVariant(0));
            continue;
        }
        // Cuts off the first and last letter: "h34F" has four characters, and the two from index 1
        // give column 34, read from the link grid and converted by 'F'.
        const int col = item.mid(1, item.size() - 2).toInt();
        const QString text = item.front() == QLatin1Char('c') ? row->cell(col) : row->hidden(col);
        switch (conv.toLatin1()) {
        case 'I': out << RowReader::integer(text); break;
        case 'F': out << ParseFloat(text); break;
        case 'D': out << ReformatDateTimeText(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")); break;
        case 'Y': out << ReformatDateTimeText(text, QStringLiteral("YYYY-MM-DD")); break;
        default: out << text; break;
        }
    }
    return out;
}

bool sendLine(const LineSaver& saver, int op, int billId, int detailId, int sequence, const QVariantList& values)
{
    // These six values fill positions 1 to 6, which is why the item lists start at 7; a closing 0
    // follows the line's values.
    QVariantList args{GetUserID(), GetCompanyID(), op, billId, detailId, sequence};
    args << values << 0;
    // Only -1 counts as a failure; any other result lets the save go on.
    if (ResultCode(CallServer(saver.disp, args)) == -1) {
        say(kDbFailed);
        return false;
    }
    return true;
}

const QString kDeleteCaption = QStringLiteral("反冲错误");

// The message of a reversal's refusal; empty for the codes the result messages judge.
QString deleteRefusal(int code, const QString& goodsId, QString* icon)
{
    // Looked up through a lambda, so the name is fetched just for the codes whose message mentions
    // the goods.
    const auto goods = [&] { return ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), goodsId); };
    const QString posting = QStringLiteral("在过账时发生下列错误，不能过账。\r错误类型：");
    *icon = QStringLiteral("info");
    // The messages of this first switch are shown with the "info" icon. The second switch clears
    // it, since those texts are posting errors shown without one.
    switch (code) {
    case -116: return QStringLiteral("对不起，这张单据已经是红冲单据，不能再反冲！");
    case -114:
    case -14: return QStringLiteral("对不起，这张单据的日期小于本月的起始日期，不能反冲！");
    case -110: return QStringLiteral("商品[") + goods() + QStringLiteral("]已经分类或删除，不能进行红字反冲！");
    case -109:
    case -9: return QStringLiteral("数据库操作错误，");
    case -101:
    case -100: return QStringLiteral("对不起，这张单据不能反冲！");
    case -1: return QStringLiteral("商品[") + goods() + QStringLiteral("]库存数量不够，不能进行红字反冲！");
    default: break;
    }
    icon->clear();
    switch (code) {
    case -54: return posting + QStringLiteral("系统不允许零成本出库!");
    case -53: return posting + QStringLiteral("商品数量与序列号个数不等，不能过账!");
    case -52: return posting + QStringLiteral("商品[") + goods() + QStringLiteral("]库存中已经存在相同的序列号!");
    case -51: return posting + QStringLiteral("商品[") + goods() + QStringLiteral("]库存中序列号不存在!");
    // An empty text sends DeleteCommand on to ShowBillResultMessageQX, which then decides between
    // success and failure.
    default: return {};
    }
}

void writeOrderLog(TfrmBaseBillForm_QX& form, const char* action)
{
    WriteWorkLog(form.windowTitle(), QString::fromUtf8(action),
                 GetUserName() + QStringLiteral(" 单号：") + form.BillNumberText);
}

} // namespace repairordersave

// Puts the new number in the record and in the header control, so both agree. It has to run before
// SaveBillMaster_QX, whose header call carries Master.Number.
void repairordersave::DrawBillNumber(TfrmBaseBillForm_QX& form)
{
    using namespace ycb::bills::frame;
    const int counter = LastBillCounter(BillNumberPrefix(), form.BillType);
    form.Master.Number =
        ycb::FormatBillNumber(counter, BillNumberFormat(form.BillType), GetBusinessDate().startOfDay());
    form.SetHeaderText(1001, form.Master.Number);
}

using namespace repairordersave;

bool CheckGridRows_QX(TStringExGrid* grid, int, int billType, int gridKind, const TBillMasterRecord*)
{
    if (!grid)
        return true;
    // Issued parts need questions to the user and sums across rows, which the simple per-row
    // checks cannot express.
    if (gridKind == rgIssuedParts)
        return checkIssuedParts(grid, billType);
    QString prefix;
    QList<RowCheck> checks;
    if (!kindChecks(gridKind, &prefix, &checks))
        return true;
    for (int r = 1; r < grid->RowCount(); ++r) {
        const RowReader row{grid, grid->LinkGrid(), r};
        if (!row.used())
            continue;
        for (const RowCheck& check : checks)
            if (check.fails(row)) {
                // Stops at the first wrong row, so the user sees one message per attempt.
                say(prefix + QString::number(r) + QString::fromUtf8(check.text));
                return false;
            }
    }
    return true;
}

QString BuildBillSummaryText_QX(const QString& clientId, const QString& employeeId, const QString& plate, int billType)
{
    // Indexed by billType - 251, so the order follows the types: 251 takes the first prefix and
    // 255 the fifth. The range test below keeps the index inside the array.
    static const char* const prefixes[] = {"汽修接车【", "报销单【", "理赔索赔单【", "保险理赔单【", "美容快修【"};
    if (billType < 251 || billType > 255)
        return {};
    // The lookup works on copies of the two ids, and the copies are what the text below uses; the
    // caller's values stay unchanged.
    QString account, ware, client = clientId, employee = employeeId, branch, stock;
    ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
    // For type 251 the result reads 汽修接车【client】车牌【plate】：employee, with a full-width colon; the
    // other types have a plain one.
    return QString::fromUtf8(prefixes[billType - 251]) + client + QStringLiteral("】车牌【") + plate +
           (billType == 251 ? QStringLiteral("】：") : QStringLiteral("】:")) + employee;
}

int SaveBillMaster_QX(int billType, TBillMasterRecord& m)
{
    // Stays 0 until the header call has returned an id. If that call fails or throws, 0 goes back,
    // and SaveBill takes it as a failed save.
    int billId = 0;
    try {
        // The summary is built only with option 33; otherwise the header gets an empty one.
        const QString summary = SysOption(33) ? BuildBillSummaryText_QX(m.ClientID, m.PersonID, m.cLongName, billType) : QString();
        const QVariantList header{GetUserID(), GetCompanyID(), m.Date, m.Number, billType, summary, m.Memo, m.ClientID,
                                  m.PersonID, m.Period, m.AuditingMan, m.VipCardID, m.VipDiscFlag ? 1 : 0,
                                  m.VipSaveFlag ? 1 : 0, m.VipDiscount, m.InvoiceType, m.InvoiceNo, m.InvoiceDate,
                                  m.InvoiceSumTo, GetShopID(), 0};
        // The result of this call is the id under which the order record, the lines and the
        // closing call are sent, so nothing else can go before it.
        const int result = ResultCode(CallServer(10051, header));
        if (result == -1) {
            say(kDbFailed);
            return 0;
        }
        billId = result;
        // The default is written into the caller's record, not just into the call, so the form's
        // Master holds it from here on.
        if (m.RepairStep.isEmpty())
            m.RepairStep = QStringLiteral("在修");
        // The values are matched by position, as in the header list, so a new field cannot be put
        // in the middle without a matching change in the call.
        const QVariantList order{
            GetUserID(), GetCompanyID(), billId, m.InDate, m.OwnNumber, m.BillStep, m.CarID, m.RepairStep, m.ServiceType,
            m.RepairType, m.MemberType, m.ActionerID, m.PlanOverDate, m.CClientID, m.IClientID, m.InMileage,
            m.OutMileage, m.InsureNo, m.OilStatus, m.GuestMemo, m.CertNo, m.OverDate, m.RepairPoint, m.AssureDate,
            m.RepairBillID, m.RepairAccountCode, m.WClientID, m.ConfirmSumTo, m.EstimateSumTo, m.RepairBookSumTo,
            m.SenderName, m.SenderSex, m.SenderMovePhone, m.SenderTelePhone, m.SenderAddress, m.IsRecOldPart,
            m.RecOldPart, m.PClientID, m.WarnNo, m.WarnerName, m.DriverName, m.DriverMovephone, m.InsurePersonID,
            m.InsurePersonMovephone, m.InsureAdventDate, m.ConfirmerID, m.WarnDate, m.InsureAdventAddress, m.BreakSite,
            m.ConfirmerName, m.InsureReceiverID, m.ConfirmDate, m.CPayPPer, m.CPayPSumTo, m.InsureState,
            m.InsureOddsReason, m.MasterCarID, m.MasterBillID, m.MasterInsureID, 0};
        if (ResultCode(CallServer(10010, order)) == -1) {
            say(kDbFailed);
            return billId;
        }
        CallServer(10207, {GetUserID(), GetCompanyID(), billId, m.ShouldSumTo, m.InsureReceiverDate, m.RepairState, 0});
    } catch (const std::exception&) {
    }
    return billId;
}

bool SaveGridRows_QX(TStringExGrid* grid, int billId, int, int gridKind, const QStringList& deleted,
                     const TBillMasterRecord*)
{
    const LineSaver* saver = lineSaverOf(gridKind);
    if (!saver || !grid)
        return true;
    try {
        // One blank set of values serves all deletions, because nothing but the line id differs
        // between them.
        const QVariantList blank = lineValues(*saver, nullptr);
        for (const QString& id : deleted)
            if (!sendLine(*saver, -1, billId, RowReader::integer(id), 0, blank))
                return false;
        for (int r = 1; r < grid->RowCount(); ++r) {
            const RowReader row{grid, grid->LinkGrid(), r};
            if (!row.used())
                continue;
            // The stored id doubles as the operation. A new row has "0" there and sends 0; a
            // stored line with id 57 sends 57 as operation and as line id.
            const int detail = row.hiddenId(0);
            if (!sendLine(*saver, detail, billId, detail, row.hiddenId(1), lineValues(*saver, &row)))
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Changes price and discount only where an option allows it and the server's last value is not
// practically zero; otherwise the caller's values stay. True therefore means that the client was
// asked about, not that anything changed. A blank client gives false without a server call.
bool GetTrackedItemPrice_QX(int repairItemId, const QString& clientId, double& discount, double& price)
{
    if (IsBlank(clientId))
        return false;
    const QVariantList out =
        CallServer(10202, {GetUserID(), GetCompanyID(), repairItemId, clientId, 0.0, 0.0, 0.0, 0.0});
    const double lastPrice = out.value(5).toDouble();
    const double lastDiscount = out.value(7).toDouble();
    // Option 8 governs the price and option 47 the discount, independently of each other.
    if (SysOption(8) && std::fabs(lastPrice) > 0.00001)
        price = lastPrice;
    if (SysOption(47) && std::fabs(lastDiscount) >= 0.00001)
        discount = lastDiscount;
    return true;
}

bool ShowBillSaveChoice(int billType, int& step)
{
    // Only types 251 and 255 have the choice; the others are step 2 at once and see no dialog.
    if (billType != 251 && billType != 255) {
        step = 2;
        return true;
    }
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("选择"));
    auto* box = new QGroupBox(QStringLiteral("请选择保存类型"), &dialog);
    auto* order = new QRadioButton(QStringLiteral("工单(&R)"), box);
    auto* quote = new QRadioButton(QStringLiteral("预约/报价单(&Q)"), box);
    order->setChecked(true);
    auto* columns = new QHBoxLayout(box);
    columns->addWidget(order);
    columns->addWidget(quote);
    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        // Without the right the dialog stays open and the choice jumps back to the order, so a
        // quote cannot be accepted by pressing OK again.
        if (quote->isChecked() && !CheckRight(1002, 1, false)) {
            say(QStringLiteral("您没有预约报价的权限！"));
            order->setChecked(true);
            return;
        }
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // On cancel, step keeps the caller's value and SaveCommand stops before it writes the log or
    // the record.
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    step = quote->isChecked() ? 1 : 2;
    return true;
}

namespace repairordersave {

bool SaveGridRows(TfrmBaseBillForm_QX& form, int newBillId, int kind)
{
    return SaveGridRows_QX(form.Grid(kind), newBillId, form.BillType, kind, form.GetGridRowList(kind), &form.Master);
}

// Parts issued beyond stock ask as every posting that takes goods out does (option 83): what
// each row issues over what the stored order already holds of it.
bool confirmIssuedStock(const TfrmBaseBillForm_QX& form)
{
    TStringExGrid* grid = form.Grid(rgIssuedParts);
    if (!grid || !SysOption(83))
        return true;
    // Base quantities the stored order already holds, by line id. A new order has none, so its
    // rows count in full.
    QHash<int, double> held;
    if (form.BillID > 0) {
        TClientDataSet ds;
        if (PrepareSQLInto(ds, QStringLiteral("SELECT BillDetailID, Quantity * (CASE WHEN ISNULL(UnitRate, 0) = 0 THEN 1 ELSE "
                                              "UnitRate END) Base FROM AAAABYC WHERE BillID = %1 AND ISNULL(STBillID, 0) = 0")
                                   .arg(form.BillID))
                != -2
            && ds.Active())
            for (ds.First(); !ds.Eof(); ds.Next())
                held[FieldText(ds, "BillDetailID").toInt()] += ParseFloat(FieldText(ds, "Base"));
    }
    QList<ycb::bills::TStockOutLine> out;
    for (int r = 1; r < grid->RowCount(); ++r) {
        const RowReader row{grid, grid->LinkGrid(), r};
        // Unused rows, rows without a part and rows whose hidden cell 11 holds an id take no part
        // in the stock question.
        if (!row.used() || row.hiddenId(11) != 0 || IsBlank(row.hidden(6)))
            continue;
        // A missing or zero unit rate counts as 1, the same rule as in the query above; otherwise
        // the two quantities could not be subtracted.
        const double rate = std::fabs(ParseFloat(row.hidden(25))) < 1e-9 ? 1.0 : ParseFloat(row.hidden(25));
        // Asks only for the increase. With a rate of 2, a line stored with 4 and now showing 5
        // gives 5 * 2 - 8 = 2 base units. A new row has the id 0, finds nothing held and asks for
        // its whole quantity.
        out << ycb::bills::TStockOutLine{row.cell(1), row.cell(2), row.hidden(6), row.hidden(13), row.hidden(14),
                                         row.number(14) * rate - held.value(row.hiddenId(0)), row.hiddenId(16), row.hiddenId(15)};
    }
    return ycb::bills::ConfirmNegativeStock(out, [](const QString& question) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), question, QStringLiteral("myokcancel"), answer);
        return answer == QLatin1String("myok");
    });
}

bool SaveBill(TfrmBaseBillForm_QX& form)
{
    // The question comes before the first server call, so a refusal leaves nothing half sent and
    // draws no number.
    if (!confirmIssuedStock(form))
        return false;
    try {
        // With option 13 and NumberAtSave 1 the number is drawn at the last moment, just before
        // the header that carries it.
        if (SysOption(13) && form.NumberAtSave == 1)
            DrawBillNumber(form);
        const int id = SaveBillMaster_QX(form.BillType, form.Master);
        if (id == 0)
            return false;
        for (int k = 0; k < TfrmBaseBillForm_QX::kGridSlots; ++k) {
            TStringExGrid* grid = form.Grid(k);
            // A grid with GradingTag 1 shows merged rows, which are not the stored lines, so it is
            // not sent.
            if (grid && grid->GradingTag != 1 && !form.SaveGridRows(id, k))
                return false;
        }
        if (!form.SaveOwnRows(id))
            return false;
        // The closing call gets both ids: the one the header call returned and the form's own,
        // which is 0 for a new order. A negative result is a refusal, and the texts at positions 5
        // to 8 explain it.
        const QVariantList out = CallServer(10018, {GetUserID(), GetCompanyID(), id, form.BillID,
                                                    CheckRight(590, 1, false) ? 1 : 0, QString(), QString(), QString(),
                                                    QString(), 0});
        const int result = ResultCode(out);
        if (result < 0) {
            // The repair windows are no standard bill forms, which install the posting messages.
            auto& hooks = ycb::bills::ErrorHooks();
            if (!hooks.showMessage)
                hooks.showMessage = [](const ycb::bills::ErrorMessage& m) { say(m.text, m.caption, QStringLiteral("stop")); };
            const auto text = [&](int i) { return out.value(i).toString(); };
            ShowPostError_QX(result, text(5), text(6), text(8), text(7));
            return false;
        }
        // A new order takes its id from the closing call, not from the header call. From here on
        // the form counts as stored, and SaveCommand reloads it by this id.
        if (form.BillID == 0) {
            form.BillID = result;
            if (SysOption(13) && (form.NumberEffect == 1 || form.NumberEffect == 2))
                ycb::bills::frame::SrvBillNumber(ycb::bills::frame::BillNumberPrefix(), 4, form.BillType, QString(),
                                                 form.Master.Number);
        }
        return true;
    } catch (const std::exception&) {
        // A refused or broken call stored nothing (the server keeps the order until the closing
        // call): the window stays in edit state with the input.
        say(kDbFailed);
        return false;
    }
}

bool SaveCommand(TfrmBaseBillForm_QX& form)
{
    if (!form.CheckAllGrids())
        return true;
    // The choice between order and quote is made once, on the first save; later saves keep the
    // BillStep the record has.
    if (form.BillID == 0) {
        int step = 2;
        if (!ShowBillSaveChoice(form.BillType, step))
            return false;
        writeOrderLog(form, "汽修单-保存");
        form.Master.BillStep = step;
    }
    if (form.SaveBill()) {
        // Reloading brings in what the server stored, including the ids of new lines, which a
        // second save needs in order to update them instead of adding them again.
        form.LoadBill(form.BillID, form.BillType, form.OpenMode);
        // Every saved order goes to the regional record platform when the set says so (2).
        ycb::carrecord::AutoUploadRepairBill(2, form.BillID, form.BillType, form.BillNumberText);
    }
    return true;
}

// The neighbouring stored order, 0 when there is none; false for a refused walk.
bool neighbour(int from, int billType, int direction, int* id)
{
    const QVariantList out =
        CallServer(10025, {GetUserID(), GetCompanyID(), from, billType, direction, QString(), 0, 0});
    // The result message is shown here, so the callers just return false without a text of their
    // own.
    if (!ShowBillResultMessageQX(ResultCode(out)))
        return false;
    *id = out.value(6).toInt();
    return true;
}

bool CancelCommand(TfrmBaseBillForm_QX& form)
{
    // A new order has no id to return to, so a stored one is looked up with 99999999 as the
    // starting point. A stored order is simply loaded again, which drops the unsaved input.
    if (form.BillID == 0) {
        int id = 0;
        if (!neighbour(99999999, form.BillType, 0, &id))
            return false;
        form.BillID = id;
    }
    form.LoadBill(form.BillID, form.BillType, form.OpenMode);
    return true;
}

bool NavigateCommand(TfrmBaseBillForm_QX& form, int direction)
{
    int id = 0;
    if (!neighbour(form.BillID, form.BillType, direction, &id))
        return false;
    // Finding no neighbour is no server error, so it has its own message, and the order on screen
    // stays.
    if (id == 0) {
        say(QStringLiteral("没有找到符合条件的单据！"));
        return false;
    }
    form.LoadBill(id, form.BillType, form.OpenMode);
    return true;
}

bool DeleteCommand(TfrmBaseBillForm_QX& form)
{
    if (form.BillID == 0 || !CheckRight(1012, 1, true))
        return false;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("你确定要删除单据吗？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    // The yes button answers "myok" here too. Pending changes are settled before the server call,
    // and a refusal there also stops the deletion.
    if (answer != QLatin1String("myok") || !form.ConfirmSaveBeforeLeave())
        return false;
    const QVariantList out = CallServer(10024, {GetUserID(), GetCompanyID(), GetMachineTag(), form.BillID, form.BillType,
                                                QString(), 0});
    const int code = ResultCode(out);
    QString icon;
    // The deletion messages come first; a code they do not know is left to the general result
    // message below.
    const QString refusal = deleteRefusal(code, out.value(5).toString(), &icon);
    if (!refusal.isEmpty()) {
        say(refusal, kDeleteCaption, icon);
        return false;
    }
    if (!ShowBillResultMessageQX(code))
        return false;
    // Logged before LoadBill, because the log line uses the form's BillNumberText, which should
    // still be that of the deleted order.
    writeOrderLog(form, "汽修单-删除");
    // Without the right to check cars in, the new empty order closes the window.
    if (!form.LoadBill(0, form.BillType, form.OpenMode))
        form.close();
    return true;
}

} // namespace repairordersave
