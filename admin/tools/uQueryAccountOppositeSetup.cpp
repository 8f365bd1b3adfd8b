#include "admin/tools/uQueryAccountOppositeSetup.h"
#include "admin/tools/AdminTools.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/lookup/BaseRecord.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace opposite {
constexpr int kCols = 5;
const QColor kMappedColumns(0xFF, 0xFF, 0xD9); // $D9FFFF

} // namespace opposite


TfrmEditAccountOppositeSetup::TfrmEditAccountOppositeSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditAccountOppositeSetup"));
    setWindowTitle(QStringLiteral("延期设定"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("会计行业"), this);
    auto* boxLayout = new QVBoxLayout(box);
    rgAccountMode = new QButtonGroup(this);
    const char* const items[] = {"新会计制度", "行政单位", "普通事业单位", "工业企业", "商品流通企业",
                                 "运输(交通)企业", "旅游饮食服务企业", "施工企业", "小企业会计制度", "新会计制度二"};
    int i = 0;
    for (const char* text : items) {
        auto* b = new QRadioButton(QString::fromUtf8(text), box);
        rgAccountMode->addButton(b, i++);
        boxLayout->addWidget(b);
    }
    rgAccountMode->button(0)->setChecked(true);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int SelectAccountMode()
{
    TfrmEditAccountOppositeSetup d;
    if (ExecModal(d) != QDialog::Accepted)
        return -1;
    return d.rgAccountMode->checkedId();
}

TfrmuQueryAccountOppositeSetup::TfrmuQueryAccountOppositeSetup(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmuQueryAccountOppositeSetup"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    FilterDataSet = &SQLDataSet;
    for (const char* name : {"tbEdit", "tbCommit", "tbRefresh", "tbExport", "tbPrint", "tbExit"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(true);
    ToolItem(QStringLiteral("tbEdit"))->setText(QStringLiteral("设置"));
    ToolItem(QStringLiteral("tbCommit"))->setText(QStringLiteral("另存为"));
    // The base's edit step writes its log line first.
    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, &TfrmuQueryAccountOppositeSetup::tbEditClick);
    connect(ToolItem(QStringLiteral("tbCommit")), &QAction::triggered, this, &TfrmuQueryAccountOppositeSetup::tbCommitClick);
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            tbEditClick();
            key = 0;
        } else if (key == Qt::Key_Escape) {
            close();
            key = 0;
        }
    };
}

void TfrmuQueryAccountOppositeSetup::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    setWindowTitle(QStringLiteral("设置进销存科目表"));
    lblCaption->setText(QStringLiteral("设置进销存科目表"));
    const QStringList caps{QStringLiteral("行号"), QStringLiteral("内部常量"), QStringLiteral("常量说明"),
                           QStringLiteral("科目编号"), QStringLiteral("科目名称")};
    QStringList names;
    for (int i = 0; i < opposite::kCols; ++i)
        names << QStringLiteral("C%1").arg(i);
    MainGrid->SetupGridCols(opposite::kCols, names, caps, {}, {}, {}, {}, {});
    // The column set-up leaves the fixed row-number column alone.
    MainGrid->GridCol(0)->SetCaption(caps.front());
    MainGrid->DrawZebra = false;
    for (int c = 1; c <= 3; ++c)
        MainGrid->SetColColor(MainGrid->GetColByColIndex(c), opposite::kMappedColumns);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(opposite::kCols);
    MainGrid->LoadColCustom(QString());
}

bool TfrmuQueryAccountOppositeSetup::LoadData()
{
    SQLDataSet.Close();
    SQLDataSet.Params.Clear();
    // This system's own chart: posting books the role to the account named here.
    const QString sql = QStringLiteral(
        "SELECT A.LongName AS AOLongName, A.Explain, A.AccountID, IsNull(B.CodeName,'') As CodeName, "
        "IsNull(B.LongName,'') As LongName FROM AAAAAAF A Left JOIN AAAAAAC B ON A.AccountID = B.SelfID ORDER BY A.IndexID");
    int code = -1;
    try {
        code = PrepareSQLInto(AttachToServer(SQLDataSet), sql);
    } catch (const ServerError&) {
        AdminToolMessage(QStringLiteral("提示"), QStringLiteral("读取数据库出错，请联系管理员！"));
        return false;
    }
    return code >= 0 || code == -2;
}

bool TfrmuQueryAccountOppositeSetup::ShowQueryData()
{
    MainGrid->BeginUpdate();
    MainGrid->ClearAllRows();
    const int records = SQLDataSet.Active() ? SQLDataSet.RecordCount() : 0;
    MainGrid->SetRowCount(std::max(18, records + 2));
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    if (records > 0) {
        TField& key = SQLDataSet.FieldByName(QStringLiteral("AOLongName"));
        TField& explain = SQLDataSet.FieldByName(QStringLiteral("Explain"));
        TField& code = SQLDataSet.FieldByName(QStringLiteral("CodeName"));
        TField& name = SQLDataSet.FieldByName(QStringLiteral("LongName"));
        TField& account = SQLDataSet.FieldByName(QStringLiteral("AccountID"));
        for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
            ++row;
            const QString cells[opposite::kCols] = {QString::number(row), key.AsString(), explain.AsString(), code.AsString(), name.AsString()};
            for (int c = 0; c < opposite::kCols; ++c)
                MainGrid->SetGridCell(c, row, cells[c]);
            if (link)
                link->SetCells(1, row, account.AsString());
        }
    }
    SQLDataSet.Close();
    if (row > 0)
        MainGrid->SetRow(1);
    MainGrid->EndUpdate();
    return row > 0;
}

void TfrmuQueryAccountOppositeSetup::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

QString TfrmuQueryAccountOppositeSetup::RowConstant(int row) const { return MainGrid->GetGridCell(1, row).trimmed(); }

void TfrmuQueryAccountOppositeSetup::tbEditClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || RowConstant(row).isEmpty())
        return;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('A'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    const ycb::TBaseRecord& pick = picks.front();
    MainGrid->SetGridCell(3, row, pick.CodeName);
    MainGrid->SetGridCell(4, row, pick.LongName);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetCells(1, row, pick.SelfID);
    int code = -1;
    QString why;
    try {
        code = ResultCode(CallServer(30660, {GetUserID(), RowConstant(row), pick.SelfID, 0}));
    } catch (const ServerError& e) {
        why = QString::fromUtf8(e.what());
    }
    if (code != 0) {
        AdminToolMessage(QStringLiteral("提示信息"), QStringLiteral("会计科目对应关系设置没有成功，请稍候再试！") +
                                                         (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
        return;
    }
    RefreshMessage();
}

void TfrmuQueryAccountOppositeSetup::tbCommitClick()
{
    const int mode = SelectAccountMode();
    if (mode < 0)
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    int last = 0;
    bool any = false;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        const QString key = RowConstant(row);
        if (key.isEmpty())
            continue;
        const QString account = link ? link->Cells(1, row) : QString();
        any = true;
        try {
            last = SrvPrepareSQL(QStringLiteral("Update AAAAAGD set AccountID =") + AdminSqlText(account) + QStringLiteral(" where TradeID = ") +
                                 QString::number(mode) + QStringLiteral(" And LongName=") + AdminSqlText(key));
            // A standard without its template row yet gets one.
            if (last == -2)
                last = SrvPrepareSQL(QStringLiteral("INSERT INTO AAAAAGD(TradeID, LongName, AccountID) VALUES(") + AdminSqlText(QString::number(mode)) +
                                     QLatin1Char(',') + AdminSqlText(key) + QLatin1Char(',') + AdminSqlText(account) + QLatin1Char(')'));
        } catch (const ServerError&) {
            last = -1;
        }
    }
    if (any && last < 0)
        AdminToolMessage(QStringLiteral("提示信息"), QStringLiteral("会计科目对应关系另存为模板失败，请稍候再试！"));
}

TfrmuQueryAccountOppositeSetup* ShowAccountMapping()
{
    QPointer<TfrmuQueryAccountOppositeSetup> w = new TfrmuQueryAccountOppositeSetup;
    w->SetupQueryGrid();
    QApplication::processEvents();
    if (w->LoadData())
        w->ShowQueryData();
    w->ShowForm();
    return w;
}
