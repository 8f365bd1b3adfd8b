// The trading bill window: gift rows set by hand, the gift rows and the amount off of the active
// timed promotions, the promotion price of a freshly filled row, and the free-count goods of a
// member card brought in as gift rows.
#include "bills/trade/uBill_SellBuy.h"

#include "bills/framework/BillRowOps.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/BillWareLookup.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "bills/framework/TimePromotions.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

using ycb::bills::BillRow;
namespace promo = ycb::promotions;

namespace {

// The sales-side types on which timed promotions price rows and add gifts.
bool isTimePromotionType(int billType)
{
    switch (billType) {
    case 115: case 116: case 120: case 121: case 151: case 153: case 226: case 227:
        return true;
    default:
        return false;
    }
}

// A member-card free item carries its remaining free count above this mark in the stored line.
constexpr int kCardFreeMark = 10000000;

// F4 inside the detail grid sets a gift; elsewhere the form's F4 reads a member card.
class GridGiftKey final : public QObject {
public:
    GridGiftKey(QObject* parent, std::function<void()> onKey) : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F4 || k->modifiers() != Qt::NoModifier)
            return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept(); // delivered as a key press to the grid, not as the form's shortcut
            return true;
        }
        onKey_();
        return true;
    }

private:
    std::function<void()> onKey_;
};

} // namespace

void TfrmBillSellBuy::buildPromotionControls()
{
    tbGiveLargess->setText(QStringLiteral("促销"));
    tbGiveLargess->setToolTip(QStringLiteral("增加促销赠品"));
    connect(tbGiveLargess, &QAction::triggered, this, [this] { tbGiveLargessClick(); });
    mnSetupGive = new QAction(QStringLiteral("设置为赠品"), this);
    mnSetupGive->setObjectName(QStringLiteral("mnSetupGive"));
    // Shown in the menu only: the grid's own key handler runs it.
    mnSetupGive->setShortcut(QKeySequence(Qt::Key_F4));
    mnSetupGive->setShortcutContext(Qt::WidgetShortcut);
    if (GridPopupMenu)
        GridPopupMenu->addAction(mnSetupGive);
    connect(mnSetupGive, &QAction::triggered, this, [this] { mnSetupGiveClick(); });
    if (MainGrid)
        MainGrid->installEventFilter(new GridGiftKey(MainGrid, [this] { mnSetupGiveClick(); }));
}

void TfrmBillSellBuy::mnSetupGiveClick()
{
    const int row = MainGrid->Row();
    if (OpenMode == QLatin1Char('I') || !RowHasWare(row))
        return;
    const int col = MainGrid->GetCurColIndex();
    MainGrid->SetColByColIndex(sbcol::Price);
    SetCell(sbcol::Price, row, QStringLiteral("0"));
    CurRow = row;
    BillRows[size_t(row)].GiftFlag = 1;
    CellText = QString();
    RecalcBillRow(MainGrid, BillRows, sbcol::Price, false);
    MainGrid->SetColByColIndex(col);
    CurCol = col;
    CellText = Cell(col, row);
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillSellBuy::tbGiveLargessClick()
{
    if (!isTimePromotionType(BillType))
        return;
    AddPromotionGifts();
}

void TfrmBillSellBuy::deletePromotionRow(int row)
{
    // The framework packs the used rows below upwards, each with its extras.
    DeleteBillRow(BillRows, RowGrid(), row);
}

void TfrmBillSellBuy::AddPromotionGifts()
{
    ensureRows();
    const bool suspended = SuspendRecalc;
    SuspendRecalc = true;
    QList<promo::PromotionBillRow> amounts;
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        if (RowHasWare(row))
            amounts.append({BillRows[size_t(row)].SelfID, ParseFloat(Cell(sbcol::TaxAmount, row))});
    double amountOff = 0;
    if (promo::GetTimePromotionAmountOff(StockID, ClientID, amounts, amountOff))
        Preferential_Edit->setText(RoundByKindText(dkAmount, amountOff));

    // Gift rows of an earlier run go; a gift set by hand carries GiftFlag alone and stays.
    for (int row = MainGrid->RowCount() - 1; row >= 1; --row) {
        if (!RowHasWare(row))
            continue;
        const BillRow& r = BillRows[size_t(row)];
        if (r.GiftFlag == 1 && r.GiftFlag2 == 1)
            deletePromotionRow(row);
    }

    // Rows added below are gifts themselves and are not visited again.
    int last = 0;
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        if (RowHasWare(row))
            last = row;
    for (int row = 1; row <= last; ++row) {
        if (!RowHasWare(row))
            continue;
        const BillRow r = BillRows[size_t(row)];
        if (r.GiftFlag == 1 || r.SpecialPrice == 1)
            continue;
        double gift = 0;
        if (!promo::GetTimePromotionGift(StockID, r.SelfID, ClientID, r.UnitRate, ParseFloat(Cell(sbcol::Qty, row)), gift)
            || gift <= 0)
            continue;
        ycb::TBaseArray wares;
        if (!ycb::bills::LoadWareIntoRow(BillType, r.SelfID, QString(), StockID, ycb::bills::kWareById, wares))
            continue;
        ycb::TBaseRecord& w = wares.first();
        w.UnitID = r.UnitID;
        w.UnitRate = r.UnitRate;
        w.UnitName = Cell(sbcol::Unit, row);
        w.UnitRowNumber = r.UnitNo;
        if (!AddWareToBill(MainGrid, BillRows, wares, gift, true, true, false, 0, QString(), false))
            break; // the grid is full
    }
    SuspendRecalc = suspended;
    SumBillTotals(MainGrid, BillRows);
}

void TfrmBillSellBuy::tbDiscountCardClick(int tag)
{
    TfrmBaseBillForm::tbDiscountCardClick(tag);
    if (VIPCardID.toLongLong() > 0 && tag == 4)
        AddCardFreeItems();
}

void TfrmBillSellBuy::AddCardFreeItems()
{
    const qint64 card = VIPCardID.toLongLong();
    if (card <= 0)
        return;
    TClientDataSet items;
    if (PrepareSQLInto(items,
                       QStringLiteral(" SELECT DISTINCT A.WareID, (CASE WHEN D.FreeCount IS NULL THEN A.FreeCount ELSE "
                                      "D.FreeCount END) As FreeCount FROM AAAAACW C INNER JOIN  AAAACFF A ON C.CardID =")
                           + QString::number(card)
                           + QStringLiteral(" AND C.MemberTypeID = A.CardTypeID LEFT JOIN  AAAACFG D ON C.CardID = "
                                            "D.VipCardID AND A.WareID=D.WareID  WHERE ((CASE WHEN D.FreeCount IS NULL THEN "
                                            "A.FreeCount ELSE D.FreeCount END) > 0) ")
                       )
            < 0
        || !items.Active())
        return;
    struct Item {
        QString ware;
        int count;
    };
    QList<Item> list;
    for (items.First(); !items.Eof(); items.Next())
        list.append({items.FieldByName(QStringLiteral("WareID")).AsString(),
                     int(items.FieldByName(QStringLiteral("FreeCount")).AsInteger())});
    ensureRows();
    for (const Item& it : list) {
        ycb::TBaseArray wares;
        if (!ycb::bills::LoadWareIntoRow(BillType, it.ware, QString(), StockID, ycb::bills::kWareById, wares))
            continue;
        ycb::TBaseRecord& w = wares.first();
        w.UnitID.clear();
        w.UnitName.clear();
        w.UnitRowNumber = 0;
        w.UnitRate = 1;
        if (!AddWareToBill(MainGrid, BillRows, wares, 1, true, true, true, it.count, QString(), false))
            break;
        extra(CurRow).IsCardFreeWare = kCardFreeMark + it.count;
    }
    SumBillTotals(MainGrid, BillRows);
}

double TfrmBillSellBuy::ApplyTimePromotionPrice(int row)
{
    if (!isTimePromotionType(BillType) || !RowHasWare(row))
        return 0;
    BillRow& r = BillRows[size_t(row)];
    if (r.SpecialPrice == 1)
        return 0;
    promo::TimePromotionPrice p;
    if (!promo::GetTimePromotionPrice(StockID, r.SelfID, ClientID, p))
        return 0;
    SetCell(sbcol::Price, row, RoundByKindText(dkPrice, p.SalePrice));
    SetCell(sbcol::Discount, row, RoundByKindText(dkDiscount, p.DisCount));
    if (p.UnitNo > 0) {
        r.UnitID = p.UnitID;
        r.UnitNo = p.UnitNo;
        r.UnitRate = p.UnitRate != 0 ? p.UnitRate : 1.0;
        SetCell(sbcol::Unit, row, p.UnitName);
    }
    extra(row).PromotionIndex = p.Index;
    return p.DisCount;
}

void TfrmBillSellBuy::PromotionGiftsAfterQuantity(int col)
{
    if (SysOption(170) && col == sbcol::Qty && CurRow == MainGrid->Row())
        tbGiveLargessClick();
}
