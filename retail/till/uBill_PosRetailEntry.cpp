// The till's goods side and its totals: the input bar (lookups by code, barcode, pinyin or
// name and weighed barcodes), adding a goods to the grid with its price rules, one row's
// recalculation, the totals with the whole-bill discount, the rounding (抹零) and the change.
#include "retail/till/uBill_PosRetail.h"

#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "core/login/Settings.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include <QDate>
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "masterdata/cards/MemberPrices.h"
#include "devices/PosDriver.h"
#include "bills/framework/TimePromotions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

using namespace ycb;
using namespace ycb::bills;
using ycb::retail::TillRowInput;
using ycb::retail::TillRowValues;

namespace {

// Both branches of EditNameEnter that fail end here: the message has one button, so its answer is
// ignored, and the emptied box is ready for the next scan.
void tillNoGoods(TExEdit* box)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("无此商品，请重新输入！"), QStringLiteral("myok"), answer);
    box->clear();
}

void tillStandardBox(const QString& text, const QString& icon)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, icon);
}

} // namespace

// Events are tried in a fixed order: the marked labels, then the till's own keys, then what a
// TExEdit does on focus, double click or Enter. Returning true consumes the event; what falls
// through goes on to QDialog, so the box still does its normal work on focus changes and ordinary
// keys.
bool TfrmBillPosRetail::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->property("tillCardValue").toBool()) {
        edtCardNOClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->property("tillShortcutList").toBool()) {
        ShowPosShortcutKeys();
        return true;
    }
    // The form sees every key before the box that has the focus.
    if (event->type() == QEvent::KeyPress && (qobject_cast<TExEdit*>(watched) || watched == MainGrid || watched == MultiPayGrid)
        && HandleTillKey(*static_cast<QKeyEvent*>(event)))
        return true;
    auto* box = qobject_cast<TExEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // This text is what edtBillDateExit puts back when typing was not confirmed, and what
        // pickHeader compares with to tell whether the user typed anything.
        m_enterText[box] = box->text();
    } else if (event->type() == QEvent::FocusOut) {
        edtBillDateExit(box);
    } else if (event->type() == QEvent::MouseButtonDblClick && box == EditName) {
        EditNameEnter();
        return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && box == EditQuantity) {
        EditQuantityDblClick();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Past this point only Enter remains; each other key goes on to the box as usual.
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return QDialog::eventFilter(watched, event);
        if (box == EditName) {
            EditNameEnter();
        } else if (box == EditQuantity || box == EditPrice || box == EditDisPrice || box == EditDiscount || box == pnlSumTo) {
            EditBoxEnter(box);
        } else if (box == edt_DefDiscount) {
            WholeBillDiscountEnter();
        } else if (box == edtRasureChiao) {
            // The cash box is filled before the focus moves. Moving it sends a FocusOut to the
            // rounding box, which runs RasureBoxExit through edtBillDateExit and may ask its
            // question there.
            money_edit->setText(RoundByKindText(3, CashDue()));
            UpdateReceivedAndChange();
            money_edit->setFocus();
        } else if (box == money_edit) {
            // The change is worked out from the typed cash before the save button is pressed, so
            // the labels match the box when saving starts.
            UpdateReceivedAndChange();
            tbSave->click();
        } else if (box == Client_Edit || box == stock_edit || box == person_edit || box == Branch_Edit) {
            pickHeader(box, true);
        }
        // Enter is swallowed for any TExEdit, also one with no branch above, because QDialog would
        // otherwise take it as a press of its default button.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBillPosRetail::keyPressEvent(QKeyEvent* event)
{
    if (HandleTillKey(*event))
        return;
    QDialog::keyPressEvent(event);
}

bool TfrmBillPosRetail::NormalizeNumberBox(TExEdit* box)
{
    // The text is parsed and written back in the amount format (kind 3). Out-of-range input
    // empties the box and pulls the focus back, and the false result tells the caller that nothing
    // was accepted.
    const double v = ParseFloat(box->text());
    if (IsInputOutOfRange(v, 0)) {
        box->clear();
        box->setFocus();
        return false;
    }
    box->setText(RoundByKindText(3, v));
    return true;
}

// Leaving a box is handled by its "Tag" property: 1 to 9 are text boxes whose value comes from a
// pick, above 9 are number boxes. A box without the property reads as 0 and gets neither
// treatment. The date and rounding boxes are recognised by pointer instead.
void TfrmBillPosRetail::edtBillDateExit(TExEdit* box)
{
    const int tag = box->property("Tag").toInt();
    if (box == edtBillDate) {
        // Only the first ten characters count, so "2024-05-01 08:30" is read as 2024-05-01.
        // Anything that is not a valid ISO date becomes the business date.
        QDate d = QDate::fromString(box->text().trimmed().left(10), Qt::ISODate);
        if (!d.isValid())
            d = GetBusinessDate();
        box->setText(d.toString(QStringLiteral("yyyy-MM-dd")));
    } else if (tag >= 1 && tag <= 9) {
        // Typed text that no pick confirmed is dropped; a blank box lets its value go.
        if (box->text().trimmed().isEmpty() || (box != EditName && m_pickedId.value(box).isEmpty())) {
            box->clear();
            m_pickedId[box].clear();
            if (box == Client_Edit) {
                ClientID.clear();
                // With no customer the price mode goes back to -1, so the last customer's mode
                // does not price the next goods added by FillRowFromWare.
                ClientPriceMode = -1;
            } else if (box == stock_edit) {
                StockID.clear();
            } else if (box == person_edit) {
                PersonID.clear();
            } else if (box == Branch_Edit) {
                BranchID.clear();
            }
        } else {
            // With "Shop A" picked, typing "Shop AB" and leaving without Enter brings "Shop A"
            // back, and its ID stays. A successful pick or lookup updates m_enterText first, so
            // its new text survives this line.
            box->setText(m_enterText.value(box));
        }
    } else if (tag > 9 && box != edtRasureChiao && !box->text().trimmed().isEmpty()) {
        NormalizeNumberBox(box);
    }
    if (box == edtRasureChiao)
        RasureBoxExit();
    // While this flag is set RecalcRetailRow returns at once; leaving any box that reaches this
    // method lets row recalculation work again.
    PromotionRunning = false;
}

// Opens the basic-data picker for one header box and takes the first record chosen. The ID is
// stored only after the checks, so a cancelled pick or a refused stock leaves the old value in
// force. A bill in mode 'I' is not changed.
bool TfrmBillPosRetail::pickHeader(TExEdit* box, bool)
{
    if (EditMode == QLatin1Char('I'))
        return false;
    const QChar kind = box == Client_Edit ? QLatin1Char('B') : box == stock_edit ? QLatin1Char('K')
                     : box == person_edit ? QLatin1Char('E') : QLatin1Char('D');
    // Enter on an untouched box searches with empty text, so the name already shown does not
    // narrow the list; only newly typed text is used as the search.
    const QString search = box->text() != m_enterText.value(box) ? box->text() : QString();
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, QChar(32), search, QStringLiteral("00000"), StockID, BillType, 0x0007, picks) || picks.isEmpty())
        return false;
    const ycb::TBaseRecord& rec = picks.first();
    if (box == stock_edit && !IsRetailStock(rec.SelfID)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("必须选择仓库资料中设置为零售可用的仓库!"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        box->setText(m_enterText.value(box));
        return false;
    }
    if (box == Client_Edit) {
        ClientID = rec.SelfID;
        bool ok = false;
        const int mode = GetFieldByID(QStringLiteral("AAAAABY"), rec.SelfID, QStringLiteral("ApplyPriceMode")).toInt(&ok);
        // The price mode is looked up by the customer's ID; when that gives no number, the mode
        // carried by the picked record is used.
        ClientPriceMode = ok ? mode : rec.ApplyPriceMode;
    } else if (box == stock_edit) {
        StockID = rec.SelfID;
    } else if (box == person_edit) {
        PersonID = rec.SelfID;
    } else {
        BranchID = rec.SelfID;
    }
    // ID, box text and m_enterText are set together. If one lagged behind, edtBillDateExit would
    // clear the box or put the former name back.
    m_pickedId[box] = rec.SelfID;
    box->setText(rec.LongName);
    m_enterText[box] = rec.LongName;
    UpdateReceivedAndChange();
    return true;
}

bool TfrmBillPosRetail::FindRetailWare(const QString& text, int searchMode, bool weighed, ycb::TBaseArray& found)
{
    // A true result promises at least one record, which callers rely on when they call first()
    // without a check. Modes 0 to 2 load the goods directly, and a weighed code in those modes is
    // looked up as mode 1; other modes go through the picker and may return several goods.
    found.clear();
    if (searchMode >= 0 && searchMode <= 2)
        return LoadWareIntoRow(BillType, QString(), text, StockID, weighed ? 1 : searchMode, found) && !found.isEmpty();
    // 3: the goods picker's quick search (code, name, barcode or pinyin initials); 4: by name.
    // An exact code is taken without the picker showing itself.
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), searchMode == 3 ? QLatin1Char('8') : QLatin1Char('2'), text, QStringLiteral("00000"), StockID, BillType, 0x0007, picks) || picks.isEmpty())
        return false;
    found = picks;
    return true;
}

// Turns the input bar's text into FoundWares and fills the entry boxes from the first record. Then
// either the goods are added at once or the focus goes to the quantity, where Enter leads to
// EditBoxEnter and from there to AddScannedWare.
void TfrmBillPosRetail::EditNameEnter()
{
    if (EditMode == QLatin1Char('I'))
        return;
    const QString text = EditName->text();
    // Reset on each lookup, since AddScannedWare copies the flag into the new row and
    // LoadRowIntoEntryBoxes locks the quantity of such a row.
    WeighedFlag = false;
    double weighedQuantity = 0;
    ycb::TBaseArray found;
    // In mode 3 a leading plus asks for a search by name: "+apple" searches for "apple" in mode 4.
    if (text.startsWith(QLatin1Char('+')) && SearchMode == 3) {
        if (!FindRetailWare(text.mid(1).trimmed(), 4, false, found)) {
            tillNoGoods(EditName);
            return;
        }
    } else if (SysOption(49) && !ScaleLayout.prefix.isEmpty() && text.startsWith(ScaleLayout.prefix)) {
        QString code, number;
        ycb::retail::ParseScaleBarcode(ScaleLayout, text, code, number);
        WeighedFlag = true;
        // Length and bar type are tested before the lookup, so a barcode cut short is refused and
        // its partial code is not searched for.
        if (int(text.size()) != ScaleLayout.expectedLength() || (ScaleLayout.barType != 0 && ScaleLayout.barType != 1)
            || !FindRetailWare(code.trimmed(), SearchMode, true, found)) {
            tillNoGoods(EditName);
            return;
        }
        // A reference, so that a price written below stays in the record when found is copied to
        // FoundWares and is there when GetRetailPrice reads it again.
        ycb::TBaseRecord& w = found.first();
        const ycb::retail::WeighedLine line = ycb::retail::WeighedBarcodeLine(ScaleLayout, text, ycb::GetRetailPrice(w));
        weighedQuantity = line.quantity;
        // A goods without a retail price takes the amount as its price, at the user's level.
        if (line.priceFromAmount) {
            const QString field = ycb::GetRetailPriceField();
            if (field.compare(QLatin1String("PriceRetail"), Qt::CaseInsensitive) == 0)
                w.PriceRetail = line.price;
            else if (field.startsWith(QLatin1String("PrepPrice"), Qt::CaseInsensitive)) {
                double* levels[] = {&w.PrepPrice1, &w.PrepPrice2, &w.PrepPrice3, &w.PrepPrice4, &w.PrepPrice5, &w.PrepPrice6};
                // The level is the number after the nine letters of "PrepPrice": "PrepPrice3"
                // gives n = 3 and writes levels[2]. A name without a number gives 0 and changes
                // nothing.
                const int n = field.mid(9).toInt();
                if (n >= 1 && n <= 6)
                    *levels[n - 1] = line.price;
            }
        }
    } else if (text.trimmed().isEmpty() && SearchMode != 3) {
        return;
    } else if (!FindRetailWare(text.trimmed(), SearchMode, false, found)) {
        EditName->clear();
        // Modes 3 and 4 use the picker, where closing it without a choice also ends here, so no
        // "no such goods" message is shown for them.
        if (SearchMode != 3 && SearchMode != 4)
            tillNoGoods(EditName);
        return;
    }
    FoundWares = found;
    ycb::TBaseRecord& w = FoundWares.first();
    // These are starting values. PresetEntryFromWare must run after them, as it overwrites price
    // and discount with the goods' own discount and the timed promotion.
    EditQuantity->setText(QStringLiteral("1"));
    EditDiscount->setText(QStringLiteral("100"));
    EditPrice->setText(RoundByKindText(2, ycb::GetRetailPrice(w)));
    EditDisPrice->setText(EditPrice->text());
    EditName->setText(w.CodeName + QStringLiteral(" | ") + w.LongName);
    PresetEntryFromWare(w);
    if (WeighedFlag) {
        EditQuantity->setText(RoundByKindText(1, weighedQuantity));
        EditQuantity->setEnabled(false);
    } else {
        EditQuantity->setEnabled(true);
    }
    // Makes the composed text the confirmed one. Otherwise moving the focus to the quantity box
    // would put back the older text, and EditBoxEnter, which looks at EditName, could miss that a
    // goods is waiting to be added.
    m_enterText[EditName] = EditName->text();
    if (SysOption(110)) {
        EditQuantity->setFocus();
    } else {
        // The flag is off while the row is being added and then gets its former value back, so a
        // caller that had already switched it off still finds it off.
        const bool link = m_gridLink;
        m_gridLink = false;
        AddScannedWare();
        m_gridLink = link;
    }
    UpdateReceivedAndChange();
}

void TfrmBillPosRetail::PresetEntryFromWare(ycb::TBaseRecord& w)
{
    if (w.SaleDiscount > 0) {
        // The discount box shows percent while the record and column 22 hold a fraction: 0.85
        // becomes 85. A value that rounds to nothing is shown as 100, that is, no discount.
        EditDiscount->setText(RoundByKindText(4, w.SaleDiscount * 100));
        if (ParseFloat(EditDiscount->text()) < 0.00001)
            EditDiscount->setText(RoundByKindText(4, 100));
    }
    if (SysOption(2) && !EditPrice->isEnabled())
        EditPrice->setText(RoundByKindText(2, ycb::GetRetailPrice(w)));
    // Special-price goods take no timed promotion here, and FillRowFromWare keeps the same rule
    // for the row.
    if (w.SpecialPrice == 1)
        return;
    ycb::promotions::TimePromotionPrice promo;
    if (ycb::promotions::GetTimePromotionPrice(StockID, w.SelfID, ClientID, promo)) {
        // In the box a promotion can only lower the price: with 10 shown, a promotion price of 8
        // gives 8, and one of 12 leaves 10.
        if (promo.RetailPrice > 0 && ParseFloat(EditPrice->text()) > promo.RetailPrice)
            EditPrice->setText(RoundByKindText(2, promo.RetailPrice));
        if (promo.DisCount > 0)
            EditDiscount->setText(RoundByKindText(4, promo.DisCount * 100));
    }
}

// Checks the entry boxes, then puts each goods in FoundWares into a matching row or a free one.
// Each goes through batch, serials and recalculation before the boxes are reset for the next scan.
void TfrmBillPosRetail::AddScannedWare()
{
    double qty = ParseFloat(EditQuantity->text());
    double price = ParseFloat(EditPrice->text());
    const double discount = ParseFloat(EditDiscount->text());
    if (!(qty > 0 && price > 0 && discount > 0)) {
        if (discount <= 0) {
            tillStandardBox(QStringLiteral("商品折扣不能为零，请配置折扣。"), QStringLiteral("stop"));
            return;
        }
        if (price <= 0) {
            const ycb::TBaseRecord& w = FoundWares.value(0);
            if (EditPrice->isEnabled()) {
                EditPrice->setFocus();
            } else if (!w.LongName.isEmpty() && !w.SelfID.isEmpty()) {
                QString text;
                if (InputNumberBox(0, QStringLiteral("请输入商品单价"), QStringLiteral("商品单价："), text) <= 0 || ParseFloat(text) < 0)
                    return;
                // The loop below and FillRowFromWare read the price from EditPrice again, so the
                // typed price has to go into the box as well as the local variable. With price
                // 12.5 and discount 80 the discounted price is 12.5 * 80 / 100 = 10.
                price = ParseFloat(text);
                EditPrice->setText(RoundByKindText(2, price));
                EditDisPrice->setText(RoundByKindText(2, discount / 100 * price));
            }
        }
        if (qty <= 0) {
            tillStandardBox(QStringLiteral("商品数量不能为零，请输入数量。"), QStringLiteral("stop"));
            return;
        }
    }
    for (const ycb::TBaseRecord& w : FoundWares) {
        if (w.LongName.isEmpty() || w.SelfID.isEmpty())
            continue;
        int row = 0;
        // A goods with CostingMode 3 has its batch picked per row further down, so it does not
        // look for a row to join. Others match on goods, unit, colour and size, and gift rows are
        // passed over.
        if (w.CostingMode != 3)
            for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r) {
                const BillRow& b = Rows[size_t(r)];
                if (b.SelfID == w.SelfID && b.UnitID == w.UnitID && b.ColorID == w.ColorID && b.SizeID == w.SizeID && b.GiftFlag == 0) {
                    row = r;
                    break;
                }
            }
        if (row > 0 && SysOption(147)) {
            // Joining adds only the quantity, so 2 on the row and 3 in the box give 5. The row
            // keeps its own price and discount, and RecalcRetailRow below brings its amounts into
            // line.
            setCell(17, row, RoundByKindText(1, num(17, row) + ParseFloat(EditQuantity->text())));
        } else {
            row = 0;
            // The first row with an empty name column is free. When none is left the whole call
            // ends, and goods added earlier in this loop stay on the bill.
            for (int r = 1; r < MainGrid->RowCount(); ++r)
                if (cell(2, r).isEmpty()) {
                    row = r;
                    break;
                }
            if (row == 0) {
                tillStandardBox(QStringLiteral("录入的商品数目超出允许的最大数目！可到系统配置中增加。"), QStringLiteral("j"));
                return;
            }
            if (SortGroupMode == 1)
                row = insertUnderClass(w.ParentID, row);
            // The reference is taken only after insertUnderClass, because an insert into Rows can
            // move the stored records and leave an earlier reference dangling.
            BillRow& b = Rows[size_t(row)];
            b.SelfID = w.SelfID;
            b.ParentID = w.ParentID;
            b.IndexID = w.IndexID;
            b.CostingMode = w.CostingMode;
            FillRowFromWare(row, w);
            b.WeighedLine = WeighedFlag ? 1 : 0;
            // FillRowFromWare has just put the price it worked out into EditPrice, so writing the
            // box back keeps the result of the price rules.
            if (w.IsComboLine == 0) {
                setCell(17, row, RoundByKindText(1, ParseFloat(EditQuantity->text())));
                setCell(20, row, RoundByKindText(2, ParseFloat(EditPrice->text())));
            }
            // An unlocked discount box wins over the discount that FillRowFromWare worked out,
            // with 90 stored as 0.9. While the box is locked, or for a special-price goods, the
            // worked-out discount stays.
            if (EditDiscount->isEnabled() && b.SpecialPrice != 1 && hasColumn(22))
                setCell(22, row, RoundByKindText(4, ParseFloat(EditDiscount->text()) / 100));
        }
        setCell(0, row, QString::number(row));
        MainGrid->SetRow(row);
        if (Rows[size_t(row)].CostingMode == 3 && IsBillTypeInGroup(BillType, 1))
            PickRowBatch(row);
        AskNewRowSerialsAndBuyer(row);
        MainGrid->SetRow(row);
        RecalcRetailRow(row, false);
        // Emptying the name matters beyond looks: with text left in it, the next Enter in a number
        // box would add FoundWares again instead of editing the current row.
        EditName->clear();
        if (Rows[size_t(row)].StrictSerial != 1)
            EditQuantity->setText(QStringLiteral("1"));
        EditQuantity->setEnabled(true);
        EditPrice->setText(QStringLiteral("0"));
        EditDisPrice->setText(QStringLiteral("0"));
        EditName->setFocus();
    }
}

// The class order: a goods joins the rows of its class, under the lowest of them; later rows
// move down and the grid keeps its size.
int TfrmBillPosRetail::insertUnderClass(const QString& classId, int freeRow)
{
    // With the class on rows 2 and 4 and row 7 free, the goods goes to row 5 and old rows 5 and 6
    // become 6 and 7. If the class has no row yet, or its lowest row is directly above the free
    // one, the free row is used and nothing moves.
    int lowest = 0;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (!Rows[size_t(r)].SelfID.isEmpty() && Rows[size_t(r)].ParentID == classId)
            lowest = r;
    if (lowest == 0 || lowest + 1 >= freeRow)
        return freeRow;
    const int at = lowest + 1;
    MainGrid->InsertRow(at);
    // Grid and Rows share their row index, so each insert or delete in one needs the same in the
    // other.
    Rows.insert(Rows.begin() + at, BillRow());
    const int last = MainGrid->RowCount() - 1;
    // The extra row is taken off the bottom only when its record is empty, so a goods standing
    // there is not lost; the grid then stays one row longer.
    if (size_t(last) < Rows.size() && Rows[size_t(last)].SelfID.isEmpty()) {
        MainGrid->DeleteRow(last);
        Rows.pop_back();
    }
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (!Rows[size_t(r)].SelfID.isEmpty())
            setCell(0, r, QString::number(r));
    return at;
}

// Copies the goods into grid and record, then applies the price rules in turn: buyer's mode,
// tracked price, timed promotion, member price. Each starts from or overwrites what the one before
// left in column 20, so their order decides the final price.
void TfrmBillPosRetail::FillRowFromWare(int row, const ycb::TBaseRecord& w)
{
    setCell(1, row, w.CodeName);
    setCell(2, row, w.LongName);
    setCell(6, row, w.Barcode);
    setCell(7, row, w.Standard);
    setCell(8, row, w.WareType);
    setCell(9, row, w.BrandName);
    setCell(10, row, w.ProducingArea);
    setCell(50, row, w.UsefulLifeDay > 0 ? QString::number(w.UsefulLifeDay) : QString());
    setCell(48, row, RoundByKindText(1, w.StockQuantity));
    setCell(49, row, RoundByKindText(1, w.AvailableQuantity));
    setCell(20, row, EditPrice->text());
    setCell(35, row, RoundByKindText(2, w.PriceRetail));
    // A row without a tax rate takes the one of the row above, in percent; the first row gets 0.
    if (hasColumn(25) && num(25, row) < 0.00001)
        setCell(25, row, RoundByKindText(5, row > 1 ? num(25, row - 1) : 0));
    BillRow& b = Rows[size_t(row)];
    if (hasColumn(22)) {
        setCell(22, row, RoundByKindText(4, w.SaleDiscount));
        // WareDiscount keeps the goods' own figure, even 0, while the cell shows 1 in that case so
        // that the row is sold at full price.
        b.WareDiscount = w.SaleDiscount;
        if (num(22, row) < 0.00001)
            setCell(22, row, RoundByKindText(4, 1));
    }
    b.SelfID = w.SelfID;
    b.ParentID = w.ParentID;
    b.IndexID = w.IndexID;
    b.CostSumTo = b.CostPrice = 0;
    b.OrderBillType = b.OrderMasterID = b.OrderDetailID = 0;
    b.SourceBillType = b.SourceMasterID = b.SourceDetailID = 0;
    b.CostingMode = w.CostingMode;
    b.UnitNo = w.UnitRowNumber;
    b.UnitID = w.UnitID;
    b.UnitRate = w.UnitRate == 0 ? 1 : w.UnitRate;
    setCell(11, row, w.UnitName);
    b.StrictSerial = w.StrictSerial;
    b.SpecialPrice = w.SpecialPrice;
    b.IsServiceWare = w.IsServiceWare;
    // A row that already has a stock keeps it; only a row without one takes the stock of the bill.
    if (b.StockID.isEmpty()) {
        setCell(3, row, stock_edit->text());
        b.StockID = StockID;
    }
    // Price and discount: the buyer's price mode, price tracking, the timed promotion.
    const double mode = ycb::retail::BuyerModePrice(ClientPriceMode, w, SysOption(2), ycb::GetRetailPrice(w));
    const double price = ycb::retail::ApplyBuyerPriceMode(ClientPriceMode, num(20, row), mode);
    setCell(20, row, RoundByKindText(2, price));
    // Tracked prices are asked for by goods, customer and unit, so a bill without a customer skips
    // them.
    if (SysOption(116) && !ClientID.isEmpty()) {
        double buyPrice = 0, salePrice = 0, buyDiscount = 0, saleDiscount = 0;
        SrvTrackedPrice(w.SelfID, ClientID, b.UnitID, buyPrice, salePrice, buyDiscount, saleDiscount);
        if (BillType == 117) {
            setCell(20, row, std::abs(salePrice) > 0.00001 ? RoundByKindText(2, salePrice) : QString());
            if (SysOption(117) && saleDiscount >= 0.00001 && hasColumn(22))
                setCell(22, row, RoundByKindText(4, saleDiscount));
        }
    }
    if (b.SpecialPrice != 1) {
        ycb::promotions::TimePromotionPrice promo;
        if (ycb::promotions::GetTimePromotionPrice(StockID, w.SelfID, ClientID, promo)) {
            // Unlike the entry box, the row takes the promotion price whenever it is above 0, even
            // if it is higher than the current one. PromotionIndex records which promotion was
            // applied.
            if (promo.RetailPrice > 0) {
                setCell(20, row, RoundByKindText(2, promo.RetailPrice));
                b.Extra.PromotionIndex = promo.Index;
            }
            if (promo.DisCount > 0 && hasColumn(22)) {
                setCell(22, row, RoundByKindText(4, promo.DisCount));
                b.Extra.PromotionIndex = promo.Index;
            }
            // A promotion tied to a unit switches the row to it; ID, number, rate and name change
            // together so that the record and column 11 agree.
            if (promo.UnitNo >= 1) {
                b.UnitID = promo.UnitID;
                b.UnitNo = promo.UnitNo;
                b.UnitRate = promo.UnitRate == 0 ? 1 : promo.UnitRate;
                setCell(11, row, promo.UnitName);
            }
        }
    }
    // A card on the bill: the member price, and the member discount where it is lower.
    if (HasCardOnBill()) {
        setCell(20, row, RoundByKindText(2, ycb::members::GetMemberWarePrice(VIPCardID, w.SelfID, b.UnitID, 0, num(20, row))));
        // The member discount is exchanged in percent and kept here as a fraction, hence the * 100
        // going in and the / 100 coming out.
        const double member = ycb::members::GetMemberWarePrice(VIPCardID, w.SelfID, b.UnitID, 1, num(22, row) * 100) / 100;
        const double d = MinNonZero(member, CurrentDiscount / 100.0);
        // With option 39 the discounts multiply: 0.9 on the row and 0.95 for the member give
        // 0.855. Without it the two are not combined and MinNonZero picks one. A member discount
        // of 1 leaves the row alone.
        if (b.SpecialPrice != 1 && std::abs(d - 1) > 0.00001 && hasColumn(22))
            setCell(22, row, RoundByKindText(4, SysOption(39) ? num(22, row) * d : MinNonZero(num(22, row), d)));
    }
    // AddScannedWare writes EditPrice into column 20 after this call. Without this line the price
    // from before the rules would overwrite the one just worked out.
    EditPrice->setText(cell(20, row));
    b.Discount = hasColumn(22) ? num(22, row) : 1;
}

void TfrmBillPosRetail::PickRowBatch(int row)
{
    // The conditions are checked here again, so a call for another row or bill type does nothing.
    // Closing the batch window without a choice leaves the row as it was.
    if (row <= 0 || size_t(row) >= Rows.size())
        return;
    BillRow& b = Rows[size_t(row)];
    if (!IsBillTypeInGroup(BillType, 1) || b.CostingMode != 3)
        return;
    const QString stock = b.StockID.isEmpty() ? StockID : b.StockID;
    TStockBlockRecord block;
    if (!SelectWareStockBlock(b.SelfID, stock, b.PositionID, QString(), 3, QLatin1Char('S'), QLatin1Char('G'), GetCompanyID(), block))
        return;
    b.WareNumber = block.WareOrder;
    b.ProduceDate = block.ProduceDate;
    b.OverdueDate = block.OverdueDate;
    b.GermNumber = block.GermNumber;
    b.InspectNO = block.InspectNO;
    b.BlockNumber = block.BlockNumber;
    b.CostPrice = block.Price;
    setCell(12, row, block.ProduceDate);
    setCell(13, row, block.BlockNumber);
    if (SysOption(151) && num(50, row) > 0)
        b.OverdueDate = CalcValidDate(GetBusinessDate().toString(Qt::ISODate), int(num(50, row)));
    setCell(51, row, b.OverdueDate);
    setCell(52, row, b.GermNumber);
    setCell(53, row, b.InspectNO);
    setCell(39, row, RoundByKindText(1, block.FigureLength));
    setCell(40, row, RoundByKindText(1, block.FigureWidth));
    setCell(41, row, RoundByKindText(1, block.FigureHeight));
    setCell(42, row, block.FigureColor);
    double stockQty = 0, available = 0;
    // These figures are for the chosen batch and replace the ones FillRowFromWare took from the
    // goods. If the query fails, the earlier ones stay.
    if (GetWareStockQuantities(b.SelfID, stock, b.PositionID, 0, b.WareNumber, 0, b.UnitRate, stockQty, available)) {
        setCell(48, row, RoundByKindText(1, stockQty));
        setCell(49, row, RoundByKindText(1, available));
    }
}

// Reads the row's cells, has RecalcTillRow work out the amounts, and writes them to both the
// record and the grid. Row 0 means the current row. Nothing happens for a bill in mode 'I' or
// while PromotionRunning is set.
void TfrmBillPosRetail::RecalcRetailRow(int row, bool byDiscountedPrice)
{
    if (EditMode == QLatin1Char('I') || PromotionRunning)
        return;
    if (row == 0)
        row = MainGrid->Row();
    if (row <= 0 || size_t(row) >= Rows.size())
        return;
    TillRowInput in;
    in.quantity = num(17, row);
    in.price = num(20, row);
    in.discount = num(22, row);
    in.taxRatePercent = num(25, row);
    in.discountedPrice = num(23, row);
    in.byDiscountedPrice = byDiscountedPrice;
    in.hasDiscount = hasColumn(22);
    in.hasTax = hasColumn(25);
    const TillRowValues v = ycb::retail::RecalcTillRow(in);
    // A row reported as cleared loses its record and its cells together, and the totals are redone
    // at once because the normal path below is skipped.
    if (v.cleared) {
        Rows[size_t(row)].clear();
        MainGrid->ClearRow(row);
        RecalcRetailTotals();
        return;
    }
    // The record keeps every amount, also those of columns this grid leaves out.
    BillRow& b = Rows[size_t(row)];
    b.Quantity = in.quantity;
    b.Price = v.price;
    b.SumTo = v.amount;
    b.Discount = v.discount;
    b.DiscountPrice = v.discountedPrice;
    b.DiscountSumTo = v.discountedAmount;
    // Column 25 holds percent and the record a fraction: 13 is stored as 0.13.
    b.Tax = in.hasTax ? RoundByKind(5, in.taxRatePercent / 100) : 0;
    b.TaxAtion = v.tax;
    b.TaxPrice = v.taxPrice;
    b.TaxSumTo = v.taxAmount;
    // By their use here, rounding kind 1 is for quantities, 2 for prices, 3 for amounts, 4 for
    // discounts and 5 for tax rates. The rounded texts are what the next recalculation reads back.
    setCell(20, row, RoundByKindText(2, v.price));
    setCell(21, row, RoundByKindText(3, v.amount));
    if (hasColumn(27))
        setCell(27, row, RoundByKindText(2, v.taxPrice));
    if (hasColumn(28))
        setCell(28, row, RoundByKindText(3, v.taxAmount));
    if (hasColumn(26))
        setCell(26, row, RoundByKindText(3, v.tax));
    if (hasColumn(22))
        setCell(22, row, RoundByKindText(4, v.discount));
    if (hasColumn(23))
        setCell(23, row, RoundByKindText(2, v.discountedPrice));
    if (hasColumn(24))
        setCell(24, row, RoundByKindText(3, v.discountedAmount));
    // The amount at the retail price of column 35, before any price rule or discount: 3 pieces at
    // 12.5 give 37.5.
    if (hasColumn(36))
        setCell(36, row, RoundByKindText(3, in.quantity * num(35, row)));
    // Comes last, because the totals read column 21 and the record's TaxSumTo, both written above.
    RecalcRetailTotals();
}

void TfrmBillPosRetail::LoadRowIntoEntryBoxes(int row)
{
    if (row <= 0 || size_t(row) >= Rows.size())
        return;
    EditQuantity->setText(cell(17, row));
    // The cell's fraction is shown as percent, so 0.85 appears as 85.
    EditDiscount->setText(RoundByKindText(6, num(22, row) * 100));
    EditPrice->setText(cell(20, row));
    EditDisPrice->setText(cell(23, row));
    // An empty name box makes the next Enter in a number box edit this row rather than add a
    // goods.
    EditName->clear();
    // The quantity of a weighed row came from its barcode, so it is locked; a row with
    // StrictSerial 1 keeps the box enabled but read-only.
    EditQuantity->setEnabled(Rows[size_t(row)].WeighedLine == 0);
    if (cell(17, row).isEmpty()) {
        EditDiscount->setText(QStringLiteral("100"));
        EditQuantity->setText(QStringLiteral("1"));
        EditPrice->setText(QStringLiteral("0"));
        EditDisPrice->setText(QStringLiteral("0"));
    }
    EditQuantity->setReadOnly(Rows[size_t(row)].StrictSerial == 1);
}

bool TfrmBillPosRetail::rowIsSpecial(int row) const
{
    return row > 0 && size_t(row) < Rows.size() && Rows[size_t(row)].SpecialPrice == 1;
}

// Enter in a number box has two meanings. With text in EditName it adds the goods waiting there;
// otherwise it changes the current row, which must hold a goods. A change goes into the row's
// cells first, and RecalcRetailRow then works out the rest from them.
void TfrmBillPosRetail::EditBoxEnter(TExEdit* box)
{
    if (!EditName->text().trimmed().isEmpty()) {
        AddScannedWare();
        return;
    }
    const int row = MainGrid->Row();
    if (row <= 0 || size_t(row) >= Rows.size() || Rows[size_t(row)].SelfID.isEmpty())
        return;
    const double value = ParseFloat(box->text());
    if (IsInputOutOfRange(value, 0)) {
        box->clear();
        box->setFocus();
        return;
    }
    // A discount of 0 would sell the goods for nothing: refused as for a new goods, the row kept.
    const auto refuseZeroDiscount = [&] {
        tillStandardBox(QStringLiteral("商品折扣不能为零，请配置折扣。"), QStringLiteral("stop"));
        LoadRowIntoEntryBoxes(row);
        if (box == pnlSumTo)
            pnlSumTo->setText(cell(24, row));
        box->setFocus();
    };
    bool byDiscountedPrice = false;
    if (box == EditQuantity) {
        setCell(17, row, RoundByKindText(1, value));
    } else if (box == EditPrice) {
        if (rowIsSpecial(row)) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("该商品是特价商品，特价商品不能修改单价！"), QStringLiteral("myok"), answer);
            box->clear();
            return;
        }
        setCell(20, row, RoundByKindText(2, value));
    } else if (box == EditDiscount) {
        if (rowIsSpecial(row)) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("该商品是特价商品，特价商品不能修改折扣！"), QStringLiteral("myok"), answer);
            box->clear();
            return;
        }
        // The test is on the rounded value, since that is what the cell would hold: a tiny entry
        // that rounds to 0 is refused just like a typed 0.
        if (RoundByKind(4, value / 100) < 0.00001) {
            refuseZeroDiscount();
            return;
        }
        setCell(22, row, RoundByKindText(4, value / 100));
        setCell(23, row, EditDisPrice->text());
    } else if (box == EditDisPrice) {
        const double price = num(20, row);
        if (price != 0) {
            // A price of 20 and a discounted price of 15 give 75 percent, stored as 0.75. An entry
            // of 0 falls back to 100 percent and the full price. With a price of 0 there is
            // nothing to divide by, so the row stays as it is.
            double r = value / price * 100;
            if (r < 0.00001) {
                r = 100;
                EditDisPrice->setText(RoundByKindText(2, price));
            }
            EditDiscount->setText(RoundByKindText(4, r));
            setCell(23, row, EditDisPrice->text());
            setCell(22, row, RoundByKindText(4, r / 100));
            // Tells RecalcTillRow to start from the discounted price, so the typed figure is not
            // worked out again from the rounded discount.
            byDiscountedPrice = true;
        }
    } else if (box == pnlSumTo) {
        // A typed amount is turned into a discount: 4 pieces at 25 make 100, so typing 90 gives 90
        // percent and a discounted price of 22.5. If quantity or price is 0 no discount can be
        // worked out and the row keeps its own.
        const double base = num(17, row) * num(20, row);
        if (base != 0) {
            const double r = value / base * 100;
            if (RoundByKind(4, r / 100) < 0.00001) {
                refuseZeroDiscount();
                return;
            }
            EditDisPrice->setText(RoundByKindText(2, num(20, row) * r / 100));
            EditDiscount->setText(RoundByKindText(4, r));
            setCell(23, row, EditDisPrice->text());
            setCell(22, row, RoundByKindText(4, r / 100));
        }
    }
    RecalcRetailRow(row, byDiscountedPrice);
    // The row was recalculated from a rounded discount, so its amount can differ slightly from the
    // typed one; the box then shows what the row really came to.
    if (box == pnlSumTo)
        pnlSumTo->setText(cell(24, row));
    EditName->setFocus();
    UpdateReceivedAndChange();
}

void TfrmBillPosRetail::RecalcRetailTotals()
{
    // Runs before the rows are read, so that the sums below are taken after it.
    ApplyCardAmountBandDiscount();
    QList<ycb::retail::TillTotalsRow> rows;
    const bool tax = hasColumn(28) && hasColumn(25);
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        // The sum stops at the first row with neither quantity nor code, so the goods rows have to
        // stand without a gap.
        if (std::abs(num(17, r)) < 0.00001 && cell(1, r).isEmpty())
            break;
        ycb::retail::TillTotalsRow t;
        t.quantity = num(17, r);
        t.amount = num(21, r);
        const bool recorded = size_t(r) < Rows.size() && !Rows[size_t(r)].SelfID.isEmpty();
        // A recorded goods counts with the record's amount including tax, which exists even if the
        // grid leaves that column out. Other rows use the best column there is: amount with tax,
        // then discounted amount, then plain amount.
        t.realAmount = recorded ? Rows[size_t(r)].TaxSumTo : tax && !cell(28, r).isEmpty() ? num(28, r) : hasColumn(24) ? num(24, r) : num(21, r);
        rows << t;
    }
    const ycb::retail::TillTotals t = ycb::retail::SumTillRows(rows);
    lblQuantity->setText(RoundByKindText(1, t.quantity));
    lblSumTo->setText(RoundByKindText(3, t.amount));
    lblRealSumTo->setText(RoundByKindText(3, t.realAmount));
    lblPreferential->setText(RoundByKindText(3, t.preferential()));
    // The labels and NetTotal are set for every bill; rounding, cash and payment rows below are
    // touched only on a live bill that is not in mode 'I'.
    NetTotal = t.realAmount;
    if (!Live || EditMode == QLatin1Char('I'))
        return;
    // The rounding belongs to the old total, so it is dropped and, with option 111, worked out
    // anew. While the cashier is in the cash box it stays, so that the amount due does not shift
    // during typing.
    if (!money_edit->hasFocus())
        edtRasureChiao->setText(QString());
    if (SysOption(111) && !money_edit->hasFocus()) {
        const int mode = GetSysParam(QStringLiteral("RETAIL_RASURE_MODE"), QStringLiteral("0")).toInt();
        const int keep = GetSysParam(QStringLiteral("RETAIL_RASURE_CHiAO_DEC"), QStringLiteral("2")).toInt();
        double rasure = 0;
        if (ycb::retail::RasureDiscount(mode, keep, t.realAmount, rasure))
            edtRasureChiao->setText(RoundByKindText(3, rasure));
    }
    const double rasure = ParseFloat(edtRasureChiao->text());
    // The received amount passed in is exactly what is due: a total of 58.37 with 0.37 rounded off
    // counts as 58.00 received.
    const ycb::retail::TillChange c = ycb::retail::ComputeChange(t.realAmount, rasure, t.realAmount - rasure);
    money_edit->setText(RoundByKindText(3, CashDue()));
    lblChange->setText(RoundByKindText(3, c.change));
    lblFactSumTo->setText(RoundByKindText(3, c.kept));
    FillDefaultPayRow(true);
    if (isVisible() && PosLineDisplay)
        PosLineDisplay->ShowAmount(lblRealSumTo->text(), 2);
}

void TfrmBillPosRetail::UpdateReceivedAndChange()
{
    const double handed = ParseFloat(money_edit->text());
    const double realTotal = ParseFloat(lblRealSumTo->text());
    const double rasure = ParseFloat(edtRasureChiao->text());
    // The part of the bill not covered by cash. With a total of 100, no rounding and 60 due in
    // cash, 40 is paid apart; if 70 is handed over, 110 is counted against the 100.
    const double paidApart = realTotal - rasure - CashDue();
    // Nothing handed over and nothing paid apart: no amount to count the change from yet.
    if (handed == 0 && std::abs(paidApart) < 0.00001)
        return;
    const ycb::retail::TillChange c = ycb::retail::ComputeChange(realTotal, rasure, handed + paidApart);
    lblChange->setText(RoundByKindText(3, c.change));
    lblFactSumTo->setText(RoundByKindText(3, c.kept));
    if (Live && PosLineDisplay)
        PosLineDisplay->ShowAmount(money_edit->text(), 3);
}

void TfrmBillPosRetail::RasureBoxExit()
{
    const QString limitText = GetSysParam(QStringLiteral("RETAIL_RASURE_MAX_HINT"), QStringLiteral("1"));
    const double limit = ParseFloat(limitText);
    const double rasure = ParseFloat(edtRasureChiao->text());
    // Reaching the limit is enough to be asked: with a limit of 1, 0.99 passes and 1.00 brings the
    // question. A limit of 0 or less turns the question off.
    if (limit > 0 && rasure >= limit) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("抹零优惠大于或等于") + limitText + QStringLiteral("，是否继续！"),
                        QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
        if (answer != QLatin1String("myok")) {
            // A refusal brings the cashier back to the rounding box with the amount still in it,
            // ready to be corrected.
            edtRasureChiao->setFocus();
            UpdateReceivedAndChange();
        }
        return;
    }
    money_edit->setText(RoundByKindText(3, CashDue()));
    UpdateReceivedAndChange();
}

void TfrmBillPosRetail::DiscountPermission()
{
    // Already unlocked boxes need no password; this only moves the focus to the discount. Once
    // unlocked they stay so until tbiCancelRightCardPasswordClick locks them.
    if (EditDiscount->isEnabled()) {
        EditDiscount->setFocus();
        return;
    }
    QString text;
    if (InputTextBox(3, QStringLiteral("折扣权限密码"), QStringLiteral("请输："), text) <= 0 || text.isEmpty())
        return;
    // A wrong password says nothing and leaves the boxes as they were.
    if (text != GetSysParam(QStringLiteral("RightCardForDiscountPassWord"), QString()))
        return;
    // Enabling the box also changes how goods are added, as AddScannedWare lets an enabled
    // discount box override the discount from the price rules.
    EditDiscount->setEnabled(true);
    EditDisPrice->setEnabled(true);
    EditDiscount->setFocus();
}

void TfrmBillPosRetail::tbiCancelRightCardPasswordClick()
{
    // Locks the price box as well, which DiscountPermission does not open. With it locked,
    // AddScannedWare asks for a missing price in an input window.
    EditPrice->setEnabled(false);
    EditDiscount->setEnabled(false);
    EditDisPrice->setEnabled(false);
}

void TfrmBillPosRetail::WholeBillDiscountEnter()
{
    // This box holds a fraction, unlike EditDiscount: 0.9 means 90 percent, and 1 is no discount.
    const double second = RoundByKind(4, ParseFloat(edt_DefDiscount->text()));
    if (second < 0.00001) {
        tillStandardBox(QStringLiteral("商品折扣不能为零，请配置折扣。"), QStringLiteral("stop"));
        // The last accepted discount is kept as a property on the box, so a refused entry can be
        // replaced by it, or by 1 if none was accepted yet.
        const QVariant applied = edt_DefDiscount->property("tillApplied");
        edt_DefDiscount->setText(RoundByKindText(4, applied.isValid() ? applied.toDouble() : 1.0));
        edt_DefDiscount->setFocus();
        return;
    }
    edt_DefDiscount->setText(RoundByKindText(4, second));
    edt_DefDiscount->setProperty("tillApplied", second);
    // The whole-bill discount only lowers a row's discount; special-price rows keep theirs.
    ApplyTillMemberPrices(CurrentDiscount / 100.0, second);
    edtRasureChiao->setFocus();
}
