/*
 * Lists the opening amounts of one kind of account for the selected company and lets single
 * amounts be changed while the opening is pending. ShowOpeningAccounts creates the window and
 * calls Prepare, which sets ViewMode and makes the first load; choosing another company loads
 * again. LoadAndFill reads the accounts into QueryDataSet and numbers the grid rows by record. The
 * edit and chart actions use that number to return to the record, so dataset and grid must be
 * filled together.
 */
#include "queries/openings/uQueryIniDataImport.h"

#include "queries/openings/OpeningCalls.h"
#include "queries/openings/OpeningShared.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uEditAccountIniQuantity.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {

// The captions in the constructor follow this order, so a new column has to be added in both
// places.
enum : int { iaRowNo = 0, iaCode, iaName, iaAmount, iaColCount };

// Kinds other than 'C' and 'G' share the general caption.
QString kindCaption(QChar kind)
{
    switch (kind.unicode()) {
    case 'C': return QStringLiteral("期初建账现金及银行存款");
    case 'G': return QStringLiteral("期初建账固定资产");
    default: return QStringLiteral("期初建账账务数据");
    }
}

// The message offers a single button, so the answer is dropped.
void tellOpeningHint(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

} // namespace

TfrmQueryIniDataImport::TfrmQueryIniDataImport(QChar kind, QWidget* parent) : TfrmBaseQueryForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmQueryIniDataImport"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kindCaption(kind));
    lblCaption->setText(QStringLiteral("期初数据录入框"));
    tbEdit = ToolItem(QStringLiteral("tbEdit"));
    tbEdit->setText(QStringLiteral("修改期初"));
    tbCheck = ToolItem(QStringLiteral("tbCheck"));
    tbCheck->setText(QStringLiteral("开账检查"));
    tbCompare = ToolItem(QStringLiteral("tbCompare"));
    tbCompare->setText(QStringLiteral("试算平衡"));
    tbGraph = ToolItem(QStringLiteral("tbGraph"));
    tbGraph->setText(QStringLiteral("图形比较"));
    for (QAction* a : {tbEdit, tbCheck, tbCompare, tbGraph})
        a->setVisible(true);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryIniDataImport::tbEditClick);
    connect(tbCheck, &QAction::triggered, this, &TfrmQueryIniDataImport::tbCheckClick);
    connect(tbCompare, &QAction::triggered, this, &TfrmQueryIniDataImport::tbCompareClick);
    connect(tbGraph, &QAction::triggered, this, &TfrmQueryIniDataImport::tbGraphClick);

    // The four columns are shown and read-only; an amount changes through the dialog in
    // tbEditClick, which can apply its checks first.
    const QStringList captions{QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目全名"), QStringLiteral("期初金额;")};
    const std::vector<int> shown(iaColCount, 1), none(iaColCount, 0), readOnly(iaColCount, 1);
    MainGrid->SetupGridCols(iaColCount, QStringList(), captions, {}, shown, none, readOnly, none);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    if (TGridCol* amount = MainGrid->GridCol(MainGrid->GetColByColIndex(iaAmount))) {
        amount->SetDataTypePro(dpCurrency);
        amount->SetControlType(ctCurrency);
    }
    MainGrid->SetRowCount(21);
    LoadCompanySelector(QString());
    // Connected after the selector is filled, so filling it does not start a load before Prepare
    // has run.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { LoadAndFill(); });
}

// Must run before the window is used: it replaces the default ViewMode 'W' with 'R' once the
// opening is finished, and it makes the first load.
void TfrmQueryIniDataImport::Prepare()
{
    const bool pending = IsOpeningPending();
    ViewMode = pending ? QLatin1Char('W') : QLatin1Char('R');
    tbEdit->setEnabled(pending);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadAndFill();
    QApplication::restoreOverrideCursor();
}

bool TfrmQueryIniDataImport::LoadAndFill()
{
    // A refused load leaves the grid as it was; its rows then edit nothing.
    if (!ShowResultCodeMessage(ycb::openings::SrvPrepareOpeningAccounts(QueryDataSet, GetSelectedCompanyID(), Kind)))
        return false;
    const int count = QueryDataSet.RecordCount();
    MainGrid->ClearAllRows();
    // Row 0 is the header, so 30 records give 32 rows: the header, the records and one blank row.
    // Short lists are padded to 20 rows.
    MainGrid->SetRowCount(std::max(20, count + 2));
    int row = 1;
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next(), ++row) {
        // This number doubles as the record number for tbEditClick and tbGraphClick, so rows must
        // stay in dataset order.
        MainGrid->SetGridCell(iaRowNo, row, QString::number(row));
        MainGrid->SetGridCell(iaCode, row, QueryDataSet.FieldByName(QStringLiteral("CodeName")).AsString());
        // Indents the name by two spaces for each level below the first: level 3 gets four spaces.
        // A level of 0 is raised to 1, which keeps the repeat count from going negative.
        const int level = std::max(1, int(QueryDataSet.FieldByName(QStringLiteral("NodeIndex")).AsFloat()));
        MainGrid->SetGridCell(iaName, row, QString(2 * (level - 1), QLatin1Char(' '))
                                               + QueryDataSet.FieldByName(QStringLiteral("LongName")).AsString());
        MainGrid->SetGridCell(iaAmount, row, RoundByKindText(dkAmount, QueryDataSet.FieldByName(QStringLiteral("SumTo00")).AsFloat()));
    }
    return true;
}

// User 00000 may work on any company; other users are held to the one they logged in to and get a
// message otherwise.
bool TfrmQueryIniDataImport::ownCompany()
{
    if (GetUserID() == QLatin1String("00000") || GetSelectedCompanyID() == GetCompanyID())
        return true;
    ycb::openings::TellOtherCompany();
    return false;
}

// True for accounts whose amount must not be changed in this window: the listed ones by exact ID,
// and whatever lies under the income and outlay roots.
bool TfrmQueryIniDataImport::keptByOtherForms(const QString& id) const
{
    // The system accounts under their keys, with the defaults before they are loaded.
    const auto account = [](const char* key, const char* fallback) {
        const QString v = ycb::SystemAccountID(QLatin1String(key));
        return v.isEmpty() ? QLatin1String(fallback) : v;
    };
    static const char* const kKept[][2] = {
        {"ACCOUNT_STOCK_GOODS_ID", "0000100001"},   {"ACCOUNT_SHOULD_RECEIVE_ID", "0000100005"},
        {"ACCOUNT_PAYOUT_ARREAR_ID", "0000200001"}, {"ACCOUNT_GAIN_MARGIN_ID", "0000500002"},
        {"ACCOUNT_ENTRUST_OUT_ID", "0000100008"},   {"ACCOUNT_SENDOUT_GOODS_ID", "0000100009"},
        {"ACCOUNT_ENTRUST_IN_ID", "0000200003"},    {"ACCOUNT_BORROWIN_GOODS_ID", "0000200002"},
        {"ACCOUNT_LENDOUT_GOODS_ID", "0000100006"},
    };
    for (const auto& k : kKept)
        if (id == account(k[0], k[1]))
            return true;
    // The first five characters name the root, so with the defaults 0000300001 gives 00003 and is
    // refused as an income account.
    const QString root = id.left(5);
    return root == account("ACCOUNT_ROOT_INCOME_ID", "00003") || root == account("ACCOUNT_ROOT_OUTLAY_ID", "00004");
}

void TfrmQueryIniDataImport::tbEditClick()
{
    // OpenRowDetail gets here without going through the toolbar button, so the disabled button
    // alone would not stop an edit in view mode.
    if (ViewMode == QLatin1Char('R') || !ownCompany())
        return;
    const int row = MainGrid->Row();
    const int recNo = MainGrid->GetGridCell(iaRowNo, row).trimmed().toInt();
    // A blank row has no number and parses to 0, which ends the edit quietly.
    if (recNo <= 0 || recNo > QueryDataSet.RecordCount())
        return;
    QueryDataSet.SetRecNo(recNo);
    // A nonzero NodeSum marks a total row, whose amount is a sum and cannot be set by itself.
    if (QueryDataSet.FieldByName(QStringLiteral("NodeSum")).AsFloat() != 0)
        return tellOpeningHint(QStringLiteral("提示"), QStringLiteral("本行为合计值, 不能直接修改!"));
    const QString selfId = QueryDataSet.FieldByName(QStringLiteral("SelfID")).AsString().trimmed();
    if (keptByOtherForms(selfId))
        return tellOpeningHint(QStringLiteral("提示信息"), QStringLiteral("本行金额不能直接的修改！"));
    double amount = ParseFloat(MainGrid->GetGridCell(iaAmount, row));
    if (!InputOpeningValue(QLatin1Char('B'), amount))
        return;
    // The company is tested again after the dialog, because the saved CompanyID is read from the
    // selector at this point and not when the edit began.
    if (!ownCompany())
        return;
    ycb::openings::TOpeningBalance b;
    b.CompanyID = GetSelectedCompanyID();
    b.AccountID = selfId;
    b.Amount = amount;
    b.AccountAmount = true;
    const int r = ycb::openings::SaveOpeningBalance(b);
    switch (r) {
    case -3: return tellOpeningHint(QStringLiteral("提示信息"), QStringLiteral("金额为零！"));
    case -2: return tellOpeningHint(QStringLiteral("提示信息"), QStringLiteral("读数据失败！"));
    case -1: return tellOpeningHint(QStringLiteral("提示信息"), QStringLiteral("金额不够！"));
    default: break;
    }
    // The reload rebuilds the grid, since totals above the account may have changed too, and the
    // cursor is then put back on the edited row.
    if (r >= 0) {
        LoadAndFill();
        MainGrid->SetRow(row);
    }
}

void TfrmQueryIniDataImport::tbCompareClick()
{
    const int r = ycb::openings::SrvOpeningTrialBalance(GetSelectedCompanyID());
    // The balanced message needs a result of exactly 0.
    if (ShowResultCodeMessage(r) && r == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("期初资产和负债、权益类科目金额相等，可以开账！"), QStringLiteral("myok"),
                        answer, QStringLiteral("information"));
    }
}

void TfrmQueryIniDataImport::tbCheckClick()
{
    // A negative result means the opening capital does not balance. The user may have the
    // difference posted as paid-in capital, after which the list is loaded again; declining leaves
    // the data as it is.
    if (ycb::openings::SrvCheckOpeningCapital() < 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("您的期初资本不平，是否把它作为实收资本处理！"), QStringLiteral("myokcancel"),
                        answer);
        if (answer != QLatin1String("myok"))
            return;
        ycb::openings::SrvPostCapitalDifference();
        LoadAndFill();
        return;
    }
    tellOpeningHint(QStringLiteral("提示"), QStringLiteral("检查完成,可以开帐！"));
}

void TfrmQueryIniDataImport::tbGraphClick()
{
    const int recNo = MainGrid->GetGridCell(iaRowNo, MainGrid->Row()).trimmed().toInt();
    if (recNo <= 0 || recNo > QueryDataSet.RecordCount())
        return;
    QueryDataSet.SetRecNo(recNo);
    // The chart is an optional hook; when none is set, the click does nothing.
    if (ycb::openings::AccountMonthChart())
        ycb::openings::AccountMonthChart()(QueryDataSet.FieldByName(QStringLiteral("SelfID")).AsString().trimmed(),
                                           GetSelectedCompanyID());
}

// Filled rows carry a number, so blank rows cannot be opened.
bool TfrmQueryIniDataImport::CanOpenRow() { return !MainGrid->GetGridCell(iaRowNo, MainGrid->Row()).trimmed().isEmpty(); }

void TfrmQueryIniDataImport::OpenRowDetail() { tbEditClick(); }

void TfrmQueryIniDataImport::keyPressEvent(QKeyEvent* e)
{
    // Enter is consumed even when editing is disabled, so it does not reach the base form's
    // handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (tbEdit->isEnabled())
            tbEdit->trigger();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

// The data is loaded before the window is shown. The window deletes itself on closing, so the
// returned pointer must not be used after that.
TfrmQueryIniDataImport* ShowOpeningAccounts(int rightNo, QChar kind)
{
    auto* w = new TfrmQueryIniDataImport(kind);
    w->RightNo = rightNo;
    QCoreApplication::processEvents();
    w->Prepare();
    w->ShowForm();
    return w;
}
