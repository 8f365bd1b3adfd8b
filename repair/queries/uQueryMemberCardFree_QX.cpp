/*
 * Shows the free items of member cards in one window with two layouts, chosen by Mode. Mode 'C'
 * asks for conditions and lists single uses of a period; any other value takes the statistics
 * branch, which asks nothing. Columns, tool buttons, query number and the work after the fill all
 * branch on Mode, so it has to be set before the form is shown. AskFilter leaves its answers in
 * private fields that LoadData sends on, and AfterFillGrid then rewrites cells of the filled grid.
 */
#include "repair/queries/uQueryMemberCardFree_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "repair/queries/RepairQueryCalls.h"
#include "repair/queries/uQueryConditionMember.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>

TfrmQueryMemberCardFree_QX::TfrmQueryMemberCardFree_QX(QWidget* parent) : TfrmBaseSimpleQueryForm_QX(parent)
{
    setObjectName(QStringLiteral("frmQueryMemberCardFree_QX"));
    setWindowTitle(QStringLiteral("会员免费项目查询"));
    // Unlimited items get their own text after the fill, so every cell is written at once.
    LazyCells = false;
}

void TfrmQueryMemberCardFree_QX::DefineColumns()
{
    const bool detail = Mode == QLatin1Char('C');
    Title = detail ? QStringLiteral("会员免费项目使用明细表") : QStringLiteral("免费项目使用统计");
    ToolItem(QStringLiteral("tbQuery"))->setVisible(detail);
    ToolItem(QStringLiteral("tbEdit"))->setVisible(detail);
    // This assigns the options instead of or-ing them, so flags set before this point do not
    // survive it.
    SimpleOptions = detail ? 0 : sqoNoDialog;
    MainGrid->ClearAllRows();
    if (detail) {
        // Column 0 counts too: 10 means fields in columns 1 to 9.
        ColumnCount = 10;
        SetColumn(1, QStringLiteral("会员卡号"), QStringLiteral("CardNo"));
        SetColumn(2, QStringLiteral("卡类型"), QStringLiteral("MemberTypeName"));
        SetColumn(3, QStringLiteral("单据号"), QStringLiteral("Number"));
        SetColumn(4, QStringLiteral("消费时间"), QStringLiteral("DateTimes"));
        SetColumn(5, QStringLiteral("联系人"), QStringLiteral("LinkMan"));
        SetColumn(6, QStringLiteral("联系电话"), QStringLiteral("LinkManMovePhone"));
        SetColumn(7, QStringLiteral("车牌号"), QStringLiteral("CarName"));
        SetColumn(8, QStringLiteral("免费项目"), QStringLiteral("RepairName"));
        SetColumn(9, QStringLiteral("使用次数"), QStringLiteral("FreeQuantity"), dpQuantity);
        SetBillLinks();
        return;
    }
    ColumnCount = 16;
    const char* const cols[][2] = {{"会员卡号", "CardNO"},       {"卡类型", "MemberTypeName"}, {"车牌号", "CarNumber"},
                                   {"识别号", "VINNumber"},      {"免费项目", "RepairName"},   {"免费类别", "FreeType"},
                                   {"免费次数", "Quantity"},     {"使用次数", "AlreadyQuantity"}, {"剩余次数", "LeftQuantity"},
                                   {"卡状态", "CardState"},      {"发卡日期", "HandOutDate"},  {"有效止期", "ValidDate"},
                                   {"往来单位", "ClientName"},   {"持有人", "LinkMan"},        {"移动电话", "MovePhone"}};
    // Entries 6 to 8 land in columns 7 to 9 and are the three counts, hence dpQuantity. Entry 8 is
    // 剩余次数 in column 9, the one AfterFillGrid looks up.
    for (int i = 0; i < 15; ++i)
        SetColumn(i + 1, QString::fromUtf8(cols[i][0]), QString::fromLatin1(cols[i][1]), i >= 6 && i <= 8 ? dpQuantity : dpString);
    LinkColumnCount = 0;
}

bool TfrmQueryMemberCardFree_QX::AskFilter()
{
    if (Mode != QLatin1Char('C'))
        return true;
    // The grid is emptied first: cancelled conditions leave it so.
    MainGrid->ClearAllRows();
    // LoadData reads these four fields in mode 'C' and takes the period first, so the argument
    // order differs between the two calls.
    return AskMemberQueryCondition(m_cardNo, m_memberType, m_begin, m_end);
}

bool TfrmQueryMemberCardFree_QX::LoadData()
{
    MainGrid->ClearAllRows();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QueryDataSet.Close();
    const int code = Mode == QLatin1Char('C')
                         ? CallRepairQuery(10192, {m_begin, m_end, m_cardNo, m_memberType}, QueryDataSet)
                         : CallRepairQuery(10187, {QString()}, QueryDataSet, GetSelectedCompanyID());
    // The cursor is restored before the result is examined, so a message box does not appear under
    // the wait cursor.
    QApplication::restoreOverrideCursor();
    if (code < 0) {
        // A refused query ends the load without a message from here; other negative codes are
        // shown. Both return false.
        if (code != kRepairQueryRefused)
            ShowResultCodeMessage(code);
        return false;
    }
    return true;
}

void TfrmQueryMemberCardFree_QX::AfterFillGrid()
{
    // The detail numbers no rows.
    if (Mode == QLatin1Char('C')) {
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            MainGrid->SetCells(0, r, QString());
        return;
    }
    // An unlimited item has no end of its uses.
    const int left = MainGrid->GetColByColIndex(9);
    for (int r = 1; r <= FilledRows; ++r)
        if (MainGrid->GetGridCell(6, r) == QStringLiteral("无限次") && left >= 0)
            MainGrid->SetCells(left, r, QStringLiteral("9999"));
}

void TfrmQueryMemberCardFree_QX::RunMemberFreeQuery() { tbQueryClick(); }

TfrmQueryMemberCardFree_QX* ShowMemberCardFree_QX(int rightNo, QChar mode)
{
    auto* form = new TfrmQueryMemberCardFree_QX;
    // Unknown letters are turned into 'L', so 'X' opens the statistics.
    form->Mode = mode == QLatin1Char('C') ? mode : QLatin1Char('L');
    form->ShowQuery(rightNo);
    return form;
}
