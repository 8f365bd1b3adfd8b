/*
 * Holds what the stock report windows share: prompts for search texts and warehouse, column access
 * by design index, openers for related windows, and conversion of values to text and numbers. The
 * goods search and the openers go through callbacks in StockReportLinks. If a callback isn't set,
 * an opener does nothing, while the goods search falls back to ShowStockSearchBox.
 */
#include "queries/stock/StockReportCommon.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "core/login/Rights.h"
#include "core/login/LoginContext.h"
#include "core/server/ClientDataSet.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockCalls.h"
#include "bills/framework/StockLinks.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <charconv>
#include <cmath>
#include <limits>

bool AskGoodsSearch(TStockSearch& s, bool showSupplier)
{
    if (const auto& box = StockReportLinks().ShowBasicInfoSearch)
        return box(QLatin1Char('P'), s.All, s.Code, s.Name, s.Barcode, s.Standard, s.Model, s.Supplier, s.Memo, showSupplier);
    return ShowStockSearchBox(QLatin1Char('P'), s.All, s.Code, s.Name, s.Barcode, s.Standard, s.Model, s.Supplier, s.Memo,
                              showSupplier);
}

bool AskWarehouse(QString& stockId, QString& stockName, const QString& companyId)
{
    ycb::TBaseArray picks;
    // A pick with a blank id counts as no choice. On false both output strings keep their old
    // values.
    if (!SelectBasic(QLatin1Char('K'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 8, picks, 0,
                     QString(), QString(), QString(), companyId)
        || picks.isEmpty() || picks[0].SelfID.trimmed().isEmpty())
        return false;
    stockId = picks[0].SelfID;
    stockName = picks[0].LongName;
    if (stockName.isEmpty()) {
        // The lookup takes the id and returns the name in the same variable, so it works on a copy
        // and stockId survives. The other five stay empty.
        QString account, ware, client, employee, branch, stock = stockId;
        ycb::GetFilterNames(account, ware, client, employee, branch, stock, QLatin1Char('N'));
        stockName = stock;
    }
    return true;
}

void OpenGoodsLedger(int rightNo, const QString& goodsId, const QString& stockId, const QString& companyId)
{
    if (goodsId.isEmpty())
        return;
    if (const auto& open = StockReportLinks().ShowDetailAccountBook)
        open(rightNo, QLatin1Char('P'), ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")), goodsId, stockId,
             GetSysParam(QStringLiteral("PERIOD"), QString()), QString(), companyId);
}

QString StockOwner() { return SysOption(176) ? QStringLiteral("00000") : GetUserID(); }

// Zero shows as an empty cell. The test is on the unrounded value, so 0.0000000004 is blank, while
// 0.001 goes to the rounding of its kind.
QString ReportValueText(int kind, double value)
{
    return std::abs(value) < 1e-9 ? QString() : RoundByKindText(kind, value);
}

// Returns a design index, not a position. If the column with design index 3 was moved to position
// 1, the caption is read at 1 and the answer is 3. The first match wins, and -1 means none.
int ColumnOfCaption(const TStringExGrid& grid, const QString& caption)
{
    for (int d = 0; d < grid.ColCount(); ++d) {
        const int pos = grid.GetColByColIndex(d);
        if (pos >= 0 && grid.GridCol(pos)->Caption() == caption)
            return d;
    }
    return -1;
}

// Null when the design index has no position in the grid, so callers must test the result.
TGridCol* DesignCol(TStringExGrid& grid, int designCol)
{
    const int pos = grid.GetColByColIndex(designCol);
    return pos >= 0 ? grid.GridCol(pos) : nullptr;
}

void HideDesignCol(TStringExGrid& grid, int designCol)
{
    if (TGridCol* col = DesignCol(grid, designCol)) {
        col->IsSystemID = true;
        // HideCol is given a position, so the design index has to be converted first.
        grid.HideCol(grid.GetColByColIndex(designCol));
    }
}

void StockReportMessage(const QString& caption, const QString& text, const QString& icon)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// Qt keeps override cursors on a stack, so these objects may be nested, and the destructor
// restores the cursor on an early return or an exception too.
TStockWaitCursor::TStockWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
TStockWaitCursor::~TStockWaitCursor() { QApplication::restoreOverrideCursor(); }

// Replaces the grid's OnKeyDown handler. The callbacks are copied into it, so whatever they
// capture must live as long as the handler. A handled key is set to 0; if its callback is empty,
// the key passes through unchanged.
void OnGridKeys(TStringExGrid& grid, std::function<void()> enter, std::function<void()> escape)
{
    grid.OnKeyDown = [enter, escape](QObject*, int& key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enter) {
            enter();
            key = 0;
        } else if (key == Qt::Key_Escape && escape) {
            escape();
            key = 0;
        }
    };
}

// Reads column 1 of the link grid at the current row; without a link grid, or on row 0 or above
// it, the answer is empty.
QString CurrentLinkID(const TStringExGrid& grid)
{
    const TStringExGrid* link = grid.LinkGrid();
    const int row = grid.Row();
    return link && row > 0 ? link->Cells(1, row) : QString();
}

void OpenGoodsMemo(const QString& goodsId)
{
    QString memo;
    if (const auto& open = StockReportLinks().SelectBasicInfoMemo)
        open(goodsId, memo);
}

void OpenGoodsSerials(const QString& goodsId, const QString& companyId)
{
    if (!CheckRight(587, 1, true))
        return;
    if (const auto& open = StockReportLinks().ShowSerialNoSelect)
        open(QStringLiteral("StockWare"), goodsId, companyId, QStringLiteral("%"));
}

// Gives the number that the value's text would parse to, but skips making the text for doubles
// that survive it unchanged. Zero returns at once, and -0.0 becomes 0.0. Infinities, NaN and
// subnormal numbers take the text path, as do other types.
double FigureOfValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double) {
        // The text keeps fifteen digits: a double whose shortest digits are no more reads back
        // as itself.
        const double d = *static_cast<const double*>(value.constData());
        if (d == 0)
            return 0.0;
        if (std::isfinite(d) && std::fabs(d) >= std::numeric_limits<double>::min()) {
            char buf[40];
            // Without a precision, to_chars writes the shortest digits that read back exactly. 0.1
            // needs one and is returned directly; 0.1 + 0.2 needs 17 (3.0000000000000004e-01) and
            // goes through the text. The scientific form adds no padding zeros, and the count
            // stops at the 'e' to leave out the exponent.
            const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
            int digits = 0;
            for (const char* p = buf; p < res.ptr && *p != 'e'; ++p)
                digits += *p >= '0' && *p <= '9';
            if (digits <= 15)
                return d;
        }
    }
    return ParseFloat(TField::ValueText(value));
}

// A 64-bit value outside the int range gives 0 instead of being cut off: 3000000000 becomes 0.
// Other types, plain int included, are parsed from their text.
int IntegerOfValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong) {
        const qint64 n = *static_cast<const qint64*>(value.constData());
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int(n) : 0;
    }
    return ParseInt(TField::ValueText(value));
}
