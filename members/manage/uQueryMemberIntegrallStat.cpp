/*
 * Lists the points of member cards and lets the operator adjust, clear or trace them.
 * LoadPointsList fills two grids in step: the visible one from kStatColumns and a hidden link grid
 * holding the card's ID and state. The toolbar handlers find their card through LinkCell and treat
 * an empty ID or state as a row without a card. Adjusting and clearing both end with a fresh
 * LoadPointsList, so the figures shown come from the server again. Clearing passes mayClear first,
 * then goes card by card through ClearCardPoints.
 */
#include "members/manage/uQueryMemberIntegrallStat.h"

#include "members/cards/CardMoneyBills.h"
#include "masterdata/cards/MemberCardData.h"
#include "masterdata/cards/MemberPrices.h"
#include "members/manage/uEditIntegralDispose.h"
#include "members/manage/uQueryMemberCardLog.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"

#include <QtWidgets/QApplication>

namespace ycb::members {

namespace {

// The order matters beyond display: entry n becomes grid column n + 1, ClearCardPoints reads
// columns 8, 10, 12 and 14 by number, and the constructor types columns by range.
const std::pair<const char*, const char*> kStatColumns[] = {
    {"会员卡号", "CardNO"},           {"卡类型", "MemberTypeName"},          {"会员名称", "HolderName"},
    {"会员单位", "LongName"},         {"联系电话", "HolderTel"},             {"会员地址", "HolderAdd"},
    {"处理基数", "BaseMoney"},        {"初始|积分", "IntegralFirst"},        {"初始|价值", "IntegralFirstMoney"},
    {"增加|积分", "IntegralIncSumTo"}, {"增加|价值", "IntegralIncSumToMoney"}, {"已用|积分", "IntegralDecSumTo"},
    {"已用|价值", "IntegralDecSumToMoney"}, {"剩余|积分", "IntegralSumValue"}, {"剩余|价值", "IntegralSumValueMoney"},
    {"本次|积分", "IntegralSumTo"},   {"本次|价值", "IntegralSumToMoney"},   {"上次|积分", "IntegralLastSumTo"},
    {"上次|价值", "IntegralLastSumToMoney"},
};

// For plain notices; the button pressed is of no interest, so the answer is dropped.
void statSay(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

} // namespace

TfrmQueryMemberIntegrallStat::TfrmQueryMemberIntegrallStat(int rightNo, QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryMemberIntegrallStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    RightNo = rightNo;
    QueryOptions = 0;
    QueryTitle = QStringLiteral("会员卡积分查询");
    for (int i = 0; i <= int(std::size(kStatColumns)); ++i)
        ClearColumnDef(i);
    for (int i = 0; i < int(std::size(kStatColumns)); ++i) {
        Columns[size_t(i + 1)].ColCaption = QString::fromUtf8(kStatColumns[i].first);
        // Columns 10 to 17, from 增加|积分 to 本次|价值, are decimal and the others text. Inserting a
        // column before them shifts this range.
        Columns[size_t(i + 1)].ColDataType = i + 1 >= 10 && i + 1 <= 17 ? dpDecimal : dpString;
    }
    DefColCount = int(std::size(kStatColumns)) + 1;
    // The hidden grid takes CardID in column 0 and CardState in column 1, written by
    // LoadPointsList.
    LinkColCount = 3;
    BuildGrid();
    MainGrid->SetHeaderHeight(36);
    const std::pair<const char*, const char*> items[] = {{"tbOpen", "处理积分"}, {"tbDel", "清空一行积分"}, {"tbAll", "清空全部积分"},
                                                         {"tbDetail", "明细账"}, {"tbRefresh", nullptr}};
    for (const auto& [name, caption] : items) {
        QAction* a = ToolItem(QLatin1String(name));
        // A null caption keeps the text the toolbar item already has.
        if (caption)
            a->setText(QString::fromUtf8(caption));
        a->setVisible(true);
    }
    connect(ToolItem(QStringLiteral("tbOpen")), &QAction::triggered, this, [this] { tbnSetIntegalClick(); });
    connect(ToolItem(QStringLiteral("tbDel")), &QAction::triggered, this, [this] { tbDelClick(); });
    connect(ToolItem(QStringLiteral("tbAll")), &QAction::triggered, this, [this] { tbAllClick(); });
    connect(ToolItem(QStringLiteral("tbDetail")), &QAction::triggered, this, [this] { tbDetailClick(); });
    // Removes what the base class connected from this signal to this window, so that a press runs
    // LoadPointsList alone. It has to stand before the next connect, which it would otherwise
    // remove as well.
    disconnect(ToolItem(QStringLiteral("tbRefresh")), &QAction::triggered, this, nullptr);
    connect(ToolItem(QStringLiteral("tbRefresh")), &QAction::triggered, this, [this] { LoadPointsList(); });
}

// Gives an empty text for the header row, a row out of range or a missing link grid, so callers
// can pass the current grid row without checking it.
QString TfrmQueryMemberIntegrallStat::LinkCell(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link && row > 0 && row < link->RowCount() ? link->Cells(col, row).trimmed() : QString();
}

bool TfrmQueryMemberIntegrallStat::LoadPointsList()
{
    TClientDataSet& ds = BaseBasicDataSet;
    // The user ID is placed in the function call that supplies the card states. Because the join
    // is an inner one, a card that function does not return drops out of the list.
    const int r = PrepareSQLInto(ds, QStringLiteral("SELECT A.*, m.CardState AS CardState FROM AAAACBE A INNER JOIN AAAACHV(%1) m ON A.CardID = m.CardID "
                                                    "ORDER BY A.CardNo")
                                         .arg(CardSqlText(GetUserID())));
    // Leaves before the grid is cleared, so after such an error the earlier rows stay on screen.
    // Code -2 goes on and fills the grid with whatever rows there are.
    if (r < 0 && r != -2)
        return false;
    MainGrid->ClearAllRows();
    const int count = ds.Active() ? ds.RecordCount() : 0;
    MainGrid->SetRowCount(qMax(count + 1, 18));
    TStringExGrid* link = MainGrid->LinkGrid();
    // Both grids need the same number of rows, because LinkCell checks the main grid's row against
    // the link grid.
    if (link)
        link->SetRowCount(MainGrid->RowCount());
    int row = 0;
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int n = ++row;
            MainGrid->SetCells(0, n, QString::number(n));
            for (int i = 0; i < int(std::size(kStatColumns)); ++i) {
                const TField* f = ds.FindField(QString::fromLatin1(kStatColumns[i].second));
                MainGrid->SetGridCell(i + 1, n, f && !f->IsNull() ? f->AsString().trimmed() : QString());
            }
            if (link) {
                const TField* id = ds.FindField(QStringLiteral("CardID"));
                const TField* state = ds.FindField(QStringLiteral("CardState"));
                link->SetCells(0, n, id ? id->AsString() : QString());
                link->SetCells(1, n, state ? state->AsString() : QString());
            }
        }
    return true;
}

// Books a transaction with 0 points for the card of the row, then notes the former figures on the
// result. Those figures are taken from the cells, so the row must still show the state before
// clearing; callers reload the list afterwards.
bool TfrmQueryMemberIntegrallStat::ClearCardPoints(int row)
{
    bool ok = false;
    int cardId = LinkCell(0, row).toInt(&ok);
    // An ID that is no number is sent as -1 rather than as the 0 a failed conversion gives.
    if (!ok)
        cardId = -1;
    const QString initial = MainGrid->GetGridCell(8, row), earned = MainGrid->GetGridCell(10, row), used = MainGrid->GetGridCell(12, row),
                  remaining = MainGrid->GetGridCell(14, row);
    CardTransaction t;
    t.kind = 15;
    t.cardId = cardId;
    t.employeeId = GetUserID();
    t.points = 0.0;
    const qint64 result = SrvMemberCardTransaction(t);
    // A negative result is an error code; any other value is passed to SetCardLogMemo to say where
    // the memo belongs.
    if (result < 0) {
        ShowResultCodeMessage(int(result));
        return false;
    }
    // With 100 initial, 50 earned, 30 used and 120 left the memo reads 清空积分 原数据
    // 初始[100]增加[50]减少[30]剩余[120].
    SetCardLogMemo(QStringLiteral("清空积分 原数据 初始[") + initial + QStringLiteral("]增加[") + earned + QStringLiteral("]减少[") + used +
                       QStringLiteral("]剩余[") + remaining + QStringLiteral("]"),
                   result);
    return true;
}

void TfrmQueryMemberIntegrallStat::tbnSetIntegalClick()
{
    const int row = MainGrid->Row();
    // State "0" is the one that may be adjusted. A blank row has an empty state and is turned away
    // by the same test.
    if (LinkCell(1, row) != QLatin1String("0"))
        statSay(QStringLiteral("提示"), QStringLiteral("会员卡已停用或挂失，不能处理积分，请联系管理员！"));
    else
        ShowPointsAdjust(1, MainGrid->GetGridCell(1, row).trimmed());
    LoadPointsList();
}

void TfrmQueryMemberIntegrallStat::OpenRow()
{
    tbnSetIntegalClick();
}

// Tests the right before asking, so a user without it does not see the question. An answer other
// than "myok" counts as a no.
bool TfrmQueryMemberIntegrallStat::mayClear()
{
    if (!CheckRight(0, 1, true)) {
        statSay(QStringLiteral("提示"), QStringLiteral("只能管理员能使用积分清空功能！"));
        return false;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("积分清空后不能恢复，请谨慎处理，确认清空?"), QStringLiteral("myokcancel"), answer);
    return answer == QLatin1String("myok");
}

void TfrmQueryMemberIntegrallStat::tbDelClick()
{
    if (!mayClear())
        return;
    // Must run before the reload, which rewrites the cells it reads and may put another card in
    // this row. On failure it has shown its own message, so the closing notice is skipped.
    const bool cleared = ClearCardPoints(MainGrid->Row());
    LoadPointsList();
    if (cleared)
        statSay(QStringLiteral("提示"), QStringLiteral("清空积分完成！"));
}

void TfrmQueryMemberIntegrallStat::tbAllClick()
{
    if (!mayClear())
        return;
    // Row 0 is the header, and spare rows without an ID are passed over. A card that fails shows
    // its message and the loop goes on; the reload waits until the end because the old figures are
    // read from the cells.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!LinkCell(0, r).isEmpty())
            ClearCardPoints(r);
    LoadPointsList();
    statSay(QStringLiteral("提示"), QStringLiteral("清空积分完成！"));
}

void TfrmQueryMemberIntegrallStat::tbDetailClick()
{
    const int row = MainGrid->Row();
    // A spare row has no card whose log could be opened.
    if (!LinkCell(0, row).isEmpty())
        ShowPointsLog(RightNo, MainGrid->GetGridCell(1, row).trimmed());
}

// The column layout is loaded before the rows, and the window is shown once the first load has
// run. It frees itself on closing, so the returned pointer is good just until then.
TfrmQueryMemberIntegrallStat* ShowPointsQuery(int rightNo)
{
    auto* w = new TfrmQueryMemberIntegrallStat(rightNo);
    w->MainGrid->LoadColCustom(QString());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    w->LoadPointsList();
    w->ShowForm();
    return w;
}

} // namespace ycb::members
