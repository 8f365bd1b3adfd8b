/*
 * Lists orders in a grid and runs the actions on the chosen row. ShowOrderInquiry fills the start
 * fields, InitOrderInquiry prepares the grid and asks for the period, and ShowQueryData fills the
 * grid from the statement that BuildOrderListSQL assembles. Most filter boxes reach that statement
 * through FilterText, which cbxFiltrateChange rebuilds without reloading the list; the template
 * box, company and period are read directly when the statement is built. A link grid holds the
 * order's ID and type under the same row number as the visible grid, and the edit, copy, delete
 * and completion handlers take their order from there.
 */
#include "bills/order/uQueryOrderSee.h"

#include "bills/framework/BillOpener.h"
#include "bills/order/uBill_OrderForm.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

#include <algorithm>

namespace {

// The position in this array is the grid column. ShowQueryData writes cells 0 to 12 in the same
// order and kStateCol points at entry 6, so inserting or moving a caption means changing those
// places too.
const char16_t* const kInquiryCaptions[13] = {u"行号",     u"日期",     u"订单编号", u"单位名称", u"经手人",
                                              u"交货日期", u"是否完成", u"备注",     u"打印次数", u"单据类型",
                                              u"单据来源", u"支付状态", u"摘要"};
// Link columns: the order's ID, type and shop.
enum : int { lnBill = 0, lnType = 1, lnShop = 2 };
// The 是 or 否 in this column is read back by the edit, delete and completion handlers, so it serves
// as row state as well as display. A different wording has to be changed in those comparisons too.
constexpr int kStateCol = 6;
// The bill types of the type filter's entries 1 to 7.
const int kTypeEntries[8] = {0, 105, 106, 111, 107, 114, 221, 220};

QString inquiryText(const TClientDataSet& ds, const char* name) { return FieldText(ds, name).trimmed(); }

// Reduces a date or date-time text to its day. From "2024-03-05 10:20:00" the first ten
// characters, "2024-03-05", are parsed and formatted; text that does not parse is shown as its
// first ten characters, and blank input gives an empty cell.
QString dayText(const QString& value)
{
    if (value.trimmed().isEmpty())
        return QString();
    const QDate d = ParseDateText(value.trimmed().left(10));
    return d.isValid() ? DateToText(d) : value.left(10);
}

// Shows a message and reports whether the answer was "myok", so any other answer counts as a
// refusal. Callers that only inform ignore the result.
bool tellInquiry(const QString& caption, const QString& text, const QString& buttons = QStringLiteral("myok"),
                 const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer == QLatin1String("myok");
}

} // namespace

TfrmQueryOrderSee::TfrmQueryOrderSee(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryOrderSee"));
    // The window frees itself on close. Callbacks that can arrive later therefore hold it through
    // a QPointer and test that before use.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 0, 4, 0);
    // The order of the texts matters: the filter code works with the entry's index and not with
    // its caption, so a new entry belongs at the end or needs the index tables changed with it.
    auto combo = [bar](const char* name, std::initializer_list<const char16_t*> items) {
        auto* c = new QComboBox(bar);
        c->setObjectName(QLatin1String(name));
        for (const char16_t* i : items)
            c->addItem(QString::fromUtf16(i));
        return c;
    };
    lblFiltrate = new QLabel(QStringLiteral("过滤条件："), bar);
    cbxFiltrate = combo("cbxFiltrate", {u"全部订单", u"未完成订单", u"已完成订单"});
    lblBillType = new QLabel(QStringLiteral("单据类型："), bar);
    cbxBillType = combo("cbxBillType", {u"全部订单", u"进货询价单", u"进货计划单", u"进货订货单", u"销售报价单", u"销售订货单",
                                        u"门店请货单", u"配送计划单"});
    lblIsTemplate = new QLabel(QStringLiteral("是否模版："), bar);
    cbxIsTemplate = combo("cbxIsTemplate", {u"标准单据", u"模版单据"});
    lblIsMobileBill = new QLabel(QStringLiteral("单据来源："), bar);
    cbxIsMobileBill = combo("cbxIsMobileBill", {u"全部订单", u"电脑制单", u"手机制单", u"速采铺在线支付", u"速采铺余额支付"});
    lblMoneySpareOver = new QLabel(QStringLiteral("支付状态："), bar);
    cbxMoneySpareOver = combo("cbxMoneySpareOver", {u"全部订单", u"支付成功", u"未支付", u"支付失败"});
    lblCllientName = new QLabel(QStringLiteral("往来单位："), bar);
    edtCllientName = new TExEdit(bar);
    edtCllientName->setObjectName(QStringLiteral("edtCllientName"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblFiltrate, cbxFiltrate, lblBillType, cbxBillType, lblIsTemplate, cbxIsTemplate,
                                                      lblIsMobileBill, cbxIsMobileBill, lblMoneySpareOver, cbxMoneySpareOver,
                                                      lblCllientName, edtCllientName})
        h->addWidget(w);
    h->addStretch(1);
    if (auto* box = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        box->addWidget(bar);
    else
        bar->setParent(pnlTitle);
    // Hidden at design: shown for the list of every order type.
    for (QWidget* w : std::initializer_list<QWidget*>{lblBillType, cbxBillType, lblIsMobileBill, cbxIsMobileBill, lblMoneySpareOver,
                                                      cbxMoneySpareOver})
        w->hide();

    // These toolbar items are looked up by name and given this window's captions; tbRed, for
    // instance, becomes the action that reopens completed orders.
    const QList<QPair<const char*, const char16_t*>> items{{"tbAdd", u"模版开单"}, {"tbEdit", u"修改"},   {"tbDel", u"删除"},
                                                           {"tbCommit", u"完成"},   {"tbRed", u"反完成"}, {"tbDate", u"日期"},
                                                           {"tbRefresh", u"刷新"},  {"tbExit", u"退出"}};
    for (const auto& it : items) {
        QAction* a = ToolItem(QLatin1String(it.first));
        a->setText(QString::fromUtf16(it.second));
        a->setVisible(true);
    }
    // The query action is created here and placed in front of the exit item. It is needed because
    // changing most filters only rebuilds the condition, and this action then reads the list.
    sbStartQuery = new QAction(QStringLiteral("查询"), this);
    sbStartQuery->setObjectName(QStringLiteral("sbStartQuery"));
    TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), sbStartQuery);

    connect(ToolItem(QStringLiteral("tbAdd")), &QAction::triggered, this, [this] { tbAddClick(); });
    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, [this] { tbEditClick(); });
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, [this] { tbDelClick(); });
    connect(ToolItem(QStringLiteral("tbCommit")), &QAction::triggered, this, [this] { tbCommitClick(true); });
    connect(ToolItem(QStringLiteral("tbRed")), &QAction::triggered, this, [this] { tbCommitClick(false); });
    connect(ToolItem(QStringLiteral("tbDate")), &QAction::triggered, this, [this] { tbDateClick(); });
    connect(sbStartQuery, &QAction::triggered, this, [this] { ShowQueryData(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so the
    // index changes made while the window is set up do not rebuild FilterText.
    for (QComboBox* c : {cbxFiltrate, cbxBillType, cbxIsMobileBill, cbxMoneySpareOver})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { cbxFiltrateChange(); });
    // The template choice is not part of FilterText. BuildOrderListSQL reads the box itself, so
    // the list can be reloaded at once.
    connect(cbxIsTemplate, qOverload<int>(&QComboBox::activated), this, [this] { ShowQueryData(); });
    connect(cbxCompany, qOverload<int>(&QComboBox::activated), this, [this] { PostRefresh(); });
    edtCllientName->OnButtonClick = [this](QObject*) { edtCllientNameButtonClick(); };
    MainGrid->OnDblClick = [this](QObject*) { ToolItem(QStringLiteral("tbEdit"))->trigger(); };
    // Enter and Delete call the handlers directly and so bypass the disabled state of the toolbar
    // buttons. The handlers therefore have to cope with a row that holds no order.
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            tbEditClick();
        } else if (key == Qt::Key_Delete) {
            key = 0;
            tbDelClick();
        }
    };
    // Moving to another row re-evaluates the buttons, with the new row passed in.
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) { UpdateOrderButtons(row); };

    LoadCompanySelector(QString());
    // The brandings that offer no inquiries, plans or quotations keep their entries blank.
    const int brand = Brand().BrandKind;
    // Entries 1, 2 and 4 stand for bill types 105, 106 and 107. Blanking their text instead of
    // removing them keeps the later indexes in step with kTypeEntries; if entry 1 were removed,
    // entry 3 would no longer mean 111.
    if (brand == 2 || brand == 3 || brand == 4)
        for (int entry : {1, 2, 4})
            cbxBillType->setItemText(entry, QString());
}

TfrmQueryOrderSee::~TfrmQueryOrderSee() = default;

// Needs BillType and PresetID to be set beforehand, since the first chooses the title and the
// visible filters and the second decides whether the period is asked for. It prepares the window
// but does not read the list itself.
bool TfrmQueryOrderSee::InitOrderInquiry()
{
    cbxFiltrate->setCurrentIndex(0);
    cbxBillType->setCurrentIndex(0);
    SetupQueryGrid();
    QString title;
    // For types 221 and 220 the type, source and payment boxes stay hidden at their first entry,
    // so they add no restriction to those two lists.
    if (BillType == 221) {
        title = QStringLiteral("门店请货单查询");
    } else if (BillType == 220) {
        title = QStringLiteral("配送计划单查询");
    } else {
        title = QStringLiteral("询价订货查询");
        for (QWidget* w : std::initializer_list<QWidget*>{lblBillType, cbxBillType, lblIsMobileBill, cbxIsMobileBill,
                                                          lblMoneySpareOver, cbxMoneySpareOver})
            w->show();
    }
    // The bare title is kept so that a later change of period can rebuild the caption from it
    // instead of appending a second period.
    QueryTitle = title;
    setWindowTitle(title);
    if (lblCaption)
        lblCaption->setText(title);
    MainGrid->LoadColCustom(QStringLiteral("Q"));
    // Pending paint and layout events are handled before the period dialog opens, while clicks and
    // keys stay queued so that no handler can run on the half-prepared window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // With a preset ID the dialog is skipped. If the dates are then empty, BuildOrderListSQL
    // leaves the period condition out altogether.
    if (PresetID.isEmpty()) {
        if (!SelectDateRange(QStringLiteral("请输入统计时间段"), DateFrom, DateTo, false))
            return false;
        setWindowTitle(title + QStringLiteral("【日期:") + DateFrom + QStringLiteral("至") + DateTo + QStringLiteral("】"));
    }
    return true;
}

// Sets up buttons, the starting filter and the columns. BuildGrid comes last because the captions
// and both column counts have to be in place by then.
void TfrmQueryOrderSee::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    for (const char* name : {"tbAdd", "tbEdit", "tbDel", "tbCommit"})
        ToolItem(QLatin1String(name))->setVisible(true);
    lblFiltrate->show();
    cbxFiltrate->show();
    for (const char* name : {"tbSelect", "tbQuery", "tbList", "tbBalance", "tbNoCheck"})
        ToolItem(QLatin1String(name))->setVisible(false);
    // The condition for unfinished orders is set directly and the box is moved to the matching
    // entry 1, so display and condition agree from the start. This also replaces the entry 0 that
    // InitOrderInquiry selects just before. FilterText must not be empty when the statement is
    // built, because it follows an AND there.
    FilterText = QStringLiteral(" OrderOver = 0 And UserOver = 0 ");
    {
        const QSignalBlocker quiet(cbxFiltrate);
        cbxFiltrate->setCurrentIndex(1);
    }
    DefColCount = 13;
    for (int c = 0; c < 13; ++c) {
        Columns[size_t(c)] = TQueryColumn();
        Columns[size_t(c)].ColCaption = QString::fromUtf16(kInquiryCaptions[c]);
    }
    LinkColCount = 3;
    BuildGrid();
}

// Rebuilds FilterText from scratch out of the boxes and the chosen partner. The leading (1 = 1)
// lets every further condition start with And. Unfinished orders with type entry 3 give, apart
// from spacing, (1 = 1) And OrderOver = 0 And UserOver = 0 And BillType = 111. Further conditions
// must begin with a blank, since the type number ends without one.
void TfrmQueryOrderSee::cbxFiltrateChange()
{
    QString f = QStringLiteral(" (1 = 1) ");
    if (cbxFiltrate->currentIndex() == 1)
        f += QStringLiteral(" And OrderOver = 0 And UserOver = 0 ");
    else if (cbxFiltrate->currentIndex() == 2)
        f += QStringLiteral(" And (OrderOver <> 0 OR UserOver <> 0) ");
    // Index 0 is the entry for all orders, and -1 means that nothing is selected; both leave the
    // type open. The upper bound keeps the index inside kTypeEntries.
    const int typeEntry = cbxBillType->currentIndex();
    if (typeEntry <= 0)
        f += QStringLiteral(" And  (1 = 1) ");
    else if (typeEntry < 8)
        f += QStringLiteral(" And  BillType = ") + QString::number(kTypeEntries[typeEntry]);
    // The box index selects the condition, with slot 0 unused because the first entry does not
    // restrict. The codes 0, 1, 100 and 101 correspond to the texts ShowQueryData writes into
    // column 10.
    static const char* const mobile[] = {nullptr, " And IsMobileBill = 0 ", " And IsMobileBill = 1 ", " And IsMobileBill = 100 ",
                                         " And IsMobileBill = 101 "};
    if (const int m = cbxIsMobileBill->currentIndex(); m >= 1 && m <= 4)
        f += QLatin1String(mobile[m]);
    // Works like the table above; the codes 100, 101 and 102 match the payment texts in column 11.
    static const char* const paid[] = {nullptr, " And MoneySpareOver = 100 ", " And MoneySpareOver = 101 ",
                                       " And MoneySpareOver = 102 "};
    if (const int p = cbxMoneySpareOver->currentIndex(); p >= 1 && p <= 3)
        f += QLatin1String(paid[p]);
    if (!PartnerID.isEmpty())
        f += QStringLiteral(" And ClientID = ") + QuotedSql(PartnerID);
    FilterText = f;
}

// Lets the user pick a partner and puts the ID into the filter. A cancelled or empty selection
// leaves the previous partner in force.
void TfrmQueryOrderSee::edtCllientNameButtonClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0x0001, picks, 0, QString(),
                     QString(), QString(), GetSelectedCompanyID())
        || picks.isEmpty())
        return;
    edtCllientName->setText(picks.first().LongName);
    // A partner whose name is blank clears the ID, so that no partner condition applies while the
    // box shows nothing.
    PartnerID = edtCllientName->text().isEmpty() ? QString() : picks.first().SelfID;
    cbxFiltrateChange();
}

// Assembles the list statement from the company, template choice, period, FilterText, the
// operator's rights and the window's bill type. It changes nothing in the window, but the result
// depends on the boxes at the moment of the call.
QString TfrmQueryOrderSee::BuildOrderListSQL() const
{
    QString company = GetSelectedCompanyID();
    if (company.isEmpty() || company == QLatin1String("00000"))
        company += QLatin1Char('%');
    const QString templ = cbxIsTemplate->currentIndex() == 1 ? QStringLiteral(" And O.Draft=8 ") : QStringLiteral(" And O.Draft=0 ");
    QString period;
    // Both ends are needed for a period; with one of them empty the list is not limited by
    // delivery date.
    if (!DateFrom.isEmpty() && !DateTo.isEmpty())
        period = QStringLiteral(" and O.ToDate BETWEEN ") + QuotedSql(DateFrom) + QStringLiteral(" AND ") + QuotedSql(DateTo) + QLatin1Char(' ');
    const QString user = GetUserID();
    // Both values are filled in by one arg call, which does not search the inserted text for
    // placeholders again, so the percent signs of the company pattern do no harm. The other
    // conditions are appended afterwards for the same reason. The pattern also matches companies
    // whose ID begins with the selected one.
    QString sql = QStringLiteral(" SELECT O.*,ISNULL(E.LongName, '') AS EName,ISNULL(B.LongName, '')AS BName FROM AAAAABJ O "
                                 "LEFT JOIN AAAAAND(%1) E ON O.PersonID = e.SelfID    LEFT JOIN AAAAAMR(%1) B ON O.ClientID = b.SelfID "
                                 " WHERE O.CompanyID LIKE %2 ")
                      .arg(QuotedSql(user), QuotedSql(company + QLatin1Char('%')))
                  + templ + period + QStringLiteral(" AND ") + FilterText;
    // Without right 544 an operator sees the orders he audits or handles.
    if (user != QLatin1String("00000") && !CheckRight(544, 1, false))
        sql += QStringLiteral(" and (O.AuditingMan = %1 or O.PersonID = %1)").arg(QuotedSql(user));
    // For 220 and 221 the type box is hidden, so this condition alone fixes the list to its type.
    if (BillType == 107 || BillType == 220 || BillType == 221)
        sql += QStringLiteral(" AND BillType = ") + QuotedSql(QString::number(BillType));
    return sql;
}

// Sends server call 1050 once per order type. The list of all types covers 111, 114 and 221;
// otherwise the window's own type is used. The try block sits inside the loop so that one failing
// type does not keep the next from being sent.
void TfrmQueryOrderSee::PrepareOrderStates()
{
    const QList<int> types = BillType == 0 ? QList<int>{111, 114, 221} : QList<int>{BillType};
    for (int t : types) {
        try {
            CallServer(1050, {GetUserID(), GetSelectedCompanyID(), 0, t, 0});
        } catch (const std::exception&) {
            // The list is read anyway.
        }
    }
}

// Reloads the whole list and returns the base class's result, whatever becomes of the query. The
// server preparation runs before the select, and both grids are emptied first so that no link of
// an earlier order remains beside a new row.
bool TfrmQueryOrderSee::ShowQueryData()
{
    const bool base = TfrmBaseQueryForm::ShowQueryData();
    PrepareOrderStates();
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    if (link)
        link->ClearAllRows();
    SQLDataSet.Close();
    // A filter left on the shared data set would hide rows of the new result.
    SQLDataSet.SetFilter(QString());
    if (PrepareSQLInto(SQLDataSet, BuildOrderListSQL()) == -2)
        return base;
    // Row 0 holds the headings, so orders are numbered from 1 and this counter is also the grid
    // row.
    int row = 0;
    // With system option 98 on, column 1 shows the DateTimes field as it stands; otherwise it
    // shows the day of the date field.
    const bool dateTimes = SysOption(98);
    if (SQLDataSet.Active()) {
        for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
            ++row;
            // The grid needs one row more than the highest order number: at 28 rows, order 28 does
            // not fit yet and the count goes to 29.
            if (row >= MainGrid->RowCount())
                MainGrid->SetRowCount(row + 1);
            const TClientDataSet& d = SQLDataSet;
            auto set = [&](int col, const QString& text) { MainGrid->SetGridCell(col, row, text); };
            set(0, QString::number(row));
            set(1, dateTimes ? FieldText(d, "DateTimes") : dayText(FieldText(d, "date")));
            set(2, inquiryText(d, "Number"));
            set(3, inquiryText(d, "BName"));
            set(4, inquiryText(d, "EName"));
            set(5, dayText(FieldText(d, "ToDate")));
            // Either flag is enough to mark an order completed. The comparison is with the text 0,
            // so an empty value counts as completed too.
            const bool done = inquiryText(d, "OrderOver") != QLatin1String("0") || inquiryText(d, "UserOver") != QLatin1String("0");
            set(kStateCol, done ? QStringLiteral("是") : QStringLiteral("否"));
            set(7, inquiryText(d, "Memo"));
            set(8, inquiryText(d, "PrintCount"));
            set(9, ycb::GetBillTypeName(FieldText(d, "BillType").toInt()));
            const int mobile = FieldText(d, "IsMobileBill").toInt();
            set(10, mobile == 1 ? QStringLiteral("手机制单") : mobile == 100 ? QStringLiteral("速采铺在线支付")
                                                           : mobile == 101 ? QStringLiteral("速采铺余额支付")
                                                                           : QStringLiteral("电脑制单"));
            // The amount is read as a decimal and then cut to a whole number. A text such as
            // "100.00" would give 0 with toInt and show 无 instead of 支付成功.
            const int paid = int(FieldText(d, "MoneySpareOver").toDouble());
            set(11, paid == 100 ? QStringLiteral("支付成功") : paid == 101 ? QStringLiteral("未支付")
                                                         : paid == 102 ? QStringLiteral("支付失败")
                                                                       : QStringLiteral("无"));
            set(12, inquiryText(d, "Summary"));
            // The links go under the same row number as the visible cells; the handlers rely on
            // that match to find the order.
            if (link) {
                link->SetCells(lnBill, row, FieldText(d, "BillID"));
                link->SetCells(lnType, row, FieldText(d, "BillType"));
                link->SetCells(lnShop, row, FieldText(d, "ShopID"));
            }
        }
    }
    RowCount = row;
    SQLDataSet.Close();
    // The grid keeps at least 28 rows including the heading: 3 orders give 28 rows, 40 orders give
    // 41. The blank rows below a short list have no link value, and the handlers recognise them by
    // that.
    MainGrid->SetRowCount(std::max(28, row + 1));
    MainGrid->SetRow(1);
    // The selection is back on row 1, so the buttons are set for it here; in an empty list this
    // disables them.
    UpdateOrderButtons(1);
    return base;
}

void TfrmQueryOrderSee::RefreshMessage() { ShowQueryData(); }

// Enables edit, delete and complete when the row carries an order ID. The heading, blank filler
// rows and rows outside the link grid disable them.
void TfrmQueryOrderSee::UpdateOrderButtons(int row)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const bool any = link && row > 0 && row < link->RowCount() && !link->Cells(lnBill, row).trimmed().isEmpty();
    for (const char* name : {"tbEdit", "tbDel", "tbCommit"})
        ToolItem(QLatin1String(name))->setEnabled(any);
}

// Lets user 00000 work on any company and everyone else only on their own. The handlers that open
// or change orders ask this first and stop on false; the user has then already been told why.
bool TfrmQueryOrderSee::CompanyGuard()
{
    if (GetUserID() == QLatin1String("00000") || GetSelectedCompanyID() == GetCompanyID())
        return true;
    tellInquiry(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"));
    return false;
}

// Tells whether the current row's order has a line with a delivered quantity above zero. A row
// without an ID, or with one that is not a number, also gives true, so callers treat it as an
// order that must not be changed freely.
bool TfrmQueryOrderSee::OrderHasDeliveries()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    const QString id = link && row > 0 ? link->Cells(lnBill, row).trimmed() : QString();
    if (id.isEmpty())
        return true;
    bool number = false;
    // The ID goes into the statement as a parsed number, so no other text from the cell can reach
    // it.
    const qint64 billId = id.toLongLong(&number);
    if (!number) {
        tellInquiry(QStringLiteral("错误"), QStringLiteral("检查指定的单据错误！"), QStringLiteral("myok"), QStringLiteral("error"));
        return true;
    }
    TClientDataSet ds;
    if (PrepareSQLInto(ds, QStringLiteral("SELECT Count(0) AS RecCnt FROM AAAAAAX WHERE [BillID] = %1 AND [ToQuantity] > 0").arg(billId)) < 0
        || !ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    // Count yields a row even when nothing matches, so the decision rests on the number and not on
    // whether the result is empty.
    return ds.FieldByName(QStringLiteral("RecCnt")).AsInteger() > 0;
}

// The current row's link value in `column` (bill ID or type) as a number; 0 without one.
int TfrmQueryOrderSee::currentLink(int column) const
{
    // Zero serves as "no order" for the callers, which stop on a zero bill ID. Text that is not a
    // number gives zero as well.
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    return link && row > 0 && row < link->RowCount() ? link->Cells(column, row).toInt() : 0;
}

void TfrmQueryOrderSee::tbEditClick()
{
    if (!ToolItem(QStringLiteral("tbEdit"))->isVisible() || !CompanyGuard())
        return;
    const int row = MainGrid->Row();
    const int type = currentLink(lnType);
    QChar action = QLatin1Char('E');
    if (type == 220 || type == 221) {
        const QChar deploy = AppInfo().DeployMode;
        action = deploy == QLatin1Char('m') || deploy == QLatin1Char('j') ? QLatin1Char('E') : QLatin1Char('I');
    }
    // The state cell is tested first, so a completed order needs no query for deliveries.
    if (MainGrid->GetGridCell(kStateCol, row) == QStringLiteral("是") || OrderHasDeliveries()) {
        tellInquiry(QStringLiteral("提示"), QStringLiteral("订单不存在或订单已经执行，您不能修改，只能查看订单。"));
        action = QLatin1Char('I');
    }
    const int billId = currentLink(lnBill);
    if (billId == 0)
        return;
    // The bill window may report back after this list has been closed and freed; the guarded
    // pointer then turns the reload into nothing.
    QPointer<TfrmQueryOrderSee> self(this);
    ycb::bills::OpenBillProc(this, type, billId, QLatin1Char(' '), action, 0, [self] {
        if (self)
            self->ShowQueryData();
    });
}

void TfrmQueryOrderSee::tbAddClick()
{
    if (!ToolItem(QStringLiteral("tbEdit"))->isVisible() || !CompanyGuard())
        return;
    const int billId = currentLink(lnBill);
    if (billId == 0)
        return;
    const int type = currentLink(lnType);
    // A copy is entered as a new bill: the type's entry right, then the order window in copy
    // mode, opened directly: the list reloads on the save action of a posting, which the shared
    // opener's change notice does not carry.
    if (!CheckRight(type, 2, false)) {
        tellInquiry(QStringLiteral("提示"), QStringLiteral("你没有录入单据的权限，请与管理员联系！"));
        return;
    }
    if (!CheckRight(type, 1, true))
        return;
    // The list reloads on save action 1 alone, and only if this window still exists by then.
    QPointer<TfrmQueryOrderSee> self(this);
    OpenOrderBill(type, billId, QLatin1Char(' '), QLatin1Char('C'), [self](TfrmBaseBillForm*, int, int, int saveAction) {
        if (self && saveAction == 1)
            self->ShowQueryData();
    });
}

// Deletes the current order after confirmation. A completed or partly delivered order needs right
// 574 and a confirmation of its own before the general one, so its deletion is confirmed twice.
void TfrmQueryOrderSee::tbDelClick()
{
    if (!CompanyGuard())
        return;
    const int row = MainGrid->Row();
    const int billId = currentLink(lnBill);
    if (billId == 0)
        return;
    if (MainGrid->GetGridCell(kStateCol, row) == QStringLiteral("是") || OrderHasDeliveries()) {
        if (!CheckRight(574, 1, false)) {
            tellInquiry(QStringLiteral("错误"), QStringLiteral("订单已被执行，只有管理员才能删除！"), QStringLiteral("myok"),
                        QStringLiteral("error"));
            return;
        }
        if (!tellInquiry(QStringLiteral("提示"), QStringLiteral("订单已被执行，删除后不能查询，您确定要继续吗？"),
                         QStringLiteral("myokcancel"), QStringLiteral("question")))
            return;
    }
    if (!tellInquiry(QStringLiteral("询问"), QStringLiteral("订单删除后将不能被恢复，确定要删除吗？"), QStringLiteral("myokcancel"),
                     QStringLiteral("question")))
        return;
    // Result 0 means the deletion went through, and the list is read again; with another result
    // the list stays as it is.
    if (ResultCode(CallServer(1062, {GetUserID(), GetSelectedCompanyID(), billId, 0})) == 0)
        ShowQueryData();
}

QList<int> TfrmQueryOrderSee::markedRows() const
{
    QList<int> rows;
    // Starts at 1 because row 0 is the heading.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->GetRowSelected(r))
            rows << r;
    // Without a multi-row selection the current row is the marked one.
    if (rows.isEmpty() && MainGrid->Row() > 0)
        rows << MainGrid->Row();
    return rows;
}

// Sets the marked orders completed or open, one server call per order, and reports how many
// succeeded. An order that fails is passed over and the rest still run, so the result can be
// partial.
void TfrmQueryOrderSee::tbCommitClick(bool complete)
{
    if (!CompanyGuard())
        return;
    const QString word = QStringLiteral("完成");
    const QList<int> rows = markedRows();
    // ShowQueryData gives each order a row number in column 0. If all marked rows are blank there,
    // they are filler rows and no question is asked.
    const bool anyRow = std::any_of(rows.begin(), rows.end(), [this](int r) { return !MainGrid->GetGridCell(0, r).isEmpty(); });
    if (!anyRow)
        return;
    const QString question = complete ? QStringLiteral("强制完成后不可再恢复，是否将选中的单据中的订单全部设为") + word + QStringLiteral("状态？")
                                      : QStringLiteral("些功能是将手工设为") + word + QStringLiteral("的订单反设成非") + word
                                            + QStringLiteral("状态？");
    if (!tellInquiry(QStringLiteral("提示"), question, QStringLiteral("myyesno"), QStringLiteral("question")))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    // Orders already in the wanted state are passed over and not counted: with three marked rows
    // of which one already shows 是, completing sends two calls and reports at most 2.
    const QString skip = complete ? QStringLiteral("是") : QStringLiteral("否");
    int count = 0;
    for (int r : rows) {
        const int billId = link ? link->Cells(lnBill, r).toInt() : 0;
        if (billId == 0 || MainGrid->GetGridCell(kStateCol, r) == skip)
            continue;
        try {
            if (ResultCode(CallServer(1047, {GetUserID(), GetSelectedCompanyID(), billId, -1, complete ? 1 : 0, 0})) != 0)
                continue;
        } catch (const std::exception&) {
            continue;
        }
        // The cell is changed in place instead of reloading, so the marked rows stay where they
        // are. An order completed under the filter for unfinished orders therefore remains visible
        // until the next query.
        MainGrid->SetGridCell(kStateCol, r, complete ? QStringLiteral("是") : QStringLiteral("否"));
        ++count;
    }
    tellInquiry(QStringLiteral("提示"),
                complete ? QStringLiteral("选中的单据中，有[%1]张单据").arg(count) + word + QStringLiteral("成功，请确认！")
                         : QStringLiteral("选中的单据中，有[%1]张单据设为非").arg(count) + word + QStringLiteral("成功，请确认！"),
                QStringLiteral("myok"), QStringLiteral("info"));
}

void TfrmQueryOrderSee::tbDateClick()
{
    // The dialog works on copies, and the window's period changes only after confirmation. The
    // list itself is not reloaded here; the new period takes effect with the next query.
    QString from = DateFrom, to = DateTo;
    if (!SelectDateRange(QStringLiteral("请输入交货日期段。"), from, to, false))
        return;
    DateFrom = from;
    DateTo = to;
    setWindowTitle(QueryTitle + QStringLiteral("【日期:") + from + QStringLiteral("至") + to + QStringLiteral("】"));
}

// Creates and shows the window; the two unnamed parameters are not used. The result is 0 whether
// the window was shown or the period dialog was cancelled, so a caller cannot tell the two apart.
int ShowOrderInquiry(int rightNo, QChar mode, int billType, int, const QString& presetId, int, const QString& filterValue)
{
    auto* w = new TfrmQueryOrderSee(QApplication::activeWindow());
    // These fields must be set before InitOrderInquiry, which reads the bill type and the preset
    // ID.
    w->RightNo = rightNo;
    w->ModeLetter = mode;
    w->BillType = billType;
    w->PresetID = presetId;
    w->FilterValue = filterValue;
    // A cancelled window has not been shown yet, so no close event would free it and it is deleted
    // here.
    if (!w->InitOrderInquiry()) {
        delete w;
        return 0;
    }
    w->ShowForm();
    return 0;
}
