/*
 * Lists the posted bills and orders of a period and carries out the toolbar's work on them, such
 * as opening, editing, reversing, deleting and transferring. LoadJournal settles the conditions
 * and QueryJournal opens QueryDataSet; FillJournalGrid then copies it into the grid and closes it,
 * so a fill needs a fresh query before it. IDs and flags go to a companion grid with the same row
 * numbers, and the handlers read them from there. A long list arrives in two parts, the later rows
 * being served by PartedRows. With SelectMode set, the same window is a modal picker that returns
 * one bill.
 */
#include "bills/journal/uQueryFareCourse.h"

#include "bills/entry/drafts/uEditBillWareContrast.h"
#include "bills/entry/drafts/uQueryAppointBillStat.h"

#include "bills/entry/EntryCalls.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/framework/BillOpener.h"
#include "bills/framework/NegativeStock.h"
#include "bills/journal/JournalCalls.h"
#include "bills/journal/uFilterFnostrum.h"
#include "bills/journal/uQueryBillMasterEdit.h"
#include "bills/trade/uTaxExport.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "controls/grid/CellStore.h"
#include "core/util/DateUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "bills/framework/SupervisionCodes.h"
#include "masterdata/cards/CardReader.h"

#include <bit>
#include <cmath>

#include <QtCore/QPointer>
#include <QtCore/QtEndian>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QColor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace farecourse {

// The position of a caption is its grid column, and the case numbers in mainText follow the same
// order: 金额 stands at 11, which is cAmount. Moving an entry means changing both, as well as the
// plain numbers used in tbEditClick.
const char16_t* const kCaptions[26] = {
    u"行号",     u"日期",     u"往来单位", u"单据编号", u"单据类型", u"转澄鉴账", u"摘要",     u"仓库1",    u"仓库2",
    u"经手人",   u"部门",     u"金额",     u"制单人",   u"打印次数", u"运输单位", u"交货日期", u"审核时间", u"发票类型",
    u"发票编号", u"发票金额", u"发票日期", u"收货日期", u"是否完成", u"是否上传", u"附加说明", u"其它备注"};
// Indexed by companion column. FillJournalGrid and PartedRows ask for columns 1 to 13, so the null
// entry at 0 is not looked up.
const char* const kLinkFields[14] = {nullptr,   "BillID",    "BillType", "PersonID", "BranchID",    "OldAbolish", "Abolish",
                                     "ABillID", "ShopID",    "Class",    "IsRetailBill", "BackBillID", "FreightID",
                                     "ShopBgState"};
enum : int { cDate = 1, cNumber = 3, cSummary = 6, cAmount = 11, cDone = 22 };

// What the red reversal of `billId` takes back out of own stock, as the server reads it.
QList<ycb::bills::TStockOutLine> reversalStockOut(int billId)
{
    QList<ycb::bills::TStockOutLine> out;
    const QVariantList r = CallServerByName(QStringLiteral("SrvReversalStockOut"), {GetUserID(), GetCompanyID(), billId, QString(), 0});
    // A result of zero or less yields an empty list, the same as a bill that takes nothing out of
    // stock.
    if (ResultCode(r) <= 0)
        return out;
    // The text has one stock line per row with tab-separated fields. Empty rows are skipped but
    // empty fields are kept, so the field positions hold. Index 5 is read below, hence the minimum
    // of six fields; a shorter row is dropped.
    for (const QString& line : r.value(3).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() >= 6)
            out << ycb::bills::TStockOutLine{f[4], f[5], f[0], f[1], QString(), ParseFloat(f[2]), 0, f[3].toInt()};
    }
    return out;
}

// An invalid date becomes an empty text, which is how an open end of the period goes into the
// query conditions.
QString dayText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
// These are the types tbRedClick turns away with its message on tool loans, tool returns and
// off-book stock bills.
bool isNeverReversed(int type) { return type == 139 || type == 140 || type == 231 || type == 232; }
// The auto-repair bills and their insurance bills are not copied into drafts.
bool isRepairBillType(int type) { return type >= 251 && type <= 255; }

// Turns the server's refusal code into a message. `goods` is used by codes -110, -52, -51 and -1.
// A code without a case gives an empty string, on which tbRedClick falls back to
// ShowResultCodeMessage.
QString redReverseMessage(int code, const QString& goods)
{
    const QString serial = QStringLiteral("序列号");
    const QString posting = QStringLiteral("在过账时发生下列错误，不能过账。\r错误类型：");
    switch (code) {
    case -127:
        return QStringLiteral("该凭证已经分配现金流量，不能红冲，如确实需要红冲，请到现金流量数据准备中删除已分配信息！");
    case -116:
        return QStringLiteral("对不起，这张单据已经是红冲单据，不能再反冲！");
    case -114:
    case -14:
        return QStringLiteral("对不起，这张单据的日期小于本月的起始日期，不能反冲！");
    case -110:
        return goods + QStringLiteral("商品已经分类或删除，不能进行红字反冲！");
    case -109:
    case -9:
        return QStringLiteral("数据库操作错误，");
    case -102:
        return QStringLiteral("业务单据对应的会计凭证没有审核记账，不能反冲！");
    case -101:
    case -100:
        return QStringLiteral("对不起，这张单据不能反冲！");
    case -57:
        return posting + QStringLiteral("商品被删除或被移动!");
    case -54:
        return posting + QStringLiteral("系统不允许零成本出库!");
    case -53:
        return posting + QStringLiteral("商品数量与") + serial + QStringLiteral("个数不等，不能过账!");
    case -52:
        return posting + QStringLiteral("商品[") + goods + QStringLiteral("]库存中已经存在相同的") + serial + QStringLiteral("!");
    case -51:
        return posting + QStringLiteral("商品[") + goods + QStringLiteral("]库存中") + serial + QStringLiteral("不存在!");
    case -1:
        return goods + QStringLiteral("库存数量不够，不能进行红字反冲！");
    default:
        return QString();
    }
}

// What the rights and the options let a row show.
struct RowShow {
    // FillJournalGrid sets withTime from option 98 and seesCosts from right 529. PartedRows keeps
    // a copy, so cells made later follow the same settings as the rows filled at once.
    bool withTime = false, seesCosts = true;
};

QString amountText(int type, const QString& sum, const RowShow& s)
{
    // Purchase and stock bills carry cost prices in their total, so a user without the cost right
    // sees "..." there. The totals of other bill types stay visible.
    const QString tag = ycb::GetBillTableTag(QStringLiteral("D"), type);
    const bool costly = tag == QLatin1String("<BILL_BUY>") || tag == QLatin1String("<BILL_STOCK>");
    return !s.seesCosts && costly ? QStringLiteral("...") : RoundByKindText(dkAmount, ParseFloat(sum));
}

// The text of grid column `col` (1-25) of a row whose field texts `v` gives by name.
template <class Values>
QString mainText(int col, const Values& v, const RowShow& s)
{
    // `v` is any callable from field name to text. That lets one switch serve both the open
    // dataset in FillJournalGrid and the row set that PartedRows reads later.
    switch (col) {
    case cDate: return v(s.withTime ? "DateTimes" : "Date");
    case 2: return v("ClientName");
    case cNumber: return v("number");
    // The type name sent with the row wins; when it is empty the name is looked up by the type
    // number.
    case 4: {
        const QString name = v("cdjtype");
        return name.isEmpty() ? ycb::GetBillTypeName(v("BillType").toInt()) : name;
    }
    case 5: return v("cwFlag").toInt() != 0 ? QStringLiteral("√") : QString();
    case cSummary: return v("summary");
    case 7: return v("StockName1");
    // The entry for all warehouses names no second warehouse, so the column stays blank for it.
    case 8: {
        const QString stock2 = v("StockName2");
        return stock2 == QStringLiteral("全部仓库") ? QString() : stock2;
    }
    case 9: return v("PersonName");
    case 10: return v("BranchName");
    case cAmount: return amountText(v("BillType").toInt(), v("SumTo"), s);
    case 12: return v("AuditingName1");
    case 13: return v("PrintCount");
    case 14: return v("fLongName");
    case 15: return v("ToDate");
    // SaveTimes counts seconds since the epoch and is shown in local time. Zero, or a text that is
    // no number, leaves the cell blank instead of showing the first day of the epoch.
    case 16: {
        const qint64 saved = v("SaveTimes").toLongLong();
        return saved > 0 ? QDateTime::fromSecsSinceEpoch(saved).toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString();
    }
    case 17: return v("InvoiceType");
    case 18: return v("InvoiceNo");
    case 19: return v("InvoiceSumTo");
    case 20: return v("InvoiceDate");
    case 21: return v("ReceivingDate");
    // Completion applies to orders, so other bills stay blank. Either flag is enough for 是. The
    // edit, complete and delete handlers compare this cell with that text, so it must stay the
    // same here and there.
    case cDone: {
        if (v("Class") != QLatin1String("Order"))
            return QString();
        return v("OrderOver").toInt() != 0 || v("UserOver").toInt() != 0 ? QStringLiteral("是") : QStringLiteral("否");
    }
    case 23: return v("IsUpLoad").toInt() == 1 ? QStringLiteral("是") : QStringLiteral("否");
    case 24: return v("Memo");
    case 25: return v("MemoTwo");
    default: return QString();
    }
}

// The text of companion column `k` (1-13).
template <class Values>
QString linkText(int k, const Values& v)
{
    switch (k) {
    // The texts 是 and True are compared literally by the copy, reversal and delete handlers. A
    // change of wording here must be made there too.
    case TfrmQueryFareCourse::lRed: return v("OldAbolish").toInt() != 0 ? QStringLiteral("是") : QStringLiteral("不是");
    case TfrmQueryFareCourse::lAbolish: return v("Abolish").toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TfrmQueryFareCourse::lClass: return v("Class") == QLatin1String("Order") ? QStringLiteral("Order") : QString();
    default: return v(kLinkFields[k]);
    }
}

// The marks of a row of a list that came in two parts (SrvQueryBillListFirst).
constexpr int kMarkBytes = 13;
// One unpacked mark: a four-byte bill type, one byte for red and an eight-byte amount, which
// together make the 13 bytes of kMarkBytes.
struct RowMark {
    int type;
    bool red;
    double amount;
};
RowMark markAt(const QByteArray& marks, int record)
{
    // Record 2 starts at byte 26: its type is in bytes 26 to 29, the red flag in byte 30 and the
    // amount in 31 to 38. There is no bounds check here, because QueryJournal keeps the marks just
    // when their size matches the number of listed rows.
    const char* m = marks.constData() + qsizetype(record) * kMarkBytes;
    return {qFromLittleEndian<qint32>(m), m[4] != 0, std::bit_cast<double>(qFromLittleEndian<quint64>(m + 5))};
}
constexpr int kLinkSource = 100; // source columns of the companion grid: 100 + its column

// The rows of a list in two parts not sent with the first: their row numbers and amounts from
// the marks, every other cell from the whole list, read once when the first such cell is.
class PartedRows final : public TGridCellSource {
public:
    RowShow show;
    QByteArray marks;
    int loaded = 0;
    // Hidden records hold 0 here and get no grid row.
    std::vector<int> numbers; // the row number of each record from `loaded` on
    QHash<QString, int> fields;
    // Mutable because CellText is const but has to store the whole list on the first read that
    // needs it.
    mutable std::shared_ptr<const wire::RowSet> rows;
    mutable std::function<std::shared_ptr<const wire::RowSet>()> fetchWhole;

    QString CellText(int sourceCol, int record) const override
    {
        // Records below `loaded` were written into the grid as text, and `numbers` starts at
        // `loaded`: with 1000 loaded, record 1000 is at index 0.
        if (record < loaded || record - loaded >= int(numbers.size()))
            return QString();
        if (sourceCol == 0)
            return QString::number(numbers[size_t(record - loaded)]);
        // Taken from the marks so that adding up the column does not pull in the whole list.
        if (sourceCol == cAmount) {
            const RowMark m = markAt(marks, record);
            return amountText(m.type, TField::ValueText(m.amount), show);
        }
        // The exchange empties fetchWhole before it is called, so the list is requested at most
        // once. If that request fails, rows stays null and the remaining cells read as blank
        // instead of asking the server again for each one.
        if (!rows && fetchWhole)
            rows = std::exchange(fetchWhole, {})();
        // The whole list is read later than the marks and may have become shorter by then; a
        // record past its end gives an empty text. Records are matched by position, so both
        // replies must have the same order.
        if (!rows || record >= int(rows->size()))
            return QString();
        const auto v = [&](const char* name) {
            const int f = fields.value(QLatin1String(name), -1);
            return f < 0 ? QString() : TField::ValueText(rows->cell(record, f));
        };
        // The offset lets one source serve both grids: source column 11 is the amount of the main
        // grid, while 105 is column 5 of the companion.
        return sourceCol >= kLinkSource ? linkText(sourceCol - kLinkSource, v) : mainText(sourceCol, v, show);
    }
};

} // namespace farecourse

TfrmQueryFareCourse::TfrmQueryFareCourse(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryFareCourse"));
    // SelectFareCourseBill switches this off again, because it reads the choice after the dialog
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    RightNo = 405;
    QueryOptions = 0;
    FilterDataSet = &QueryDataSet;
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 0, 4, 0);
    auto combo = [&](QComboBox*& box, const char* name, const char16_t* label, const QStringList& items) {
        box = new QComboBox(bar);
        box->setObjectName(QLatin1String(name));
        box->addItems(items);
        h->addWidget(new QLabel(QString::fromUtf16(label), bar));
        h->addWidget(box);
    };
    combo(cbRed, "cbRed", u"红冲过滤：", {QStringLiteral("全部显示"), QStringLiteral("只显示红冲单据"), QStringLiteral("不显示红冲单据")});
    // JournalFilterText switches on the index of these entries, and SetupQueryGrid preselects
    // index 3, the open orders. New entries belong at the end, with a case of their own.
    combo(cbxFiltrate, "cbxFiltrate", u"过滤条件：",
          {QStringLiteral("全部单据"), QStringLiteral("全部订单"), QStringLiteral("已完订单"), QStringLiteral("未完订单"),
           QStringLiteral("模版单据")});
    QStringList states;
    FillMallOrderStates(states);
    // The first state is index 0, which JournalFilterText takes as no restriction.
    combo(cbxInvoiceType, "cbxInvoiceType", u"发货状态：", states);
    cbxAutoRefresh = new QCheckBox(QStringLiteral("自动刷新"), bar);
    cbxAutoRefresh->setObjectName(QStringLiteral("cbxAutoRefresh"));
    h->addWidget(cbxAutoRefresh);
    h->addStretch(1);
    if (auto* box = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        box->addWidget(bar);
    else
        bar->setParent(pnlTitle);
    TimerAutoRefresh = new QTimer(this);
    // One minute in milliseconds. The timer does not run until the check box is ticked.
    TimerAutoRefresh->setInterval(60000);
    connect(TimerAutoRefresh, &QTimer::timeout, this, [this] { tbRefreshClick(); });

    const QList<QPair<const char*, const char16_t*>> items{
        {"tbOpen", u"查看单据"}, {"tbEdit", u"修改单据"}, {"tbDel", u"删除"},   {"tbCopy", u"复制单据"},
        {"tbRed", u"红冲"},      {"tbCommit", u"完成"},   {"tbQuery", u"查询"}, {"tbRefresh", u"刷新"}, {"tbExit", u"退出"}};
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.first));
        a->setText(QString::fromUtf16(it.second));
        a->setVisible(true);
    }
    ToolItem(QStringLiteral("tbOpen"))->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    ToolItem(QStringLiteral("tbCommit"))->setShortcut(QKeySequence(QStringLiteral("Alt+G")));
    ToolItem(QStringLiteral("tbUnRed"))->setVisible(false);
    tbSummary = new QAction(QStringLiteral("批量摘要"), this);
    tbSummary->setObjectName(QStringLiteral("tbSummary"));
    tbSummary->setToolTip(QStringLiteral("批量修改摘要"));
    tbSummary->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
    tbBacthPrint = new QAction(QStringLiteral("批量打印"), this);
    tbBacthPrint->setObjectName(QStringLiteral("tbBacthPrint"));
    tbRetail = new QAction(QStringLiteral("查看零售"), this);
    tbRetail->setObjectName(QStringLiteral("tbRetail"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbQuery")), tbRetail);
    connect(tbRetail, &QAction::triggered, this, [this] { tbRetailClick(); });
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbEdit")), tbSummary);
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbBacthPrint);
    // 生成GSP only for the pharmacy profiles.
    tbGsp = new QAction(QStringLiteral("生成GSP"), this);
    tbGsp->setObjectName(QStringLiteral("tbGsp"));
    const QString industry = AppInfo().IndustryCode;
    tbGsp->setVisible(industry == QLatin1String("YY") || industry == QLatin1String("YX"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), tbGsp);
    connect(tbGsp, &QAction::triggered, this, [this] { tbGspClick(); });
    tbTax = new QAction(QStringLiteral("航天金穗"), this);
    tbTax->setObjectName(QStringLiteral("tbTax"));
    tbTax->setToolTip(QStringLiteral("航天金穗接口"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbQuery")), tbTax);
    connect(tbTax, &QAction::triggered, this, [this] { tbTaxClick(); });
    // 上传监管码 sends the current bill's drug supervision codes (pharmacy and food profiles);
    // 转澄鉴账 offers its two transfers to the accounting package.
    tbUpload = new QAction(QStringLiteral("上传监管码"), this);
    tbUpload->setObjectName(QStringLiteral("tbUpload"));
    tbUpload->setToolTip(QStringLiteral("上传单据监管码"));
    tbUpload->setShortcut(QKeySequence(QStringLiteral("Alt+B")));
    tbUpload->setVisible(QStringList{QStringLiteral("YY"), QStringLiteral("YX"), QStringLiteral("SP"), QStringLiteral("NZ"),
                                     QStringLiteral("BZ")}
                             .contains(industry));
    connect(tbUpload, &QAction::triggered, this, [this] { tbUploadClick(); });
    tbAccounting = new QAction(QStringLiteral("转澄鉴账"), this);
    tbAccounting->setObjectName(QStringLiteral("tbAccounting"));
    AccountingMenu = new QMenu(this);
    AccountingMenu->setObjectName(QStringLiteral("AccountingMenu"));
    QAction* marked = AccountingMenu->addAction(QStringLiteral("选中转财务"));
    marked->setObjectName(QStringLiteral("miMarkedToAccounting"));
    connect(marked, &QAction::triggered, this, [this] { TransferMarkedToAccounting(); });
    QAction* period = AccountingMenu->addAction(QStringLiteral("批量转财务"));
    period->setObjectName(QStringLiteral("miPeriodToAccounting"));
    connect(period, &QAction::triggered, this, [this] { TransferPeriodToAccounting(); });
    connect(tbAccounting, &QAction::triggered, this, [this] { AccountingMenu->popup(QCursor::pos()); });
    for (QAction* a : {tbUpload, tbAccounting})
        TBToolbar1->insertAction(ToolItem(QStringLiteral("tbQuery")), a);
    // 单据对比 and 采集 are the base toolbar's items of those names.
    QAction* tbCompare = ToolItem(QStringLiteral("tbCompare"));
    QAction* tbAnalyse = ToolItem(QStringLiteral("tbAnalyse"));
    tbCompare->setText(QStringLiteral("单据对比"));
    tbCompare->setShortcut(QKeySequence(QStringLiteral("Alt+M")));
    tbAnalyse->setText(QStringLiteral("采集"));
    tbAnalyse->setShortcut(QKeySequence(QStringLiteral("Alt+F")));
    for (QAction* a : {tbCompare, tbAnalyse})
        a->setVisible(true);
    connect(tbCompare, &QAction::triggered, this, [this] { CompareMarkedBills(*MainGrid, lBill, lType, QLatin1Char('D')); });
    connect(tbAnalyse, &QAction::triggered, this, [this] { OpenMarkedBillsStat(*MainGrid, lBill, QStringLiteral("C")); });

    connect(ToolItem(QStringLiteral("tbOpen")), &QAction::triggered, this, [this] { tbOpenClick(); });
    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, [this] { tbEditClick(); });
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, [this] { tbDelClick(); });
    connect(ToolItem(QStringLiteral("tbCopy")), &QAction::triggered, this, [this] { tbCopyClick(); });
    connect(ToolItem(QStringLiteral("tbRed")), &QAction::triggered, this, [this] { tbRedClick(); });
    connect(ToolItem(QStringLiteral("tbCommit")), &QAction::triggered, this, [this] { tbCommitClick(); });
    connect(ToolItem(QStringLiteral("tbQuery")), &QAction::triggered, this, [this] { tbQueryClick(); });
    connect(tbSummary, &QAction::triggered, this, [this] { tbSummaryClick(); });
    connect(tbBacthPrint, &QAction::triggered, this, [this] { tbBacthPrintClick(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // SetupQueryGrid can reset the box without starting a query. The keyword is one of the
    // conditions sent to the server, which is why the journal is queried again here.
    connect(cbRed, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        RedKeyword = i == 1 ? QStringLiteral("red") : i == 2 ? QStringLiteral("nored") : QStringLiteral("All");
        ReloadJournal();
        FillJournalGrid();
    });
    for (QComboBox* b : {cbxFiltrate, cbxInvoiceType})
        connect(b, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    connect(cbxAutoRefresh, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            TimerAutoRefresh->start();
        else
            TimerAutoRefresh->stop();
    });
    // NodeNumber and NodeLevel are stored before the reload, because QueryJournal consults
    // JournalFilterText, which reads them, to decide whether the list may come in two parts.
    connect(TimerTree, &QTimer::timeout, this, [this] {
        QTreeWidgetItem* node = TreeView->currentItem();
        if (TreeView->isHidden() || !node)
            return;
        const TTreeIDRec rec = TreeRecord(node);
        NodeNumber = rec.IndexID;
        NodeLevel = rec.NodeIndex;
        ReloadJournal();
        FillJournalGrid();
    });
    // In the picker a double click chooses the row. Otherwise an order goes to tbEditClick, since
    // tbOpenClick returns at once for orders.
    MainGrid->OnDblClick = [this](QObject*) {
        if (SelectMode) {
            chooseRow();
            return;
        }
        if (IsOrderRow(MainGrid->Row()))
            tbEditClick();
        else
            tbOpenClick();
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            if (SelectMode)
                chooseRow();
            else
                tbOpenClick();
        }
    };
    // The update waits for the next turn of the event loop, because UpdateJournalButtons asks the
    // grid for its current row and does not use the cell passed to this handler.
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) { QTimer::singleShot(0, this, [this] { UpdateJournalButtons(); }); };

    LoadCompanySelector(QString());
    const bool autoRefresh = ReadClientIni(QStringLiteral("CourseAutoRefresh"), QStringLiteral("False"), QStringLiteral("ClientConfig"))
                                 .compare(QLatin1String("True"), Qt::CaseInsensitive)
                             == 0;
    // Set after the toggled signal is connected, so a stored True starts the timer as well as
    // ticking the box.
    cbxAutoRefresh->setChecked(autoRefresh);
}

TfrmQueryFareCourse::~TfrmQueryFareCourse() = default;

void TfrmQueryFareCourse::SetupQueryGrid()
{
    using namespace farecourse;
    TfrmBaseQueryForm::SetupQueryGrid();
    MainGrid->ClearAllRows();
    DefColCount = 26;
    for (int c = 0; c < 26; ++c) {
        Columns[size_t(c)] = TQueryColumn();
        Columns[size_t(c)].ColCaption = QString::fromUtf16(kCaptions[c]);
    }
    Columns[cAmount].ColControlType = ctCurrency;
    // The same parameter switches the header dialog to shipping fields. The data fields behind
    // columns 17 to 20 stay the same; just their captions change.
    if (GetSysParam(QStringLiteral("BillMasterInvoice"), QString()).trimmed() == QLatin1String("1")) {
        Columns[17].ColCaption = QStringLiteral("出库状态");
        Columns[18].ColCaption = QStringLiteral("货运单号");
        Columns[19].ColCaption = QStringLiteral("货运费用");
        Columns[20].ColCaption = QStringLiteral("发货日期");
    }
    LinkColCount = 15;
    QueryTitle = QStringLiteral("经营历程查询");
    BuildGrid();
    // The keyword and the box are reset together; QueryJournal sends the keyword and never looks
    // at the box.
    RedKeyword = QStringLiteral("All");
    cbRed->setCurrentIndex(0);
    // A journal opened for bill type 221 starts on the open orders, index 3 of the box.
    cbxFiltrate->setCurrentIndex(Filter.BillType == 221 ? 3 : 0);
    MainGrid->LoadColCustom(QString());
}

QString TfrmQueryFareCourse::linkCell(int col, int row) const
{
    // Row 0 holds the captions. A missing companion grid or a row below 1 gives an empty text,
    // which rowBillId turns into 0, and the handlers read 0 as a row without a bill.
    TStringExGrid* link = MainGrid->LinkGrid();
    return link && row > 0 ? link->Cells(col, row) : QString();
}

int TfrmQueryFareCourse::rowBillId(int row) const { return linkCell(lBill, row).trimmed().toInt(); }

bool TfrmQueryFareCourse::IsOrderRow(int row) const { return linkCell(lClass, row) == QLatin1String("Order"); }

bool TfrmQueryFareCourse::LoadJournal(bool fromSelector)
{
    // With right 558 the query runs under the ID 00000 instead of the user's own. ReloadJournal
    // applies the same rule, so a reload covers the same bills.
    const QString op = CheckRight(558, 1, false) ? QStringLiteral("00000") : GetUserID();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A refresh passes true and reuses the stored conditions. The wait cursor is taken off while
    // the dialog is open, and since Qt stacks override cursors, each set needs its own restore on
    // every way out.
    if (AskFirst && !fromSelector) {
        QApplication::restoreOverrideCursor();
        if (!AskBillFilter(Filter))
            return false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The period is turned into text here and nowhere else. ReloadJournal queries with these
    // stored texts, so a change to Filter's dates takes effect through LoadJournal.
    StartDateText = farecourse::dayText(Filter.BeginDate);
    EndDateText = farecourse::dayText(Filter.EndDate);
    setWindowTitle(QStringLiteral("经营历程查询【日期:") + StartDateText + QStringLiteral("】至【") + EndDateText + QStringLiteral("】"));
    const int code = QueryJournal(op);
    QApplication::restoreOverrideCursor();
    if (code == 0)
        return true;
    // The timer's reloads stay silent, and so does a picker finding nothing: it says so itself.
    if (!cbxAutoRefresh->isChecked() && !(SelectMode && code == -2)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"),
                        code == -2 ? QStringLiteral("对不起，找不到符合条件的过账单据！")
                                   : QStringLiteral("对不起，数据库操作失败，错误代码") + QString::number(code),
                        QStringLiteral("myok"), answer, QStringLiteral("info"));
    }
    return false;
}

// Repeats the query with the stored conditions, without dialog or message. The result code is
// dropped; FillJournalGrid shows whatever the dataset then holds.
void TfrmQueryFareCourse::ReloadJournal() { QueryJournal(CheckRight(558, 1, false) ? QStringLiteral("00000") : GetUserID()); }

// Returns a reference, so a caller can change the size of the first part. A value of 0 or less
// makes QueryJournal fetch whole lists.
int& FareCourseFirstRows()
{
    static int rows = 1000;
    return rows;
}

int TfrmQueryFareCourse::QueryJournal(const QString& op)
{
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    // With -1 the test for a second part in FillJournalGrid fails, so marks from an earlier query
    // cannot be joined to the new rows.
    ListedRows = -1;
    ListedMarks.clear();
    const TFilterRecord& f = Filter;
    // The values go by position. Both the first part and the later whole list are asked for with
    // this same list, which is what makes their records correspond.
    const QVariantList conditions{f.BranchID, f.AccountID, StartDateText, EndDateText, f.ClientID, f.PersonID, f.StockID,
                                  f.WareID, f.Summary, f.Explain, f.MemoOne, f.DetailMemo, f.InvoiceType, f.Number,
                                  QStringLiteral("BillID"), f.BillType, 0, RedKeyword, op};
    const QString company = GetSelectedCompanyID();
    // A long list comes a screen first and the rest when a row beyond it is first read; a list
    // the window filters itself comes whole.
    const bool parted = LazyCells && FareCourseFirstRows() > 0 && JournalFilterText().isEmpty()
                        && (IsBlank(FilterField) || IsBlank(FilterValue));
    if (!parted)
        return ycb::entry::SrvQueryBillList(QueryDataSet, company, conditions);
    int listed = -1;
    QByteArray marks;
    const int code = ycb::journal::SrvQueryBillListFirst(QueryDataSet, company, conditions, FareCourseFirstRows(), listed, marks);
    // The second part is accepted when more rows are listed than were sent and the marks fit
    // exactly: 3500 listed rows need 45500 bytes. Otherwise ListedRows stays -1 and the grid shows
    // the rows received.
    if (code == 0 && QueryDataSet.Active() && listed > QueryDataSet.RecordCount()
        && marks.size() == qsizetype(listed) * farecourse::kMarkBytes) {
        ListedRows = listed;
        ListedMarks = marks;
        // Company and conditions are captured by value, because the fetch may run after the user
        // has changed the window's filter. It is started by the reading of a cell, so failures and
        // exceptions become a null result there.
        ListedFetch = [company, conditions]() -> std::shared_ptr<const wire::RowSet> {
            try {
                TClientDataSet all;
                if (ycb::entry::SrvQueryBillList(all, company, conditions) != 0 || !all.Active())
                    return nullptr;
                return all.Rows();
            } catch (const std::exception&) {
                return nullptr;
            }
        };
    }
    return code;
}

void TfrmQueryFareCourse::ApplyGridFilter()
{
    // The condition is built anew from the tree and the boxes each time before the base class
    // applies it.
    BaseFilter = JournalFilterText();
    TfrmBaseQueryForm::ApplyGridFilter();
}

QString TfrmQueryFareCourse::JournalFilterText() const
{
    QString tree;
    if (NodeNumber != 0) {
        // A level 1 node is a group and stands for the types of its children: children 115 and 116
        // give "BillType = 115 or BillType = 116". A node on another level stands for its own
        // type, and number 0 sets no tree condition.
        if (NodeLevel == 1) {
            QStringList parts;
            if (QTreeWidgetItem* node = TreeView->currentItem())
                for (int i = 0; i < node->childCount(); ++i)
                    parts << QStringLiteral("BillType = ") + QString::number(TreeRecord(node->child(i)).IndexID);
            tree = parts.join(QStringLiteral(" or "));
        } else
            tree = QStringLiteral("BillType = ") + QString::number(NodeNumber);
    }
    // The parentheses keep the whole or-list under the Class condition it is appended to.
    const QString wrapped = tree.isEmpty() ? QString() : QStringLiteral(" And ( ") + tree + QStringLiteral(" )");
    QString f;
    switch (cbxFiltrate->currentIndex()) {
    case 1: f = QStringLiteral(" Class = 'Order' ") + wrapped; break;
    case 2: f = QStringLiteral(" (OrderOver <> 0 Or UserOver <> 0) And Class = 'Order' ") + wrapped; break;
    case 3: f = QStringLiteral(" OrderOver = 0 And UserOver = 0 And Class = 'Order' ") + wrapped; break;
    case 4: f = QStringLiteral(" Class = 'Order' And Draft=8 ") + wrapped; break;
    default: f = tree; break;
    }
    if (cbxInvoiceType->currentIndex() > 0) {
        if (!f.isEmpty())
            f += QStringLiteral(" AND ");
        f += QStringLiteral(" InvoiceType=") + QuotedSql(cbxInvoiceType->currentText());
    }
    return f;
}

bool TfrmQueryFareCourse::FillJournalGrid()
{
    using namespace farecourse;
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    // The cell source and column links of the previous fill are removed before new text is
    // written, in both grids, so no cell goes on reading from an old PartedRows.
    MainGrid->SetCellSource(nullptr);
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        MainGrid->SetColumnSource(c, -1);
    if (link) {
        link->ClearAllRows();
        link->SetCellSource(nullptr);
        for (int c = 0; c < link->ColCount(); ++c)
            link->SetColumnSource(c, -1);
    }
    const bool admin = GetUserID() == QLatin1String("00000");
    const bool seesAmounts = CheckRight(455, 1, false);
    RowShow show;
    show.seesCosts = CheckRight(529, 1, false);
    show.withTime = SysOption(98);
    // The user sees a row of a bill type the rights allow and of the filter's type.
    const auto shown = [&](int type) { return (admin || CheckRight(type, 1, false)) && (Filter.BillType == 0 || Filter.BillType == type); };
    const QColor red(Qt::red), black(Qt::black);
    int row = 0;
    if (QueryDataSet.Active()) {
        const auto v = [this](const char* name) { return FieldText(QueryDataSet, name); };
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            if (!shown(v("BillType").toInt()))
                continue;
            // Counts shown rows and not records: if the second of three records is hidden, the
            // third becomes row 2. The companion uses the same number, which keeps the two grids
            // in step.
            ++row;
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 1);
            MainGrid->SetGridCell(0, row, QString::number(row));
            for (int col = 1; col < 26; ++col)
                MainGrid->SetGridCell(col, row, mainText(col, v, show));
            // Reversed bills and their red copies read red.
            MainGrid->SetRowFont(row, MainGrid->GetRowFont(row), v("OldAbolish").toInt() != 0 ? red : black);
            if (link)
                for (int k = 1; k <= 13; ++k)
                    link->SetCells(k, row, linkText(k, v));
        }
    }
    const int loaded = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    // A filtered dataset is left out because the marks are addressed by record position in the
    // unfiltered list.
    if (ListedRows > loaded && QueryDataSet.Active() && !QueryDataSet.Filtered()) {
        // The rest of a list in two parts: numbered, coloured and totalled from the marks, its
        // other cells made from the whole list when first read.
        auto rest = std::make_shared<PartedRows>();
        rest->show = show;
        rest->marks = ListedMarks;
        rest->loaded = loaded;
        rest->fetchWhole = ListedFetch;
        // The field positions are copied now, since QueryDataSet is closed below. PartedRows uses
        // them on the whole list, so both replies must have their fields in the same order.
        for (int i = 0; i < QueryDataSet.FieldCount(); ++i)
            rest->fields.insert(QueryDataSet.Fields(i).FieldName(), QueryDataSet.Fields(i).Index());
        std::vector<int> records;
        std::vector<char> redRows;
        rest->numbers.assign(size_t(ListedRows - loaded), 0);
        for (int r = loaded; r < ListedRows; ++r) {
            const RowMark m = markAt(ListedMarks, r);
            if (!shown(m.type))
                continue;
            // If 990 of 1000 loaded records are shown, the first permitted record after them gets
            // number 991. Hidden ones keep 0 and are left out of `records`, so they take no grid
            // row.
            rest->numbers[size_t(r - loaded)] = row + 1 + int(records.size());
            records.push_back(r);
            redRows.push_back(m.red);
        }
        // Room for the caption row, the shown rows and one empty row, with at least 28 rows in
        // total.
        MainGrid->SetRowCount(qMax(28, row + int(records.size()) + 2));
        for (int j = 0; j < 26; ++j)
            MainGrid->SetColumnSource(MainGrid->GetColByColIndex(j), j);
        MainGrid->SetCellSource(rest);
        // The late rows start right below the filled ones; entry i of `records` belongs to grid
        // row row + 1 + i. The companion gets the same mapping further down.
        MainGrid->SetRowRecords(row + 1, records);
        if (link) {
            link->SetRowCount(MainGrid->RowCount());
            for (int k = 1; k <= 13; ++k)
                link->SetColumnSource(k, kLinkSource + k);
            link->SetCellSource(rest);
            link->SetRowRecords(row + 1, records);
        }
        // Besides the colour, this moves `row` on over the late rows, so the final row count and
        // the return value include them.
        for (char isRed : redRows) {
            ++row;
            MainGrid->SetRowFont(row, MainGrid->GetRowFont(row), isRed ? red : black);
        }
    }
    // The rows are in the grids by now, or in the marks and the fetch held by PartedRows. Another
    // fill needs QueryJournal first.
    QueryDataSet.Close();
    MainGrid->SetRowCount(std::max(28, row + 2));
    // Right 455 governs the whole amount column, while right 529 hides just the costly bill types
    // in amountText.
    if (!seesAmounts)
        ycb::MaskGridColumn(*MainGrid, cAmount, 1);
    if (row > 0)
        MainGrid->SetRow(1);
    UpdateJournalButtons();
    return row > 0;
}

void TfrmQueryFareCourse::RefreshMessage()
{
    // Passing true skips the condition dialog. When the load fails both grids are emptied, so no
    // IDs of earlier rows remain for the handlers to act on.
    if (LoadJournal(true))
        FillJournalGrid();
    else {
        MainGrid->ClearAllRows();
        if (MainGrid->LinkGrid())
            MainGrid->LinkGrid()->ClearAllRows();
        UpdateJournalButtons();
    }
}

void TfrmQueryFareCourse::UpdateJournalButtons()
{
    const int row = MainGrid->Row();
    // The row number is written for each filled row, so an empty cell in column 0 means a blank
    // line of the grid.
    const bool has = row > 0 && !MainGrid->GetGridCell(0, row).isEmpty();
    const bool order = IsOrderRow(row);
    ToolItem(QStringLiteral("tbEdit"))->setEnabled(has);
    ToolItem(QStringLiteral("tbDel"))->setEnabled(has);
    // Opening, reversing and copying apply to posted bills, and completing applies to orders, so
    // the two groups are never enabled together.
    for (const char* name : {"tbOpen", "tbRed", "tbCopy"})
        ToolItem(QLatin1String(name))->setEnabled(has && !order);
    ToolItem(QStringLiteral("tbCommit"))->setEnabled(has && order);
}

bool TfrmQueryFareCourse::CompanyGuard() { return BillListCompanyGuard(GetSelectedCompanyID()); }

QList<int> TfrmQueryFareCourse::markedRows() const { return MarkedListRows(*MainGrid); }

bool TfrmQueryFareCourse::IsOrderExecuted(int row)
{
    const int billId = rowBillId(row);
    // A row without a bill counts as executed, which keeps the callers from treating it as an
    // order that can still be changed.
    if (billId == 0)
        return true;
    TClientDataSet ds;
    // One order line with a quantity already carried out is enough to count as executed. A query
    // that fails or returns nothing gives false.
    if (PrepareSQLInto(ds, QStringLiteral("SELECT Count(0) AS RecCnt FROM AAAAAAX WHERE [BillID] = %1 AND [ToQuantity] > 0").arg(billId)) != 0
        || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    return ds.Fields(0).AsInteger() > 0;
}

void TfrmQueryFareCourse::tbOpenClick()
{
    const int row = MainGrid->Row();
    const int billId = rowBillId(row), type = linkCell(lType, row).toInt();
    if (billId == 0 || type == 0 || IsOrderRow(row))
        return;
    // 'D' names a posted bill and 'O' an order, as tbEditClick and openMarkedRows use them; 'I'
    // opens the bill for viewing.
    ycb::bills::OpenBillProc(this, type, billId, QLatin1Char('D'), QLatin1Char('I'), 0, {});
}

void TfrmQueryFareCourse::tbEditClick()
{
    WriteWorkLog(windowTitle(), QStringLiteral("修改单据"), GetUserName() + QStringLiteral("修改单据"));
    if (!CompanyGuard())
        return;
    const int row = MainGrid->Row();
    const int billId = rowBillId(row), type = linkCell(lType, row).toInt();
    if (billId == 0 || type == 0)
        return;
    if (IsOrderRow(row)) {
        QChar action = QLatin1Char('E');
        // Orders of types 220 and 221 can be edited in deployment modes m and j; in other modes
        // they open for viewing.
        if ((type == 220 || type == 221) && AppInfo().DeployMode != QLatin1Char('m') && AppInfo().DeployMode != QLatin1Char('j'))
            action = QLatin1Char('I');
        // The cell is tested first, so the server is asked just when the list does not already
        // show the order as completed.
        const bool executed = MainGrid->GetGridCell(farecourse::cDone, row) == QStringLiteral("是") || IsOrderExecuted(row);
        if (executed) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("订单不存在或订单已经执行，您不能修改，只能查看订单。"),
                            QStringLiteral("myok"), answer);
            action = QLatin1Char('I');
        }
        // The callback may run after this window has been closed and deleted; the guarded pointer
        // is null by then and the refresh is skipped.
        QPointer<TfrmQueryFareCourse> self(this);
        ycb::bills::OpenBillProc(this, type, billId, QLatin1Char('O'), action, 0, [self] {
            if (self)
                self->PostRefresh();
        });
        return;
    }
    if (!CheckRight(526, 1, true))
        return;
    // The record is built from the row as displayed, without another call to the server. Names
    // come from the main grid and their IDs from the companion.
    TPostedBillHeader h;
    h.PersonID = linkCell(lPerson, row);
    h.PersonName = MainGrid->GetGridCell(9, row);
    h.BranchID = linkCell(lBranch, row);
    h.BranchName = MainGrid->GetGridCell(10, row);
    h.Number = MainGrid->GetGridCell(farecourse::cNumber, row);
    h.Summary = MainGrid->GetGridCell(farecourse::cSummary, row);
    h.InvoiceType = MainGrid->GetGridCell(17, row);
    h.InvoiceNo = MainGrid->GetGridCell(18, row);
    h.InvoiceSumTo = MainGrid->GetGridCell(19, row);
    h.FirstDate = MainGrid->GetGridCell(20, row);
    h.SecondDate = MainGrid->GetGridCell(21, row);
    h.FreightID = linkCell(lFreight, row);
    h.FreightName = MainGrid->GetGridCell(14, row);
    h.InvoiceTypeIndex = linkCell(lShopState, row).toInt();
    // The dialog writes into h even when cancelled. h is local, so returning here discards those
    // values and the row stays unchanged.
    if (!EditPostedBillHeader(type, h))
        return;
    if (ycb::journal::SrvEditBillMaster(billId, h) != 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("单据修改不成功，请查正后再试！"), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
        return;
    }
    // After the server has accepted the change, the row is patched in place instead of reloading
    // the list. IDs and names are both updated, because the next edit of this row starts from
    // these cells.
    const QPair<int, QString> shown[] = {{farecourse::cNumber, h.Number}, {farecourse::cSummary, h.Summary}, {9, h.PersonName},
                                         {10, h.BranchName}, {14, h.FreightName}, {17, h.InvoiceType}, {18, h.InvoiceNo},
                                         {19, h.InvoiceSumTo}, {20, h.FirstDate}, {21, h.SecondDate}};
    for (const auto& [col, text] : shown)
        MainGrid->SetGridCell(col, row, text);
    TStringExGrid* link = MainGrid->LinkGrid();
    link->SetCells(lPerson, row, h.PersonID);
    link->SetCells(lBranch, row, h.BranchID);
    link->SetCells(lFreight, row, h.FreightID);
    link->SetCells(lShopState, row, QString::number(h.InvoiceTypeIndex));
}

void TfrmQueryFareCourse::tbSummaryClick()
{
    WriteWorkLog(windowTitle(), QStringLiteral("批量摘要"), GetUserName() + QStringLiteral("批量摘要"));
    if (!CheckRight(526, 1, true))
        return;
    // The current row's summary is the starting text, and the result replaces the summary of each
    // marked bill.
    QString text = MainGrid->GetGridCell(farecourse::cSummary, MainGrid->Row());
    if (InputTextBox(0, QStringLiteral("提示"), QStringLiteral("请输入新的单据摘要："), text) != 1)
        return;
    for (int row : markedRows()) {
        const int billId = rowBillId(row), type = linkCell(lType, row).toInt();
        if (billId == 0 || type == 0)
            continue;
        // The cell changes only after the server has answered 0, so rows it refused keep their old
        // text.
        if (ycb::journal::SrvSetPostedSummary(billId, type, text) == 0)
            MainGrid->SetGridCell(farecourse::cSummary, row, text);
    }
}

void TfrmQueryFareCourse::tbCopyClick()
{
    WriteWorkLog(windowTitle(), QStringLiteral("复制单据"), GetUserName() + QStringLiteral("复制单据"));
    const int cur = MainGrid->Row();
    if (rowBillId(cur) == 0 || linkCell(lType, cur).toInt() == 0)
        return;
    QString answer;
    if (farecourse::isRepairBillType(linkCell(lType, cur).toInt())) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("汽修单、保险单不能被复制!"), QStringLiteral("myok"), answer);
        return;
    }
    if (!CompanyGuard())
        return;
    const QList<int> rows = markedRows();
    // Blank grid lines can be marked too. Without at least one numbered row there is nothing to
    // ask about.
    bool any = false;
    for (int r : rows)
        any = any || !MainGrid->GetGridCell(0, r).isEmpty();
    if (!any)
        return;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("是否将选中的单据复制到草稿中去？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    int count = 0;
    for (int r : rows) {
        const int billId = rowBillId(r);
        // A mixed selection is allowed: orders, bills of type 300 and rows without a bill are
        // passed over silently.
        if (billId == 0 || IsOrderRow(r) || linkCell(lType, r).toInt() == 300)
            continue;
        const QString no = MainGrid->GetGridCell(0, r);
        // Tested before lRed, because a red copy is flagged there as well. This way it is refused,
        // while a reversed original may still be copied after a question.
        if (linkCell(lAbolish, r) == QLatin1String("True")) {
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("第“") + no + QStringLiteral("”行单据是红冲产生的副本，不能复制，按确认将继续！"),
                            QStringLiteral("myok"), answer, QStringLiteral("stop"));
            continue;
        }
        if (linkCell(lRed, r) == QStringLiteral("是")) {
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("第\"%1\"张单据是红冲单据，是否继续复制该单？").arg(no),
                            QStringLiteral("myyesno"), answer, QStringLiteral("question"));
            if (answer != QLatin1String("myok"))
                continue;
        }
        // A negative answer ends the walk at this row; zero and above count as a copied draft.
        if (ycb::journal::SrvCopyBillToDraft(billId) < 0) {
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("第“") + no + QStringLiteral("”行草稿没有复制成功，按确认将继续！"),
                            QStringLiteral("myok"), answer, QStringLiteral("stop"));
            return;
        }
        ++count;
    }
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("选中的草稿有") + QString::number(count) + QStringLiteral("张单据复制成功，请确认！"),
                    QStringLiteral("myok"), answer, QStringLiteral("info"));
}

void TfrmQueryFareCourse::tbCommitClick()
{
    if (!CompanyGuard())
        return;
    const QList<int> rows = markedRows();
    bool any = false;
    for (int r : rows)
        any = any || !MainGrid->GetGridCell(0, r).isEmpty();
    if (!any)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("强制完成后不可再恢复，是否将选中的单据中的订单全部设为完成状态？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    int count = 0;
    for (int r : rows) {
        const int billId = rowBillId(r);
        // Bills that are not orders and orders already completed are skipped, so the count reports
        // the ones completed in this run.
        if (billId == 0 || !IsOrderRow(r) || MainGrid->GetGridCell(farecourse::cDone, r) == QStringLiteral("是"))
            continue;
        if (ycb::journal::SrvSetBillOver(billId) == 0) {
            MainGrid->SetGridCell(farecourse::cDone, r, QStringLiteral("是"));
            ++count;
        }
    }
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("选中的单据中，有[") + QString::number(count) + QStringLiteral("]张单据完成成功，请确认！"),
                    QStringLiteral("myok"), answer, QStringLiteral("info"));
}

void TfrmQueryFareCourse::tbRedClick()
{
    if (!CheckRight(551, 1, true) || !CompanyGuard())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("你真的要对这张单据进行红字反冲吗？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    const auto refuse = [&](const QString& text) {
        ShowMessageForm(QStringLiteral("反冲错误"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
    };
    QList<int> rows = markedRows();
    // Marked rows 3, 7 and 5 are handled as 7, 5, 3. The list is not reloaded before the walk
    // ends, so the row numbers stay valid.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // `last` keeps the latest server code; if nothing was reversed, the message is chosen from it.
    int reversed = 0, last = 0;
    bool cancelled = false;
    QString goods, lastNumber;
    for (int r : rows) {
        const int billId = rowBillId(r), type = linkCell(lType, r).toInt();
        if (billId == 0 || IsOrderRow(r))
            continue;
        if (farecourse::isNeverReversed(type)) {
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("工具借出单、工具归还单、账外入库单和账外出库单不能红冲！"),
                            QStringLiteral("myok"), answer, QStringLiteral("info"));
            return;
        }
        if (MainGrid->GetGridCell(farecourse::cDate, r).isEmpty() || linkCell(lRed, r) == QStringLiteral("是"))
            return;
        // Sales bills made from retail sales can be reversed only while option 44 is on.
        if (linkCell(lRetail, r).toInt() == 1 && !SysOption(44)) {
            refuse(QStringLiteral("不能红冲该单据，系统配置为不允许红冲零售单据！"));
            return;
        }
        if (PrepareSQLInto(SQLDataSet, QStringLiteral("SELECT 1 FROM AAAAABG WHERE BillID = %1 AND VipCardID > 0 AND BillType In (171,175)")
                                           .arg(billId))
            == 0) {
            refuse(QStringLiteral("编辑会员卡自动生成单据，不能红冲！"));
            return;
        }
        // Any answer other than -2 refuses the reversal here, whereas the query before it refuses
        // on 0.
        if (PrepareSQLInto(SQLDataSet, QStringLiteral("SELECT 1 FROM AAAABYW WHERE STBillID = %1").arg(billId)) != -2) {
            refuse(QStringLiteral("此单据为汽修单据，不能红冲！"));
            return;
        }
        // A bill paid from a stored-value card: the server's reversal gives the value back to the
        // card table in its own transaction; the card in the reader takes what the server booked,
        // and only once the server has answered 0.
        QString cardNo;
        // The card number is read before the reversal. It stays empty for a bill without a
        // stored-value payment, which switches off the card write further down.
        if (PrepareSQLInto(SQLDataSet, QStringLiteral("SELECT ISNULL(C.CardNo, '') CardNo FROM AAAAABG A JOIN AAAAACW C ON "
                                                      "A.VipCardID = C.CardID WHERE A.BillID = %1 AND A.VipCardID <> 0 AND "
                                                      "A.VipSaveFlag <> 0")
                                           .arg(billId))
                != -2
            && SQLDataSet.Active() && !SQLDataSet.IsEmpty()) {
            SQLDataSet.First();
            cardNo = FieldText(SQLDataSet, "CardNo").trimmed();
        }
        // Taking back what the bill brought in follows the negative-stock option as a sale does.
        if (SysOption(83) && !ycb::bills::AskNegativeStock(farecourse::reversalStockOut(billId))) {
            cancelled = true;
            break;
        }
        last = ycb::journal::SrvRedReverseBill(GetSelectedCompanyID(), billId, goods);
        if (last == 0 && !cardNo.isEmpty()
            && PrepareSQLInto(SQLDataSet, QStringLiteral("SELECT ISNULL(SUM(SaveSumTo), 0) CardChange FROM AAAAABV WHERE BillID = "
                                                         "(SELECT MAX(BillID) FROM AAAAABG WHERE RedOfBillID = %1)")
                                              .arg(billId))
                   != -2
            && SQLDataSet.Active() && !SQLDataSet.IsEmpty()) {
            SQLDataSet.First();
            // Differences up to 0.00001 count as zero, since the sum arrives as a floating-point
            // value. The card is then left untouched.
            if (const double change = ParseFloat(FieldText(SQLDataSet, "CardChange")); std::fabs(change) > 0.00001)
                ycb::members::WriteIcCardReversal(cardNo, change);
        }
        lastNumber = MainGrid->GetGridCell(farecourse::cNumber, r);
        if (last >= 0)
            ++reversed;
    }
    // An error is shown just when no bill at all was reversed. A walk the user cancelled at its
    // first reversal ends silently.
    if (reversed == 0) {
        if (cancelled)
            return;
        // `goods` was filled by the reversal call. GetFilterNames takes it in `name` and puts the
        // display name there; the other arguments are not used afterwards.
        QString name = goods;
        if (!goods.isEmpty()) {
            QString account, client, employee, branch, stock;
            ycb::GetFilterNames(account, name, client, employee, branch, stock, QLatin1Char('N'));
        }
        QString text = farecourse::redReverseMessage(last, name);
        if (text.isEmpty())
            ShowResultCodeMessage(last);
        else
            ShowMessageForm(QStringLiteral("反冲错误"), text, QStringLiteral("myok"), answer,
                            last == -127 || (last <= -51 && last >= -57) ? QString() : QStringLiteral("info"));
        return;
    }
    WriteWorkLog(QStringLiteral("单据"), QStringLiteral("红冲单据"), GetUserName() + QStringLiteral("红冲了单据 ") + lastNumber);
    ShowMessageForm(QStringLiteral("反冲成功"), QStringLiteral("共有") + QString::number(reversed) + QStringLiteral("张单据红字反冲完毕，按确认继续!"),
                    QStringLiteral("myok"), answer, QStringLiteral("info"));
    // Reversing adds red copies and changes flags, so the list is read again. The query comes
    // first, as the previous fill closed the dataset.
    ReloadJournal();
    FillJournalGrid();
}

void TfrmQueryFareCourse::tbDelClick()
{
    if (!CheckRight(574, 1, true) || !CompanyGuard())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("将从系统中永久删除选中单据并不可恢复，你确定要删除选中单据吗？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    const auto info = [&](const QString& text) {
        ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
    };
    int count = 0;
    // A reversed bill goes with its red copy, which has its type, number and date: the other half
    // of a pair deleted before in this walk is counted without a call.
    QSet<QString> deletedPairs;
    for (int r : markedRows()) {
        const int billId = rowBillId(r), type = linkCell(lType, r).toInt();
        if (billId == 0)
            continue;
        const QString number = MainGrid->GetGridCell(farecourse::cNumber, r);
        // For a bill of type 115 numbered A-7 the key is 115|A-7| followed by the date cell. Its
        // red copy gives the same key.
        const QString pairKey = QString::number(type) + QLatin1Char('|') + number + QLatin1Char('|') + MainGrid->GetGridCell(1, r);
        if (IsOrderRow(r)) {
            // Orders are deleted without a reversal. One already carried out also needs the right
            // this window was opened with and a second confirmation.
            const bool executed = MainGrid->GetGridCell(farecourse::cDone, r) == QStringLiteral("是") || IsOrderExecuted(r);
            if (executed) {
                if (!CheckRight(RightNo, 1, true)) {
                    info(number + QStringLiteral("订单已被执行，只有管理员才能删除！"));
                    return;
                }
                ShowMessageForm(QStringLiteral("提示"), QStringLiteral("订单已被执行，删除后不能查询，您确定要继续吗？"),
                                QStringLiteral("myokcancel"), answer, QStringLiteral("question"));
                if (answer != QLatin1String("myok"))
                    return;
            }
            if (ycb::journal::SrvDeleteOrderBill(billId) == 0) {
                WriteWorkLog(windowTitle(), QStringLiteral("删除"), GetUserName() + QStringLiteral("删除[") + number + QLatin1Char(']'));
                ++count;
            }
            continue;
        }
        // A posted bill must have been reversed before it can be deleted. The walk stops at the
        // first marked bill that has not been.
        if (linkCell(lRed, r) != QStringLiteral("是")) {
            info(number + QStringLiteral("只能删除已红冲单据，请先红冲该单据后再使用该功能！"));
            return;
        }
        if (deletedPairs.contains(pairKey)) {
            ++count;
            continue;
        }
        // Code -2 means a voucher still depends on the bill. Neither this nor another failure ends
        // the walk; the next marked row is tried.
        const int code = ycb::entry::SrvDeleteDraft(type, billId);
        if (code == 0) {
            WriteWorkLog(windowTitle(), QStringLiteral("删除"), GetUserName() + QStringLiteral("删除") + number);
            deletedPairs.insert(pairKey);
            ++count;
        } else if (code == -2)
            info(number + QStringLiteral("单据有对应凭证，请先在凭证查找中删除！"));
        else
            info(number + QStringLiteral("删除红冲单据失败，请检查后重试！"));
    }
    info(QStringLiteral("已成功删除") + QString::number(count) + QStringLiteral("张红冲单据！"));
    PostRefresh();
}

void TfrmQueryFareCourse::tbRetailClick()
{
    const int row = MainGrid->Row();
    const int billId = rowBillId(row), type = linkCell(lType, row).toInt();
    if (billId == 0)
        return;
    QString answer;
    const auto info = [&](const QString& text) {
        ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
    };
    if (linkCell(lRetail, row).toInt() == 0) {
        info(QStringLiteral("此单据没有关联的零售单,请选择零售生成的销售单或退货单！"));
        return;
    }
    // The ID of the retail bill this one was made from. Zero or less means no link was stored, so
    // there is nothing to open.
    const int back = linkCell(lBack, row).toInt();
    if (back <= 0) {
        info(QStringLiteral("旧版本所做零售单无法使用该功能,请重新选择！"));
        return;
    }
    if (type != 115 && type != 116) {
        info(QStringLiteral("只有销售单或销售退货单才会有关联零售单,请重新选择！"));
        return;
    }
    // A sales bill of type 115 leads to retail bill type 117, and a return of type 116 to type
    // 118. Both targets are listed in HiddenBillTypes by prepareJournal. The bill opens for
    // viewing.
    ycb::bills::OpenBillProc(this, type == 115 ? 117 : 118, back, QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

void TfrmQueryFareCourse::tbQueryClick()
{
    // Makes LoadJournal show the condition dialog, even if the window was opened without it.
    AskFirst = true;
    if (!LoadJournal(false))
        return;
    // A successful query can still leave an empty grid, for instance when the user's rights hide
    // each bill type found.
    if (!FillJournalGrid()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这段时间无过账单据！"), QStringLiteral("myok"), answer, QStringLiteral("info"));
    }
}

void TfrmQueryFareCourse::tbBacthPrintClick()
{
    openMarkedRows(QLatin1Char('P'), QStringLiteral("请先选中打印的单据，按Ctrl或Shift可以多选！"));
}

void TfrmQueryFareCourse::tbGspClick()
{
    openMarkedRows(QLatin1Char('G'), QStringLiteral("请先选中要生成GSP的单据，按Ctrl或Shift可以多选！"));
}

void TfrmQueryFareCourse::openMarkedRows(QChar action, const QString& noneMarked)
{
    // Shared by batch printing and GSP creation, which differ in the action letter and in the hint
    // shown when nothing is marked. Each marked bill is opened in turn with that action, orders
    // under 'O' and the rest under 'D'.
    const QList<int> rows = markedRows();
    bool any = false;
    for (int r : rows)
        any = any || !MainGrid->GetGridCell(0, r).isEmpty();
    if (!any) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), noneMarked, QStringLiteral("myok"), answer);
        return;
    }
    for (int r : rows)
        if (const int billId = rowBillId(r))
            ycb::bills::OpenBillProc(this, linkCell(lType, r).toInt(), billId, IsOrderRow(r) ? QLatin1Char('O') : QLatin1Char('D'),
                                     action, 0, {});
}

void TfrmQueryFareCourse::tbTaxClick()
{
    if (!CheckRight(548, 1, true) || !CompanyGuard())
        return;
    const int row = MainGrid->Row();
    const int billId = rowBillId(row);
    if (billId <= 0)
        return;
    // The export works on the current row and not on the marked ones, and accepts sales bills,
    // type 115.
    if (linkCell(lType, row).toInt() != 115) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("只有销售出库单才能使用该功能！"),
                        QMessageBox::Ok, this);
        ExecModal(box);
        return;
    }
    ExportSpaceTaxBill(billId);
}

namespace farecourse {

// Store and franchise clients keep no accounts of their own.
bool refuseShopClient()
{
    const QChar mode = AppInfo().DeployMode;
    // The modes m and j are refused. The message is shown here, so a caller just returns on true.
    if (mode != QLatin1Char('m') && mode != QLatin1Char('j'))
        return false;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("门店版不能使用该功能，请在总店中使用！"), QStringLiteral("myok"), answer,
                    QStringLiteral("info"));
    return true;
}

// Used by both transfers when the call throws, as opposed to a result code, which comes with its
// own message.
void tellNoAccountingPackage()
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("必须先安装澄鉴账并与该帐套接口，才能使用此功能！"), QStringLiteral("myok"),
                    answer);
}

} // namespace farecourse

void TfrmQueryFareCourse::TransferMarkedToAccounting()
{
    if (!CompanyGuard() || farecourse::refuseShopClient())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("您确信要将选中的单据转澄鉴账吗？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    bool partly = false;
    for (int r : markedRows()) {
        if (MainGrid->GetGridCell(0, r).trimmed().isEmpty())
            continue; // an empty row of the grid
        QString message;
        int code = 0;
        // An exception ends the whole transfer, while a nonzero code concerns this one bill: its
        // message is shown, the run goes on and the closing text reports a partial transfer.
        try {
            code = ycb::journal::SrvTransferBillToAccounting(rowBillId(r), message);
        } catch (const std::exception&) {
            farecourse::tellNoAccountingPackage();
            return;
        }
        if (code != 0) {
            ShowMessageForm(QStringLiteral("系统提示"), message, QStringLiteral("myok"), answer);
            partly = true;
        }
    }
    ShowMessageForm(QStringLiteral("完成"),
                    partly ? QStringLiteral("转单据完成，其中有部分单据导出失败！") : QStringLiteral("单据转会计凭证完成！"),
                    QStringLiteral("myok"), answer, QStringLiteral("info"));
    // The transfer mark in column 5 comes from the server, so the list is refreshed to show it.
    PostRefresh();
}

void TfrmQueryFareCourse::TransferPeriodToAccounting()
{
    if (!CompanyGuard() || farecourse::refuseShopClient())
        return;
    // Both ends start as today. Closing the range dialog without confirming leaves before anything
    // is transferred.
    QString first = DateToText(QDate::currentDate()), last = first;
    if (!SelectDateRange(QStringLiteral("确定时间段"), first, last, false))
        return;
    ycb::TBaseArray picks;
    // The period is transferred for one picked bill type. A cancelled pick transfers nothing and
    // goes straight to the refresh.
    if (SelectBasic(QLatin1Char('I'), QLatin1Char('0'), QString(), QStringLiteral("Cour"), QString(), 0, 0, picks) && !picks.isEmpty()) {
        const ycb::TBaseRecord& type = picks.first();
        QString message, answer;
        int code = 0;
        try {
            // The type number is the record's IndexID; when that is 0 the ID text is read as a
            // number instead.
            code = ycb::journal::SrvTransferPeriodToAccounting(type.IndexID ? type.IndexID : type.SelfID.toInt(), first, last, message);
        } catch (const std::exception&) {
            farecourse::tellNoAccountingPackage();
            PostRefresh();
            return;
        }
        if (code != 0)
            ShowMessageForm(QStringLiteral("系统提示"), message, QStringLiteral("myok"), answer);
        else
            ShowMessageForm(QStringLiteral("完成"), QStringLiteral("转单据完成！"), QStringLiteral("myok"), answer, QStringLiteral("info"));
    }
    PostRefresh();
}

void TfrmQueryFareCourse::tbUploadClick()
{
    const int row = MainGrid->Row();
    const int billId = rowBillId(row);
    if (billId <= 0)
        return;
    QString message, answer;
    // Zero or above counts as uploaded. The cell gets the text mainText uses for an uploaded bill,
    // so no reload is needed. The message is shown in either case.
    if (UploadBillSupervisionCodes(UpLoadDataSet, billId, linkCell(lType, row).toInt(), message) >= 0)
        MainGrid->SetGridCell(23, row, QStringLiteral("是"));
    ShowMessageForm(QStringLiteral("提示"), message, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

void TfrmQueryFareCourse::closeEvent(QCloseEvent* e)
{
    TfrmBaseQueryForm::closeEvent(e);
    // Stored as True or False, the words the constructor compares with when the next window opens.
    WriteClientIni(QStringLiteral("CourseAutoRefresh"), cbxAutoRefresh->isChecked() ? QStringLiteral("True") : QStringLiteral("False"),
                   QStringLiteral("ClientConfig"));
}

namespace farecourse {

// What the journal and its picker set up alike: the right, the conditions (the last 30 days up
// to the business date unless the dialog asks first) and the grid.
void prepareJournal(TfrmQueryFareCourse& w, int rightNo, const TFilterRecord& filter, bool askFirst)
{
    w.RightNo = rightNo;
    w.AskFirst = askFirst;
    // The filter has to be in place before SetupQueryGrid, which reads its bill type to preselect
    // the order box.
    w.Filter = filter;
    if (!askFirst) {
        // Replaces whatever dates the caller's filter carried. With askFirst they are kept and the
        // dialog starts from them.
        w.Filter.BeginDate = GetBusinessDate().addDays(-30);
        w.Filter.EndDate = GetBusinessDate();
    }
    // Set before either caller loads the class tree.
    w.HiddenBillTypes = {3, 117, 118};
    w.SetupQueryGrid();
}

} // namespace farecourse

TfrmQueryFareCourse* ShowFareCourse(int rightNo, QChar mode, const TFilterRecord& filter, bool askFirst, const QString& filterValue)
{
    Q_UNUSED(mode);
    // The window deletes itself when closed, so the pointer returned to the caller is good only
    // until then.
    auto* w = new TfrmQueryFareCourse(QApplication::activeWindow());
    // Has to be set before the first load: QueryJournal looks at it, together with FilterField,
    // when deciding whether the list may come in two parts.
    w->FilterValue = filterValue;
    farecourse::prepareJournal(*w, rightNo, filter, askFirst);
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('I'), QString());
    w->ShowForm();
    if (w->LoadJournal(false)) {
        // The first load may have run without the dialog; from here on LoadJournal(false) asks for
        // the conditions.
        w->AskFirst = true;
        if (!w->FillJournalGrid()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这段时间无过账单据！"), QStringLiteral("myok"), answer, QStringLiteral("info"));
        }
    }
    w->MainGrid->setFocus();
    return w;
}

void TfrmQueryFareCourse::chooseRow()
{
    const int row = MainGrid->Row();
    // A row without a bill is ignored, and the picker stays open for another choice.
    if (rowBillId(row) == 0)
        return;
    // Stored before accept, because SelectFareCourseBill reads both values once the modal loop has
    // ended.
    ChosenBillId = rowBillId(row);
    ChosenBillType = linkCell(lType, row).toInt();
    accept();
}

bool SelectFareCourseBill(int rightNo, QChar mode, const TFilterRecord& filter, bool askFirst, int& billId, int& billType)
{
    Q_UNUSED(mode);
    QWidget* main = QApplication::activeWindow();
    // Painting of the main window is held back while the picker is built. It must be switched on
    // again before LoadJournal, which may open the condition dialog.
    if (main)
        main->setUpdatesEnabled(false);
    // The picker is a child of the main window and could be destroyed with it during the modal
    // loop. The guarded pointer is therefore tested again after ExecModal.
    QPointer<TfrmQueryFareCourse> w = new TfrmQueryFareCourse(main);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->FormStyle = TfrmBaseForm::fsNormal;
    w->SelectMode = true;
    farecourse::prepareJournal(*w, rightNo, filter, askFirst);
    // With a fixed bill type the tree would have nothing to choose between, so it is hidden and
    // not loaded.
    if (filter.BillType == 0)
        w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('I'), QString());
    else
        w->TreeView->hide();
    if (main)
        main->setUpdatesEnabled(true);
    bool chosen = false;
    if (w->LoadJournal(false) && w->FillJournalGrid()) {
        w->setModal(true);
        chosen = ExecModal(*w) == QDialog::Accepted && w && w->ChosenBillId != 0;
        // The caller's variables are written only after a choice; on a cancel they keep their
        // values.
        if (chosen) {
            billId = w->ChosenBillId;
            billType = w->ChosenBillType;
        }
    } else {
        // Covers a failed load as well as an empty list. LoadJournal keeps quiet about an empty
        // result in the picker because this message follows.
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("这段时间无单据可选择！"), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
    }
    // Needed because deletion on close was switched off above. If the window is already gone the
    // pointer is null and the delete does nothing.
    delete w.data();
    return chosen;
}
