/*
 * Shows the business alarms by kind number (1 to 32) in an alarm book, lists the cancelled and
 * delayed ones of a kind, and has a window of its own for overdue receivables and payables. In the
 * first two windows PrepareAlarmKind runs the server call of a kind, PullPrepared brings the rows
 * into QueryDataSet, layoutOf supplies the columns and writeAlarmRows writes them. The link grid
 * beside the main grid holds the IDs that actions need, so both must lose the same rows. Actions
 * go to the server through alarmState, whose outcome is not checked, and then adjust the grid.
 */
#include "queries/alarms/AlarmBookWindows.h"

#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/alarms/AlarmDialogs.h"
#include "queries/alarms/AlarmMethods.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <functional>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

namespace {

using namespace alarmmethods;

// The index is the kind; slot 0 is a filler. layoutOf reads the array without a range check, so
// its callers must keep to 0 to 32.
const char* const kKindCaptions[33] = {
    "", "库存商品上限", "库存商品下限", "商品保质期", "商品近效期", "超期应收款", "超期应付款", "应收款上限", "应付款上限",
    "到期进货订单", "到期销售订单", "门店请货单", "许可证到期", "营业执照到期", "单位合同到期", "备忘录报警",
    "单位许可证有效期", "单位委托书有效期", "单位GSP证书有效期", "单位代码证有效期", "单位营业执照有效期",
    "单位保证协议有效期", "单位GMP证书有效期", "单位国税登记有效期", "单位地税登记有效期", "生产企业备案有效期",
    "经营企业备案有效期", "其它证书一有效期", "其它证书二有效期", "其它证书三有效期", "GSP注册证有效期",
    "GSP批准文号有效期", "GMP证书有效期"};

// Decides three things together: the permit column of kinds 1 and 2, the presence of kinds 16 to
// 32 in the tree, and how far ShowAlarmBook looks for alarms.
bool pharmacyProfile()
{
    return AppInfo().IndustryCode == QLatin1String("YY") || AppInfo().IndustryCode == QLatin1String("YX");
}

// The ISO form puts year, month and day in this order with leading zeros, so text order is date
// order. The comparisons of a delay date with today rest on this.
QString businessDay()
{
    return GetBusinessDate().toString(Qt::ISODate);
}

// A column of a kind's grid: caption, field and format (0 text, 1 quantity, 2 price, 3 amount,
// 4 a check box shown as "√").
struct AlarmColumn {
    const char* caption;
    const char* field;
    int format = 0;
};
// The status line is `status`, the number of rows and `suffix` joined. Entry i of `columns` goes
// to grid column i + 1, as column 0 holds the row number.
struct AlarmLayout {
    QString caption, status, suffix = QStringLiteral("条满足条件的记录]");
    std::vector<AlarmColumn> columns;
    std::vector<const char*> links; // link columns 1..
};

// Built once and shared; layoutOf copies it before adding a kind's own columns.
const std::vector<AlarmColumn>& goodsColumns()
{
    static const std::vector<AlarmColumn> c{{"商品编号", "CodeName"}, {"商品名称", "LongName"}, {"规格", "Standard"},
                                            {"型号", "WareType"},    {"产地", "ProducingArea"}, {"生产企业", "Manufacture"}};
    return c;
}

// Expects a kind from 1 to 32. Neighbouring kinds share a case where they differ only in wording
// or a field or two. The order of columns and links matters, because other methods address them by
// number.
AlarmLayout layoutOf(int kind)
{
    AlarmLayout l;
    const QString node = QString::fromUtf8(kKindCaptions[kind]);
    switch (kind) {
    case 1:
    case 2:
        l.caption = kind == 1 ? QStringLiteral("库存上限报警") : QStringLiteral("库存下限报警");
        l.status = kind == 1 ? QStringLiteral("库存商品超上限列表：[总共有") : QStringLiteral("库存商品超下限列表：总共有");
        l.columns = goodsColumns();
        l.columns.push_back({"库存数量", "Quantity", 1});
        l.columns.push_back(kind == 1 ? AlarmColumn{"库存上限", "WarningUp", 3} : AlarmColumn{"库存下限", "WarningDown", 3});
        if (pharmacyProfile())
            l.columns.push_back({"批准文号", "PermitCode"});
        l.links = {"SelfID"};
        break;
    case 3:
    case 4:
        l.caption = kind == 3 ? QStringLiteral("保质期查询") : QStringLiteral("近效期查询");
        l.status = kind == 3 ? QStringLiteral("库存商品超有效期列表：[总共有") : QStringLiteral("库存商品近效期列表：[总共有");
        l.columns = goodsColumns();
        // These follow the six goods columns and take grid columns 7 to 12, so the cost price is
        // column 9. FillAlarmGrid masks that number; a column put in before it would have to move
        // the mask too.
        l.columns.insert(l.columns.end(), {{"仓库名称", "kLongName"}, {"库存数量", "Quantity", 1}, {"成本单价", "Price", 2},
                                           {"保质天数", "UsefulLifeDay"}, {"生产日期", "ProduceDate"}, {"到期日期", "OverdueDate"}});
        l.links = {"SelfID"};
        break;
    case 5:
    case 6:
        l.caption = kind == 5 ? QStringLiteral("超期应收款") : QStringLiteral("超期应付款");
        l.status = kind == 5 ? QStringLiteral("超期应收款的单据：[总共有") : QStringLiteral("超期应付款的单据：[总共有");
        l.columns = {{"单据编号", "number"}, {kind == 5 ? "客户名称" : "供应商名称", "LongName"}, {"总金额", "SumTo", 3},
                     {"限期日期", "gatheringdate"}, {"欠款金额", "ReceiveSumTo", 3}};
        // openBillRow expects the bill's ID in link column 1 and its type in 2, in this order.
        l.links = {"BillID", "BillType"};
        break;
    case 7:
    case 8:
        l.caption = kind == 7 ? QStringLiteral("超应收款上限报警") : QStringLiteral("单位超应付款上限报警");
        l.status = kind == 7 ? QStringLiteral("应收款上限列表：[总共有") : QStringLiteral("应付款上限列表：[总共有");
        l.columns = {{"单位编号", "CodeName"}, {"单位全名", "LongName"},
                     kind == 7 ? AlarmColumn{"应收金额", "ReceiveSumTo", 3} : AlarmColumn{"应付金额", "PayableSumTo", 3},
                     kind == 7 ? AlarmColumn{"应收上限", "ReceiveLimit", 3} : AlarmColumn{"应付上限", "PayableLimit", 3}};
        l.links = {"SelfID"};
        break;
    case 9:
    case 10:
    case 11: {
        const char* what[] = {"到期进货订单", "到期销售订单", "到期门店请货单"};
        // Kind 9 takes entry 0 and kind 11 entry 2.
        l.caption = QString::fromUtf8(what[kind - 9]) + QStringLiteral("报警");
        l.status = QStringLiteral("当前是") + QString::fromUtf8(what[kind - 9]) + QStringLiteral("列表：[总共有");
        l.columns = {{"录单日期", "Date"}, {"单据编号", "Number"}, {kind == 11 ? "门店编号" : "单位编号", "CodeName"},
                     {kind == 11 ? "门店全名" : "单位全名", "BName"}, {"交货日期", "ToDate"}, {"经手人", "EName"},
                     {"摘要", "Summary"}};
        l.links = {"BillID", "BillType"};
        break;
    }
    case 12:
        l.caption = QStringLiteral("许可证到期报警");
        l.status = QStringLiteral("到期许可证列表：[总共有");
        l.columns = {{"单位名称", "ClientName"}, {"许可证名", "PermitName"}, {"许可证号", "PermitNo"},
                     {"发证日期", "LicensingDate"}, {"到期日期", "ValidDate"}};
        l.links = {"ClientID"};
        break;
    case 13:
        l.caption = QStringLiteral("营业执照到期报警");
        l.status = QStringLiteral("到期营业执照列表：[总共有");
        l.columns = {{"单位名称", "ClientName"}, {"注册证号", "BusinessNo"}, {"法人代表", "LegalPerson"},
                     {"发证日期", "LicensingDate"}, {"到期日期", "ValidDate"}};
        l.links = {"ClientID"};
        break;
    case 14:
        l.caption = QStringLiteral("单位合同到期报警");
        l.status = QStringLiteral("到期合同列表：[总共有");
        l.columns = {{"单位名称", "ClientName"}, {"合同名称", "ContractName"}, {"合同编号", "ContractNo"},
                     {"法人代表", "LegalPerson"}, {"合同日期", "ContractDate"}, {"到期日期", "ValidDate"}};
        l.links = {"ClientID"};
        break;
    case 15:
        l.caption = QStringLiteral("备忘录到期报警");
        l.status = QStringLiteral("备忘录列表：[总共有");
        l.suffix = QStringLiteral("条到期的备忘录]");
        l.columns = {{"录入日期", "InputDate"}, {"备忘日期", "MemoDate"}, {"关联单位", "ClientName"}, {"关联商品", "WareName"},
                     {"备忘内容", "Content"},   {"是否私有", "Private", 4}, {"是否执行", "Execute", 4}, {"备忘者", "PersonName"}};
        // "RecNo" is replaced by the row number when the grid is filled, which puts the memo's
        // SelfID in link column 2, where tbEditClick and OpenRow read it.
        l.links = {"RecNo", "SelfID", "ClientID", "WareID"};
        break;
    default:
        l.caption = node;
        l.status = QStringLiteral("到期") + node + QStringLiteral("：[总共有");
        // Kinds 16 to 29 share one layout of 30 columns: the partner's number and name, then a
        // number and a date for each of the 14 certificates. They differ in caption and in the
        // rows the server returns.
        if (kind <= 29) {
            l.columns = {{"单位编号", "CodeName"}, {"单位名称", "LongName"}};
            static const char* const pairs[][2][2] = {
                {{"许可证编号", "LicenceNumber"}, {"许可证有效期", "LicenceDate"}},
                {{"委托书编号", "EntrustNumber"}, {"委托书有效期", "EntrustDate"}},
                {{"GSP证书编号", "GSPBookNumber"}, {"GSP证书有效期", "GSPBookDate"}},
                {{"组织机构代码证", "OrganiseNumber"}, {"代码证有效期", "OrganiseDate"}},
                {{"营业执照号", "ShopCardNumber"}, {"营业执照有效期", "ShopCardDate"}},
                {{"质量保证协议号", "QualityNumber"}, {"保证协议有效期", "QualityDate"}},
                {{"GMP证书编号", "GMPBookNumber"}, {"GMP证书有效期", "GMPBookDate"}},
                {{"国税登记证", "NationTaxNumber"}, {"国税登记有效期", "NationTaxDate"}},
                {{"地税登记证", "LandTaxNumber"}, {"地税登记有效期", "LandTaxDate"}},
                {{"生产企业备案凭证", "ProdRecordNumber"}, {"生产企业备案有效期", "ProdRecordDate"}},
                {{"经营企业备案凭证", "RunRecordNumber"}, {"经营企业备案有效期", "RunRecordDate"}},
                {{"其它证书一", "ElseBook1Number"}, {"其它证书一有效期", "ElseBook1Date"}},
                {{"其它证书二", "ElseBook2Number"}, {"其它证书二有效期", "ElseBook2Date"}},
                {{"其它证书三", "ElseBook3Number"}, {"其它证书三有效期", "ElseBook3Date"}}};
            for (const auto& p : pairs) {
                l.columns.push_back({p[0][0], p[0][1]});
                l.columns.push_back({p[1][0], p[1][1]});
            }
        } else {
            // Kinds 30 to 32 are about goods and show all three of the goods' certificates
            // whichever one is due.
            l.columns = {{"商品编号", "CodeName"},        {"商品名称", "LongName"},         {"GSP注册证号", "RegNum"},
                         {"GSP注册证有效期", "RegNumDate"}, {"GSP批准文号", "PermitCode"},    {"GSP批准文号有效期", "PermitCodeDate"},
                         {"GMP证书编号", "GMPNumber"},    {"GMP证书有效期", "GMPNumberDate"}};
        }
        l.links = {"SelfID"};
        break;
    }
    return l;
}

// A missing field is treated like a null one, so a layout may name a field the data set lacks.
// Formats 1 to 3 then show a rounded zero, text and check columns stay empty.
QString formatted(const TField* f, int format)
{
    if (!f || f->IsNull())
        return format == 4 ? QString() : format ? RoundByKindText(format, 0) : QString();
    switch (format) {
    case 1:
    case 2:
    case 3: return RoundByKindText(format, f->AsFloat());
    case 4: return f->AsInteger() != 0 ? QStringLiteral("√") : QString();
    default: return f->AsString();
    }
}

// The buttons are yes and no, yet consent comes back as "myok"; whatever else is answered counts
// as no.
bool alarmAsk(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("注意"), text, QStringLiteral("myyesno"), answer, QStringLiteral("question"), QStringLiteral("myno"));
    return answer == QLatin1String("myok");
}

// As the callers use it, op 0 sets a state on an active alarm named by `object`, with delayId 0;
// op 1 changes and op 2 lifts a state already kept, named by `delayId` with an empty object. Mode
// 1 goes with cancelling and an empty date, mode 2 with a delay and its date. An empty company
// stands for the user's own.
void alarmState(int op, int delayId, int kind, const QString& object, int mode, const QString& date,
                const QString& company = QString())
{
    try {
        CallServer(kSrvAlarmState, {GetUserID(), company.isEmpty() ? GetCompanyID() : company, op, delayId, kind, object, mode,
                                    date, 0});
    } catch (const std::exception&) {
        // The states' results are not examined; the next load shows what the server kept.
    }
}

// False when the row names no bill: an empty cell, or an ID or type that is 0 or no number. Only
// layouts with the bill's ID and type in link columns 1 and 2 may be passed.
bool openBillRow(const TStringExGrid* link, int row)
{
    if (!link || link->Cells(1, row).isEmpty())
        return false;
    const int billId = link->Cells(1, row).toInt(), billType = link->Cells(2, row).toInt();
    if (billId == 0 || billType == 0)
        return false;
    ycb::bills::OpenBillByType(nullptr, billType, billId, QLatin1Char(' '), QLatin1Char('I'), 0, {});
    return true;
}

// The layout's header and one row per record of `ds` (the row number in column 0); `links`
// writes a row's link cells. The number of rows written.
int writeAlarmRows(TStringExGrid* grid, const AlarmLayout& l, TClientDataSet& ds, int format,
                   const std::function<void(int row)>& links)
{
    // Rows of the former kind go first, since kinds differ in their number of columns.
    grid->ClearAllRows();
    grid->SetColCount(int(l.columns.size()) + 1);
    grid->SetCells(0, 0, QStringLiteral("行号"));
    for (int i = 0; i < int(l.columns.size()); ++i)
        grid->SetCells(i + 1, 0, QString::fromUtf8(l.columns[size_t(i)].caption));
    int n = 0;
    // A data set left closed by a failed pull gives the header alone and 0.
    if (!ds.Active())
        return 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++n;
        // Keeps one spare row below the one being written: for row 5 in a grid of 6 rows the count
        // becomes 7.
        if (grid->RowCount() <= n + 1)
            grid->SetRowCount(n + 2);
        grid->SetCells(0, n, QString::number(n));
        // A negative `format` uses each column's own; 0 or more is forced on all columns, as the
        // list of cancelled alarms does with 0 for plain text.
        for (int i = 0; i < int(l.columns.size()); ++i)
            grid->SetCells(i + 1, n, formatted(ds.FindField(QString::fromUtf8(l.columns[size_t(i)].field)),
                                               format < 0 ? l.columns[size_t(i)].format : format));
        // Called while the data set still stands on this record, so that the callback can read its
        // fields.
        links(n);
    }
    return n;
}

} // namespace

// The range check keeps an unknown kind from reading beyond the array; it gets an empty caption.
QString AlarmKindCaption(int kind)
{
    return kind >= 1 && kind <= 32 ? QString::fromUtf8(kKindCaptions[kind]) : QString();
}

// The order is that of the tree, and so decides which kind LoadAllKinds opens first. Some kinds
// share a right, such as 1 and 2 with 422, while 11 and 13 to 15 are listed without one. Kind 12
// depends on the industry codes "SP" and "NZ", kinds 16 to 32 on the pharmacy profile.
QList<int> VisibleAlarmKinds()
{
    const QString profile = AppInfo().IndustryCode;
    QList<int> kinds;
    const auto right = [](int r) { return CheckRight(r, 1, false); };
    for (int k : {1, 2})
        if (right(422))
            kinds << k;
    for (int k : {3, 4})
        if (right(423))
            kinds << k;
    if (right(451))
        kinds << 5;
    if (right(493))
        kinds << 6;
    if (right(438))
        kinds << 7 << 8;
    if (right(459))
        kinds << 9;
    if (right(460))
        kinds << 10;
    kinds << 11;
    if (profile == QLatin1String("SP") || profile == QLatin1String("NZ"))
        kinds << 12;
    kinds << 13 << 14 << 15;
    if (pharmacyProfile())
        for (int k = 16; k <= 32; ++k)
            kinds << k;
    return kinds;
}

// Related kinds share a server method and are told apart by an argument, mostly the kind less the
// first of its group: 10 passes 1 and 13 passes 1, while 16 to 32 pass themselves. Callers read a
// result above 0 as "there are alarms". `balanceMode` matters for kinds 5 and 6 only, and kinds 1
// to 4 and 15 do not use `listFlag`.
int PrepareAlarmKind(int kind, int balanceMode, int listFlag, const QString& companyId)
{
    const QString user = GetUserID(), company = companyId.isEmpty() ? GetCompanyID() : companyId, day = businessDay();
    QVariantList args;
    int method = 0;
    if (kind == 1 || kind == 2) {
        method = kSrvStockLimitAlarm;
        args = {user, company, QStringLiteral("00000"), kind - 1, 0};
    } else if (kind == 3 || kind == 4) {
        method = kSrvShelfLifeStock;
        // Here the selector runs the other way: kind 3 passes 2 and kind 4 passes 1.
        args = {user, company, kind == 3 ? 2 : 1, QStringLiteral("00000"), QString(), 0, day, 0};
    } else if (kind == 5 || kind == 6) {
        method = kSrvOverdueBills;
        // Without option 136 money bills settle no single bills: these kinds stay empty.
        args = {user, company, kind == 5 ? QStringLiteral("S") : QStringLiteral("B"), balanceMode, listFlag, day,
                SysOption(136) ? QString() : QStringLiteral("No_Exist_ID"), 0};
    } else if (kind == 7 || kind == 8) {
        method = kSrvPartnerLimitAlarm;
        args = {user, company, listFlag, kind - 7, day, 0};
    } else if (kind >= 9 && kind <= 11) {
        method = kSrvDueOrders;
        args = {user, company, listFlag, kind - 9, day, 0};
    } else if (kind >= 12 && kind <= 14) {
        method = kSrvPartnerDocExpiry;
        args = {user, company, listFlag, kind - 12, day, 0};
    } else if (kind == 15) {
        method = kSrvListMemos;
        args = {user, company, QString(), QString(), QString(), 0, 1, 0};
    } else if (kind >= 16 && kind <= 32) {
        method = kSrvCertificateExpiry;
        args = {user, company, listFlag, kind, day, 0};
    } else {
        // An unknown kind gives the same answer as a failed call.
        return -1;
    }
    // An exception becomes -1, so one failing kind does not end the loops that go through all of
    // them.
    try {
        return ResultCode(CallServer(method, args));
    } catch (const std::exception&) {
        return -1;
    }
}

// ---- 报警簿 -------------------------------------------------------------------------------------

TfrmQueryWarningBookList::TfrmQueryWarningBookList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWarningBookList"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    QueryTitle = QStringLiteral("报警簿");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QStringLiteral("启动报警"));
    lblBalanceMode = new QLabel(QStringLiteral("结算模式"), pnlTitle);
    cbxBalanceMode = new QComboBox(pnlTitle);
    cbxBalanceMode->setObjectName(QStringLiteral("cbxBalanceMode"));
    cbxBalanceMode->addItems({QStringLiteral("按单结算"), QStringLiteral("按商品结算")});
    cbxConfigOption = new QCheckBox(QStringLiteral("启动时显示报警"), pnlTitle);
    cbxConfigOption->setObjectName(QStringLiteral("cbxConfigOption"));
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        l->addWidget(lblBalanceMode);
        l->addWidget(cbxBalanceMode);
        l->addWidget(cbxConfigOption);
    }
    // The settlement mode concerns kinds 5 and 6 only; FillAlarmGrid shows it for them.
    lblBalanceMode->hide();
    cbxBalanceMode->hide();
    // The toolbar's items get new captions and actions; tbRefresh opens the list of cancelled
    // alarms here.
    UseToolItems(*this, {{"tbEdit", "延期报警", [this] { tbEditClick(); }},
                         {"tbDel", "取消报警", [this] { tbDelClick(); }},
                         {"tbRefresh", "恢复报警", [this] { tbRefreshClick(); }}});
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect);
    TreeView->clear();
    for (const int kind : VisibleAlarmKinds()) {
        auto* node = new QTreeWidgetItem(TreeView, {AlarmKindCaption(kind)});
        // The kind travels with the node, because tree positions vary with rights and profile.
        node->setData(0, Qt::UserRole + 1, kind);
    }
    TreeView->show();
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
        // ShowAlarmBook sets the flag at its end, so its own selection of a node causes no second
        // load.
        if (Loading)
            ChangeKind(selectedKind());
    });
    connect(cbxBalanceMode, &QComboBox::currentIndexChanged, this, [this] { ChangeKind(selectedKind()); });
    // The stored option changes; the cached one only when the options are next loaded.
    connect(cbxConfigOption, &QCheckBox::clicked, this, [](bool on) {
        try {
            SrvPrepareSQL(QStringLiteral("UPDATE AAAAAFQ SET STATS = %1 WHERE ([Order] = 35)").arg(on ? 1 : 0));
        } catch (const std::exception&) {
        }
    });
}

// 0 without a current node, which ChangeKind ignores.
int TfrmQueryWarningBookList::selectedKind() const
{
    const QTreeWidgetItem* node = TreeView->currentItem();
    return node ? node->data(0, Qt::UserRole + 1).toInt() : 0;
}

QString TfrmQueryWarningBookList::link(int col, int row) const
{
    const TStringExGrid* l = MainGrid->LinkGrid();
    return l ? l->Cells(col, row).trimmed() : QString();
}

// Asks for every kind in the tree and colours those with alarms red, but keeps the rows of just
// the first one. With codes 0, 3 and 2 the second kind becomes CurrentKind with its rows in
// QueryDataSet, and the third is only asked for its code.
bool TfrmQueryWarningBookList::LoadAllKinds()
{
    QueryDataSet.Close();
    CurrentKind = 0;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = TreeView->topLevelItem(i);
        const int kind = node->data(0, Qt::UserRole + 1).toInt();
        int code = 0;
        if (CurrentKind == 0) {
            // The first kind with alarms is pulled at once: the next call replaces its rows.
            try {
                code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"),
                                    [&] { return PrepareAlarmKind(kind, cbxBalanceMode->currentIndex()); });
            } catch (const std::exception&) {
                code = -1;
            }
            if (code > 0)
                CurrentKind = kind;
        } else {
            code = PrepareAlarmKind(kind, cbxBalanceMode->currentIndex());
        }
        node->setIcon(0, QIcon());
        node->setData(0, Qt::UserRole + 2, code > 0);
        if (code > 0)
            node->setForeground(0, QColor(Qt::red));
    }
    // Without any alarm the rows of the last pull are dropped, so the data set does not belong to
    // a kind other than CurrentKind.
    if (CurrentKind == 0)
        QueryDataSet.Close();
    return true;
}

// CurrentKind 0 means that no listed kind has alarms; the grid then stays blank with 28 rows, and
// qMax keeps layoutOf within its range.
void TfrmQueryWarningBookList::FillAlarmGrid()
{
    MainGrid->ClearAllRows();
    const AlarmLayout l = layoutOf(qMax(1, CurrentKind));
    if (CurrentKind == 0) {
        MainGrid->SetRowCount(28);
        UpdateButtons();
        return;
    }
    setWindowTitle(l.caption);
    TStringExGrid* linkGrid = MainGrid->LinkGrid();
    // At least five columns, because tbDelClick puts its marks into link column 3 even for kinds
    // with one or two links.
    if (linkGrid)
        linkGrid->SetColCount(qMax(5, int(l.links.size()) + 1));
    const int n = writeAlarmRows(MainGrid, l, QueryDataSet, -1, [&](int row) {
        for (int i = 0; linkGrid && i < int(l.links.size()); ++i) {
            const QString f = QString::fromLatin1(l.links[size_t(i)]);
            // The data set is not asked for "RecNo": the row number stands in for it.
            linkGrid->SetCells(i + 1, row, f == QLatin1String("RecNo") ? QString::number(row)
                                                                       : formatted(QueryDataSet.FindField(f), 0).trimmed());
        }
    });
    // Short lists are padded to 28 rows, and 40 records give 42. Blank rows are therefore normal,
    // and the other methods look at column 0 or the link cell to tell them apart.
    MainGrid->SetRowCount(qMax(28, n + 2));
    if ((CurrentKind == 3 || CurrentKind == 4) && !CheckRight(529, 1, false))
        ycb::MaskGridColumn(*MainGrid, 9, 1);
    lblStatus->setText(l.status + QString::number(n) + l.suffix);
    lblBalanceMode->setVisible(CurrentKind == 5 || CurrentKind == 6);
    cbxBalanceMode->setVisible(CurrentKind == 5 || CurrentKind == 6);
    UpdateButtons();
}

// Serves both a change of kind and a reload of the current one. The data set is closed first, so
// that a failed call shows an empty list and not the rows of the former kind.
void TfrmQueryWarningBookList::ChangeKind(int kind)
{
    if (!Loading || kind == 0)
        return;
    QueryDataSet.Close();
    CurrentKind = kind;
    try {
        PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"),
                     [&] { return PrepareAlarmKind(kind, cbxBalanceMode->currentIndex()); });
    } catch (const std::exception&) {
        QueryDataSet.Close();
    }
    FillAlarmGrid();
}

// Kinds 1 to 4 offer neither action, 12 to 14 only cancelling, 15 only delaying, and the others
// both. A row counts as filled when column 0 has its number. tbRefresh is not disabled for an
// empty list, since all alarms of the kind may have been cancelled.
void TfrmQueryWarningBookList::UpdateButtons()
{
    const int k = CurrentKind;
    const bool delay = (k >= 5 && k <= 11) || k >= 15, cancel = k >= 5 && k != 15;
    ToolItem(QStringLiteral("tbEdit"))->setVisible(delay);
    ToolItem(QStringLiteral("tbDel"))->setVisible(cancel);
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(cancel);
    bool rows = false;
    for (int r = 1; r < MainGrid->RowCount() && !rows; ++r)
        rows = !MainGrid->Cells(0, r).isEmpty();
    ToolItem(QStringLiteral("tbEdit"))->setEnabled(rows);
    ToolItem(QStringLiteral("tbDel"))->setEnabled(rows);
}

// Main grid and link grid are paired by row number, so both have to change together; otherwise the
// rows below would act on the wrong bill or partner.
void TfrmQueryWarningBookList::removeGridRow(int row)
{
    // The last data row is cleared rather than removed: the grid keeps two rows.
    if (MainGrid->RowCount() <= 2) {
        MainGrid->ClearRow(row);
        if (TStringExGrid* l = MainGrid->LinkGrid())
            l->ClearRow(row);
        return;
    }
    MainGrid->DeleteRow(row);
    if (TStringExGrid* l = MainGrid->LinkGrid())
        l->DeleteRow(row);
}

// A memo takes a path of its own: it moves to the day after the business date without asking for a
// date, and the kind is reloaded on success. Other kinds ask for a date and handle the selected
// rows.
void TfrmQueryWarningBookList::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    const QString today = businessDay();
    if (CurrentKind == 15) {
        if (!alarmAsk(QStringLiteral("确定要延期当前报警到明天吗？")))
            return;
        int code = -1;
        try {
            // Link column 2 is the memo's SelfID; column 1 holds only the row number.
            code = ResultCode(CallServerByName(QStringLiteral("SrvDelayMemo"),
                                               {GetUserID(), GetCompanyID(), link(2, MainGrid->Row()),
                                                GetBusinessDate().addDays(1).toString(Qt::ISODate), 0}));
        } catch (const std::exception&) {
            code = -1;
        }
        if (code >= 0)
            ChangeKind(CurrentKind);
        return;
    }
    TfrmEditSetDelayDate dlg;
    ExecModal(dlg);
    if (!dlg.Confirmed || !alarmAsk(QStringLiteral("当前操作将影响所有选择的条目，您确信要继续吗？")))
        return;
    // A delay of a certificate alarm is asked for but not applied.
    if (CurrentKind >= 5 && CurrentKind <= 11)
        for (int r = MainGrid->RowCount() - 1; r >= 1; --r) {
            // Padding rows can be selected too, and are passed over because they have no ID.
            if (!MainGrid->GetRowSelected(r) || link(1, r).isEmpty())
                continue;
            const QString date = dlg.GetDelayDate(today);
            alarmState(0, 0, CurrentKind, link(1, r), 2, date);
            // With a date before today the alarm stays due, so its row remains.
            if (date >= today)
                removeGridRow(r);
        }
    UpdateButtons();
}

// Kinds up to 4 have no state to cancel and end here even after a yes. Besides the selected rows
// the current one is included.
void TfrmQueryWarningBookList::tbDelClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbDel")));
    if (!alarmAsk(QStringLiteral("当前操作将影响所有选择的条目，您确信要继续吗？")) || CurrentKind <= 4)
        return;
    TStringExGrid* l = MainGrid->LinkGrid();
    if (!l)
        return;
    // The choice is noted before the first deletion, which may change selection and current row.
    // Column 3 is free for this, as the kinds that can be cancelled use at most two links, and a
    // mark moves along with its row.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        l->SetCells(3, r, MainGrid->GetRowSelected(r) || r == MainGrid->Row() ? QStringLiteral("True") : QStringLiteral("False"));
    // Runs from the bottom because a deletion moves up the rows below: with 3 and 5 marked, 5 goes
    // first and 3 keeps its number.
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r) {
        if (l->Cells(3, r) != QLatin1String("True") || link(1, r).isEmpty())
            continue;
        alarmState(0, 0, CurrentKind, link(1, r), 1, QString());
        removeGridRow(r);
    }
    UpdateButtons();
}

void TfrmQueryWarningBookList::tbRefreshClick()
{
    const QTreeWidgetItem* node = TreeView->currentItem();
    // The company is the user's own, the same one this window's alarms are loaded for.
    ShowCancelledAlarms(CurrentKind, node ? node->text(0) : QString(), GetCompanyID());
    ChangeKind(CurrentKind);
}

// The first group are the kinds whose links are a bill's ID and type. A memo is opened by its
// SelfID, and the list is reloaded only if the editor reported a save through the callback.
void TfrmQueryWarningBookList::OpenRow()
{
    const int row = MainGrid->Row();
    if (CurrentKind == 5 || CurrentKind == 6 || (CurrentKind >= 9 && CurrentKind <= 11)) {
        openBillRow(MainGrid->LinkGrid(), row);
    } else if (CurrentKind == 15 && !link(2, row).isEmpty()) {
        QString newId;
        bool saved = false;
        EditBasicInfoMemo(link(2, row), 1, QLatin1Char('M'), row, [&saved](auto&&...) { saved = true; }, newId);
        if (saved)
            ChangeKind(CurrentKind);
    }
}

// Returns 1 when the window was opened and 0 when there is nothing to show. `showEmpty` decides
// whether the user is told so, which lets a caller check without a message.
int ShowAlarmBook(int rightNo, bool showEmpty, const QString& filterValue)
{
    const int last = pharmacyProfile() ? 32 : 15;
    bool any = false;
    // Stops at the first kind with alarms. Kinds the user may not see are asked as well, so the
    // window can open with CurrentKind 0, a case FillAlarmGrid provides for.
    for (int k = 1; k <= last && !any; ++k)
        any = PrepareAlarmKind(k, 0) > 0;
    if (!any) {
        if (showEmpty) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("没有符合条件的报警数据！"), QStringLiteral("myok"), answer);
        }
        return 0;
    }
    auto* w = new TfrmQueryWarningBookList;
    w->RightNo = rightNo;
    w->FilterValue = filterValue;
    w->cbxConfigOption->setChecked(SysOption(35));
    w->LoadAllKinds();
    w->FillAlarmGrid();
    for (int i = 0; i < w->TreeView->topLevelItemCount(); ++i)
        if (w->TreeView->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt() == w->CurrentKind)
            w->TreeView->setCurrentItem(w->TreeView->topLevelItem(i));
    // Set last: the grid is filled by now, and from here on a click in the tree may load a kind.
    w->Loading = true;
    w->ShowForm();
    return 1;
}

// ---- 未报警列表 ---------------------------------------------------------------------------------

TfrmQueryUnWarnDetail::TfrmQueryUnWarnDetail(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryUnWarnDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    QueryTitle = QStringLiteral("未报警列表");
    setWindowTitle(QueryTitle);
    cbxBalanceMode = new QComboBox(pnlTitle);
    cbxBalanceMode->addItems({QStringLiteral("按单结算"), QStringLiteral("按商品结算")});
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        l->addWidget(new QLabel(QStringLiteral("结算模式"), pnlTitle));
        l->addWidget(cbxBalanceMode);
    }
    UseToolItems(*this, {{"tbAdd", "恢复报警", [this] { tbAddClick(); }},
                         {"tbEdit", "延期报警", [this] { tbEditClick(); }},
                         {"tbDel", "取消报警", [this] { tbDelClick(); }},
                         {"tbCompare", nullptr, [this] { close(); }}});
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect);
}

// Kind and CompanyID must be set before the call. The 1 passed as listFlag is what sets this
// request apart from the alarm book's.
void TfrmQueryUnWarnDetail::LoadRows()
{
    cbxBalanceMode->setVisible(Kind == 5 || Kind == 6);
    // Kinds 12 to 14 have no delay, as in the alarm book.
    ToolItem(QStringLiteral("tbEdit"))->setVisible(Kind < 12 || Kind > 14);
    QueryDataSet.Close();
    try {
        PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"),
                     [&] { return PrepareAlarmKind(Kind, cbxBalanceMode->currentIndex(), 1, CompanyID); });
    } catch (const std::exception&) {
        QueryDataSet.Close();
    }
    AlarmLayout l = layoutOf(Kind);
    // Kinds 5-10 show the reason and the delay date first.
    const bool reasons = Kind >= 5 && Kind <= 10;
    // Puts reason and date into grid columns 1 and 2, which tbEditClick and tbDelClick overwrite
    // for the same kinds. The range has to agree in all three places.
    if (reasons)
        l.columns.insert(l.columns.begin(), {{"原因", "DelayMode"}, {"延迟到", "DelayDate"}});
    TStringExGrid* link = MainGrid->LinkGrid();
    if (link)
        link->SetColCount(5);
    const int n = writeAlarmRows(MainGrid, l, QueryDataSet, 0, [&](int row) {
        if (!link)
            return;
        const QString delayId = formatted(QueryDataSet.FindField(QStringLiteral("DelayID")), 0);
        // For kinds 9 and 10 the first two link columns hold the bill, so that OpenRow can show
        // it, and the delay's ID moves to column 3. delayIdOf makes the same distinction.
        if (Kind == 9 || Kind == 10) {
            link->SetCells(1, row, formatted(QueryDataSet.FindField(QStringLiteral("BillID")), 0));
            link->SetCells(2, row, formatted(QueryDataSet.FindField(QStringLiteral("BillType")), 0));
            link->SetCells(3, row, delayId);
        } else {
            link->SetCells(1, row, delayId);
        }
    });
    // The minimum height depends on the kind; longer lists get the header and their rows: 40
    // records give 41.
    MainGrid->SetRowCount(qMax(Kind == 7 || Kind == 8 || Kind == 9 || Kind == 10 ? 28 : 18, n + 1));
    UpdateButtons();
}

// A filled row is recognised by its number in column 0, not by the height of the grid, which is
// padded.
void TfrmQueryUnWarnDetail::UpdateButtons()
{
    bool rows = false;
    for (int r = 1; r < MainGrid->RowCount() && !rows; ++r)
        rows = !MainGrid->Cells(0, r).isEmpty();
    for (const char* name : {"tbAdd", "tbEdit", "tbDel"})
        ToolItem(QLatin1String(name))->setEnabled(rows);
}

// 0 stands for "no entry": a padding row, a missing link grid or text that is no number. The
// actions skip such rows.
int TfrmQueryUnWarnDetail::delayIdOf(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    bool ok = false;
    const int id = link ? link->Cells(Kind == 9 || Kind == 10 ? 3 : 1, row).toInt(&ok) : 0;
    return ok ? id : 0;
}

// A grid of two rows is first raised to three, so that the header and one blank row are left after
// the deletion.
void TfrmQueryUnWarnDetail::removeGridRow(int row)
{
    if (MainGrid->RowCount() <= 2)
        MainGrid->SetRowCount(3);
    MainGrid->DeleteRow(row);
    if (TStringExGrid* l = MainGrid->LinkGrid())
        l->DeleteRow(row);
}

bool TfrmQueryUnWarnDetail::confirmAll() const
{
    return alarmAsk(QStringLiteral("当前操作将影响所有选择的条目，您确信要继续吗？"));
}

// Lifts the state of each selected row, after which the alarm is active again and no longer
// belongs in this list. The delay's ID is read before the row goes.
void TfrmQueryUnWarnDetail::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    if (!confirmAll())
        return;
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r) {
        if (!MainGrid->GetRowSelected(r) || delayIdOf(r) == 0)
            continue;
        alarmState(2, delayIdOf(r), Kind, QString(), 1, QString(), CompanyID);
        removeGridRow(r);
    }
    UpdateButtons();
}

// The date is asked for once and applies to all selected rows. A delayed alarm stays in this list,
// so its row is updated in place and not removed.
void TfrmQueryUnWarnDetail::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    TfrmEditSetDelayDate dlg;
    ExecModal(dlg);
    if (!dlg.Confirmed || !confirmAll())
        return;
    const QString today = businessDay();
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r) {
        if (!MainGrid->GetRowSelected(r) || delayIdOf(r) == 0)
            continue;
        const QString date = dlg.GetDelayDate(today);
        alarmState(1, delayIdOf(r), Kind, QString(), 2, date, CompanyID);
        if (Kind >= 5 && Kind <= 10) {
            MainGrid->SetCells(1, r, QStringLiteral("延期报警"));
            MainGrid->SetCells(2, r, date);
        }
        // Delayed to a day already past: the alarm is active again.
        if (date < today)
            removeGridRow(r);
    }
}

// Turns a delay into a cancellation. The entry remains one that raises no alarm, so the row stays,
// with the reason changed and the date emptied.
void TfrmQueryUnWarnDetail::tbDelClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbDel")));
    if (!confirmAll())
        return;
    for (int r = MainGrid->RowCount() - 1; r >= 1; --r) {
        if (!MainGrid->GetRowSelected(r) || delayIdOf(r) == 0)
            continue;
        alarmState(1, delayIdOf(r), Kind, QString(), 1, QString(), CompanyID);
        if (Kind >= 5 && Kind <= 10) {
            MainGrid->SetCells(1, r, QStringLiteral("取消报警"));
            MainGrid->SetCells(2, r, QString());
        }
    }
}

// Only kinds 9 and 10 keep the bill in the link grid here; for the others column 1 is the delay's
// ID and must not be opened as a bill.
void TfrmQueryUnWarnDetail::OpenRow()
{
    if ((Kind == 9 || Kind == 10) && !MainGrid->Cells(0, MainGrid->Row()).isEmpty())
        openBillRow(MainGrid->LinkGrid(), MainGrid->Row());
}

// Kind and company are filled in before LoadRows, which takes both for its request.
TfrmQueryUnWarnDetail* ShowCancelledAlarms(int kind, const QString& caption, const QString& companyId)
{
    auto* w = new TfrmQueryUnWarnDetail;
    w->Kind = kind;
    w->CompanyID = companyId;
    w->lblCaption->setText(caption);
    w->LoadRows();
    w->ShowForm();
    return w;
}

// ---- 超期应收款 / 超期应付款 ---------------------------------------------------------------------

TfrmQuerySelBillOverDateReceive::TfrmQuerySelBillOverDateReceive(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySelBillOverDateReceive"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    Label2 = new QLabel(QStringLiteral("客户："), pnlTitle);
    edtClientInfo = new QLineEdit(pnlTitle);
    edtClientInfo->setObjectName(QStringLiteral("edtClientInfo"));
    cbxBalanceMode = new QComboBox(pnlTitle);
    cbxBalanceMode->setObjectName(QStringLiteral("cbxBalanceMode"));
    cbxBalanceMode->addItems({QStringLiteral("按单结算"), QStringLiteral("按商品结算")});
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        l->addWidget(Label2);
        l->addWidget(edtClientInfo);
        l->addWidget(new QLabel(QStringLiteral("结算模式"), pnlTitle));
        l->addWidget(cbxBalanceMode);
    }
    UseToolItems(*this, {{"tbAdd", "恢复报警", [this] { tbAddClick(); }},
                         {"tbEdit", "查看凭证", [this] { tbEditClick(); }},
                         {"tbDel", "取消报警", [this] { tbDelClick(); }},
                         {"tbCommit", "延期报警", [this] { tbCommitClick(); }}});
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    connect(edtClientInfo, &QLineEdit::returnPressed, this, [this] { PickPartner(); });
    // The selector is filled before its signal is connected, so that filling it starts no refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(cbxBalanceMode, &QComboBox::currentIndexChanged, this, [this] { RefreshMessage(); });
}

// Reads Side, which must be set before. Column 0 is the row number, so caption i goes to column i
// + 1, and the amounts are columns 3, 4 and 6. No field names are given because FillGrid writes
// the cells itself. Of the three link columns, 1 and 2 take the bill's ID and type.
void TfrmQuerySelBillOverDateReceive::DefineColumns()
{
    const bool buy = Side == QLatin1String("B");
    QueryTitle = buy ? QStringLiteral("采购单超期应付款") : QStringLiteral("销售单超期应收款");
    Label2->setText(buy ? QStringLiteral("供应商") : QStringLiteral("客户："));
    const char* captions[] = {"单据编号", buy ? "供应商名称" : "客户名称", "总金额", buy ? "已付金额" : "已收金额", "限期日期", "欠款金额"};
    for (int i = 0; i < 6; ++i) {
        ClearColumnDef(i + 1);
        Columns[size_t(i + 1)].ColCaption = QString::fromUtf8(captions[i]);
        if (i == 2 || i == 3 || i == 5)
            Columns[size_t(i + 1)].ColControlType = ctCurrency;
    }
    DefColCount = 7;
    LinkColCount = 3;
    TfrmBaseQueryForm::DefineColumns();
}

// A failed call still gives true, with the data set closed: FillGrid then empties the grid, where
// false would leave the former company's or partner's rows on screen.
bool TfrmQuerySelBillOverDateReceive::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    QueryDataSet.Close();
    QueryDataSet.SetFilter(QString());
    try {
        PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvOverdueBills, {GetUserID(), GetSelectedCompanyID(), Side, cbxBalanceMode->currentIndex(),
                                                            0, businessDay(), PartnerID, 0}));
        });
    } catch (const std::exception&) {
        QueryDataSet.Close();
    }
    return true;
}

// Returns the number of records written. Like writeAlarmRows it treats a closed data set as an
// empty list.
int TfrmQuerySelBillOverDateReceive::FillGrid()
{
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int n = 0;
    if (QueryDataSet.Active())
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++n;
            if (MainGrid->RowCount() <= n + 1)
                MainGrid->SetRowCount(n + 2);
            // A missing field counts as 0, so a row can still be written without it.
            const auto num = [&](const char* f) {
                const TField* x = QueryDataSet.FindField(QString::fromLatin1(f));
                return x ? x->AsFloat() : 0.0;
            };
            const auto txt = [&](const char* f) { return formatted(QueryDataSet.FindField(QString::fromLatin1(f)), 0); };
            MainGrid->SetCells(0, n, QString::number(n));
            MainGrid->SetGridCell(1, n, txt("number"));
            MainGrid->SetGridCell(2, n, txt("LongName"));
            MainGrid->SetGridCell(3, n, RoundByKindText(3, num("SumTo")));
            // The settled part is not delivered but worked out as total less debt: 1000 with 300
            // owing shows 700.
            MainGrid->SetGridCell(4, n, RoundByKindText(3, num("SumTo") - num("ReceiveSumTo")));
            MainGrid->SetGridCell(5, n, txt("gatheringdate"));
            MainGrid->SetGridCell(6, n, RoundByKindText(3, num("ReceiveSumTo")));
            if (link) {
                link->SetCells(1, n, txt("BillID"));
                link->SetCells(2, n, txt("BillType"));
            }
        }
    MainGrid->SetRowCount(qMax(28, n + 2));
    return n;
}

void TfrmQuerySelBillOverDateReceive::RefreshMessage()
{
    // A closed window waiting for its deletion has nothing to refresh.
    if (!isVisible())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (LoadData())
        FillGrid();
    QApplication::restoreOverrideCursor();
}

// User "00000" may act for any company, others only while their own is selected. Looking at
// another company's list is not held back, only the actions are.
bool TfrmQuerySelBillOverDateReceive::companyCheck()
{
    if (GetUserID() != QLatin1String("00000") && GetSelectedCompanyID() != GetCompanyID()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
        return false;
    }
    return true;
}

void TfrmQuerySelBillOverDateReceive::tbEditClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbEdit")));
    if (companyCheck())
        openBillRow(MainGrid->LinkGrid(), MainGrid->Row());
}

// Handles the current row alone, not a selection. The state is kept for the company selected in
// the window, and the bill's ID is read before the row is deleted.
void TfrmQuerySelBillOverDateReceive::tbDelClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbDel")));
    if (!companyCheck())
        return;
    const int row = MainGrid->Row();
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || link->Cells(1, row).toInt() == 0)
        return;
    alarmState(0, 0, AlarmKind(), link->Cells(1, row), 1, QString(), GetSelectedCompanyID());
    MainGrid->DeleteRow(row);
    if (TStringExGrid* l = MainGrid->LinkGrid())
        l->DeleteRow(row);
}

// The row is read after both dialogs, and one without a bill ends the action there.
void TfrmQuerySelBillOverDateReceive::tbCommitClick()
{
    if (!companyCheck())
        return;
    TfrmEditSetDelayDate dlg;
    ExecModal(dlg);
    if (!dlg.Confirmed || !alarmAsk(QStringLiteral("当前操作将影响选择的条目，您确信要继续吗？")))
        return;
    const int row = MainGrid->Row();
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || link->Cells(1, row).toInt() == 0)
        return;
    const QString today = businessDay(), date = dlg.GetDelayDate(today);
    alarmState(0, 0, AlarmKind(), link->Cells(1, row), 2, date, GetSelectedCompanyID());
    // A date before today leaves the bill overdue, so its row stays.
    if (date >= today) {
        MainGrid->DeleteRow(row);
        if (TStringExGrid* l = MainGrid->LinkGrid())
            l->DeleteRow(row);
    }
}

// Passes the company selected here, so the states shown are those this window's actions set.
void TfrmQuerySelBillOverDateReceive::tbAddClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbAdd")));
    if (!companyCheck())
        return;
    ShowCancelledAlarms(AlarmKind(), AlarmKindCaption(AlarmKind()), GetSelectedCompanyID());
    RefreshMessage();
}

// Cancelling keeps the former partner. Text and PartnerID are set together; typing in the field
// does not change the filter until a partner has been picked.
void TfrmQuerySelBillOverDateReceive::PickPartner()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 257, picks, 0,
                     QString(), QString(), QString(), GetSelectedCompanyID())
        || picks.isEmpty())
        return;
    edtClientInfo->setText(picks.first().LongName);
    PartnerID = picks.first().SelfID;
    RefreshMessage();
}

// Whatever is not "B" is treated as the receivable side "S". Side must be known before
// DefineColumns, and the grid must be built before it is filled. Loading is done directly here,
// since RefreshMessage does nothing while the window is hidden.
TfrmQuerySelBillOverDateReceive* ShowOverdueReceivePay(int rightNo, const QString& side, const QString& filterValue)
{
    auto* w = new TfrmQuerySelBillOverDateReceive;
    w->RightNo = rightNo;
    w->Side = side == QLatin1String("B") ? side : QStringLiteral("S");
    w->FilterValue = filterValue;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    w->DefineColumns();
    w->BuildGrid();
    if (w->LoadData())
        w->FillGrid();
    QApplication::restoreOverrideCursor();
    w->ShowForm();
    return w;
}
