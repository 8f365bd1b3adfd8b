/*
 * Keeps a list of barcode rules that the user can add to, change or delete from. The window fills
 * the base class's column table and data set, and the base class draws the grid from them. A
 * hidden link grid carries the IndexID of each rule, and the edit and delete handlers work from
 * that ID, so a row without one is passed over. A saved edit asks the base class for a refresh,
 * while a successful delete reads the list again at once.
 */
#include "bills/entry/checks/uQueryUDICodeSetup.h"

#include "bills/entry/EntryCalls.h"
#include "bills/entry/checks/uEditUDICodeSetup.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

TfrmQueryUDICodeSetup::TfrmQueryUDICodeSetup(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryUDICodeSetup"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    struct Item {
        const char* name;
        void (TfrmQueryUDICodeSetup::*slot)();
    };
    for (const Item& it : {Item{"tbAdd", &TfrmQueryUDICodeSetup::tbAddClick}, Item{"tbEdit", &TfrmQueryUDICodeSetup::tbEditClick},
                           Item{"tbDel", &TfrmQueryUDICodeSetup::tbDelClick}}) {
        QAction* a = ToolItem(QLatin1String(it.name));
        if (!a)
            continue;
        a->setVisible(true);
        a->setEnabled(true);
        // Drops whatever connections this action already has to the window, so that one click runs
        // the slot connected below and nothing else.
        disconnect(a, &QAction::triggered, this, nullptr);
        connect(a, &QAction::triggered, this, it.slot);
    }
}

void TfrmQueryUDICodeSetup::DefineColumns()
{
    QueryTitle = QStringLiteral("UDI条码规则设置");
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    setWindowTitle(QueryTitle);
    const struct {
        const char16_t* caption;
        const char* field;
    } cols[] = {
        {u"规则名称", "Name"},
        {u"规则备注", "Memo"},
        {u"条码长度", "CodeLength"},
        {u"商品条码01|起始位", "WareCodeB"},
        {u"商品条码01|位数", "WareCodeE"},
        {u"生产日期11|起始位", "ProduceDateB"},
        {u"生产日期11|位数", "ProduceDateE"},
        {u"失效日期17|起始位", "ValidityDateB"},
        {u"失效日期17|位数", "ValidityDateE"},
        {u"生产批号10|起始位", "BatchNumberB"},
        {u"生产批号10|位数", "BatchNumberE"},
        {u"序列号21|起始位", "SerialNumberB"},
        {u"序列号21|位数", "SerialNumberE"},
    };
    Columns[0].ColCaption = QStringLiteral("序号");
    // Column 0 is the row number and has no field, so the data columns start at 1. The 13 entries
    // above take columns 1 to 13 and n ends as 14, the full column count.
    int n = 1;
    for (const auto& c : cols) {
        Columns[size_t(n)].ColCaption = QString::fromUtf16(c.caption);
        Columns[size_t(n)].ColField = QString::fromLatin1(c.field);
        ++n;
    }
    DefColCount = n;
    LinkColCount = 1;
    // CurrentRuleId reads this ID back from link column 0, so the two places must change together.
    LinkField[0] = QStringLiteral("IndexID");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryUDICodeSetup::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    // A negative code means that the query failed. A list without rules still returns true.
    if (ycb::entry::PrepareEntrySQL(QueryDataSet, QStringLiteral("SELECT * FROM AAAACIL ")) < 0)
        return false;
    if (QueryDataSet.Active())
        QueryDataSet.First();
    return true;
}

qint64 TfrmQueryUDICodeSetup::CurrentRuleId() const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    // Row 0 is the heading. toLongLong gives 0 for empty or non-numeric text, so a missing link
    // grid, the heading and an unfilled row all come out as 0.
    return link && row > 0 ? link->Cells(0, row).trimmed().toLongLong() : 0;
}

void TfrmQueryUDICodeSetup::tbAddClick()
{
    if (EditUDICodeRule(0))
        PostRefresh();
}

void TfrmQueryUDICodeSetup::tbEditClick()
{
    const qint64 id = CurrentRuleId();
    if (id > 0 && EditUDICodeRule(id))
        PostRefresh();
}

void TfrmQueryUDICodeSetup::OpenRowDetail() { tbEditClick(); }

void TfrmQueryUDICodeSetup::tbDelClick()
{
    const qint64 id = CurrentRuleId();
    if (id <= 0)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("你确定要删除选中条码规则吗？"), QStringLiteral("myokcancel"), answer);
    if (answer != QLatin1String("myok"))
        return;
    constexpr int kInUse = -4;
    const QVariantList r = CallServerByName(QStringLiteral("DeleteUDICodeRule"), {id, QString(), QString(), 0});
    const int result = ResultCode(r);
    // For this code the reply names the goods in elements 1 and 2, so its size is tested before
    // they are read.
    if (result == kInUse && r.size() >= 3) {
        ShowMessageForm(QStringLiteral("提示信息"),
                        QStringLiteral("商品[") + r[1].toString() + QLatin1Char('|') + r[2].toString()
                            + QStringLiteral("]使用该规则，不能删除！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    if (result >= 0 && LoadData())
        FillGrid();
}

TfrmQueryUDICodeSetup* ShowUDICodeRules(int rightNo, const QString& filterValue, const QString& rootClassId)
{
    // The window deletes itself when closed. If that happens inside ShowQuery, the QPointer turns
    // null, and both the test below and the caller see null instead of a dangling pointer.
    QPointer<TfrmQueryUDICodeSetup> w = new TfrmQueryUDICodeSetup;
    w->ShowQuery(rightNo, filterValue, QString(), rootClassId.isEmpty() ? QStringLiteral("00000") : rootClassId);
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
