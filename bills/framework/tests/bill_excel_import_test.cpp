// 从EXCEL导入 of a purchase bill as a user works it: the export menu's item, the file dialog, the
// rows placed and recalculated, the wares not found listed; the bill then posts as typed rows do.
#include "bills/framework/BillGridColumns.h"
#include "bills/trade/tests/TradeFixture.h"
#include "core/login/LoginContext.h"
#include "core/util/NumberUtils.h"
#include "tests/support/SheetFile.h"

#include <QtWidgets/QMenu>

namespace billexcelimporttest {

QString u(const char* s) { return QString::fromUtf8(s); }

class BillExcelImport : public tradetest::TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("excelrows"))); }

    // 从EXCEL导入 with `rows` as the chosen workbook; the texts of the message boxes shown.
    QStringList import(TfrmBillSellBuy& f, const QList<QStringList>& rows, bool choose = true)
    {
        const QString book = dir.filePath(QStringLiteral("rows.xlsx"));
        EXPECT_TRUE(testsupport::WriteSheetFile(book, rows));
        // Reset on entry, so the count read after a call covers that call alone.
        fileDialogs = 0;
        // The hook has to be in place before the action is triggered. It rejects the dialog when
        // no file is to be chosen or ChooseFileIn fails, so the modal call returns instead of
        // waiting for a user.
        ScopedModalHook files([&](QDialog& d) {
            ++fileDialogs;
            if (!choose || !testsupport::ChooseFileIn(d, book))
                d.reject();
        });
        ScopedMessageAnswers said({u("myok"), u("myok")});
        f.nExcelToInput->trigger();
        return said.texts();
    }
    int fileDialogs = 0;
};

TEST_F(BillExcelImport, SheetRowsBecomeBillRowsByTheGridsCaptions)
{
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    ASSERT_TRUE(f->tbExport->menu()->actions().contains(f->nExcelToInput));
    EXPECT_EQ(f->nExcelToInput->text(), u("从EXCEL导入"));
    // The sheet has its own column order, memo first, so a match by position would put values into
    // the wrong cells. The code P999 in the middle row belongs to no ware.
    const QStringList said = import(*f, {{u("备注"), u("商品编号"), u("数量"), u("单价"), u("商品名称")},
                                         {u("第一行"), goodsCode(0), QStringLiteral("2"), QStringLiteral("5"), QString()},
                                         {QString(), QStringLiteral("P999"), QStringLiteral("1"), QStringLiteral("1"), u("无此商品")},
                                         {QString(), goodsCode(1), QStringLiteral("3"), QStringLiteral("4.5"), QString()}});
    // The sheet has no 条码 column, so the third value of the listed ware is empty and its text ends
    // in a comma.
    EXPECT_EQ(said, QStringList{u("[商品编号, 商品名称, 条码]  [P999,无此商品,]\r以上商品导入失败！")});
    // The refused row leaves no gap: the third sheet row lands on bill row 2. The sheet has no
    // amount column either, so column 21 must come from 2 × 5 = 10 and 3 × 4.5 = 13.5.
    const struct {
        int row;
        const char* name;
        double qty, price, amount;
        const char* memo;
    } rows[] = {{1, "机油滤清器", 2, 5, 10, "第一行"}, {2, "刹车片", 3, 4.5, 13.5, ""}};
    for (const auto& r : rows) {
        EXPECT_EQ(f->Cell(2, r.row), u(r.name)) << r.row;
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(17, r.row)), r.qty) << r.row;
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(20, r.row)), r.price) << r.row;
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(21, r.row)), r.amount) << r.row << " recalculated from the price";
        EXPECT_EQ(f->Cell(45, r.row), u(r.memo)) << r.row;
    }
    EXPECT_TRUE(f->Cell(2, 3).isEmpty());
    EXPECT_TRUE(f->BillChanged);
}

TEST_F(BillExcelImport, WithoutTheRightOrAFileNothingIsPlaced)
{
    TfrmBillSellBuy* f = open(112);
    ASSERT_TRUE(f);
    header(*f, QStringLiteral("S01"));
    const QList<QStringList> rows{{u("商品编号"), u("数量")}, {goodsCode(0), QStringLiteral("1")}};
    import(*f, rows, false);
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_TRUE(f->Cell(2, 1).isEmpty());
    // The user id and the rights text change together: another operator, with '0' at all 5000
    // positions. The id is put back right after the import.
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = QString(5000, QLatin1Char('0'));
    const QStringList said = import(*f, rows);
    LoginContext().UserID = QStringLiteral("00000");
    // No file dialog at all shows that the right is checked before a file is asked for.
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_EQ(said.size(), 1) << "the rights message";
    EXPECT_TRUE(f->Cell(2, 1).isEmpty());
}

} // namespace billexcelimporttest
