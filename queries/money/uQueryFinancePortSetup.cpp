#include "queries/money/uQueryFinancePortSetup.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

namespace financeport {

const QColor kClassRow(0xD9, 0xEE, 0xEE); // $00EEEED9

QString say(const QString& caption, const QString& text, const QString& buttons = QStringLiteral("myok"),
            const QString& icon = QStringLiteral("info"))
{
    QString answer;
    ShowMessageForm(caption, text, buttons, answer, icon);
    return answer;
}

QString sqlText(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The accounts with the package accounts they are mapped to; raises when the package's chart is
// missing.
QString selection(bool ordered)
{
    return QStringLiteral("SELECT A.SelfID, A.LongName, A.NodeIndex, A.NodeSum, A.UFCodeName, A.CWAccountID, "
                          "B.LongName AS cwFullName, B.CodeName AS cwUserCode FROM AAAAAAC A LEFT JOIN AAAAAGE B "
                          "ON B.SelfID = A.CWAccountID WHERE A.SelfID <> '00000'")
           + (ordered ? QStringLiteral(" ORDER BY A.SelfID") : QString());
}

bool packageInstalled()
{
    try {
        TClientDataSet probe;
        PrepareSQLInto(AttachToServer(probe), selection(false));
        return true;
    } catch (const ServerError&) {
        return false;
    }
}

const QString kNotInstalled = QStringLiteral("没有安装澄鉴账，请安装后再使用该功能！");

// The query-only client edits nothing here.
bool queryOnlyClient() { return AppInfo().DeployMode == QLatin1Char('c'); }

} // namespace financeport

// ---- 设置会计科目对应关系

TfrmQueryFinancePortSetup::TfrmQueryFinancePortSetup(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryFinancePortSetup"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    FilterDataSet = &SQLDataSet;
    for (const char* name : {"tbEdit", "tbDel", "tbRefresh", "tbExport", "tbPrint", "tbExit"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(true);
    ToolItem(QStringLiteral("tbEdit"))->setText(QStringLiteral("设置"));
    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, &TfrmQueryFinancePortSetup::tbEditClick);
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, &TfrmQueryFinancePortSetup::tbDelClick);
    cbxStartCW = new QCheckBox(QStringLiteral("启用用标准财务接口"), pnlTitle);
    cbxStartCW->setObjectName(QStringLiteral("cbxStartCW"));
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertWidget(1, cbxStartCW);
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
    if (financeport::queryOnlyClient()) {
        for (const char* name : {"tbEdit", "tbDel"})
            ToolItem(QLatin1String(name))->setEnabled(false);
        cbxStartCW->setEnabled(false);
    }
}

void TfrmQueryFinancePortSetup::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    setWindowTitle(QStringLiteral("设置会计科目对应关系"));
    lblCaption->setText(QStringLiteral("设置会计科目对应关系"));
    MainGrid->SetupGridCols(4, {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")},
                            {QStringLiteral("行号"), QStringLiteral("会计科目全名"), QStringLiteral("澄鉴账会计科目名"),
                             QStringLiteral("澄鉴账会计科目编号")},
                            {}, {}, {}, {}, {});
    // The column set-up leaves the fixed row-number column alone.
    MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
    MainGrid->DrawZebra = false;
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(6);
    int stats = 0;
    try {
        if (PrepareSQLInto(AttachToServer(SQLDataSet), QStringLiteral("SELECT STATS FROM AAAAAFQ WHERE [Order] = 90")) >= 0
            && SQLDataSet.Active() && SQLDataSet.RecordCount() > 0) {
            SQLDataSet.First();
            stats = int(SQLDataSet.FieldByName(QStringLiteral("STATS")).AsInteger());
        }
    } catch (const ServerError&) {
    }
    SQLDataSet.Close();
    cbxStartCW->setChecked(stats == 1);
    MainGrid->LoadColCustom(QString());
}

bool TfrmQueryFinancePortSetup::LoadData()
{
    int code = -1;
    try {
        code = PrepareSQLInto(AttachToServer(SQLDataSet), financeport::selection(true));
    } catch (const ServerError&) {
        financeport::say(QStringLiteral("提示"), financeport::kNotInstalled);
        return false;
    }
    if (code != 0)
        return false;
    const int rows = SQLDataSet.RecordCount();
    const int current = MainGrid->Row();
    MainGrid->BeginUpdate();
    MainGrid->SetRowCount(rows >= 30 ? rows + 2 : 30);
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    for (SQLDataSet.First(); !SQLDataSet.Eof(); SQLDataSet.Next()) {
        ++row;
        const int level = int(SQLDataSet.FieldByName(QStringLiteral("NodeIndex")).AsInteger());
        MainGrid->SetGridCell(0, row, QString::number(row));
        MainGrid->SetGridCell(1, row, QString(5 * std::max(0, level - 1), QLatin1Char(' ')) +
                                          SQLDataSet.FieldByName(QStringLiteral("LongName")).AsString());
        TField& full = SQLDataSet.FieldByName(QStringLiteral("cwFullName"));
        if (!TField::ValueIsNull(full.Value())) {
            MainGrid->SetGridCell(2, row, full.AsString());
            MainGrid->SetGridCell(3, row, SQLDataSet.FieldByName(QStringLiteral("cwUserCode")).AsString());
        }
        const QString nodeSum = SQLDataSet.FieldByName(QStringLiteral("NodeSum")).AsString();
        if (link) {
            link->SetCells(4, row, SQLDataSet.FieldByName(QStringLiteral("SelfID")).AsString());
            link->SetCells(5, row, nodeSum);
        }
        if (nodeSum != QLatin1String("0"))
            MainGrid->SetRowColor(row, financeport::kClassRow);
    }
    SQLDataSet.Close();
    // A reload after a write stays on the row that was written.
    if (row > 0)
        MainGrid->SetRow(current >= 1 && current <= row ? current : 1);
    MainGrid->EndUpdate();
    return true;
}

void TfrmQueryFinancePortSetup::RefreshMessage() { LoadData(); }

void TfrmQueryFinancePortSetup::writeMapping(const QString& packageId)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const QString selfId = link ? link->Cells(4, MainGrid->Row()) : QString();
    int code = -1;
    try {
        code = SrvPrepareSQL(QStringLiteral("UPDATE AAAAAAC SET CWAccountID = ") + financeport::sqlText(packageId) +
                             QStringLiteral(" WHERE SelfID = ") + financeport::sqlText(selfId));
    } catch (const ServerError&) {
        code = -1;
    }
    if (code != 0) {
        financeport::say(QStringLiteral("提示信息"), QStringLiteral("会计科目对应关系设置没有成功，请稍候再试！"));
        return;
    }
    LoadData();
}

void TfrmQueryFinancePortSetup::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (financeport::queryOnlyClient() || !link || row < 1 || link->Cells(4, row).isEmpty())
        return;
    if (link->Cells(5, row) != QLatin1String("0")) {
        financeport::say(QStringLiteral("提示"), QStringLiteral("该节点含子节点，不能对其设置！"));
        return;
    }
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('W'), QLatin1Char('1'), QString(), QStringLiteral("00000"), QString(), 0, 4, picks, 0,
                     QStringLiteral("001"))
        || picks.isEmpty())
        return;
    MainGrid->SetGridCell(3, row, picks.front().CodeName);
    MainGrid->SetGridCell(2, row, picks.front().LongName);
    writeMapping(picks.front().SelfID);
}

void TfrmQueryFinancePortSetup::tbDelClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (financeport::queryOnlyClient() || !link || row < 1 || link->Cells(4, row).isEmpty())
        return;
    if (link->Cells(5, row) != QLatin1String("0")) {
        financeport::say(QStringLiteral("提示"), QStringLiteral("该节点含子节点，不能对其操作！"));
        return;
    }
    writeMapping(QString());
}

void TfrmQueryFinancePortSetup::closeEvent(QCloseEvent* e)
{
    TfrmBaseQueryForm::closeEvent(e);
    if (!e->isAccepted() || financeport::queryOnlyClient())
        return;
    try {
        SrvPrepareSQL(QStringLiteral("UPDATE AAAAAFQ SET STATS = %1 WHERE [Order] = 90").arg(cbxStartCW->isChecked() ? 1 : 0));
    } catch (const ServerError&) {
    }
}

TfrmQueryFinancePortSetup* ShowFinancePortSetup(const QString& kind)
{
    QPointer<TfrmQueryFinancePortSetup> w = new TfrmQueryFinancePortSetup;
    w->Kind = kind;
    w->SetupQueryGrid();
    QApplication::processEvents();
    w->LoadData();
    w->ShowForm();
    return w;
}

// ---- 单据财务科目设置

TfrmQueryAccountLinkOpposite::TfrmQueryAccountLinkOpposite(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryAccountLinkOpposite"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition;
    LazyCells = false;
    ClassMode = false;
    FilterDataSet = &QueryDataSet;
    for (const char* name : {"tbRefresh", "tbAdd", "tbEdit", "tbDel", "tbExport", "tbPrint", "tbExit"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(true);
    // The base's steps write their log lines first.
    connect(ToolItem(QStringLiteral("tbAdd")), &QAction::triggered, this, &TfrmQueryAccountLinkOpposite::tbAddClick);
    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, &TfrmQueryAccountLinkOpposite::tbEditClick);
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, &TfrmQueryAccountLinkOpposite::tbDelClick);
    MainGrid->OnDblClick = [this](QObject*) {
        TStringExGrid* link = MainGrid->LinkGrid();
        if (!readOnly() && link && !link->Cells(linkBillType, MainGrid->Row()).isEmpty())
            tbEditClick();
    };
    MainGrid->OnSelectCell = [this](QObject*, int, int, bool&) { QMetaObject::invokeMethod(this, [this] { UpdateButtons(); }, Qt::QueuedConnection); };
    connect(TimerTree, &QTimer::timeout, this, [this] {
        QTreeWidgetItem* node = TreeView->currentItem();
        if (!node)
            return;
        const TTreeIDRec rec = TreeRecord(node);
        ChosenID = rec.IndexID;
        ChosenLevel = rec.NodeIndex;
        FillGrid();
    });
}

bool TfrmQueryAccountLinkOpposite::readOnly() const { return financeport::queryOnlyClient(); }

void TfrmQueryAccountLinkOpposite::DefineColumns()
{
    TfrmBaseQueryForm::DefineColumns();
    QueryTitle = QStringLiteral("单据财务科目设置");
    const std::pair<const char*, const char*> cols[] = {{"单据名称", "LongName"},        {"业务科目", "AccountName"},
                                                        {"业务科目编号", "AccountCodeName"}, {"财务科目", "CWAccountName"},
                                                        {"财务科目编号", "CWAccountCodeName"}, {"方向", "Direction"}};
    DefColCount = 7;
    for (int i = 1; i < 7; ++i) {
        Columns[size_t(i)] = TQueryColumn();
        Columns[size_t(i)].ColCaption = QString::fromUtf8(cols[i - 1].first);
        Columns[size_t(i)].ColField = QLatin1String(cols[i - 1].second);
    }
    LinkColCount = 22;
    for (int i = 0; i < LinkColCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[18] = QStringLiteral("IndexID");
    LinkField[linkBillType] = QStringLiteral("BillType");
    LinkField[linkAccount] = QStringLiteral("AccountID");
    LinkField[linkPackage] = QStringLiteral("CWAccountID");
    if (readOnly())
        for (const char* name : {"tbAdd", "tbEdit", "tbDel"})
            ToolItem(QLatin1String(name))->setEnabled(false);
}

bool TfrmQueryAccountLinkOpposite::LoadData()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    try {
        CallServer(1335, {GetUserID(), GetSelectedCompanyID(), 0});
        AttachToServer(QueryDataSet).pullFrom(QStringLiteral("QueryProvider"));
    } catch (const ServerError&) {
    }
    QGuiApplication::restoreOverrideCursor();
    return true;
}

void TfrmQueryAccountLinkOpposite::AfterFillRow(int row, const QString& unitName, double rate)
{
    TfrmBaseQueryForm::AfterFillRow(row, unitName, rate);
    MainGrid->SetGridCell(6, row, MainGrid->GetGridCell(6, row) == QLatin1String("0") ? QStringLiteral("+") : QStringLiteral("-"));
}

void TfrmQueryAccountLinkOpposite::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    UpdateButtons();
}

void TfrmQueryAccountLinkOpposite::UpdateButtons()
{
    if (readOnly())
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    const bool onRow = link && MainGrid->Row() >= 1 && !link->Cells(linkBillType, MainGrid->Row()).isEmpty();
    ToolItem(QStringLiteral("tbDel"))->setEnabled(onRow);
    ToolItem(QStringLiteral("tbEdit"))->setEnabled(onRow);
}

void TfrmQueryAccountLinkOpposite::ApplyGridFilter()
{
    BaseFilter.clear();
    if (ChosenID != 0 && ChosenLevel == 1) {
        QStringList parts;
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
            const TTreeIDRec rec = TreeRecord(*it);
            if (rec.NodeIndex == 2 && rec.ParentIndexID == ChosenID)
                parts << QStringLiteral("BillType = ") + QString::number(rec.IndexID);
        }
        BaseFilter = parts.isEmpty() ? QStringLiteral("BillType = -1") : parts.join(QStringLiteral(" or "));
    } else if (ChosenID != 0) {
        BaseFilter = QStringLiteral("BillType = ") + QString::number(ChosenID);
    }
    TfrmBaseQueryForm::ApplyGridFilter();
}

void TfrmQueryAccountLinkOpposite::tbAddClick()
{
    if (!readOnly() && EditBillAccountLink(QLatin1Char('A'), 0, QueryDataSet))
        PostRefresh();
}

void TfrmQueryAccountLinkOpposite::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    if (readOnly() || !link || link->Cells(linkBillType, MainGrid->Row()).isEmpty())
        return;
    if (EditBillAccountLink(QLatin1Char('M'), link->Cells(18, MainGrid->Row()).toInt(), QueryDataSet))
        PostRefresh();
}

void TfrmQueryAccountLinkOpposite::tbDelClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    if (readOnly() || !link || link->Cells(linkBillType, row).isEmpty())
        return;
    if (financeport::say(QStringLiteral("询问"), QStringLiteral("真的要删除此对应关系吗，确定要删除吗？"), QStringLiteral("myokcancel"),
                         QStringLiteral("question")) != QLatin1String("myok"))
        return;
    try {
        SrvPrepareSQL(QStringLiteral("DELETE FROM AAAAAAE WHERE BillType = ") + financeport::sqlText(link->Cells(linkBillType, row)) +
                      QStringLiteral(" AND AccountID = ") + financeport::sqlText(link->Cells(linkAccount, row)));
    } catch (const ServerError&) {
        financeport::say(QStringLiteral("提示"), QStringLiteral("删除没有成功！"));
        return;
    }
    PostRefresh();
}

TfrmQueryAccountLinkOpposite* ShowBillAccountLink(int rightNo)
{
    if (!financeport::packageInstalled()) {
        financeport::say(QStringLiteral("提示"), financeport::kNotInstalled);
        return nullptr;
    }
    QPointer<TfrmQueryAccountLinkOpposite> w = new TfrmQueryAccountLinkOpposite;
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('I'), QString());
    w->ShowQuery(rightNo, QString(), QString(), QStringLiteral("00000"));
    return w;
}

// ---- 科目对应设置

TfrmEditAccountLinkOpposite::TfrmEditAccountLinkOpposite(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditAccountLinkOpposite"));
    setWindowTitle(QStringLiteral("科目对应设置"));
    auto* grid = new QGridLayout(this);
    const char* const labels[] = {"单据类型", "业务科目", "财务科目"};
    QLineEdit** edits[] = {&BillTypeEdit, &AccountEdit, &CWAccountEdit};
    const char* const names[] = {"BillTypeEdit", "AccountEdit", "CWAccountEdit"};
    for (int tag = 0; tag < 3; ++tag) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[tag]), this), tag, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(names[tag]));
        edit->setReadOnly(true);
        *edits[tag] = edit;
        auto* pick = new QToolButton(this);
        pick->setText(QStringLiteral("..."));
        pick->setObjectName(QLatin1String(names[tag]) + QStringLiteral("Button"));
        grid->addWidget(edit, tag, 1);
        grid->addWidget(pick, tag, 2);
        connect(pick, &QToolButton::clicked, this, [this, tag] { PickClick(tag); });
    }
    grid->addWidget(new QLabel(QStringLiteral("方　　向"), this), 3, 0);
    DirectionCmb = new QComboBox(this);
    DirectionCmb->setObjectName(QStringLiteral("DirectionCmb"));
    DirectionCmb->addItems({QStringLiteral("+"), QStringLiteral("-")});
    grid->addWidget(DirectionCmb, 3, 1);
    auto* buttons = new QHBoxLayout;
    bbSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    bbCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(bbSave);
    buttons->addWidget(bbCancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    connect(bbSave, &QPushButton::clicked, this, &TfrmEditAccountLinkOpposite::bbSaveClick);
    connect(bbCancel, &QPushButton::clicked, this, [this] {
        Saved = false;
        reject();
    });
}

void TfrmEditAccountLinkOpposite::PickClick(int tag)
{
    static const char kinds[] = {'I', 'A', 'W'};
    ycb::TBaseArray picks;
    const QString root = tag == 0 ? QStringLiteral("Cour") : QStringLiteral("00000");
    if (!SelectBasic(QLatin1Char(kinds[tag]), QLatin1Char('0'), QString(), root, QString(), 0, 0, picks) || picks.isEmpty())
        return;
    const ycb::TBaseRecord& p = picks.front();
    if (tag == 0) {
        BillType = QString::number(p.BillType);
        BillTypeEdit->setText(p.LongName);
    } else if (tag == 1) {
        AccountID = p.SelfID;
        AccountEdit->setText(p.LongName);
    } else {
        CWAccountID = p.SelfID;
        CWAccountEdit->setText(p.LongName);
    }
}

void TfrmEditAccountLinkOpposite::bbSaveClick()
{
    auto refuse = [](const QString& text, QLineEdit* focus) {
        financeport::say(QStringLiteral("警告！"), text);
        focus->setFocus();
    };
    if (BillType.isEmpty() || BillType == QLatin1String("0"))
        return refuse(QStringLiteral("单据类型不能为空!"), BillTypeEdit);
    if (AccountID.isEmpty())
        return refuse(QStringLiteral("业务科目不能为空!"), AccountEdit);
    if (CWAccountID.isEmpty())
        return refuse(QStringLiteral("财务科目不能为空"), CWAccountEdit);
    int code = -1;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        code = ResultCode(CallServer(1336, {GetUserID(), GetCompanyID(), IndexID, BillType, AccountID, CWAccountID,
                                            DirectionCmb->currentIndex(), 0}));
    } catch (const ServerError&) {
        code = -1;
    }
    QGuiApplication::restoreOverrideCursor();
    if (code == -1) {
        financeport::say(QStringLiteral("提示信息"), QStringLiteral("数据库操作失败！"));
        return;
    }
    if (code < 0)
        return;
    Saved = true;
    accept();
}

bool EditBillAccountLink(QChar mode, int indexId, TClientDataSet& dataSet)
{
    TfrmEditAccountLinkOpposite d;
    d.Mode = mode;
    if (mode == QLatin1Char('M')) {
        if (!dataSet.Active() || !dataSet.Locate(QStringLiteral("IndexID"), indexId))
            return false;
        auto text = [&dataSet](const char* name) { return dataSet.FieldByName(QLatin1String(name)).AsString(); };
        d.BillType = text("BillType");
        d.AccountID = text("AccountID");
        d.CWAccountID = text("CWAccountID");
        d.BillTypeEdit->setText(text("LongName"));
        d.AccountEdit->setText(text("AccountName"));
        d.CWAccountEdit->setText(text("CWAccountName"));
        d.DirectionCmb->setCurrentIndex(text("Direction") == QLatin1String("0") ? 0 : 1);
        d.IndexID = indexId;
    }
    ExecModal(d);
    return d.Saved;
}
