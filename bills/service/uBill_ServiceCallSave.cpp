// Saving the on-site service bill as a draft or posting it: the header, the service texts, the
// money and income lines, the links to the sales bills and the material lines, in that order,
// then the post. Any refusal on the way removes the half-written bill, so a failed save leaves
// neither a bill nor a moved counter on the server.
#include "bills/framework/BillSummary.h"
#include "core/server/Connection.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/NegativeStock.h"
#include "bills/service/ServiceRefusal.h"
#include "bills/service/uBill_ServiceCall.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QDate>
#include <cmath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

using namespace ycb::bills;
using ycb::service::OrRefused;
using ycb::service::RefusedReply;

namespace servicesave {


void say(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// The service income account of the account set (key ACCOUNT_SERVER_INCOME_ID).
QString serviceIncomeAccount()
{
    TClientDataSet ds;
    if (PrepareTradeSQL(ds, QStringLiteral("select AccountID from AAAAAAF where LongName='ACCOUNT_SERVER_INCOME_ID'")) == 0 &&
        ds.Active() && !ds.IsEmpty()) {
        ds.First();
        const QString id = ds.FieldByName(QStringLiteral("AccountID")).AsString().trimmed();
        if (!id.isEmpty())
            return id;
    }
    return QStringLiteral("000030000300003");
}

} // namespace servicesave

using namespace servicesave;

double TfrmBillServiceCall::MoneyTotal(bool* hasMoney) const
{
    double total = 0;
    bool any = false;
    for (int r = 1; r < MoneyGrid->RowCount(); ++r) {
        const QString amount = MoneyGrid->GetGridCell(svcol::MoneyAmount, r).trimmed();
        if (MoneyGrid->LinkGrid()->Cells(1, r).trimmed().isEmpty() || amount.isEmpty())
            continue;
        total += ParseFloat(amount);
        any = true;
    }
    if (hasMoney)
        *hasMoney = any;
    return total;
}

QVariantList TfrmBillServiceCall::BuildServiceMaster(bool post) const
{
    SellBuyHeader h;
    h.userId = GetUserID();
    h.companyId = GetCompanyID();
    h.billType = kServiceCallBillType;
    h.billId = post ? 0 : (BillState == QLatin1Char('B') ? BillID : 0);
    h.billState = post ? QLatin1Char('B') : BillState;
    h.date = edtBillDate->text();
    h.number = edtBillNumber->text();
    h.summary = tx_Brief->text();
    if (h.summary.trimmed().isEmpty() && SysOption(33)) {
        bool hasMoney = false;
        const double total = MoneyTotal(&hasMoney);
        const QString account = hasMoney ? MoneyGrid->LinkGrid()->Cells(1, 1) : TradeSystemAccounts().cashMoney;
        QString text;
        BuildBillSummary(account, QStringLiteral("00000"), ClientID, text, total, 175, QStringLiteral("00000"), PersonID);
        h.summary = QStringLiteral("上门服务") + text;
    }
    h.clientId = ClientID;
    h.payeeId = ClientID;
    h.personId = PersonID;
    // The materials warehouse is kept on the posted bill too, so that it opens with it.
    h.stockId = StockID;
    h.projectId = BranchID;
    h.shopId = ShopID;
    h.billNumberPrefix = BillNumberPrefix;
    h.gridMode = 1;
    h.totalWithTax = MoneyTotal();
    h.ifcheck = QStringLiteral("1");
    return BuildMasterValues(h, post);
}

bool TfrmBillServiceCall::CheckServiceBillHeader()
{
    if (Mode == 1 && !CheckBeforePost(QString()))
        return false;
    const struct {
        const QString& id;
        TExEdit* edit;
        const char* text;
    } required[] = {
        {ClientID, tx_Client, "必须输入客户!"},
        {PersonID, tx_Person, "必须输入经手人!"},
        {StockID, stock_edit, "必须输入领料仓库！"},
        {BranchID, tx_Branch, "必须输入部门!"},
    };
    for (const auto& r : required) {
        if (!r.id.trimmed().isEmpty())
            continue;
        say(QStringLiteral("系统消息"), QString::fromUtf8(r.text), QStringLiteral("information"));
        if (r.edit->isEnabled())
            r.edit->setFocus();
        return false;
    }
    for (int r = 1; r < MoneyGrid->RowCount(); ++r) {
        if (!MoneyGrid->GetGridCell(svcol::MoneyAmount, r).trimmed().isEmpty() && MoneyGrid->LinkGrid()->Cells(1, r).trimmed().isEmpty()) {
            say(QStringLiteral("系统消息"), QStringLiteral("表格中的数据无效！"), QStringLiteral("information"));
            MoneyGrid->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmBillServiceCall::rollback(int billId)
{
    // A draft being written over keeps its stored version: only a bill this save began goes.
    if (billId != BillID || BillState != QLatin1Char('B'))
        OrRefused([&] { return SrvDeleteDraft(billId, kServiceCallBillType); }, -1);
}

// The service texts, the money and income lines, the links and the material lines of a stored
// header; false (after the message, with the bill removed) on the first refusal.
bool TfrmBillServiceCall::writeServiceBill(int billId, bool post, const QString& failText)
{
    const QVariantList info = OrRefused(
        [&] {
            return CallServer(1258, {billId, tx_requir->toPlainText(), tx_Method->toPlainText(), tx_CustomerIdea->text(), tx_Memo->text(), 0});
        },
        RefusedReply());
    if (ResultCode(info) < 0) {
        say(QStringLiteral("系统消息"), QStringLiteral("保存服务信息失败！"), QStringLiteral("information"));
        rollback(billId);
        return false;
    }
    // With multi-level audit the audit state follows the bill (a post carries it from the open
    // bill to the new one); its answer does not stop the save.
    if (SysOption(40))
        OrRefused(
            [&] {
                return CallServer(1067, {GetUserID(), GetCompanyID(), post ? 5 : 4, post ? BillID : kServiceCallBillType, billId, 0,
                                         QString(), QString(), QString(), QString(), QString(), 0});
            },
            RefusedReply());
    if (!OrRefused([&] { return sendServiceLines(billId, post); }, false)) {
        // The refused line's reason, and for a stored draft that its stored version stands.
        say(QStringLiteral("提示信息"), WithServerRefusal(failText));
        rollback(billId);
        return false;
    }
    // The links: the old ones go, each selected sales bill once with what its first row showed.
    // A sales bill is told by its ID: a bill saved without a number is still served.
    OrRefused([&] { return CallServer(1259, {QStringLiteral("D"), billId, 0, 0, 0, 0, 0}); }, RefusedReply());
    QString kept;
    for (int r = 1; r < SaleBillGrid->RowCount(); ++r) {
        const QString sell = SaleBillGrid->LinkGrid()->Cells(0, r).trimmed();
        if (SaleBillGrid->GetGridCell(svcol::SaleChecked, r).trimmed() != QLatin1String("1") || sell.isEmpty())
            continue;
        if (sell != kept) {
            const QVariantList link = OrRefused(
                [&] {
                    return CallServer(1259, {QStringLiteral("I"), billId, sell.toLongLong(),
                                             ParseInt(SaleBillGrid->GetGridCell(svcol::SaleFree, r).trimmed()),
                                             ParseInt(SaleBillGrid->GetGridCell(svcol::SaleDone, r).trimmed()),
                                             ParseInt(SaleBillGrid->GetGridCell(svcol::SaleTotal, r).trimmed()), 0});
                },
                RefusedReply());
            if (ResultCode(link) < 0) {
                say(QStringLiteral("系统消息"), QStringLiteral("保存明细数据失败！"), QStringLiteral("information"));
                rollback(billId);
                return false;
            }
        }
        kept = sell;
    }
    AfterSaveBill(billId);
    return true;
}

bool TfrmBillServiceCall::sendServiceLines(int billId, bool post)
{
    LineContext c;
    c.userId = GetUserID();
    c.companyId = GetCompanyID();
    c.billId = billId;
    c.date = edtBillDate->text();
    c.billType = kServiceCallBillType;
    c.clientId = ClientID;
    c.payeeId = ClientID;
    c.personId = PersonID;
    c.projectId = BranchID;
    c.post = post;
    c.stockGoodsAccount = TradeSystemAccounts().stockGoods;
    auto money = [&](int orientation, const QString& account, double amount, const QString& memo) {
        QVariantList a = BuildMoneyLine(c, LineKind(orientation), account, amount);
        a[28] = memo;
        a[58] = BranchID;
        return a;
    };
    bool hasMoney = false;
    const double total = MoneyTotal(&hasMoney);
    QList<QVariantList> lines;
    if (hasMoney) {
        for (int r = 1; r < MoneyGrid->RowCount(); ++r) {
            const QString account = MoneyGrid->LinkGrid()->Cells(1, r).trimmed();
            if (!account.isEmpty())
                lines << money(1001, account, ParseFloat(MoneyGrid->GetGridCell(svcol::MoneyAmount, r)),
                               MoneyGrid->GetGridCell(svcol::MoneyMemo, r).trimmed());
        }
    } else {
        lines << money(1010, TradeSystemAccounts().cashMoney, 0, QString());
    }
    lines << money(1013, serviceIncomeAccount(), total, QString());
    const qsizetype firstMaterial = lines.size();
    ReadGridIntoRows();
    for (int row = 1; row < MainGrid2->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        BillRow r = BillRows[size_t(row)];
        if (r.StockID.isEmpty())
            r.StockID = StockID;
        GoodsLineCells g;
        g.memo = Cell(svcol::Memo, row);
        QVariantList a = BuildGoodsLine(c, r, g, r.PositionID);
        a[3] = c.stockGoodsAccount;
        a[6] = r.StockID;
        a[7] = r.StockID;
        a[30] = 1002;
        a[58] = BranchID;
        a[60] = r.GiftFlag;
        lines << a;
    }
    int failed = -1;
    return SrvSaveBillLines(lines, &failed) >= 0 && saveMaterialExtras(billId, lines, firstMaterial);
}

bool TfrmBillServiceCall::PostServiceCallBill()
{
    if (!CheckRight(kServiceCallBillType, 3, true) || !CheckRight(404, 1, true))
        return false;
    if (SysOption(37) && edtBillDate->text().left(10) != GetBusinessDateText()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？"), QStringLiteral("myokcancel"),
                        answer, QStringLiteral("warning"));
        if (answer != QLatin1String("myok")) {
            edtBillDate->setText(GetBusinessDateText());
            return false;
        }
    }
    if (!IsAuditComplete()) {
        say(QStringLiteral("提示信息"), BillState == QLatin1Char('D') ? QStringLiteral("这张单据采用分级审核，且已经过账，不能修改！")
                                                                      : QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！"));
        return false;
    }
    if (!CheckBeforePost(QString()))
        return false;
    // The materials leave their warehouse: beyond the stock the post asks as a sale does.
    if (SysOption(83)) {
        ReadGridIntoRows();
        QList<ycb::bills::TStockOutLine> out;
        for (int row = 1; row < MainGrid2->RowCount(); ++row) {
            if (!RowHasWare(row) || BillRows[size_t(row)].IsServiceWare == 1)
                continue;
            const BillRow& r = BillRows[size_t(row)];
            out << ycb::bills::StockOutLineOf(r, Cell(svcol::Code, row), Cell(svcol::Name, row), r.StockID.isEmpty() ? StockID : r.StockID);
        }
        if (!ycb::bills::AskNegativeStock(out))
            return false;
    }
    ClearServerRefusal();
    const int newId = OrRefused([&] { return SrvSaveBillMaster(BuildServiceMaster(true)); }, -1);
    if (newId < 0) {
        say(QStringLiteral("提示信息"), WithServerRefusal(QStringLiteral("过账失败，请稍候重试！")));
        return false;
    }
    if (!writeServiceBill(newId, true, QStringLiteral("过账失败，请稍候重试！")))
        return false;
    QStringList values;
    // A post the server refuses outright names no goods or partner: it is said as a failed post.
    constexpr int kPostRefused = -99999;
    const int result = OrRefused([&] { return SrvPostBill(newId, kServiceCallBillType, CheckRight(590, 1, false), 0, values); },
                                 kPostRefused);
    if (result == kPostRefused) {
        say(QStringLiteral("提示信息"), WithServerRefusal(QStringLiteral("过账失败，请稍候重试！")));
        rollback(newId);
        return false;
    }
    if (result != 0) {
        rollback(newId);
        ShowBillPostError(result, values.value(0), values.value(1), values.value(3), values.value(2));
        return false;
    }
    if (SysOption(13) && BillNumberNewBill == 0)
        OrRefused([&] { return SrvBillNumber(BillNumberPrefix, 4, kServiceCallBillType); }, -1);
    // The draft the bill was made from has become the posted bill. The post stands whatever
    // these answer, so the window goes on to a new bill.
    if (Mode == 2 && BillID > 0)
        OrRefused([&] { return SrvDeleteDraft(BillID, kServiceCallBillType); }, -1);
    return true;
}

bool TfrmBillServiceCall::SaveServiceCallDraft()
{
    if (!CheckRight(kServiceCallBillType, 4, true) || !CheckRight(401, 1, true))
        return false;
    for (;;) {
        ClearServerRefusal();
        const int result = OrRefused([&] { return SrvSaveBillMaster(BuildServiceMaster(false)); }, -2);
        switch (AnswerDraftOverwrite(result)) {
        case DraftOverwrite::Stop: return false;
        case DraftOverwrite::Retry: continue;
        case DraftOverwrite::Proceed: break;
        }
        if (result < 0) {
            say(QStringLiteral("提示信息"), QStringLiteral("保存草稿失败，请稍候重试！"));
            return false;
        }
        if (BillID >= 1 && !StoredDraftLinesCleared(OrRefused([&] { return SrvDeleteBillLines(QStringLiteral("AAAAAAR"), BillID); }, -1)))
            return false;
        if (!writeServiceBill(result, false, QStringLiteral("保存草稿失败，请稍候重试！")))
            return false;
        BillID = result;
        return true;
    }
}

bool TfrmBillServiceCall::SaveServiceBill(int kind)
{
    if (!CheckServiceBillHeader())
        return false;
    if (Mode == 3)
        return true;
    if (kind == 2) {
        if (!PostServiceCallBill())
            return false;
        if (FOnBillSaved)
            FOnBillSaved(this, kServiceCallBillType, OpenedBillID, 1);
        return true;
    }
    if (!SaveServiceCallDraft()) {
        say(QStringLiteral("系统消息"), QStringLiteral("保存到草稿失败！"), QStringLiteral("information"));
        return false;
    }
    return true;
}

void TfrmBillServiceCall::tbSaveClick()
{
    if (SaveServiceBill(2))
        NewServiceBill();
}

void TfrmBillServiceCall::tbDraftClick()
{
    if (SaveServiceBill(1))
        NewServiceBill();
}
