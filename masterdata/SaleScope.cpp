#include "masterdata/SaleScope.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/TextUtils.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/RecordEdit.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {
constexpr int kMinRows = 32;
enum { cNo, cCode, cName };
} // namespace

TSaleScopePage::TSaleScopePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsSaleScope"));
    auto* layout = new QVBoxLayout(this);
    SaleScopeGrid = new TStringExGrid(this);
    SaleScopeGrid->setObjectName(QStringLiteral("SaleScopeGrid"));
    SaleScopeGrid->setToolTip(QStringLiteral("明细数据"));
    SaleScopeGrid->SetCreateLinkGrid(true);
    SaleScopeGrid->SetColCount(3);
    SaleScopeGrid->LinkGrid()->SetColCount(3);
    SaleScopeGrid->SetCells(cNo, 0, QStringLiteral("行号"));
    SaleScopeGrid->SetCells(cCode, 0, QStringLiteral("分类编号"));
    SaleScopeGrid->SetCells(cName, 0, QStringLiteral("分类名称"));
    SaleScopeGrid->SetOptions(SaleScopeGrid->Options() + goEditing);
    setRows(kMinRows);
    layout->addWidget(SaleScopeGrid, 1);
    layout->addWidget(new QLabel(QStringLiteral("提示：表格最后一行，按回车或下箭头新增行，删除名称回车清空行"), this));
    pmSaleScopeGrid = new QMenu(this);
    pmSaleScopeGrid->setObjectName(QStringLiteral("pmSaleScopeGrid"));
    pmSaleScopeGrid->addAction(QStringLiteral("新增一行"), this, [this] { setRows(SaleScopeGrid->RowCount() + 1); });
    pmSaleScopeGrid->addAction(QStringLiteral("删除一行"), this, [this] {
        if (SaleScopeGrid->RowCount() > 2 && SaleScopeGrid->Row() >= 1) {
            SaleScopeGrid->DeleteRow(SaleScopeGrid->Row());
            SaleScopeGrid->LinkGrid()->DeleteRow(SaleScopeGrid->Row());
            numberRows();
        }
    });
    SaleScopeGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SaleScopeGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmSaleScopeGrid->popup(SaleScopeGrid->mapToGlobal(at)); });
    SaleScopeGrid->OnDblClick = [this](QObject*) { PickClass(); };
    SaleScopeGrid->OnButtonClick = [this](QObject*) { PickClass(); };
    SaleScopeGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        const int row = SaleScopeGrid->Row();
        const bool last = row == SaleScopeGrid->RowCount() - 1;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (SaleScopeGrid->Col() == cCode || SaleScopeGrid->Col() == cName) {
                if (SaleScopeGrid->Cells(cName, row).trimmed().isEmpty() && !SaleScopeGrid->Cells(cCode, row).isEmpty())
                    clearRow(row);
                else if (SaleScopeGrid->Cells(cName, row).trimmed().isEmpty())
                    PickClass();
            }
            if (last)
                setRows(SaleScopeGrid->RowCount() + 1);
        } else if (key == Qt::Key_Down && last) {
            setRows(SaleScopeGrid->RowCount() + 1);
        }
    };
    // A row left without a class name is cleared whole.
    SaleScopeGrid->OnSelectCell = [this](QObject*, int, int row, bool&) {
        const int from = SaleScopeGrid->Row();
        if (from >= 1 && from != row && SaleScopeGrid->Cells(cName, from).trimmed().isEmpty())
            clearRow(from);
    };
}

void TSaleScopePage::setRows(int n)
{
    SaleScopeGrid->SetRowCount(n);
    SaleScopeGrid->LinkGrid()->SetRowCount(n);
    numberRows();
}

void TSaleScopePage::numberRows()
{
    for (int r = 1; r < SaleScopeGrid->RowCount(); ++r)
        SaleScopeGrid->SetCells(cNo, r, QString::number(r));
}

void TSaleScopePage::clearRow(int row)
{
    for (int c = cCode; c <= cName; ++c) {
        SaleScopeGrid->SetCells(c, row, QString());
        SaleScopeGrid->LinkGrid()->SetCells(c, row, QString());
    }
}

void TSaleScopePage::PickClass()
{
    const int row = std::max(1, SaleScopeGrid->Row());
    QString id, name;
    if (!SelectBasicRecord('Y', '0', SaleScopeGrid->Cells(cName, row), 0, id, name) || id.isEmpty())
        return;
    TClientDataSet ds;
    if (PrepareBasicSQL(ds, QStringLiteral("SELECT SelfID, CodeName, LongName FROM AAAACCC WHERE SelfID = %1").arg(QuotedSql(id))) < 0
        || !ds.Active() || ds.IsEmpty())
        return;
    ds.First();
    SaleScopeGrid->SetCells(cCode, row, ds.FieldByName(QStringLiteral("CodeName")).AsString());
    SaleScopeGrid->SetCells(cName, row, ds.FieldByName(QStringLiteral("LongName")).AsString());
    SaleScopeGrid->LinkGrid()->SetCells(2, row, id);
}

void TSaleScopePage::LoadSaleScope(const QString& selfId)
{
    if (isHidden())
        return;
    TClientDataSet ds;
    const int r = PrepareBasicSQL(ds, QStringLiteral("SELECT A.*, B.CodeName, B.LongName FROM AAAACHY A LEFT JOIN AAAACCC B ON "
                                                     "A.DrugClassID = B.SelfID WHERE A.ClientID = %1")
                                          .arg(QuotedSql(selfId)));
    if (r < 0 || !ds.Active())
        return;
    setRows(std::max(kMinRows, ds.RecordCount() + 1));
    for (int row = 1; row < SaleScopeGrid->RowCount(); ++row)
        clearRow(row);
    int row = 1;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        SaleScopeGrid->SetCells(cCode, row, ds.FieldByName(QStringLiteral("CodeName")).AsString());
        SaleScopeGrid->SetCells(cName, row, ds.FieldByName(QStringLiteral("LongName")).AsString());
        SaleScopeGrid->LinkGrid()->SetCells(1, row, ds.FieldByName(QStringLiteral("IndexID")).AsString());
        SaleScopeGrid->LinkGrid()->SetCells(2, row, ds.FieldByName(QStringLiteral("DrugClassID")).AsString());
    }
}

void TSaleScopePage::SaveSaleScope(const QString& newId)
{
    if (isHidden())
        return;
    QStringList classes;
    for (int r = 1; r < SaleScopeGrid->RowCount(); ++r)
        if (!SaleScopeGrid->Cells(cCode, r).trimmed().isEmpty() && !SaleScopeGrid->LinkGrid()->Cells(2, r).trimmed().isEmpty())
            classes << SaleScopeGrid->LinkGrid()->Cells(2, r).trimmed();
    CallServer(30634, {GetUserID(), GetCompanyID(), newId, classes, 0});
}
