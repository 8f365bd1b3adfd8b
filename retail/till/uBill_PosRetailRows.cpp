// Rows of the till that are not scanned: a card's free items and the gifts of the promotion
// command, added from a goods record.
#include "retail/till/uBill_PosRetail.h"

#include "bills/framework/BillTypeFamilies.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/ModalHook.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"

#include <QMessageBox>
#include <cmath>

namespace tillrows {

constexpr int kMemberGiftMark = 10000000;

} // namespace tillrows

bool TfrmBillPosRetail::AddWareRow(const ycb::TBaseRecord& w, bool noMerge, const QString& serialText, int freeCount, bool memberGift,
                                   bool zeroPrice, double quantity)
{
    if (w.LongName.isEmpty() || w.SelfID.isEmpty())
        return false;
    const QString serial = serialText.trimmed();
    if (!noMerge && SysOption(147)) {
        for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r) {
            ycb::bills::BillRow& b = Rows[size_t(r)];
            if (b.SelfID == w.SelfID && b.UnitID == w.UnitID && cell(13, r) == w.BlockNumber) {
                setCell(17, r, RoundByKindText(1, num(17, r) + quantity));
                if (!serial.isEmpty())
                    b.SerialText += serial + QStringLiteral("\r\r");
                RecalcRetailRow(r, false);
                return true;
            }
        }
    }
    int row = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (Rows[size_t(r)].SelfID.isEmpty() && cell(2, r).isEmpty()) {
            row = r;
            break;
        }
    if (row == 0) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("录入的商品数目超出允许的最大数目！可到系统配置中增加。"),
                        QMessageBox::Ok, this);
        ExecModal(box);
        return false;
    }
    ycb::bills::BillRow& b = Rows[size_t(row)];
    b.SelfID = w.SelfID;
    b.ParentID = w.ParentID;
    b.IndexID = w.IndexID;
    b.CostingMode = w.CostingMode;
    FillRowFromWare(row, w);
    setCell(0, row, QString::number(row));
    setCell(17, row, RoundByKindText(1, quantity));
    if (zeroPrice) {
        for (int c : {20, 21, 27, 28, 26, 23, 24})
            if (hasColumn(c))
                setCell(c, row, QStringLiteral("0"));
        b.GiftFlag = 1;
        b.GiftFlag2 = 1;
    }
    if (!serial.isEmpty())
        b.SerialText = serial + QStringLiteral("\r\r");
    if (memberGift) {
        b.Extra.IsCardFreeWare = tillrows::kMemberGiftMark + freeCount;
        setCell(56, row, QString::number(freeCount));
        setCell(45, row, QStringLiteral("会员赠送"));
    }
    if (b.CostingMode == 3 && ycb::bills::IsBillTypeInGroup(BillType, 1))
        PickRowBatch(row);
    RecalcRetailRow(row, false);
    return true;
}
