// 导入 of the opening stock list: opening lines of the chosen warehouse (and position) from
// Sheet1 of a workbook. The lines go to the server in one call that keeps all of them or, when
// one is refused, none; the refusal names the sheet row and the goods.
#include "bills/entry/lines/uQuerySerialNo.h"
#include "queries/openings/OpeningShared.h"
#include "queries/openings/uQueryStockWareInit.h"
#include "forms/MessageForm.h"
#include "forms/SheetImport.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QApplication>

#include <cmath>

namespace openingimport {

// The first filled field decides, in the order barcode, code, name. A barcode that finds nothing
// ends the search with an empty ID, even if the row's code or name would match.
QString findGoods(const QString& barcode, const QString& code, const QString& name)
{
    QString goods;
    if (!barcode.isEmpty())
        return ycb::FindSelfIDByCode(QStringLiteral("AAAAAFT"), barcode, QLatin1Char('1'), goods) ? goods : QString();
    if (!code.isEmpty())
        return ycb::FindSelfIDByCode(QStringLiteral("AAAAAFT"), code, QLatin1Char('1'), goods) ? goods : QString();
    return name.isEmpty() ? QString() : ycb::GetIDByLongName(QStringLiteral("AAAAAFT"), name);
}

// Same codes as TellStockLineFailure, but the text names the goods, since an import holds many
// lines.
QString lineFailure(int code, const QString& goods)
{
    const QString serial = ycb::openings::SerialTerm();
    switch (code) {
    case -201: return QStringLiteral("仓库已经分类或删除，请检查！");
    case -200: return QStringLiteral("商品[") + goods + QStringLiteral("]已经分类或删除，请检查！");
    case -130: return QStringLiteral("商品[") + goods + QStringLiteral("]不可以使用参考数量功能！");
    case -100: return QStringLiteral("期初建账已经完成，不能修改期初！");
    case -52: return QStringLiteral("商品[") + goods + QStringLiteral("]库存中已存在相同") + serial + QStringLiteral("！");
    case -3: return QStringLiteral("商品[") + goods + QStringLiteral("]库存数量不能小于零！");
    default: return QStringLiteral("系统操作数据库失败，错误代码") + QString::number(code);
    }
}

} // namespace openingimport


void TfrmQueryStockWareInit::tbAddClick()
{
    // Every imported line is booked to StockID, so one real warehouse is needed; "%" stands for
    // all.
    if (StockID.isEmpty() || StockID == QLatin1String("%")) {
        ycb::openings::TellError(QStringLiteral("必须先选择仓库再执行导入操作！"));
        return;
    }
    // "All positions" and the root "00000" name no single position, so the lines then go out with
    // an empty one.
    const QString position = PositionID == QLatin1String("%") || PositionID == QLatin1String("00000") ? QString() : PositionID;
    const QString serial = ycb::openings::SerialTerm();
    const QString question = QStringLiteral("该操作会从Excel文件中导入数据到期初库存中，\r\n选择的Excel文件列头必须和表格中的列名相同。\r\n"
                                            "[成本均价]和[库存总额]，Excel可只保留一列。\r\n提示[商品条码][")
                             + serial + QStringLiteral("]，") + serial + QStringLiteral("以符号|分割。\r\n是否确定要执行该操作？");
    TImportSheet sheet;
    if (!AskAndOpenImportSheet(this, question, sheet))
        return;

    const QString user = GetUserID(), company = GetSelectedCompanyID();
    // Remembers which of the two value columns the sheet has, because the missing one is worked
    // out from the other.
    const bool hasPrice = sheet.Has(QStringLiteral("成本均价")), hasAmount = sheet.Has(QStringLiteral("库存总额"));
    QVariantList lines;
    QList<int> sheetRows;
    QStringList goodsTexts;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int row = 0; row < sheet.RowCount(); ++row) {
        auto t = [&](const QString& caption) { return sheet.Cell(row, caption); };
        auto u = [&](const char* caption) { return t(QString::fromUtf8(caption)); };
        const QString code = u("商品编号"), name = u("商品名称");
        const double qty = ParseFloat(u("库存数量")), refer = ParseFloat(u("参考数量"));
        double price = ParseFloat(u("成本均价")), amount = ParseFloat(u("库存总额"));
        // Without a price column, quantity 4 and amount 50 give a price of 12.5. The test keeps a
        // zero quantity from being a divisor.
        if (!hasPrice && qty != 0)
            price = amount / qty;
        // Without an amount column, or with an amount of 0, quantity 4 at 12.5 gives 50.
        if (!hasAmount || amount == 0)
            amount = qty * price;
        // A price wins over the sheet's amount: quantity 4, price 12.5 and amount 60 are sent as
        // 50. The sheet's amount stands only when the price is 0.
        if (price != 0)
            amount = price * qty;
        const QString goods = openingimport::findGoods(u("条码"), code, name);
        // Rows without a known goods or a quantity above zero are passed over without a message
        // and don't stop the import. Written as !(qty > 0), the test also drops a NaN.
        if (goods.isEmpty() || !(qty > 0))
            continue;
        // The values follow the argument order of SaveOpeningBalance, with -1 as the mode of an
        // import. The outer QVariant matters: a bare QVariantList would be appended element by
        // element instead of as one line.
        lines << QVariant(QVariantList{user, company, -1, -1, ycb::SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")),
                                       goods, QString(), QString(), StockID, position, QStringLiteral("00"), qty, refer,
                                       price, amount, u("批号"), u("生产日期"), u("失效日期"), u("批号I"), u("批号II"), 0,
                                       u("供应商"), ycb::entry::ParseSerialNoText(t(serial))});
        // Grows in step with `lines`, because skipped rows break the link between line number and
        // sheet row. Row 0 of the data is row 2 of the sheet.
        sheetRows << row + 2; // the header is the sheet's row 1
        goodsTexts << code + QLatin1Char('|') + name;
    }
    int code = 0, bad = 0;
    try {
        const QVariantList r = CallServerByName(QStringLiteral("SrvImportOpeningStock"), {user, company, lines, 0, 0});
        // The fourth value of the reply is the refused line, counted from 1; 0 means none was
        // named.
        bad = r.value(3).toInt();
        code = ResultCode(r);
    } catch (const ServerCallError&) {
        // A failed call becomes an ordinary negative code with `bad` still 0, so it is told below
        // without a row, and the wait cursor is still restored.
        code = -1;
    }
    QApplication::restoreOverrideCursor();
    if (code < 0) {
        QString text = bad > 0 && bad <= sheetRows.size() ? openingimport::lineFailure(code, goodsTexts[bad - 1]) : openingimport::lineFailure(code, QString());
        if (bad > 0 && bad <= sheetRows.size())
            text += QStringLiteral("\r出错行：第%1行，本次导入的数据均未保存。").arg(sheetRows[bad - 1]);
        ycb::openings::TellError(text);
        return;
    }
    // Reached only when the code isn't negative, so a refused import leaves the list as it was.
    PostRefresh();
}
