/*
 * Shows the card issue statistics of a period as one grid row per record. ShowCardIssueStat
 * creates the window and RunCardIssueStat asks the period, loads and shows. The period lives in
 * StartDateText and EndDateText, which the date dialog fills and which both the server call and
 * the window title read. Changing the period or the company posts a refresh, which loads with the
 * current values without asking again.
 */
#include "members/manage/uQuerySendCarStat.h"

#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <algorithm>

namespace ycb::members {

namespace {

// ShowQueryData reads the value from field when that text is not empty, and otherwise works out
// count times par value. type and control are passed on to the grid column.
struct IssueColumn {
    const char* caption;
    const char* field;
    TDataTypePro type;
    TControlType control;
};
const IssueColumn kIssueColumns[] = {
    {"购买单位", "ClientName", dpString, ctDefault},  {"联系人", "Linkman", dpString, ctDefault},
    {"单位电话", "Telephone", dpString, ctDefault},   {"单位地址", "Address", dpString, ctDefault},
    {"发卡数量", "CarCount", dpQuantity, ctDefault},  {"发卡面值", "CardMemberParValue", dpPrice, ctDefault},
    {"发卡金额", "", dpString, ctCurrency},           {"赠送金额", "LargessSumTo", dpString, ctCurrency},
};

} // namespace

TfrmQuerySendCarStat::TfrmQuerySendCarStat(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySendCarStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    QueryTitle = QStringLiteral("发卡统计表");
    QAction* date = ToolItem(QStringLiteral("tbDate"));
    date->setVisible(true);
    connect(date, &QAction::triggered, this, [this] { tbDateClick(); });
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    LoadCompanySelector(QString());
    // Connected after LoadCompanySelector, so that index changes during that call do not post a
    // refresh before a period has been chosen.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

// Called again after each change of the period, because the title is made here as well. With both
// dates set it reads 发卡统计表【日期:2024-03-01至2024-03-31】, otherwise just the table's name.
void TfrmQuerySendCarStat::SetupQueryGrid()
{
    for (int i = 0; i <= int(std::size(kIssueColumns)); ++i)
        ClearColumnDef(i);
    for (int i = 0; i < int(std::size(kIssueColumns)); ++i) {
        Columns[size_t(i + 1)].ColCaption = QString::fromUtf8(kIssueColumns[i].caption);
        Columns[size_t(i + 1)].ColDataType = kIssueColumns[i].type;
        Columns[size_t(i + 1)].ColControlType = kIssueColumns[i].control;
    }
    DefColCount = int(std::size(kIssueColumns)) + 1;
    LinkColCount = 0;
    BuildGrid();
    MainGrid->ClearAllRows();
    lblCaption->setText(QStringLiteral("发卡统计表"));
    setWindowTitle(StartDateText.isEmpty() || EndDateText.isEmpty()
                       ? lblCaption->text()
                       : lblCaption->text() + QStringLiteral("【日期:") + StartDateText + QStringLiteral("至") + EndDateText + QStringLiteral("】"));
}

// Expects the period texts to be set already; it asks nothing itself, so RefreshMessage can call
// it without a dialog.
bool TfrmQuerySendCarStat::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [this] {
            return ResultCode(CallServer(1318, {GetUserID(), GetSelectedCompanyID(), QString(), StartDateText, EndDateText, 0}));
        });
    } catch (const std::exception&) {
        // Handled like a refusal by the server: the wait cursor is still taken off and
        // ShowResultCodeMessage gets -1.
        r = -1;
    }
    QApplication::restoreOverrideCursor();
    return ShowResultCodeMessage(r);
}

bool TfrmQuerySendCarStat::ShowQueryData()
{
    TfrmBaseQueryForm::ShowQueryData();
    MainGrid->ClearAllRows();
    const int count = QueryDataSet.Active() ? QueryDataSet.RecordCount() : 0;
    // At least 28 rows; beyond that the header, the records and one spare row, so 50 records give
    // 52.
    MainGrid->SetRowCount(std::max(28, count + 2));
    int row = 0;
    if (QueryDataSet.Active())
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            ++row;
            const auto text = [&](const char* f) {
                const TField* field = QueryDataSet.FindField(QLatin1String(f));
                return field ? field->AsString().trimmed() : QString();
            };
            MainGrid->SetCells(0, row, QString::number(row));
            for (int i = 0; i < int(std::size(kIssueColumns)); ++i) {
                // The amount is multiplied here from the two raw fields of the record: a CarCount
                // of 10 and a CardMemberParValue of 200 give 2000, then put through
                // RoundByKindText. Reading the fields rather than the cells makes it independent
                // of the column order.
                const QString value = *kIssueColumns[i].field
                                          ? text(kIssueColumns[i].field)
                                          : RoundByKindText(3, ParseFloat(text("CarCount")) * ParseFloat(text("CardMemberParValue")));
                MainGrid->SetGridCell(i + 1, row, value);
            }
        }
    return true;
}

// A failed load leaves the rows already shown in place.
void TfrmQuerySendCarStat::RefreshMessage()
{
    if (LoadData())
        ShowQueryData();
}

bool TfrmQuerySendCarStat::RunCardIssueStat()
{
    // This first call builds the grid that LoadColCustom needs; no period is known yet, so the
    // title is still without dates.
    SetupQueryGrid();
    MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The load runs just when a period was chosen. After close() the window is due to be deleted
    // by WA_DeleteOnClose, so the method returns at once and ShowCardIssueStat gives null.
    if (!SelectDateRange(QStringLiteral("请选择统计时间"), StartDateText, EndDateText, false) || !LoadData()) {
        close();
        return false;
    }
    // Now that the period is known, this puts it in the title. It also clears the grid, so it has
    // to come before ShowQueryData.
    SetupQueryGrid();
    ShowQueryData();
    ShowForm();
    return true;
}

void TfrmQuerySendCarStat::tbDateClick()
{
    // On cancel nothing is rebuilt or loaded, and the rows shown stay.
    if (SelectDateRange(QStringLiteral("请选择统计时间"), StartDateText, EndDateText, false)) {
        SetupQueryGrid();
        PostRefresh();
    }
}

TfrmQuerySendCarStat* ShowCardIssueStat(int rightNo)
{
    auto* w = new TfrmQuerySendCarStat;
    // Set before the run, so the right number is in place by the time the window appears.
    w->RightNo = rightNo;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return w->RunCardIssueStat() ? w : nullptr;
}

} // namespace ycb::members
