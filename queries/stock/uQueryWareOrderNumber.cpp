/*
 * Lists serial number records with the bills that moved them, or, in mode 1, the serials entered
 * by hand, which can then be added, changed and deleted. ShowWareSerialNo sets the mode and focus
 * goods, shows the form, asks for the search values and loads the rows. The handlers find the
 * record behind the current row through hidden link columns, which linkCell reads. After an entry
 * form closes or a deletion succeeds, LoadRows fetches the list again with the same search values.
 */
#include "queries/stock/uQueryWareOrderNumber.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockCalls.h"
#include "queries/stock/StockPickers.h"
#include "queries/stock/uEditLoadNumber.h"
#include "queries/stock/uFilterQueryCondition.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

namespace {

// Columns of the hidden link grid. DefineColumns puts the field names at these indexes and
// linkCell reads by them, so both sides follow one numbering; index 0 gets no field.
enum : int { wlID = 1, wlBillID = 2, wlBillType = 3, wlLinkCount = 4 };
// Visible columns in display order. The table in DefineColumns is filled by position, so a column
// added or moved here needs the same change there.
enum : int { wcRowNo = 0, wcCode, wcName, wcSerial, wcClient, wcStock, wcPerson, wcType, wcInOut, wcDate, wcNumber, wcMemo, wcColCount };

void inquiryTell(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("information"));
}

} // namespace

TfrmQueryWareOrderNumber::TfrmQueryWareOrderNumber(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareOrderNumber"));
    // Closing the form also deletes it, which is why ShowWareSerialNo holds it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    tbQuery = ToolItem(QStringLiteral("tbQuery"));
    tbQuery->setText(QStringLiteral("查询条件"));
    tbEdit = ToolItem(QStringLiteral("tbEdit"));
    tbEdit->setText(QStringLiteral("查看单据"));
    tbCommit = ToolItem(QStringLiteral("tbCommit"));
    tbCommit->setText(QStringLiteral("修改"));
    tbAdd = ToolItem(QStringLiteral("tbAdd"));
    tbAdd->setText(QStringLiteral("增加"));
    tbDel = ToolItem(QStringLiteral("tbDel"));
    tbDel->setText(QStringLiteral("删除"));
    tbQuery->setVisible(true);
    tbEdit->setVisible(true);
    connect(tbQuery, &QAction::triggered, this, &TfrmQueryWareOrderNumber::tbQueryClick);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryWareOrderNumber::tbEditClick);
    connect(tbCommit, &QAction::triggered, this, &TfrmQueryWareOrderNumber::tbCommitClick);
    connect(tbAdd, &QAction::triggered, this, &TfrmQueryWareOrderNumber::tbAddClick);
    connect(tbDel, &QAction::triggered, this, &TfrmQueryWareOrderNumber::tbDelClick);
    LoadCompanySelector(QString());
    // Connected after LoadCompanySelector, so a change of company made while the box is being set
    // up does not load rows before the mode and filter are known.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { LoadRows(); });
    const QString title = QStringLiteral("商品") + StockSerialTerm() + QStringLiteral("查询");
    setWindowTitle(title);
    lblCaption->setText(title);
}

void TfrmQueryWareOrderNumber::DefineColumns()
{
    QueryOptions = 0;
    QueryTitle = windowTitle();
    const QString term = StockSerialTerm();
    const struct {
        QString caption;
        const char* field;
    } cols[wcColCount] = {{QStringLiteral("序号"), ""},          {QStringLiteral("商品编号"), "CodeName"}, {QStringLiteral("商品名称"), "PLongName"},
                          {term, "SerialNo"},                    {QStringLiteral("往来单位"), "BLongName"}, {QStringLiteral("仓库"), "KLongName"},
                          {QStringLiteral("经手人"), "ELongName"}, {QStringLiteral("单据类型"), "BillTypeName"}, {QStringLiteral("出入库"), "InOut"},
                          {QStringLiteral("单据日期"), "BillDate"}, {QStringLiteral("单据编号"), "BillNumber"}, {term + QStringLiteral("说明"), "Memo"}};
    // Each definition is cleared before it is filled, so nothing from an earlier setup stays in
    // it. The row number column has an empty field name because no field of the data feeds it.
    DefColCount = wcColCount;
    for (int i = 0; i < wcColCount; ++i) {
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = cols[i].caption;
        Columns[size_t(i)].ColField = QString::fromLatin1(cols[i].field);
    }
    LinkColCount = wlLinkCount;
    for (int i = 0; i < wlLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[wlID] = QStringLiteral("ID");
    LinkField[wlBillID] = QStringLiteral("BillID");
    LinkField[wlBillType] = QStringLiteral("BillType");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryWareOrderNumber::LoadRows()
{
    try {
        // The opening entry lists only the serials entered by hand.
        BaseFilter = Mode == 1 ? QStringLiteral("BillType=0") : QString();
        // The old rows, result and parameters are dropped first, so a failed load leaves an empty
        // grid and not rows that belong to other search values.
        MainGrid->ClearAllRows();
        QueryDataSet.Close();
        QueryDataSet.Params.Clear();
        // A long list comes a screen first, the rest when it is read; the opening entry and a
        // focus goods filter the whole list.
        SrvSerialList(*this,
                      {GetUserID(), GetSelectedCompanyID(), 3, StockID, QString(), ClientID, PersonID, SerialText, QString(), QString(),
                       Direction, 0, 0, 0, 0, 0, 0},
                      IsBlank(FilterValue) && IsBlank(BaseFilter), QueryDataSet);
        FillGrid();
    } catch (const std::exception&) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("数据库打开失败！"), QStringLiteral("myok"), answer);
        return false;
    }
    return true;
}

void TfrmQueryWareOrderNumber::RefreshMessage() { LoadRows(); }

QString TfrmQueryWareOrderNumber::linkCell(int col) const
{
    // Row 0 is the heading. With no link grid or no data row the result is empty, so callers need
    // only test for an empty string.
    TStringExGrid* link = MainGrid->LinkGrid();
    const int r = MainGrid->Row();
    return link && r > 0 ? link->Cells(col, r).trimmed() : QString();
}

void TfrmQueryWareOrderNumber::OpenRow()
{
    // Opening a row edits the serial in mode 1 and shows its bill in mode 2. The handlers check
    // their own button, so a row cannot be opened for something the toolbar hides.
    if (Mode == 1)
        tbCommitClick();
    else
        tbEditClick();
}

void TfrmQueryWareOrderNumber::keyPressEvent(QKeyEvent* e)
{
    // Escape is taken before the base form sees the key, so here it closes the window.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

void TfrmQueryWareOrderNumber::tbQueryClick()
{
    if (AskSerialNoFilter(2, SerialText, ClientID, StockID, PersonID, Direction))
        LoadRows();
}

void TfrmQueryWareOrderNumber::tbEditClick()
{
    const QString billId = linkCell(wlBillID), billType = linkCell(wlBillType);
    // A bill id of "0" counts as no bill, like an empty one. OpenBillProc is a hook that may be
    // unset, so it is tested before the call.
    if (!tbEdit->isVisible() || billId.isEmpty() || billType.isEmpty() || billId == QLatin1String("0") || !ycb::bills::OpenBillProc)
        return;
    ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), billType.toInt(), billId.toInt(), QLatin1Char(' '), QLatin1Char('I'), 0,
                             ycb::bills::BillChangeCallback{});
}

void TfrmQueryWareOrderNumber::tbCommitClick()
{
    const QString id = linkCell(wlID);
    // OpenRow also leads here, so the visibility test keeps the entry closed when the opening
    // period is over and ShowWareSerialNo has hidden the button.
    if (!tbCommit->isVisible() || id.isEmpty())
        return;
    ShowSerialNoEntry(2, id);
    LoadRows();
}

void TfrmQueryWareOrderNumber::tbAddClick()
{
    if (!tbAdd->isVisible())
        return;
    // The first argument is 1 for a new serial, which has no id yet, and 2 in tbCommitClick for an
    // existing one.
    ShowSerialNoEntry(1, QString());
    LoadRows();
}

void TfrmQueryWareOrderNumber::tbDelClick()
{
    // The id is read before the question is shown, so the record deleted is the one that was
    // current when the button was pressed.
    const QString id = linkCell(wlID);
    if (!tbDel->isVisible() || id.isEmpty())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("系统消息"), QStringLiteral("请确定要删除这条记录吗？"), QStringLiteral("myyesno"), answer,
                    QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    const QVariantList out = CallServerByName(QStringLiteral("SrvDeleteManualSerial"), {GetUserID(), GetCompanyID(), id.toLongLong(), 0});
    // Zero means the record was deleted. On any other result the user is told and the list stays
    // as it was.
    if (ResultCode(out) != 0) {
        inquiryTell(QStringLiteral("系统消息"), QStringLiteral("删除失败！"));
        return;
    }
    LoadRows();
}

void ShowWareSerialNo(int rightNo, int mode, const QString& focusGoodsId)
{
    QPointer<TfrmQueryWareOrderNumber> w = new TfrmQueryWareOrderNumber;
    // Any mode other than 1 becomes 2, so the rest of the form has just two cases to handle.
    w->Mode = mode == 1 ? 1 : 2;
    w->RightNo = rightNo;
    w->FilterField = focusGoodsId.isEmpty() ? QString() : QStringLiteral("WareID");
    w->FilterValue = focusGoodsId;
    // The filter works on the form's own data set, which lives exactly as long as the form.
    w->FilterDataSet = &w->QueryDataSet;
    if (w->Mode == 1) {
        const QString title = QStringLiteral("期初") + StockSerialTerm() + QStringLiteral("录入");
        w->setWindowTitle(title);
        w->lblCaption->setText(title);
        w->tbEdit->setVisible(false);
        // Opening serials may be changed only while the opening is pending; after that the list
        // can still be read.
        for (QAction* a : {w->tbCommit, w->tbAdd, w->tbDel})
            a->setVisible(IsOpeningPending());
    }
    w->ShowQuery(rightNo, focusGoodsId, w->FilterField, QStringLiteral("00000"));
    // The form deletes itself on close, so the pointer is tested again after ShowQuery. Below, a
    // cancelled search or a failed load closes the form, and so frees it.
    if (!w)
        return;
    if (!AskSerialNoFilter(w->Mode, w->SerialText, w->ClientID, w->StockID, w->PersonID, w->Direction) || !w->LoadRows())
        w->close();
}
