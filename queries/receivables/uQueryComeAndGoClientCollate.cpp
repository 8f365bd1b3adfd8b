/*
 * Shows the account lines of one partner, or of all, over a period, with running balances,
 * reconciliation groups, marks and invoiced amounts. LoadCollateStatement pulls the rows, fills
 * the grid and its parallel link grid, and then has the balances and group sums worked out from
 * the written cells. Edits change the cells and flag the row in the link grid; SaveInvoiceMarks
 * sends the flagged rows, while groups go through SaveCollateGroups and a reload. The period has
 * to be set before a load, and Ready after the first one. Modified drives the question whether to
 * save.
 */
#include "queries/receivables/uQueryComeAndGoClientCollate.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/QueryCellSource.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/receivables/ReceivableLinks.h"
#include "queries/receivables/uEditSetGroupIDDlg.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <limits>

using ycb::SystemAccountID;

namespace collate {
namespace {

enum : int { kSrvCollateRows = 1141, kSrvLedgerQuery = 1066, kSrvSaveCollateGroup = 1015, kSrvSaveInvoiceMark = 1044 };
// These numbers are positions in the constructor's caption list: 0 to 22 are fixed captions, 23 to
// 28 the six figure captions, 29 the account, and 30 starts the amounts. A caption added in
// between shifts every value here and the entries of kColumnFields.
enum Col : int {
    cDate = 1, cNumber = 2, cIncrease = 30, cDecrease = 31, cFreight = 32, cBalance = 33, cGroup = 34, cGroupSum = 35, cMark = 36,
    cInvoiced = 37, cRest = 38, cMemo = 39, cBillSum = 40
};
// Columns of the link grid, which holds what a row needs but does not show. lClass is "1" for a
// line that may be marked and "6" for a red one, lChanged is "1" for a line still to be sent, and
// lSavedGroup is the group as the server last had it.
enum Link : int { lBill = 0, lType = 1, lTable = 2, lSavedGroup = 3, lLine = 4, lClass = 5, lMarked = 6, lChanged = 7, lCanCheck = 8,
                  lClient = 9, lOrientation = 10, lAccount = 11 };
constexpr int kMinRows = 28;
// The mark column is compared with this text to tell whether a line is marked, so it must be
// written and tested through this constant.
const QString kTick = QStringLiteral("√");

// Bill types whose lines take part in invoicing. The list decides about class "1", about the rest
// still to invoice, and about whether a typed invoiced amount is kept.
const QList<int> kInvoiceable{112, 113, 115, 116, 119, 120, 121, 122, 152, 156, 163, 166, 171, 172, 224, 225, 226, 227};

// Amounts live in the cells as rounded text and are read back with num() for further arithmetic,
// so balances add up from exactly the figures that are displayed.
QString amount(double v) { return RoundByKindText(3, v); }
double num(const QString& t) { return ParseFloat(t); }
// Both spellings of "all partners" are accepted; such a statement has no single partner to name
// and no single balance.
bool isAll(const QString& p) { return p == QLatin1String("00000") || p == QLatin1String("%"); }

// Every mode has to give six captions, since the column numbers after them are fixed. A mode
// outside 2 to 4 takes the default set.
QStringList figureCaptions(int mode)
{
    switch (mode) {
    case 2: return {"电子称|毛重", "电子称|皮重", "电子称|扣率％", "电子称|扣重　", "电子称|自定义一", "电子称|自定义二"};
    case 3: return {"材料|材料数量", "材料|损耗I", "材料|损耗II", "材料|颜色　", "材料|自定义一", "材料|自定义二"};
    case 4: return {"长宽高|长度", "长宽高|宽度", "长宽高|高度", "长宽高|份数", "长宽高|自定义一", "长宽高|自定义二"};
    default: return {"长宽高|长度", "长宽高|宽度", "长宽高|高度", "长宽高|颜色　", "长宽高|自定义一", "长宽高|自定义二"};
    }
}

// The field shown in each column up to 29; an empty name is computed.
const char* const kColumnFields[] = {"",          "DATE",      "NUMBER",    "BillTypeName", "eLongName", "bCodeName",  "bLongName",
                                     "PayeeCode", "PayeeName", "FreightName", "StockName",  "InvoiceType", "InvoiceNo", "Summary",
                                     "PCodeName", "PLongName", "Standard",   "WareType",     "BarCode",   "Quantity",   "UnitName",
                                     "TaxPrice",  "TaxSumTo",  "FigureLength", "FigureWidth", "FigureHeight", "FigureColor",
                                     "FigureCustom1", "FigureCustom2", "ALongName"};

// Turns the position of cmbCompareLimit into the server's parameter: 0 gives "DoNotCare", 1 gives
// "0" for unmarked lines, 2 gives "1" for marked ones. Other positions are clamped into this
// range.
int markFilter(int index, QString* text)
{
    static const char* const values[] = {"DoNotCare", "0", "1"};
    *text = QLatin1String(values[qBound(0, index, 2)]);
    return 0;
}

// In this deployment mode the grid never gets its editing option, and UpdateCollateCellEditing
// locks the invoiced amount and the memo on every row.
bool queryOnly() { return AppInfo().DeployMode == QLatin1Char('c'); }

// The statement's cells that are a field as it is, in lower case or rounded, made when first
// read from the rows as pulled (most are never shown); a field the rows lack reads as empty
// text or 0.
class TCollateCellSource final : public TRowsCellSource {
public:
    enum Kind { Plain, Lower, AbsQuantity, AbsAmount, Amount };
    // Registers a field with its conversion and returns the number to pass to SetColumnSource. The
    // same field may be added again with another kind. A null field is kept with index -1.
    int Add(const TField* field, Kind kind)
    {
        cols_.push_back({field ? field->Index() : -1, kind});
        return int(cols_.size()) - 1;
    }

protected:
    // Called with the record a grid row was tied to and the number Add returned. The conversion
    // happens at this point, so the pulled rows keep their signs and their case.
    QString RecordText(int record, int sourceCol) const override
    {
        if (sourceCol >= int(cols_.size()))
            return QString();
        const Col& c = cols_[size_t(sourceCol)];
        const QVariant& v = rows->cell(record, c.field);
        switch (c.kind) {
        case Plain: return TField::ValueText(v);
        case Lower: return TField::ValueText(v).toLower();
        case AbsQuantity: return RoundByKindText(1, std::fabs(ReceivableValueFloat(v)));
        case AbsAmount: return amount(std::fabs(ReceivableValueFloat(v)));
        case Amount: return amount(ReceivableValueFloat(v));
        }
        return QString();
    }

private:
    // Inside this class the name hides the column enum Col declared above.
    struct Col {
        int field;
        Kind kind;
    };
    std::vector<Col> cols_;
};

} // namespace
} // namespace collate

using namespace collate;

TfrmQueryComeAndGoClientCollate::TfrmQueryComeAndGoClientCollate(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryComeAndGoClientCollate"));
    QueryOptions = 0;
    QueryTitle = QStringLiteral("往来单位对账");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    Label1 = new QLabel(QStringLiteral("往来单位:"), pnlTitle);
    edtClientName = new QLineEdit(pnlTitle);
    edtClientName->setObjectName(QStringLiteral("edtClientName"));
    // The partner is changed through the picker only, because a reload needs its id and not its
    // name.
    edtClientName->setReadOnly(true);
    btnClientName = new QToolButton(pnlTitle);
    btnClientName->setText(QStringLiteral("..."));
    Label2 = new QLabel(QStringLiteral("此前余额:"), pnlTitle);
    lblPreSumTo = new QLabel(pnlTitle);
    lblPreSumTo->setObjectName(QStringLiteral("lblPreSumTo"));
    cmbCompareLimit = new QComboBox(pnlTitle);
    cmbCompareLimit->setObjectName(QStringLiteral("cmbCompareLimit"));
    cmbCompareLimit->addItems({QStringLiteral("全部显示"), QStringLiteral("显示无对账标志单据"), QStringLiteral("显示有对账标志单据")});
    cbxFiltrateRed = new QComboBox(pnlTitle);
    cbxFiltrateRed->setObjectName(QStringLiteral("cbxFiltrateRed"));
    cbxFiltrateRed->addItems({QStringLiteral("全部单据"), QStringLiteral("过滤红冲")});
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    // The balance is a value: printed under its caption, not as a text of its own.
    lblPreSumTo->setProperty("Tag", 88);
    auto* label3 = new QLabel(QStringLiteral("过滤选项"), pnlTitle);
    label3->setObjectName(QStringLiteral("Label3"));
    auto* label4 = new QLabel(QStringLiteral("红冲过滤"), pnlTitle);
    label4->setObjectName(QStringLiteral("Label4"));
    if (auto* row = qobject_cast<QBoxLayout*>(pnlTitle->layout())) {
        // Each caption touches its value, so that the print finds the value's caption and
        // prints the partner, the balance and the filters in the header.
        const auto pair = [row](QWidget* caption, QWidget* value) {
            auto* both = new QHBoxLayout;
            both->setSpacing(0);
            both->addWidget(caption);
            both->addWidget(value);
            row->addLayout(both);
        };
        pair(Label1, edtClientName);
        row->addWidget(btnClientName);
        pair(Label2, lblPreSumTo);
        pair(label3, cmbCompareLimit);
        pair(label4, cbxFiltrateRed);
    }
    connect(btnClientName, &QToolButton::clicked, this, [this] { PickPartner(); });
    // The two filter boxes share one handler; the flag tells it whether the red filter was the one
    // used.
    connect(cmbCompareLimit, qOverload<int>(&QComboBox::activated), this, [this] { FilterChanged(false); });
    connect(cbxFiltrateRed, qOverload<int>(&QComboBox::activated), this, [this] { FilterChanged(true); });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { CompanyChanged(); });

    // A parameter that is not a number converts to 0 and gives the default captions.
    const QStringList figures = figureCaptions(GetSysParam(QStringLiteral("BillFigureMode"), QStringLiteral("0")).toInt());
    QStringList captions{"行号", "单据日期", "单据编号", "单据类型", "经手人", "交易单位编号", "交易单位名称", "单位编号", "单位名称",
                         "运输单位", "仓库", "发票类型", "发票编号", "单据摘要", "商品明细|商品编号", "商品明细|商品名称", "商品明细|规格",
                         "商品明细|型号", "商品明细|条码", "商品明细|数量", "商品明细|单位", "商品明细|含税单价", "商品明细|含税金额"};
    captions << figures;
    captions << QStringList{"会计科目", "应收金额|应收增加", "应收金额|应收减少", "应收金额|运输费用", "应收金额|应收余额", "对账信息|组号",
                            "对账信息|组内余额", "对账信息|对账标记", "开票金额|开票金额", "开票金额|未开票金额", "备注", "整单金额"};
    QStringList names;
    for (int i = 0; i < captions.size(); ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(int(captions.size()), names, captions, {}, {}, {}, {}, {});
    // All columns start locked. UpdateCollateCellEditing later opens the invoiced amount and the
    // memo for the row that is current.
    for (int i = 0; i < MainGrid->ColCount(); ++i)
        MainGrid->GridCol(i)->SetReadOnly(true);
    // The balance is a running figure, so a total of its cells would mean nothing; the other
    // amounts are summed in the footer.
    for (int c : {int(cIncrease), int(cDecrease), int(cFreight), int(cBalance), int(cInvoiced), int(cRest)}) {
        MainGrid->GridCol(c)->SetDataTypePro(dpCurrency);
        MainGrid->GridCol(c)->SetControlType(ctCurrency);
        MainGrid->GridCol(c)->ColSumFooter = c != cBalance;
    }
    // Has to cover the last entry of Link, lAccount = 11.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(12);
    MainGrid->SetRowCount(kMinRows);
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) { CellSelected(col, row); };
    // Key events reach the grid itself but mouse events reach its viewport, so the filter is
    // needed on both.
    MainGrid->installEventFilter(this);
    MainGrid->viewport()->installEventFilter(this);
    // The key is passed by reference; gridKey sets it to 0 for the keys it has dealt with.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { gridKey(key); };
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };

    const struct {
        const char* name;
        const char* caption;
        void (TfrmQueryComeAndGoClientCollate::*click)();
    } items[] = {
        {"tbAdd", "修改组号", &TfrmQueryComeAndGoClientCollate::tbAddClick},
        {"tbEdit", "查看凭证", &TfrmQueryComeAndGoClientCollate::tbEditClick},
        {"tbList", "未开票单据", &TfrmQueryComeAndGoClientCollate::tbListClick},
        {"tbAll", "全开", &TfrmQueryComeAndGoClientCollate::tbAllClick},
        {"tbConversion", "整单全开", &TfrmQueryComeAndGoClientCollate::tbConversionClick},
        {"tbAnalyse", "计算", &TfrmQueryComeAndGoClientCollate::tbAnalyseClick},
        {"tbDate", "日期", &TfrmQueryComeAndGoClientCollate::tbDateClick},
        {"tbSave", "保存", &TfrmQueryComeAndGoClientCollate::tbSaveClick},
    };
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.name));
        // The base's own handlers of these items do not apply here (its work-log line stays).
        if (QLatin1String(it.name) == QLatin1String("tbList"))
            disconnect(a, &QAction::triggered, this, nullptr);
        a->setText(QString::fromUtf8(it.caption));
        a->setVisible(true);
        // Copied out of the loop's entry, because the table is local to the constructor and the
        // lambda runs long after it is gone.
        auto click = it.click;
        connect(a, &QAction::triggered, this, [this, click] { (this->*click)(); });
    }
    ToolItem(QStringLiteral("tbConversion"))->setShortcut(QKeySequence(QStringLiteral("Alt+Z")));
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    ToolItem(QStringLiteral("tbExit"))->setVisible(true);
    // Single cells are chosen here: the mark, the invoiced amount and the memo are edited in place.
    TGridOptions options = MainGrid->Options();
    options -= goRowSelect;
    // Without the editing option the grid still allows selecting single cells, for looking only.
    if (!queryOnly()) {
        MainGrid->SetReadOnly(false);
        options += goEditing;
    }
    MainGrid->SetOptions(options);
}

// Goods lines are recognised by their account. They are the lines that carry a rest to invoice,
// and the ones the two bulk commands distribute over.
bool TfrmQueryComeAndGoClientCollate::IsGoodsLine(int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link && link->Cells(lAccount, row) == SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
}

bool TfrmQueryComeAndGoClientCollate::IsInvoiceable(int row) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link && kInvoiceable.contains(link->Cells(lType, row).toInt());
}

// With `reload` false the rows pulled last are shown again without asking the server. `includeRed`
// filters here and not on the server. The return value is the number of lines written, which can
// be smaller than the number of records.
int TfrmQueryComeAndGoClientCollate::LoadCollateStatement(const QString& partner, bool reload, bool includeRed)
{
    PartnerID = partner;
    setWindowTitle(QStringLiteral("往来对账【日期:") + PeriodFrom + QStringLiteral("至") + PeriodTo + QStringLiteral("】"));
    const bool one = !isAll(partner);
    if (one)
        edtClientName->setText(ycb::GetLongNameByID(QStringLiteral("AAAAABY"), partner));
    // The name and the earlier balance belong to one partner, so they are hidden when the
    // statement covers all.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, edtClientName, btnClientName, Label2, lblPreSumTo})
        w->setVisible(one);
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    // Must precede the fill: the loop writes only cells that have a text, and an old group, mark
    // or class would otherwise remain.
    g->ClearAllRows();
    LineCount = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (reload) {
        QString mark;
        markFilter(cmbCompareLimit->currentIndex(), &mark);
        const QString company = GetSelectedCompanyID();
        PullPrepared(SubDataSet, QStringLiteral("SubProvider"), [&] {
            return ResultCode(CallServer(kSrvCollateRows, {GetUserID(), company, partner, PeriodFrom, PeriodTo, mark, 0}));
        });
    }
    const QString receive = SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
    const QString payable = SystemAccountID(QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
    const QString preReceive = SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID"));
    const QString prePayout = SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_PAYOUT_ID"));
    const QString freight = SystemAccountID(QStringLiteral("ACCOUNT_CONVEY_CHARGE_ID"));
    const QString discount = SystemAccountID(QStringLiteral("ACCOUNT_PREFERENTIAL_ID"));
    const QString income = SystemAccountID(QStringLiteral("ACCOUNT_ROOT_INCOME_ID"));
    const QString stockGoods = SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
    int n = 0;
    if (SubDataSet.Active()) {
        // Room for every record is made at once, because the number of skipped ones is not known
        // yet; the count is cut down to the lines used at the end.
        g->SetRowCount(qMax(kMinRows, SubDataSet.RecordCount() + 1));
        // The fields looked up once; a field the rows lack reads as empty text or 0.
        const auto field = [this](const char* name) { return SubDataSet.FindField(QLatin1String(name)); };
        const TField* const fRed = field("OldAbolish");
        const TField* const fAccount = field("AccountID");
        const TField* const fType = field("BILLTYPE");
        const TField* const fQuantity = field("Quantity");
        const TField* const fTaxSumTo = field("TaxSumTo");
        const TField* const fGroup = field("CurrentAccount");
        const TField* const fTag = field("dInvoiceTag");
        const TField* const fMemo = field("Memo");
        const TField* const fBillSum = field("BillSumTo");
        const TField* const fBill = field("BillID");
        const TField* const fTable = field("table");
        const TField* const fLine = field("BillDetailID");
        const TField* const fCanCheck = field("CanCheck");
        const TField* const fClient = field("ClientID");
        const TField* const fOrientation = field("Orientation");
        const TField* const fGoodsName = field("PLongName");
        const TField* const fInvoiced = field("InvoiceSumTo");
        const auto text = [](const TField* f) { return f ? f->AsString() : QString(); };
        const auto real = [](const TField* f) { return f ? f->AsFloat() : 0.0; };
        const auto whole = [](const TField* f) { return f ? ReceivableValueInt(f->Value()) : 0; };
        // The columns that are a field alone are made when first read, from the rows as pulled.
        auto source = std::make_shared<TCollateCellSource>();
        source->rows = SubDataSet.Rows();
        g->SetCellSource(source);
        link->SetCellSource(source);
        for (int c = 1; c < int(std::size(kColumnFields)); ++c)
            if (c != 19 && c != 22) {
                const TField* f = SubDataSet.FindField(QLatin1String(kColumnFields[c]));
                g->SetColumnSource(c, f ? source->Add(f, TCollateCellSource::Plain) : -1);
            }
        g->SetColumnSource(19, source->Add(fQuantity, TCollateCellSource::AbsQuantity));
        g->SetColumnSource(22, source->Add(fTaxSumTo, TCollateCellSource::AbsAmount));
        g->SetColumnSource(cMemo, fMemo ? source->Add(fMemo, TCollateCellSource::Plain) : -1);
        g->SetColumnSource(cBillSum, source->Add(fBillSum, TCollateCellSource::Amount));
        // These eight link columns are plain record values. The other four, lSavedGroup, lClass,
        // lMarked and lChanged, are written row by row, since the loop derives them or later edits
        // change them.
        const struct {
            int col;
            const TField* field;
            TCollateCellSource::Kind kind;
        } linked[] = {{lBill, fBill, TCollateCellSource::Plain},         {lType, fType, TCollateCellSource::Plain},
                      {lTable, fTable, TCollateCellSource::Lower},       {lLine, fLine, TCollateCellSource::Plain},
                      {lCanCheck, fCanCheck, TCollateCellSource::Plain}, {lClient, fClient, TCollateCellSource::Plain},
                      {lOrientation, fOrientation, TCollateCellSource::Plain}, {lAccount, fAccount, TCollateCellSource::Plain}};
        for (const auto& l : linked)
            link->SetColumnSource(l.col, l.field ? source->Add(l.field, l.kind) : -1);
        const QString changed = QStringLiteral("0"), marked = QStringLiteral("1"), redClass = QStringLiteral("6"), invoiceClass = QStringLiteral("1");
        for (SubDataSet.First(); !SubDataSet.Eof(); SubDataSet.Next()) {
            const bool red = text(fRed) == QLatin1String("T");
            const QString account = text(fAccount);
            const int type = whole(fType);
            if (!includeRed && red)
                continue;
            // Lines on the two advance accounts count only for these three bill types; from other
            // bills they are dropped and take no row number.
            if ((account == preReceive || account == prePayout) && type != 172 && type != 171 && type != 180)
                continue;
            ++n;
            const double quantity = real(fQuantity), taxSum = real(fTaxSumTo);
            const bool tagged = whole(fTag) == 1;
            // Ties the row to its record. The two numbers drift apart as soon as a line has been
            // skipped, so the sourced columns cannot go by the row number.
            g->SetRowRecord(n, SubDataSet.CurrentRow());
            link->SetRowRecord(n, SubDataSet.CurrentRow());
            g->SetCells(0, n, QString::number(n));
            // The server's 0 means no group and is shown as blank, which is also what tbAddClick
            // writes for 0.
            QString group = text(fGroup);
            if (group == QLatin1String("0"))
                group.clear();
            // The rows were cleared: only texts that are not empty are written.
            if (!group.isEmpty()) {
                g->SetCells(cGroup, n, group);
                link->SetCells(lSavedGroup, n, group);
            }
            if (tagged) {
                g->SetCells(cMark, n, kTick);
                link->SetCells(lMarked, n, marked);
            }
            // Only "1" makes SaveInvoiceMarks send a line, so a fresh row counts as unchanged.
            link->SetCells(lChanged, n, changed);
            // The sign of the line on the receivable.
            double s = taxSum;
            // Lines without a goods name get their sign from the account. Receivable, both
            // advances and freight keep it; payable and discount reverse it; any other account is
            // reversed unless its first five characters are the income root. A payable line of 300
            // becomes -300 and is shown as a decrease of 300.
            if (IsBlank(text(fGoodsName))) {
                if (account == receive || account == prePayout || account == preReceive || account == freight)
                    ;
                else if (account == payable || account == discount)
                    s = -s;
                else if (account.left(5) != income)
                    s = -s;
                // Freight has a column of its own. With s then 0 it adds nothing to increase or
                // decrease, so it does not move the balance.
                if (account == freight) {
                    g->SetCells(cFreight, n, amount(s));
                    s = 0;
                }
            } else if (quantity < 0) {
                // For goods the quantity decides and the sign of the amount is ignored: quantity
                // -5 with 100 is an increase of 100, quantity 5 a decrease of 100. Type 156 works
                // the other way round.
                s = type == 156 ? -std::fabs(s) : std::fabs(s);
            } else {
                s = type == 156 ? std::fabs(s) : -std::fabs(s);
            }
            // The texts written, kept for the rest still to invoice (read back as the cells show them).
            QString increase, decrease;
            // Lines of these types leave increase and decrease blank, so the running balance
            // passes over them unchanged.
            const bool noMove = type == 131 || type == 132 || (type >= 144 && type <= 147);
            if (!noMove) {
                // A zero lands in the decrease column, so a line that may move the balance has
                // exactly one of the two cells filled.
                if (s > 0)
                    g->SetCells(cIncrease, n, increase = amount(s));
                else
                    g->SetCells(cDecrease, n, decrease = amount(std::fabs(s)));
            }
            if (red)
                link->SetCells(lClass, n, redClass);
            const QString invoiced = amount(real(fInvoiced));
            g->SetCells(cInvoiced, n, invoiced);
            if (kInvoiceable.contains(type)) {
                // A red line keeps its "6". As marking demands class "1", red lines cannot be
                // marked.
                if (!red)
                    link->SetCells(lClass, n, invoiceClass);
                // One of increase and decrease is empty, so their sum is the amount of the line:
                // an increase of 1000 with 300 invoiced leaves a rest of 700.
                if (account == stockGoods)
                    g->SetCells(cRest, n, amount(std::fabs(num(increase)) + std::fabs(num(decrease)) - std::fabs(num(invoiced))));
            }
        }
    }
    LineCount = n;
    // The balances are computed from the increase and decrease cells, so this has to wait until
    // the loop has written them all.
    RecalcCollateBalances(partner, n);
    // Every line of a group shows the sum of the whole group, which is why a second pass is
    // needed. Lines without a group stay blank.
    for (int r = 1; r <= n; ++r) {
        const int group = ParseInt(g->Cells(cGroup, r));
        if (group > 0)
            g->SetCells(cGroupSum, r, amount(SumCollateGroup(group)));
    }
    // Takes the first line's own movement back out of its balance: a balance of 500 after an
    // increase of 200 gives 300 before the period.
    if (n > 0)
        lblPreSumTo->setText(amount(num(g->Cells(cBalance, 1)) - num(g->Cells(cIncrease, 1)) + num(g->Cells(cDecrease, 1))));
    // Pairs with the wait cursor set above, and comes before the notice so that the message is
    // shown with a normal pointer.
    QApplication::restoreOverrideCursor();
    if (n == 0) {
        QApplication::beep();
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("这段时间无任何往来!"), QStringLiteral("myok"), answer, QStringLiteral("info"));
        return 0;
    }
    g->SetRowCount(qMax(kMinRows, n + 1));
    RecolorCollateRows(QColor(0, 0, 255), -1);
    // The cells now equal the server's data, so closing or filtering straight after a load asks
    // nothing.
    Modified = false;
    g->InvalidateTotals();
    return n;
}

// Works backwards from the closing balance at PeriodTo, because the pulled rows contain only
// movements. It reads the increase and decrease cells of rows 1 to `lineCount` and writes only the
// balance column.
void TfrmQueryComeAndGoClientCollate::RecalcCollateBalances(const QString& partner, int lineCount)
{
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    const QString company = GetSelectedCompanyID();
    // The reply repeats the ten inputs before the three figures, so output 0 is element 10 and
    // output 1 is element 11. A reply that is too short yields 0.
    const auto closing = [&](const QString& who, const QString& account, int output) {
        const QVariantList out = CallServer(kSrvLedgerQuery, {GetUserID(), company, QStringLiteral("Client"), account, QString(), who, QString(),
                                                              QString(), QString(), PeriodTo, 0.0, 0.0, 0.0});
        return out.value(10 + output).toDouble();
    };
    const QString receive = SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
    if (lineCount <= 0)
        return;
    if (!isAll(partner)) {
        const double net = closing(partner, receive, 0);
        const double advance = closing(partner, SystemAccountID(QStringLiteral("ACCOUNT_PREPARE_RECEIVE_ID")), 1);
        // The last line carries the closing balance: the receivable less what was received in
        // advance. A receivable of 1000 with 200 in advance gives 800.
        g->SetCells(cBalance, lineCount, amount(net - advance));
        // A line's balance is the next line's balance with that next line's movement undone: 800
        // after an increase of 300 means 500 on the line above.
        for (int i = lineCount - 1; i >= 1; --i)
            g->SetCells(cBalance, i,
                        amount(num(g->Cells(cBalance, i + 1)) - num(g->Cells(cIncrease, i + 1)) + num(g->Cells(cDecrease, i + 1))));
        return;
    }
    // With all partners the lines are mixed. Going upwards, the first empty balance is the last
    // line of a partner not yet handled; the inner loop then fills that partner's other lines. A
    // filled cell therefore marks its partner as done, and the ledger is asked once per partner.
    for (int r = lineCount; r >= 1; --r) {
        if (!g->Cells(cBalance, r).isEmpty())
            continue;
        const QString who = link->Cells(lClient, r);
        const double d1 = closing(who, receive, 0);
        g->SetCells(cBalance, r, amount(d1));
        // `b` is the balance before the line just handled, which is the one to show on the same
        // partner's previous line.
        double b = d1 - num(g->Cells(cIncrease, r)) + num(g->Cells(cDecrease, r));
        for (int i = r - 1; i >= 1; --i) {
            if (link->Cells(lClient, i) != who)
                continue;
            g->SetCells(cBalance, i, amount(b));
            b = b - num(g->Cells(cIncrease, i)) + num(g->Cells(cDecrease, i));
        }
    }
}

// Adds increases and subtracts decreases of the lines in the grid that bear this group. An
// increase of 100 matched by a decrease of 100 gives 0, a settled group. Lines outside the loaded
// period or filter are not part of the sum.
double TfrmQueryComeAndGoClientCollate::SumCollateGroup(int group) const
{
    double sum = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (ParseInt(MainGrid->Cells(cGroup, r)) == group)
            sum += num(MainGrid->Cells(cIncrease, r)) - num(MainGrid->Cells(cDecrease, r));
    return sum;
}

// `row` limits the font pass to one line, and a negative value means all lines. The backgrounds
// are redone for the whole grid in either case, because the alternation depends on the rows above.
void TfrmQueryComeAndGoClientCollate::RecolorCollateRows(const QColor& color, int row)
{
    TStringExGrid* g = MainGrid;
    TStringExGrid* link = g->LinkGrid();
    const auto font = [&](int r) {
        QColor c = Qt::black;
        // `color` shows a marked line that still has something to invoice. The test for red lines
        // comes second and so wins over it.
        if (link->Cells(lMarked, r) == QLatin1String("1") && num(g->Cells(cRest, r)) > 0)
            c = color;
        if (link->Cells(lClass, r) == QLatin1String("6"))
            c = Qt::red;
        g->SetRowFont(r, g->font(), c);
    };
    if (row < 0) {
        for (int r = 1; r < g->RowCount(); ++r)
            font(r);
    } else {
        font(row);
    }
    // Consecutive rows of one group share a background; neighbouring groups alternate.
    int counter = 0;
    // Compared with the saved group of each row, and "0" cannot occur there since the load blanks
    // it, so the first group always starts the count.
    QString last = QStringLiteral("0");
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor window = QApplication::palette().color(QPalette::Base);
    for (int r = 1; r < g->RowCount(); ++r) {
        const QString group = link->Cells(lSavedGroup, r);
        // Ungrouped rows do not reset `last`. For the groups 3, 3, blank, 3, 5 the counter reads
        // 1, 1, -, 1, 2: the third 3 keeps its colour and 5 gets the other one.
        if (group.isEmpty()) {
            g->SetRowColor(r, window);
            continue;
        }
        if (group != last) {
            ++counter;
            last = group;
        }
        g->SetRowColor(r, counter % 2 == 0 ? info : QColor(214, 243, 252));
    }
    g->InvalidateGrid();
}

// ---- editing

void TfrmQueryComeAndGoClientCollate::UpdateCollateCellEditing(int col, int row)
{
    // The right to edit depends on the row alone. It is set on whole columns, though, so it holds
    // just for the row given here and has to be renewed whenever the current row changes.
    Q_UNUSED(col);
    TStringExGrid* link = MainGrid->LinkGrid();
    // A marked line that is not of class "1" is locked entirely. Other lines leave the memo open,
    // and goods lines the invoiced amount too.
    const bool locked = queryOnly() || (link->Cells(lClass, row) != QLatin1String("1") && MainGrid->Cells(cMark, row) == kTick);
    MainGrid->GridCol(cInvoiced)->SetReadOnly(!IsGoodsLine(row) || locked);
    MainGrid->GridCol(cMemo)->SetReadOnly(locked);
}

// Prepares editing for `row`, but completes the entry on the grid's current row, which on a move
// is the one being left. Code that changes a cell itself therefore makes the row current before it
// calls this.
void TfrmQueryComeAndGoClientCollate::CellSelected(int col, int row)
{
    // Selections made while the window is being built and first filled must not count as edits.
    if (!Ready)
        return;
    UpdateCollateCellEditing(col, row);
    Modified = true;
    const int left = MainGrid->Row();
    if (left >= 1 && !IsBlank(MainGrid->Cells(0, left))) {
        if (IsInvoiceable(left)) {
            // Turns what was typed into a rounded amount before the rest is derived from it: with
            // an increase of 1000, an entry of 250 leaves 750.
            MainGrid->SetCells(cInvoiced, left, amount(num(MainGrid->Cells(cInvoiced, left))));
            if (IsGoodsLine(left))
                MainGrid->SetCells(cRest, left,
                                   amount(std::fabs(num(MainGrid->Cells(cIncrease, left))) + std::fabs(num(MainGrid->Cells(cDecrease, left)))
                                          - std::fabs(num(MainGrid->Cells(cInvoiced, left)))));
            // SaveInvoiceMarks picks its lines by this flag.
            MainGrid->LinkGrid()->SetCells(lChanged, left, QStringLiteral("1"));
        } else {
            // Lines of the other bill types cannot be invoiced, so an amount there is wiped.
            MainGrid->SetCells(cInvoiced, left, QString());
        }
        RecolorCollateRows(QColor(0, 0, 255), left);
    }
}

// Sets or removes the mark of a line. It does nothing outside the mark column, on lines the server
// reports as not checkable, and on lines that are not of class "1".
void TfrmQueryComeAndGoClientCollate::ToggleCollateMark(int col, int row)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    if (col != cMark || row < 1 || link->Cells(lCanCheck, row) == QLatin1String("0") || link->Cells(lClass, row) != QLatin1String("1"))
        return;
    const bool marking = MainGrid->Cells(cMark, row) != kTick;
    // Taking the mark off also gives up the invoiced amount, so the user is asked first; with
    // nothing invoiced the mark goes without a question.
    if (!marking && num(MainGrid->Cells(cInvoiced, row)) != 0) {
        QMessageBox ask(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("如果取消标志，开票金额将被清零！是否继续？"),
                        QMessageBox::Yes | QMessageBox::No, this);
        if (ExecModal(ask) != QMessageBox::Yes)
            return;
        // The invoiced part returns to the rest before it is cleared: 300 invoiced and 700 left
        // become 0 and 1000. In the other order the 300 would be lost.
        MainGrid->SetCells(cRest, row, amount(num(MainGrid->Cells(cInvoiced, row)) + num(MainGrid->Cells(cRest, row))));
        MainGrid->SetCells(cInvoiced, row, QStringLiteral("0"));
        MainGrid->SetCells(cMemo, row, QString());
    }
    MainGrid->SetCells(cMark, row, marking ? kTick : QString());
    Modified = true;
    link->SetCells(lChanged, row, QStringLiteral("1"));
    // The colouring reads the link column and not the tick, so it is updated before the
    // recolouring.
    link->SetCells(lMarked, row, marking ? QStringLiteral("1") : QString());
    RecolorCollateRows(QColor(0, 0, 255), row);
}

void TfrmQueryComeAndGoClientCollate::tbAddClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || IsBlank(MainGrid->Cells(0, row)))
        return;
    int group = ParseInt(MainGrid->Cells(cGroup, row));
    QString memo = MainGrid->Cells(cMemo, row);
    int option = 0;
    if (!EditSetGroupID(group, memo, option))
        return;
    const QString bill = MainGrid->LinkGrid()->Cells(lBill, row);
    // Option 1 carries the group and the memo to every loaded line of the same bill; with any
    // other option only the current line changes.
    for (int r = 1; r <= LineCount; ++r) {
        if (r != row && (option != 1 || MainGrid->LinkGrid()->Cells(lBill, r) != bill))
            continue;
        MainGrid->SetCells(cGroup, r, group == 0 ? QString() : QString::number(group));
        MainGrid->SetCells(cMemo, r, memo);
    }
    // SaveCollateGroups returns at once unless this is set.
    GroupsChanged = true;
    SaveCollateGroups();
    // Group sums and backgrounds come from the loaded data, so the statement is read anew after
    // the save.
    LoadCollateStatement(PartnerID, true, true);
}

// Sends the lines whose shown group differs from the one last saved, each with its memo. True also
// when there was nothing to save.
bool TfrmQueryComeAndGoClientCollate::SaveCollateGroups()
{
    if (!GroupsChanged)
        return true;
    TStringExGrid* link = MainGrid->LinkGrid();
    const QString company = GetSelectedCompanyID();
    for (int r = 1; r <= LineCount; ++r) {
        if (link->Cells(lSavedGroup, r) == MainGrid->Cells(cGroup, r))
            continue;
        const int res = ResultCode(CallServer(kSrvSaveCollateGroup, {GetUserID(), company, link->Cells(lLine, r).toLongLong(),
                                                                      ParseInt(MainGrid->Cells(cGroup, r)), MainGrid->Cells(cMemo, r),
                                                                      link->Cells(lTable, r), 0}));
        // Lines sent before the failure have their saved group updated and GroupsChanged stays
        // set, so a further call goes on with the remaining ones.
        if (res < 0)
            return false;
        link->SetCells(lSavedGroup, r, MainGrid->Cells(cGroup, r));
    }
    GroupsChanged = false;
    return true;
}

// On the invoiced cell the whole rest is taken over, and on the rest cell the invoiced amount is
// set to 0. With 0 invoiced and 1000 left, the first gives 1000 and 0, the second goes back to 0
// and 1000.
void TfrmQueryComeAndGoClientCollate::InvoicedCellDoubleClick()
{
    const int row = MainGrid->Row();
    const int col = MainGrid->GetCurColIndex();
    // The state of the column was set for the current row, so goods lines that are not locked pass
    // and all others stop here.
    if (MainGrid->GridCol(cInvoiced)->ReadOnly())
        return;
    if (col == cInvoiced)
        MainGrid->SetCells(cInvoiced, row, MainGrid->Cells(cRest, row));
    else
        MainGrid->SetCells(cInvoiced, row, QStringLiteral("0"));
    // Derives the new rest from the invoiced cell and flags the line for saving.
    CellSelected(col, row);
}

// Spreads one amount over the goods lines from the top, each taking up to its full value. For
// lines of 500, 300 and 400 an entry of 700 gives 500, 200 and 0.
void TfrmQueryComeAndGoClientCollate::tbAllClick()
{
    if (IsBlank(MainGrid->Cells(0, MainGrid->Row())))
        return;
    // Offers the full value of all goods lines, invoiced and open together, because the
    // distribution overwrites amounts entered earlier.
    double proposal = 0;
    for (int r = 1; r <= LineCount; ++r)
        if (IsGoodsLine(r))
            proposal += num(MainGrid->Cells(cInvoiced, r)) + num(MainGrid->Cells(cRest, r));
    QString text = amount(proposal);
    if (InputNumberBox(2, QStringLiteral("开票金额"), QStringLiteral("请输入开票金额："), text) != 1)
        return;
    double d = num(text);
    MainGrid->SetColByColIndex(cInvoiced);
    for (int r = 1; r <= LineCount; ++r) {
        if (IsBlank(MainGrid->Cells(0, r)) || !IsGoodsLine(r))
            continue;
        const double inv = num(MainGrid->Cells(cInvoiced, r)), rest = num(MainGrid->Cells(cRest, r));
        if (d - inv - rest >= 0) {
            MainGrid->SetCells(cInvoiced, r, amount(inv + rest));
            d -= inv + rest;
        } else {
            // The line where the amount runs out takes what is left; those after it get 0.
            MainGrid->SetCells(cInvoiced, r, amount(d));
            d = 0;
        }
        // CellSelected works on the current row, so the row is moved first; the call then renews
        // the rest and flags the line.
        MainGrid->SetRow(r);
        CellSelected(cInvoiced, r);
    }
}

// Switches the goods lines of the current bill between invoiced and open. A line with 0 invoiced
// and 1000 left becomes 1000 invoiced; used again, it returns to 0. Each line is decided on its
// own.
void TfrmQueryComeAndGoClientCollate::tbConversionClick()
{
    const int row = MainGrid->Row();
    const QString bill = MainGrid->LinkGrid()->Cells(lBill, row);
    if (IsBlank(MainGrid->Cells(0, row)))
        return;
    MainGrid->SetColByColIndex(cInvoiced);
    for (int r = 1; r <= LineCount; ++r) {
        if (MainGrid->LinkGrid()->Cells(lBill, r) != bill || IsBlank(MainGrid->Cells(0, r)) || !IsGoodsLine(r))
            continue;
        const double inv = num(MainGrid->Cells(cInvoiced, r)), rest = num(MainGrid->Cells(cRest, r));
        if (rest > inv) {
            MainGrid->SetCells(cInvoiced, r, amount(rest));
            MainGrid->SetCells(cRest, r, QString());
        } else {
            MainGrid->SetCells(cRest, r, amount(inv));
            MainGrid->SetCells(cInvoiced, r, QString());
        }
        // The rest is worked out again for the current row, which also replaces the blank left
        // above by a figure.
        MainGrid->SetRow(r);
        CellSelected(cInvoiced, r);
    }
}

// Sends the mark, invoiced amount and memo of each flagged line, one call per line. An exception
// stops the loop, shows an error and gives false.
bool TfrmQueryComeAndGoClientCollate::SaveInvoiceMarks()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const QString company = GetSelectedCompanyID();
    try {
        for (int r = 1; r <= LineCount; ++r) {
            if (link->Cells(lChanged, r) != QLatin1String("1"))
                continue;
            CallServer(kSrvSaveInvoiceMark, {GetUserID(), company, link->Cells(lType, r).toInt(), link->Cells(lBill, r).toLongLong(),
                                             link->Cells(lLine, r).toLongLong(), num(MainGrid->Cells(cInvoiced, r)), MainGrid->Cells(cMemo, r),
                                             MainGrid->Cells(cMark, r) == kTick ? 1 : 0, 0});
            // Cleared line by line, so that after a failure a repeated save sends only what has
            // not gone through yet.
            link->SetCells(lChanged, r, QString());
        }
    } catch (const std::exception&) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), QStringLiteral("存盘错误，请检查！"), QMessageBox::Ok, this);
        ExecModal(box);
        return false;
    }
    return true;
}

void TfrmQueryComeAndGoClientCollate::tbSaveClick()
{
    // After a failed save Modified stays set, so the user can try again and is still asked on
    // closing.
    if (Modified && SaveInvoiceMarks())
        Modified = false;
}

// Gives 0 when nothing has changed or the user answers No, 1 after Yes, and -1 for Cancel, on
// which callers stop what they were about to do.
int TfrmQueryComeAndGoClientCollate::AskSaveChanges()
{
    if (!Modified)
        return 0;
    QMessageBox ask(QMessageBox::Question, QString(), QStringLiteral("数据已经改变，保存数据否？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    const int b = ExecModal(ask);
    if (b == QMessageBox::Yes) {
        SaveInvoiceMarks();
        return 1;
    }
    return b == QMessageBox::No ? 0 : -1;
}

// Serves both the tool button and the double click, and the current column decides: group opens
// the group dialog, invoiced and rest move the amount, columns up to 5 open the bill, and the
// others do nothing.
void TfrmQueryComeAndGoClientCollate::tbEditClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || IsBlank(MainGrid->Cells(cDate, row)))
        return;
    const int col = MainGrid->GetCurColIndex();
    if (col == cGroup)
        return tbAddClick();
    if (col == cInvoiced || col == cRest)
        return InvoicedCellDoubleClick();
    if (col > 5)
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    // The opener of bills is a hook installed elsewhere; while it is empty nothing opens.
    if (ycb::bills::OpenBillProc)
        ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), link->Cells(lType, row).toInt(), link->Cells(lBill, row).toInt(),
                                 QChar(QLatin1Char(' ')), QChar(QLatin1Char('I')), 0, ycb::bills::BillChangeCallback{});
}

void TfrmQueryComeAndGoClientCollate::tbListClick()
{
    const int answer = AskSaveChanges();
    if (answer < 0)
        return;
    if (answer == 1)
        Modified = false;
    ShowNoMakeInvoice(PartnerID, GetSelectedCompanyID());
}

// Works on copies of the dates, so a cancelled dialog leaves the period untouched. The base
// window's date texts are kept equal to the period used for the server calls.
void TfrmQueryComeAndGoClientCollate::tbDateClick()
{
    QString from = PeriodFrom, to = PeriodTo;
    if (!SelectDateRange(QStringLiteral("往来对账"), from, to, false))
        return;
    PeriodFrom = StartDateText = from;
    PeriodTo = EndDateText = to;
    LoadCollateStatement(PartnerID, true, true);
}

void TfrmQueryComeAndGoClientCollate::tbAnalyseClick() { RecalcCollateBalances(PartnerID, LineCount); }

// The selection is limited to the company chosen in the window. Without a pick the present
// statement stays.
void TfrmQueryComeAndGoClientCollate::PickPartner()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks, 0, QString(), QString(),
                     QString(), GetSelectedCompanyID())
        || picks.isEmpty())
        return;
    LoadCollateStatement(picks.first().SelfID, true, true);
}

void TfrmQueryComeAndGoClientCollate::FilterChanged(bool red)
{
    // Cancel leaves the loaded rows and the edits in place.
    if (AskSaveChanges() < 0)
        return;
    LoadCollateStatement(PartnerID, true, !red || cbxFiltrateRed->currentIndex() == 0);
}

void TfrmQueryComeAndGoClientCollate::CompanyChanged() { LoadCollateStatement(PartnerID, true, cbxFiltrateRed->currentIndex() == 0); }

void TfrmQueryComeAndGoClientCollate::RefreshMessage() { LoadCollateStatement(PartnerID, true, true); }

// Enter walks through the cells to the right and from the last column to column 1 of the next row;
// in the very last cell it stays. Escape closes the window.
void TfrmQueryComeAndGoClientCollate::gridKey(int& key)
{
    const int row = MainGrid->Row();
    switch (key) {
    case Qt::Key_Escape:
        key = 0;
        close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        key = 0;
        const int col = MainGrid->Col();
        if (col + 1 < MainGrid->ColCount()) {
            MainGrid->SetCol(col + 1);
        } else if (row + 1 < MainGrid->RowCount()) {
            MainGrid->SetRow(row + 1);
            MainGrid->SetCol(1);
        }
        // Comes after the move, since the editing rights must be those of the row just reached.
        UpdateCollateCellEditing(MainGrid->GetCurColIndex(), MainGrid->Row());
        break;
    }
    default: break;
    }
}

bool TfrmQueryComeAndGoClientCollate::eventFilter(QObject* watched, QEvent* e)
{
    // The space bar marks the line; it never opens the cell's editor.
    if (watched == MainGrid && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        ToggleCollateMark(MainGrid->GetCurColIndex(), MainGrid->Row());
        return true;
    }
    // A click of the mouse in the mark column marks too; moving there with the keys does not.
    if (watched == MainGrid->viewport() && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        ToggleCollateMark(MainGrid->GetCurColIndex(), MainGrid->Row());
        // Runs for a release in any column, marked or not. The event then continues to the base
        // class, so the normal selection by mouse still works.
        RecolorCollateRows(QColor(0, 0, 255), -1);
    }
    return TfrmBaseQueryForm::eventFilter(watched, e);
}

// Catches Escape when the focus is outside the grid. Closing goes through closeEvent, so the
// question about unsaved changes is asked here too.
void TfrmQueryComeAndGoClientCollate::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

void TfrmQueryComeAndGoClientCollate::closeEvent(QCloseEvent* e)
{
    const int answer = AskSaveChanges();
    if (answer < 0) {
        // Cancel at the question keeps the window open with its edits.
        e->ignore();
        return;
    }
    Modified = false;
    TfrmBaseQueryForm::closeEvent(e);
}

// Null when the user cancels the partner or the date selection; the window, not shown until the
// end, is deleted in both cases.
TfrmQueryComeAndGoClientCollate* ShowComeAndGoClientCollate(int rightNo, const QString& partnerId, const QString& companyId,
                                                            const QString& filterValue)
{
    QPointer<TfrmQueryComeAndGoClientCollate> w = new TfrmQueryComeAndGoClientCollate;
    w->RightNo = rightNo;
    w->FilterValue = filterValue;
    // Must come before the partner selection, which asks the window for the chosen company.
    w->LoadCompanySelector(companyId);
    w->cmbCompareLimit->setCurrentIndex(0);
    w->MainGrid->LoadColCustom();
    QString partner = partnerId;
    if (partner.isEmpty()) {
        ycb::TBaseArray picks;
        if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks, 0, QString(),
                         QString(), QString(), w->GetSelectedCompanyID())
            || picks.isEmpty()) {
            delete w;
            return nullptr;
        }
        partner = picks.first().SelfID;
    }
    QString from, to;
    if (!SelectDateRange(QStringLiteral("往来对账"), from, to, false)) {
        delete w;
        return nullptr;
    }
    w->PeriodFrom = w->StartDateText = from;
    w->PeriodTo = w->EndDateText = to;
    // The line count is not looked at: with no lines in the period the notice appears and the
    // window still opens, so another period or partner can be chosen there.
    w->LoadCollateStatement(partner, true, true);
    // From here on a selected cell counts as editing. Set before the load, it would let selections
    // during the fill flag rows as changed.
    w->Ready = true;
    w->ShowForm();
    return w;
}
