/*
 * Builds two edit dialogs, one for insurance records and one for return-visit rules, out of
 * property grids whose rows come from static tables. Grid rows count from 1 in table order, and
 * the row constants and the save calls rely on that order. In the insurance dialog a pick stores
 * an id as the cell's twin value beside the visible name, and each change of cell clears names
 * without an id, recalculates the premiums and fills in the expiry date. Saving checks the
 * required rows and then sends the cells by position in a single server call.
 */
#include "repair/InsureVisit_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairPicker_QX.h"

#include <QDate>
#include <algorithm>

namespace insureqx {

// Rows of the car grid.
constexpr int kRecordNoRow = 1, kTypeRow = 2, kOwnerCodeRow = 3, kOwnerRow = 4, kInsuredRow = 5, kVinRow = 6,
              kUseForRow = 14;
// Rows of the premium grid.
constexpr int kCoverRows = 12, kTotalRow = 13, kDiscountRow = 14, kNetRow = 15, kRebateRow = 16, kPaidRow = 17,
              kFeeRateRow = 18, kFeeRow = 19, kInsurerRow = 20, kToInsurerRow = 21;
// Rows of the policy grid.
constexpr int kActiveRow = 5, kToDateRow = 6, kSignRow = 8, kClientSettledRow = 9, kInsurerSettledRow = 10,
              kServicerRow = 13, kContactRows[] = {15, 16, 17};

// Table entry n is grid row n + 1, so a row inserted here shifts the constants above and the plain
// numbers 7 to 19 used further down. Rows marked '-' show data of the chosen car or its owner and
// are left out by SaveArguments. The vector is built on the first call and lives until the program
// ends, so the reference stays valid.
const std::vector<TCarRowDef>& carRows()
{
    static const std::vector<TCarRowDef> rows{
        {"档案号", "RecordNo", "CarID", nullptr, ' ', 't'},
        {"保险类型", "TypeName", nullptr, nullptr, 'L', 't', "InsureTypeInfo", "保险类型"},
        {"车主代码", "ClientCode", nullptr, nullptr, 'A', '-'},
        {"车主", "ClientName", nullptr, nullptr, 'A', '-'},
        {"被保险人", "InsurePersonName", "InsurePersonID", nullptr, 'A', 'd'},
        {"识别号", "VINNumber", nullptr, nullptr, ' ', '-'},
        {"车牌号", "CarPlateNo", nullptr, nullptr, ' ', '-'},
        {"车型", "CarTypeName", nullptr, nullptr, ' ', '-'},
        {"厂牌", "FactoryName", nullptr, nullptr, ' ', '-'},
        {"车系", "CarClassName", nullptr, nullptr, ' ', '-'},
        {"车类", "CarKindName", nullptr, nullptr, ' ', '-'},
        {"发动机号", "EngineNo", nullptr, nullptr, ' ', '-'},
        {"颜色", "CarColorName", nullptr, nullptr, ' ', '-'},
        {"使用性质", "UseFor", nullptr, nullptr, ' ', '-'},
        {"核定载客人员", "DefaultCount", nullptr, nullptr, ' ', 'i'},
        {"核定载客质量", "DefaultSum", nullptr, nullptr, ' ', 'n'},
        {"车损投保额", "BreakInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"三者投保额", "ThirdInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"赠送内容", "SendContent", nullptr, nullptr, ' ', 't'},
    };
    return rows;
}

// The first 12 rows are the covers that Recalculate adds up, and the results follow in the order
// in which they are derived. A new cover belongs among those 12 and needs kCoverRows and every
// later premium constant raised by one.
const std::vector<TCarRowDef>& premiumRows()
{
    static const std::vector<TCarRowDef> rows{
        {"交通强制险", "ConstInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"车辆损失险", "LoseInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"第三者责任险", "OtherInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"车辆盗抢险", "StealInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"驾驶员责任险", "DriverInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"车上人员责任险", "PasserInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"玻璃破损险", "GlassInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"划痕损失险", "MarkInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"自燃损失险", "NatureInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"不计免赔险", "AvertInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"发动机特别损失险", "EngineInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"附加险种", "PlusInsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"合计", "InsureSumTo", nullptr, nullptr, ' ', 'n'},
        {"优惠折扣", "PreferentialDiscount", nullptr, nullptr, ' ', 'n'},
        {"折后应交", "InsureDiscountSumTo", nullptr, nullptr, ' ', 'n'},
        {"客户返利比例", "ClientReturnPer", nullptr, nullptr, ' ', 'n'},
        {"客户实交", "GatheringSumTo", nullptr, nullptr, ' ', 'n'},
        {"手续费比例", "PorcedurePer", nullptr, nullptr, ' ', 'n'},
        {"手续费金额", "PorcedureSumTo", nullptr, nullptr, ' ', 'n'},
        {"保险公司", "InsureName", "InsureID", nullptr, 'A', 'd'},
        {"付保险公司金额", "GivePSumTo", nullptr, nullptr, ' ', 'n'},
    };
    return rows;
}

// Rows 9 and 10, the settlement dates, carry the editor mark 'X' and refuse typed keys in
// GridKeyPress. The three contact rows are marked '-' because they come from the car and are not
// sent on saving.
const std::vector<TCarRowDef>& policyRows()
{
    static const std::vector<TCarRowDef> rows{
        {"交强保单序号", "ConstInsureNumber", nullptr, nullptr, ' ', 't'},
        {"交强保单号", "ConstInsureNo", nullptr, nullptr, ' ', 't'},
        {"商业保单序号", "BusinessInsureNumber", nullptr, nullptr, ' ', 't'},
        {"商业保单号", "BusinessInsureNo", nullptr, nullptr, ' ', 't'},
        {"生效日期", "ActiveDate", nullptr, nullptr, 'D', 't'},
        {"到期日期", "ToDate", nullptr, nullptr, 'D', 't'},
        {"初次登记日期", "FirstDate", nullptr, nullptr, 'D', 't'},
        {"签单日期", "SignDate", nullptr, nullptr, 'D', 't'},
        {"客户结算日期", "CCheckOutDate", nullptr, nullptr, 'X', 't'},
        {"保险公司结算日期", "PCheckOutDate", nullptr, nullptr, 'X', 't'},
        {"刷卡流水号", "WasteBookNo", nullptr, nullptr, ' ', 't'},
        {"刷卡人", "WastePerson", nullptr, nullptr, ' ', 't'},
        {"业务员", "ServicerName", "ServicerID", nullptr, 'A', 'd'},
        {"业务员提成", "ServicerSumTo", nullptr, nullptr, ' ', 'n'},
        {"联系人", "LinkMan", nullptr, nullptr, ' ', '-'},
        {"联系人电话", "LinkManTelePhone", nullptr, nullptr, ' ', '-'},
        {"联系人手机", "LinkManMovePhone", nullptr, nullptr, ' ', '-'},
        {"备注", "Memo", nullptr, nullptr, ' ', 't'},
    };
    return rows;
}

// SaveRecord sends row 1 as a whole number and rows 2 to 16 as texts, so a change in the number of
// questions must be matched there and in the server call.
const std::vector<TCarRowDef>& questionRows()
{
    static const std::vector<TCarRowDef> rows{
        {"修后天数", "RepairOverDays", nullptr, nullptr, ' ', 'i'},
        {"回访内容1", "VisitContent01", nullptr, nullptr, ' ', 't'},
        {"回访内容2", "VisitContent02", nullptr, nullptr, ' ', 't'},
        {"回访内容3", "VisitContent03", nullptr, nullptr, ' ', 't'},
        {"回访内容4", "VisitContent04", nullptr, nullptr, ' ', 't'},
        {"回访内容5", "VisitContent05", nullptr, nullptr, ' ', 't'},
        {"回访内容6", "VisitContent06", nullptr, nullptr, ' ', 't'},
        {"回访内容7", "VisitContent07", nullptr, nullptr, ' ', 't'},
        {"回访内容8", "VisitContent08", nullptr, nullptr, ' ', 't'},
        {"回访内容9", "VisitContent09", nullptr, nullptr, ' ', 't'},
        {"回访内容10", "VisitContent10", nullptr, nullptr, ' ', 't'},
        {"回访内容11", "VisitContent11", nullptr, nullptr, ' ', 't'},
        {"回访内容12", "VisitContent12", nullptr, nullptr, ' ', 't'},
        {"回访内容13", "VisitContent13", nullptr, nullptr, ' ', 't'},
        {"回访内容14", "VisitContent14", nullptr, nullptr, ' ', 't'},
        {"回访内容15", "VisitContent15", nullptr, nullptr, ' ', 't'},
    };
    return rows;
}

// Standard answer n stands in row n + 1, level with question n in the other grid. The service type
// before them and the visit method after them make up the 17 rows that SaveRecord sends.
const std::vector<TCarRowDef>& answerRows()
{
    static const std::vector<TCarRowDef> rows{
        {"业务类别名称", "ServiceType", nullptr, nullptr, 'L', 't', "ServiceTypeInfo", "业务类别名称"},
        {"标准答案1", "VisitFeedBack01", nullptr, nullptr, ' ', 't'},
        {"标准答案2", "VisitFeedBack02", nullptr, nullptr, ' ', 't'},
        {"标准答案3", "VisitFeedBack03", nullptr, nullptr, ' ', 't'},
        {"标准答案4", "VisitFeedBack04", nullptr, nullptr, ' ', 't'},
        {"标准答案5", "VisitFeedBack05", nullptr, nullptr, ' ', 't'},
        {"标准答案6", "VisitFeedBack06", nullptr, nullptr, ' ', 't'},
        {"标准答案7", "VisitFeedBack07", nullptr, nullptr, ' ', 't'},
        {"标准答案8", "VisitFeedBack08", nullptr, nullptr, ' ', 't'},
        {"标准答案9", "VisitFeedBack09", nullptr, nullptr, ' ', 't'},
        {"标准答案10", "VisitFeedBack10", nullptr, nullptr, ' ', 't'},
        {"标准答案11", "VisitFeedBack11", nullptr, nullptr, ' ', 't'},
        {"标准答案12", "VisitFeedBack12", nullptr, nullptr, ' ', 't'},
        {"标准答案13", "VisitFeedBack13", nullptr, nullptr, ' ', 't'},
        {"标准答案14", "VisitFeedBack14", nullptr, nullptr, ' ', 't'},
        {"标准答案15", "VisitFeedBack15", nullptr, nullptr, ' ', 't'},
        {"回访方式", "Type", nullptr, nullptr, ' ', 't'},
    };
    return rows;
}

// The date cells' format, as their editor writes them.
const QString kShortDate = QStringLiteral("yyyy/MM/dd");

double amount(const QString& text)
{
    return ParseFloat(text);
}

// Amounts and ratios are rounded before they go into a cell. As later steps read the cell and not
// the unrounded value, they work with exactly what the user sees.
QString amountText(double value)
{
    return FloatToStr(RoundByKind(3, value));
}

} // namespace insureqx


// ---- insurance records ------------------------------------------------------------------------------

TfrmBasicInfoInsure_QX::TfrmBasicInfoInsure_QX(QWidget* parent)
    : TfrmBasicInfoSheet_QX(QStringLiteral("汽修基本信息--代办保险录入框"), insureqx::carRows(), {insureqx::kTypeRow, insureqx::kOwnerCodeRow, insureqx::kOwnerRow, insureqx::kInsuredRow},
                            parent)
{
    setObjectName(QStringLiteral("frmBasicInfoInsure_QX"));
    // The base class has already made the first grid, so it is only given a second name here. The
    // other two are created on top of it.
    Insure_Grid1 = MainGrid;
    Insure_Grid1->setObjectName(QStringLiteral("Insure_Grid1"));
    Insure_Grid2 = AddSheetGrid("Insure_Grid2", insureqx::premiumRows(), {insureqx::kInsurerRow});
    Insure_Grid3 = AddSheetGrid("Insure_Grid3", insureqx::policyRows(), {insureqx::kServicerRow});
    resize(1000, 520);
}

// The base setup has to run first, as the signing date is then written into the finished grid.
// Today is the default.
void TfrmBasicInfoInsure_QX::SetupGridColumns()
{
    TfrmBasicInfoSheet_QX::SetupGridColumns();
    SetValue(Insure_Grid3, insureqx::kSignRow, QDate::currentDate().toString(insureqx::kShortDate));
}

// The base class fills in the record; this adds the ids behind the record number and the insured
// person, which the cells do not show. Without them the next change of cell would take the car for
// missing and wipe its rows.
bool TfrmBasicInfoInsure_QX::LoadRecord()
{
    TfrmBasicInfoSheet_QX::LoadRecord();
    // The table index is one less than the grid row. A field that is absent or null gives an empty
    // twin value, which counts as nothing picked.
    for (int r : {insureqx::kRecordNoRow, insureqx::kInsuredRow})
        if (const char* id = insureqx::carRows()[size_t(r - 1)].idColumn) {
            const TField* f = ListDataSet->FindField(QString::fromLatin1(id));
            SetTwinValue(Insure_Grid1, r, f && !f->IsNull() ? f->AsString() : QString());
        }
    // Kept so that SaveRecord can tell whether another car was picked while changing an existing
    // record.
    m_loadedCar = TwinValue(Insure_Grid1, insureqx::kRecordNoRow);
    return true;
}

// A key is swallowed by setting it to 0. The settlement dates swallow every key, and the numeric
// rows let through digits, the point and backspace (8), which also keeps out a minus sign.
void TfrmBasicInfoInsure_QX::GridKeyPress(TStringExGrid* grid, QChar& key)
{
    const int row = grid->Row();
    if (grid == Insure_Grid3 && (row == insureqx::kClientSettledRow || row == insureqx::kInsurerSettledRow)) {
        key = QChar(0);
        return;
    }
    // Rows 15 to 18 of the car grid are the two capacities and the two insured amounts.
    const bool digits = (grid == Insure_Grid1 && row >= 15 && row <= 18)
                        || (grid == Insure_Grid2 && (row <= insureqx::kNetRow || row == insureqx::kFeeRateRow || row == insureqx::kFeeRow || row == insureqx::kToInsurerRow));
    if (digits && !(key == QChar(8) || key == QLatin1Char('.') || key.isDigit()))
        key = QChar(0);
}

// Lets the user choose a car, narrowed by what is typed in the owner code or owner cell, and
// copies its data into the grids. If the choice is cancelled or the record cannot be loaded, the
// grids stay as they were.
void TfrmBasicInfoInsure_QX::PickCar(int row)
{
    QString condition;
    const QString typed = Value(Insure_Grid1, row).trimmed();
    if (!typed.isEmpty()) {
        // A single quote would end the SQL literal, so it is doubled: A'B typed as owner gives
        // C.LongName LIKE '%A''B%'.
        QString quoted = typed;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        // Both values go into one arg call, which replaces the markers in a single pass. With two
        // chained calls, a typed text containing %2 would itself be taken for a marker.
        condition = QStringLiteral(" AND %1 LIKE '%%2%'")
                        .arg(row == insureqx::kOwnerCodeRow ? QStringLiteral("C.CodeName") : QStringLiteral("C.LongName"), quoted);
    }
    TBaseArray_QX picks;
    if (!SelectBasic_QX(QLatin1Char('Y'), nullptr, 1, picks, condition) || picks.isEmpty())
        return;
    TCarInfoRecord car;
    if (!LoadCarInfoRecord(picks.front().IndexID, car))
        return;
    // This id is what marks a car as chosen. GridSelectCell clears the car's rows while it is
    // empty, and SaveRecord refuses to save without it.
    SetTwinValue(Insure_Grid1, insureqx::kRecordNoRow, QString::number(car.IndexID));
    // The entries refer to the strings inside car and do not copy them, so car must stay alive
    // until the loop is done.
    const struct {
        int row;
        const QString& value;
    } values[] = {{insureqx::kOwnerCodeRow, car.cCodeName}, {insureqx::kOwnerRow, car.cLongName},    {insureqx::kVinRow, car.VinNumber},
                  {7, car.LongName},              {8, car.CarTypeName},          {9, car.FactoryName},
                  {10, car.CarClassName},         {12, car.EngineNo},            {13, car.CarColorName}};
    for (const auto& v : values)
        SetValue(Insure_Grid1, v.row, v.value);
    // The contact belongs to the car but is shown in the policy grid.
    SetValue(Insure_Grid3, insureqx::kContactRows[0], car.LinkMan);
    SetValue(Insure_Grid3, insureqx::kContactRows[1], car.LinkManTelephone);
    SetValue(Insure_Grid3, insureqx::kContactRows[2], car.LinkManMovephone);
}

// Opens the picker that suits the current row: the car for the two owner rows, kind 'B' for the
// insured person and the insurer, kind 'E' for the salesperson. Other rows and read-only grids do
// nothing.
void TfrmBasicInfoInsure_QX::GridButtonClick(TStringExGrid* grid, bool byEnter)
{
    Q_UNUSED(byEnter);
    if (grid->ReadOnly())
        return;
    const int row = grid->Row();
    if (grid == Insure_Grid1 && (row == insureqx::kOwnerCodeRow || row == insureqx::kOwnerRow)) {
        PickCar(row);
        return;
    }
    QChar kind;
    if ((grid == Insure_Grid1 && row == insureqx::kInsuredRow) || (grid == Insure_Grid2 && row == insureqx::kInsurerRow))
        kind = QLatin1Char('B');
    else if (grid == Insure_Grid3 && row == insureqx::kServicerRow)
        kind = QLatin1Char('E');
    else
        return;
    // What is already typed goes along as the search text.
    const QString typed = Value(grid, row).trimmed();
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QLatin1Char('0'), typed, QStringLiteral("00000"), QString(), 0, 1, picks) || picks.isEmpty())
        return;
    // Id and name are set together. A name alone would be cleared at the next change of cell, and
    // the save checks look at the id.
    SetTwinValue(grid, row, picks.front().SelfID);
    SetValue(grid, row, picks.front().LongName);
}

// Works down the premium grid from the total. The row passed in is the one being entered: up to a
// result row, the result follows from its ratio; past it, the ratio follows from the result, so an
// overtyped amount is kept. With a total of 1000 and a discount of 0.1, entering the net row gives
// 900; typing 800 there and moving down gives a discount of 1 - 800 / 1000 = 0.2.
void TfrmBasicInfoInsure_QX::Recalculate(TStringExGrid* grid, int row)
{
    TStringExGrid* premiums = Insure_Grid2;
    // Reads the cell anew each time, so every formula sees what the lines before it have just
    // written. That is why the total comes first and the net amount before paid and fee.
    const auto v = [premiums](int r) { return insureqx::amount(Value(premiums, r)); };
    const auto set = [premiums](int r, double x) { SetValue(premiums, r, insureqx::amountText(x)); };
    double total = 0;
    for (int r = 1; r <= insureqx::kCoverRows; ++r)
        total += v(r);
    set(insureqx::kTotalRow, total);
    // A move in one of the other grids counts as being past every result row: the amounts stay and
    // the ratios are worked out from them.
    const bool fromPremiums = grid == premiums;
    // A total of 0 would mean dividing by zero, so the discount is then left alone. The two pairs
    // below guard against a net amount of 0 in the same way.
    if (fromPremiums && row <= insureqx::kNetRow)
        set(insureqx::kNetRow, (1 - v(insureqx::kDiscountRow)) * v(insureqx::kTotalRow));
    else if (v(insureqx::kTotalRow) != 0)
        set(insureqx::kDiscountRow, 1 - v(insureqx::kNetRow) / v(insureqx::kTotalRow));
    // The rebate comes off the net amount, not the total: 0.05 on a net of 800 leaves 760 to pay.
    if (fromPremiums && row <= insureqx::kPaidRow)
        set(insureqx::kPaidRow, (1 - v(insureqx::kRebateRow)) * v(insureqx::kNetRow));
    else if (v(insureqx::kNetRow) != 0)
        set(insureqx::kRebateRow, 1 - v(insureqx::kPaidRow) / v(insureqx::kNetRow));
    // The fee is a share of the net amount and is not taken off it: a rate of 0.1 on 800 gives 80.
    if (fromPremiums && row <= insureqx::kFeeRow)
        set(insureqx::kFeeRow, v(insureqx::kNetRow) * v(insureqx::kFeeRateRow));
    else if (v(insureqx::kNetRow) != 0)
        set(insureqx::kFeeRateRow, v(insureqx::kFeeRow) / v(insureqx::kNetRow));
    // Follows the net amount on each move within the premium grid; moves in the other grids leave
    // the cell as it is.
    if (fromPremiums)
        set(insureqx::kToInsurerRow, v(insureqx::kNetRow));
}

// Runs when a cell is entered and tidies up after the one left behind: first names without an id,
// then the car's rows, then the calculated values. The remembered positions are updated last,
// because the steps before need the old ones.
void TfrmBasicInfoInsure_QX::GridSelectCell(TStringExGrid* grid, int col, int row)
{
    const int index = grid == Insure_Grid1 ? 0 : grid == Insure_Grid2 ? 1 : 2;
    // A name typed without a pick goes again.
    const std::pair<TStringExGrid*, int> picked[] = {{Insure_Grid1, insureqx::kInsuredRow}, {Insure_Grid2, insureqx::kInsurerRow},
                                                     {Insure_Grid3, insureqx::kServicerRow}};
    for (const auto& [g, r] : picked)
        if (g == grid && IsBlank(TwinValue(g, r)))
            SetValue(g, r, QString());
    // Without a chosen car, the data shown for it would belong to nothing, so the owner, vehicle
    // and contact rows are emptied. The insured person is picked separately and stays.
    if (IsBlank(TwinValue(Insure_Grid1, insureqx::kRecordNoRow))) {
        for (int r = insureqx::kOwnerCodeRow; r <= insureqx::kUseForRow; ++r)
            if (r != insureqx::kInsuredRow)
                SetValue(Insure_Grid1, r, QString());
        for (int r : insureqx::kContactRows)
            SetValue(Insure_Grid3, r, QString());
    }
    if (!grid->ReadOnly()) {
        Recalculate(grid, row);
        // A ratio left behind is a fraction of at most 1.
        const int left = m_lastRow[1];
        if (grid == Insure_Grid2 && (left == insureqx::kDiscountRow || left == insureqx::kRebateRow || left == insureqx::kFeeRateRow))
            SetValue(Insure_Grid2, left, FloatToStr(std::min(1.0, insureqx::amount(Value(Insure_Grid2, left)))));
        // Entering the expiry, its editor has put today into an empty cell already.
        const QString expiry = Value(Insure_Grid3, insureqx::kToDateRow);
        // m_expiryBefore holds the cell as it stood after the previous move, which shows whether
        // it was blank before the editor filled it.
        const bool empty = IsBlank(expiry) || (row == insureqx::kToDateRow && IsBlank(m_expiryBefore));
        if (grid == Insure_Grid3 && !IsBlank(Value(Insure_Grid3, insureqx::kActiveRow)) && empty) {
            const QDateTime active = StrToDateTimeOrNow(Value(Insure_Grid3, insureqx::kActiveRow));
            // One year less a day, since the first day counts as well: cover from the first of a
            // month ends on the last day of the month before, a year later.
            SetValue(Insure_Grid3, insureqx::kToDateRow, active.date().addYears(1).addDays(-1).toString(insureqx::kShortDate));
        }
    }
    m_lastRow[index] = row;
    m_expiryBefore = Value(Insure_Grid3, insureqx::kToDateRow);
    LastCol = col;
    LastRow = row;
}

// Collects the 47 record values in the order the server call expects, which is not the order of
// the grid rows. People and companies go as the ids from the twin values, dates as the text in the
// cell, and the car both as its shown record number and as its id.
QVariantList TfrmBasicInfoInsure_QX::SaveArguments() const
{
    const auto t = [](TStringExGrid* g, int r) { return QVariant(Value(g, r)); };
    const auto n = [](TStringExGrid* g, int r) { return QVariant(ParseFloat(Value(g, r))); };
    TStringExGrid *g1 = Insure_Grid1, *g2 = Insure_Grid2, *g3 = Insure_Grid3;
    QVariantList a{RecordID, QStringLiteral("00000"), t(g1, insureqx::kRecordNoRow), n(g2, insureqx::kDiscountRow), n(g2, insureqx::kRebateRow),
                   n(g2, insureqx::kPaidRow), t(g3, 1), t(g3, 3), t(g3, insureqx::kSignRow), t(g3, insureqx::kClientSettledRow),
                   t(g3, insureqx::kInsurerSettledRow), t(g3, 11), t(g3, 12), ParseInt(TwinValue(g1, insureqx::kRecordNoRow)),
                   t(g1, insureqx::kTypeRow), TwinValue(g1, insureqx::kInsuredRow), ParseInt(Value(g1, 15)), n(g1, 16), n(g1, 17), n(g1, 18)};
    // The 12 covers follow one another in grid order, so the table order is part of the call.
    for (int r = 1; r <= insureqx::kCoverRows; ++r)
        a << n(g2, r);
    a << n(g2, insureqx::kTotalRow) << n(g2, insureqx::kNetRow) << t(g1, 19) << TwinValue(g2, insureqx::kInsurerRow) << t(g3, 2) << t(g3, 4)
      << t(g3, insureqx::kActiveRow) << t(g3, insureqx::kToDateRow) << t(g3, 7) << n(g2, insureqx::kToInsurerRow) << n(g2, insureqx::kFeeRateRow) << n(g2, insureqx::kFeeRow)
      << TwinValue(g3, insureqx::kServicerRow) << n(g3, 14) << t(g3, 18);
    return a;
}

// The checks run grid by grid and the first one that fails ends the save. Those for car, insured
// person, insurer and salesperson test the id, so a name that was typed but never picked does not
// pass.
bool TfrmBasicInfoInsure_QX::SaveRecord()
{
    if (IsBlank(Value(Insure_Grid1, insureqx::kTypeRow)))
        return RefuseRow(Insure_Grid1, insureqx::kTypeRow, QStringLiteral("保险类型不能为空！"));
    const QString car = TwinValue(Insure_Grid1, insureqx::kRecordNoRow);
    if (IsBlank(car))
        return RefuseRow(Insure_Grid1, insureqx::kOwnerCodeRow, QStringLiteral("请选择车辆信息！"));
    // An existing record stays with its car. The test is passed over when the record was loaded
    // without a car id, so that one can still be chosen.
    if (EditMode == QLatin1Char('M') && !m_loadedCar.isEmpty() && car != m_loadedCar)
        return RefuseRow(Insure_Grid1, insureqx::kOwnerCodeRow, QStringLiteral("车辆信息不能修改！"));
    if (IsBlank(TwinValue(Insure_Grid1, insureqx::kInsuredRow)))
        return RefuseRow(Insure_Grid1, insureqx::kInsuredRow, QStringLiteral("被保险人不能为空！"));
    if (IsBlank(TwinValue(Insure_Grid2, insureqx::kInsurerRow)))
        return RefuseRow(Insure_Grid2, insureqx::kInsurerRow, QStringLiteral("请选择保险公司！"));
    if (IsBlank(TwinValue(Insure_Grid3, insureqx::kServicerRow)))
        return RefuseRow(Insure_Grid3, insureqx::kServicerRow, QStringLiteral("请选择业务员！"));
    QVariantList args{GetUserID(), GetCompanyID()};
    // Streaming a list into a list appends its elements one by one, so the call gets 2 + 47 + 1 =
    // 50 flat arguments.
    args << SaveArguments() << 0;
    const int code = ResultCode(CallServer(10175, args));
    // Only negative codes are errors here, whereas the vehicle import accepts nothing but 0.
    if (code < 0) {
        ShowSaveError(code);
        return false;
    }
    return true;
}

// ---- return-visit rules ---------------------------------------------------------------------------

TfrmBasicInfoBackVisitRule_QX::TfrmBasicInfoBackVisitRule_QX(QWidget* parent)
    : TfrmBasicInfoSheet_QX(QStringLiteral("维修回访规则"), insureqx::questionRows(), {}, parent)
{
    setObjectName(QStringLiteral("frmBasicInfoBackVisitRule_QX"));
    ReturnVisit_Grid1 = MainGrid;
    ReturnVisit_Grid1->setObjectName(QStringLiteral("ReturnVisit_Grid1"));
    ReturnVisit_Grid2 = AddSheetGrid("ReturnVisit_Grid2", insureqx::answerRows(), {});
    resize(820, 480);
}

// Requires the days after repair and the service type; questions and answers may stay empty. The
// call has 37 arguments: 4 in front, 15 questions, 17 values from the answer grid and the closing
// 0.
bool TfrmBasicInfoBackVisitRule_QX::SaveRecord()
{
    if (IsBlank(Value(ReturnVisit_Grid1, 1)))
        return RefuseRow(ReturnVisit_Grid1, 1, QStringLiteral("修后天数不能为空！"));
    if (IsBlank(Value(ReturnVisit_Grid2, 1)))
        return RefuseRow(ReturnVisit_Grid2, 1, QStringLiteral("请选择业务类型！"));
    QVariantList args{GetUserID(), GetCompanyID(), RecordID, ParseInt(Value(ReturnVisit_Grid1, 1).trimmed())};
    // Starts at 2 because row 1, the number of days, is already in the list as a whole number.
    for (int r = 2; r <= 16; ++r)
        args << Value(ReturnVisit_Grid1, r).trimmed();
    for (int r = 1; r <= 17; ++r)
        args << Value(ReturnVisit_Grid2, r).trimmed();
    args << 0;
    const int code = ResultCode(CallServer(10185, args));
    if (code < 0) {
        ShowSaveError(code);
        return false;
    }
    return true;
}

// The shared template makes the dialog of the given class and passes on the record, copy flag,
// mode and data set. The rule editor below differs in its class alone.
bool ShowInsureEdit_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoInsure_QX>(recNo, copyFlag, mode, dataSet);
}

bool ShowBackVisitRuleEdit_QX(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoBackVisitRule_QX>(recNo, copyFlag, mode, dataSet);
}
