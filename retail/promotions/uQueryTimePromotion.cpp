// The scheme list and its condition dialog: the schemes or templates entered in a period (of a
// warehouse, a goods or an operator), read with client SQL, and the commands that open the
// editor, delete a scheme with its lines, and copy one through the server.
#include "retail/promotions/uQueryTimePromotion.h"

#include "bills/framework/TimePromotions.h"
#include "retail/promotions/uEditTimePromotion.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace promolist {

struct ListColumn {
    const char* caption;
    const char* field;
};
// The position in this table fixes the grid column: entry n, counted from 0, becomes column n + 1,
// because column 0 holds the line number. FormatCell and the currency settings in DefineColumns
// use those column numbers directly, so inserting or moving an entry means changing them too.
const ListColumn kListColumns[] = {
    {"促销单名称", "LongName"},       {"经手人", "PersonName"},         {"制单日期", "RecordDate"},
    {"促销日期|起始日期", "BeginDate"}, {"促销日期|结束日期", "EndDate"},   {"促销时段|起始时间", "BeginTime"},
    {"促销时段|结束时间", "EndTime"},   {"促销仓库", "StockName"},        {"促销单位", "ClientName"},
    {"整单|合计消费", "ConsumeSumTo"},  {"整单|赠送金额", "LargessSumTo"}, {"整单|整单折扣", "DefDiscount"},
    {"微信专用|速采铺", "IsActivities"}, {"微信专用|速采商城", "IsWebShop"}, {"微信专用|单独使用", "IsExclusive"},
    {"微信专用|特价不适用", "IsNotSpecial"}, {"微信专用|赠送叠加", "IsPresentAdd"}, {"微信专用|序号", "OrderNo"},
};
// Counts the heading row, so a short or empty list still shows 17 rows below it.
constexpr int kListMinRows = 18;

// For messages with a single button; the answer is dropped, so questions call ShowMessageForm
// themselves.
void tell(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, QStringLiteral("info"));
}

} // namespace promolist

using namespace promolist;

// ---------------------------------------------------------------------------------------------
// Condition dialog

TfrmQueryCondition::TfrmQueryCondition(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmQueryCondition"));
    setWindowTitle(QStringLiteral("查询条件"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    StartDate = new QDateEdit(QDate::currentDate(), this);
    StartDate->setObjectName(QStringLiteral("StartDate"));
    EndDate = new QDateEdit(QDate::currentDate(), this);
    EndDate->setObjectName(QStringLiteral("EndDate"));
    for (QDateEdit* d : {StartDate, EndDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // Builds a lookup field whose button opens the selection. The event filter adds Enter, double
    // click and the clean-up on leaving the field, so a field made without it would keep typed
    // text that matches no chosen record.
    auto picker = [this](const char* name) {
        auto* e = new TExEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->Button().SetVisible(true);
        e->OnButtonClick = [this, e](QObject*) { Pick(e, false); };
        e->installEventFilter(this);
        return e;
    };
    StockEdit = picker("StockEdit");
    WareEdit = picker("WareEdit");
    PersonEdit = picker("PersonEdit");
    form->addRow(QStringLiteral("开始日期"), StartDate);
    form->addRow(QStringLiteral("结束日期"), EndDate);
    form->addRow(QStringLiteral("仓库"), StockEdit);
    form->addRow(QStringLiteral("商品"), WareEdit);
    form->addRow(QStringLiteral("制单人"), PersonEdit);
    layout->addWidget(new QLabel(QStringLiteral("注：日期针对制单日期"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    FormCreate();
}

// Opens the selection for the field with its present text as the search and stores the chosen ID
// and name. A cancelled or empty selection returns early and keeps the earlier choice.
void TfrmQueryCondition::Pick(TExEdit* edit, bool byEnter)
{
    const QChar kind = edit == StockEdit ? QLatin1Char('K') : edit == WareEdit ? QLatin1Char('P') : QLatin1Char('E');
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, byEnter ? QLatin1Char('2') : QLatin1Char('0'), edit->text(), QStringLiteral("00000"), QString(), 0, 0x01,
                     picks)
        || picks.isEmpty())
        return;
    const ycb::TBaseRecord& r = picks.first();
    // References, so the assignments below write straight into the members that Condition() reads.
    // Here, in the kind above and in eventFilter, a field that is neither StockEdit nor WareEdit
    // counts as PersonEdit; a fourth field needs a branch in each.
    QString& id = edit == StockEdit ? StockID : edit == WareEdit ? WareID : PersonID;
    QString& name = edit == StockEdit ? StockName : edit == WareEdit ? WareName : PersonName;
    id = r.SelfID;
    name = r.LongName;
    edit->setText(name);
}

bool TfrmQueryCondition::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<TExEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // After a cancelled selection the typed text is still in the field; moving the focus
            // on then fires FocusOut below, which puts the stored name back.
            Pick(edit, true);
            focusNextChild();
            // Consumes the key, since Enter reaching the dialog would press its default button and
            // close it in the middle of the entry.
            return true;
        }
    } else if (edit && event->type() == QEvent::MouseButtonDblClick) {
        Pick(edit, false);
        return true;
    } else if (edit && event->type() == QEvent::FocusOut) {
        QString& id = edit == StockEdit ? StockID : edit == WareEdit ? WareID : PersonID;
        QString& name = edit == StockEdit ? StockName : edit == WareEdit ? WareName : PersonName;
        // Emptying the field is how the user drops a filter. Other typed text changes nothing:
        // with one warehouse chosen and a few letters typed over it, the stored name returns and
        // StockID stays, so the text shown matches the ID used.
        if (edit->text().trimmed().isEmpty()) {
            id.clear();
            name.clear();
        }
        edit->setText(name);
    }
    // FocusOut also falls through to here, so the edit still handles losing the focus itself.
    return TfrmBaseForm::eventFilter(watched, event);
}

// The text is never empty and opens the Where clause. AskPromotionCondition depends on the first
// to tell a cancel apart, and LoadData on the second, as it appends its own And.
QString TfrmQueryCondition::Condition() const
{
    QString c = QStringLiteral(" Where Convert(DateTime,A.RecordDate) Between '%1'  and '%2' ")
                    .arg(StartDate->date().toString(Qt::ISODate), EndDate->date().toString(Qt::ISODate));
    if (!StockID.isEmpty())
        c += QStringLiteral(" and A.StockID=%1").arg(QuotedSql(StockID));
    // Goods are stored on the scheme's lines, so this matches a scheme with at least one line for
    // the goods. A subquery rather than a join keeps a scheme with several such lines to one row.
    if (!WareID.isEmpty())
        c += QStringLiteral(" and A.[Index] in (Select [Index] from AAAAAFL where WareID=%1) ").arg(QuotedSql(WareID));
    if (!PersonID.isEmpty())
        c += QStringLiteral(" and A.RecordID=%1").arg(QuotedSql(PersonID));
    return c;
}

QString AskPromotionCondition()
{
    // A new dialog each time: both dates start at today and no earlier choice is carried over.
    TfrmQueryCondition d;
    if (ExecModal(d) != QDialog::Accepted)
        return QString();
    return d.Condition();
}

// ---------------------------------------------------------------------------------------------
// The list

TfrmQueryTimePromotion::TfrmQueryTimePromotion(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    OnFormatCell = [this](int col, int row, bool& handled, const QString& text, double rate, const QString& unitName) {
        FormatCell(col, row, handled, text, rate, unitName);
    };
    setObjectName(QStringLiteral("frmQueryTimePromotion"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    auto item = [this](const char* name, void (TfrmQueryTimePromotion::*slot)()) {
        QAction* a = ToolItem(QLatin1String(name));
        a->setVisible(true);
        a->setEnabled(true);
        // Drops what the action already triggers on this form, so that one click runs just the
        // handler connected next.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tbAdd = item("tbAdd", &TfrmQueryTimePromotion::tbAddClick);
    tbEdit = item("tbEdit", &TfrmQueryTimePromotion::tbEditClick);
    tbDel = item("tbDel", &TfrmQueryTimePromotion::tbDelClick);
    tbQuery = item("tbQuery", &TfrmQueryTimePromotion::tbQueryClick);
    tbCopy = ToolItem(QStringLiteral("tbCopy"));
    tbMake = ToolItem(QStringLiteral("tbBillMode"));
    tbMake->setText(QStringLiteral("生成单据"));
    // Copy and make share one handler and differ in the flag. The lambda copies it as make = make
    // because a structured binding cannot be captured by name in C++17.
    for (auto [a, make] : {std::pair{tbCopy, false}, std::pair{tbMake, true}}) {
        a->setVisible(true);
        a->setEnabled(true);
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, [this, make = make] { tbCopyClick(make); });
    }
}

void TfrmQueryTimePromotion::DefineColumns()
{
    // The title also names the list in the work log entries of the commands.
    QueryTitle = Mode == 1 ? QStringLiteral("促销方案模板管理") : QStringLiteral("商品促销方案管理");
    setWindowTitle(QueryTitle);
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    // The constructor shows this command, but Mode is not yet set then; the choice is made here,
    // and schemes do not get it.
    tbMake->setVisible(Mode == 1);
    Columns[0].ColCaption = QStringLiteral("行号");
    int i = 1;
    for (const ListColumn& c : kListColumns) {
        Columns[size_t(i)].ColCaption = QString::fromUtf8(c.caption);
        Columns[size_t(i)].ColField = QString::fromLatin1(c.field);
        ++i;
    }
    // One past the last column filled: 18 table entries after the line number give 19.
    DefColCount = i;
    // Columns 10 and 11 are ConsumeSumTo and LargessSumTo.
    Columns[10].ColDataType = dpCurrency;
    Columns[11].ColDataType = dpCurrency;
    // The scheme's Index goes to the companion grid, where CurrentIndex reads it from column 0.
    LinkColCount = 1;
    LinkField[0] = QStringLiteral("Index");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryTimePromotion::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // Closed before the condition is tested, so that without a filter no earlier result stays open
    // for AfterFillGrid to count.
    QueryDataSet.Close();
    if (Condition.isEmpty())
        return false;
    const QString user = QuotedSql(GetUserID());
    // Left joins with IsNull keep a scheme listed, with an empty name, when its partner, person or
    // warehouse finds no match for this user. The condition is added after arg() has run, so a
    // percent sign in it is not taken for a placeholder.
    const QString sql = QStringLiteral("Select A.*,IsNull(C.LongName,'') ClientName,IsNull(B.LongName,'') PersonName,IsNull(K.LongName,'') "
                                       "StockName from AAAAAFM A Left Join AAAAAMR(%1) C On A.ClientID=C.SelfID "
                                       "Left Join AAAAAND(%1) B On A.HandID=B.SelfID Left Join AAAAANN(%1) K On A.StockID=K.SelfID ")
                            .arg(user)
                        + Condition + QStringLiteral("And A.IsTemplate=%1").arg(Mode);
    // Only an exact 0 counts: a refused or empty read leaves the list empty.
    if (PrepareSQLInto(QueryDataSet, sql) != 0) {
        QueryDataSet.Close();
        return false;
    }
    return true;
}

// Turns raw field text into display text by column number. Columns not matched here leave handled
// as it came in.
void TfrmQueryTimePromotion::FormatCell(int col, int row, bool& handled, const QString& text, double rate, const QString& unitName)
{
    // The five flags, IsActivities to IsPresentAdd: 1 shows 是, anything else 否. OrderNo in column
    // 18 is a number and stays outside the range.
    if (col >= 13 && col <= 17) {
        MainGrid->SetGridCell(col, row, ParseInt(text) == 1 ? QStringLiteral("是") : QStringLiteral("否"));
        handled = true;
        return;
    }
    if (col == 12) {
        MainGrid->SetGridCell(col, row, RoundByKindText(dkDiscount, ParseFloat(text)));
        handled = true;
        return;
    }
    if (col == 3 || col == 4 || col == 5) {
        // Keeps the date part: the first 10 characters, as in yyyy-MM-dd.
        MainGrid->SetGridCell(col, row, text.left(10));
        handled = true;
        return;
    }
    if (col == 6 || col == 7) {
        // Keeps the time of day, the last 8 characters as in 08:30:00; a shorter text stays whole.
        MainGrid->SetGridCell(col, row, text.right(8));
        handled = true;
        return;
    }
}

void TfrmQueryTimePromotion::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    const int n = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    // One row more than the records, for the heading: 30 schemes give 31 rows, 5 give the minimum
    // of 18. The companion grid gets the same count so that a row number means the same scheme in
    // both.
    MainGrid->SetRowCount(std::max(n + 1, kListMinRows));
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetRowCount(MainGrid->RowCount());
}

int TfrmQueryTimePromotion::CurrentIndex() const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Row 0 is the heading. The commands take any result not above 0 as no scheme chosen and stop.
    return link && row > 0 ? ParseInt(link->Cells(0, row).trimmed()) : 0;
}

void TfrmQueryTimePromotion::Reload()
{
    // Both grids are emptied before reading, so a failed read cannot leave old rows whose Index
    // the commands would still act on.
    MainGrid->ClearAllRows();
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->ClearAllRows();
    if (LoadData())
        FillGrid();
    else
        MainGrid->SetRowCount(kListMinRows);
}

void TfrmQueryTimePromotion::tbQueryClick()
{
    const QString c = AskPromotionCondition();
    // A cancel keeps the present filter and rows.
    if (c.isEmpty())
        return;
    Condition = c;
    Reload();
}

void TfrmQueryTimePromotion::tbAddClick()
{
    WriteWorkLog(QueryTitle, QStringLiteral("增加"), GetUserName() + QStringLiteral("增加") + QueryTitle);
    ShowTimePromotionEditor(1, Mode, 0);
    Reload();
}

void TfrmQueryTimePromotion::tbEditClick()
{
    WriteWorkLog(QueryTitle, QStringLiteral("修改"), GetUserName() + QStringLiteral("修改") + QueryTitle);
    const int index = CurrentIndex();
    if (index <= 0)
        return;
    ShowTimePromotionEditor(3, Mode, index);
    // Read again however the editor ended, since its result is not looked at here.
    Reload();
}

void TfrmQueryTimePromotion::OpenRowDetail() { tbEditClick(); }

void TfrmQueryTimePromotion::tbDelClick()
{
    WriteWorkLog(QueryTitle, QStringLiteral("删除"), GetUserName() + QStringLiteral("删除") + QueryTitle);
    const int index = CurrentIndex();
    if (index <= 0)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("系统提示"), QStringLiteral("确认要删除吗？"), QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    // The scheme goes first and its lines only once the server has returned 0, so a refused delete
    // leaves the scheme complete.
    if (SrvPrepareSQL(QStringLiteral("Delete AAAAAFM where [Index]=%1").arg(index)) != 0)
        return;
    SrvPrepareSQL(QStringLiteral("Delete AAAAAFL where [Index]=%1").arg(index));
    // The grid takes its companion row along.
    const int row = MainGrid->Row();
    MainGrid->DeleteRow(row);
    // Selects the row above: after deleting row 5 the current row is 4. Row 1 is left alone, as
    // the step up would land on the heading.
    if (row > 1)
        MainGrid->SetRow(row - 1);
}

void TfrmQueryTimePromotion::tbCopyClick(bool makeScheme)
{
    WriteWorkLog(QueryTitle, makeScheme ? QStringLiteral("生成单据") : QStringLiteral("复制"),
                 GetUserName() + (makeScheme ? QStringLiteral("生成单据") : QStringLiteral("复制")) + QueryTitle);
    const int index = CurrentIndex();
    if (index <= 0)
        return;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0x01, picks) || picks.isEmpty())
        return;
    // The root entry 00000 is passed on as an empty partner.
    QString partner = picks.first().SelfID;
    if (partner == QLatin1String("00000"))
        partner.clear();
    // Making a scheme from a template always targets kind 0; a plain copy stays in the list's own
    // kind. A negative result is the failure.
    if (ycb::promotions::CopyTimePromotion(index, partner, makeScheme ? 0 : Mode) < 0) {
        tell(QStringLiteral("生成时段促销单出错，请检查源单是否完整！"));
        return;
    }
    tell(QStringLiteral("生成成功！"));
    Reload();
}

TfrmQueryTimePromotion* ShowTimePromotionList(int rightNo, int mode)
{
    // The form deletes itself on close, which can happen while ShowQuery or the filter dialog
    // runs; the QPointer then turns null and the later checks see it.
    QPointer<TfrmQueryTimePromotion> w = new TfrmQueryTimePromotion;
    // Set before ShowQuery, because the title, the commands and the query all depend on it; values
    // other than 1 become 0.
    w->Mode = mode == 1 ? 1 : 0;
    w->ShowQuery(rightNo, QString(), QString(), QStringLiteral("00000"));
    if (!w)
        return nullptr;
    w->MainGrid->LoadColCustom(QString());
    w->Condition.clear();
    // If the user cancels here, the condition stays empty and the window is still shown, without
    // rows.
    w->tbQueryClick();
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
