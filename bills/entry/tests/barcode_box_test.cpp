// The barcode entry box the user's way: the bill window's 条码 opens it, codes are typed and
// Enter pressed, and each found goods becomes a line of the bill through the in-process server.
#include "bills/entry/EntryLinks.h"
#include "bills/entry/checks/uBillBarCodeInput.h"
#include "bills/trade/tests/TradeFixture.h"
#include "masterdata/select/uSelectBasic.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace barcodeboxtest {

using namespace tradetest;

// A UDI code of rule 1: (01) fourteen digits from position 3, (10) a batch of six from 19.
const QString kUdiCode = QStringLiteral("0106901234567892") + QStringLiteral("10LOT001");

// Each test opens a bill, fills its header and passes a lambda to inBox, which runs it while the
// box is on screen; the bill rows, the recorded messages and `sounds` are checked after the box
// has closed. SetUp prepares goods[2] as the strict-serial goods that also has a UDI rule, so the
// other goods serve as plain ones.
class BarCodeBoxTest : public TradeFixture {
protected:
    void SetUp() override
    {
        // An ASSERT that fails inside a called function only leaves that function, so this wrapper
        // is what stops SetUp before it uses `db` and `goods`.
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0054")));
        InstallBillEntryLinks();
        TfrmBillBarCodeInput::SoundPlayer() = [this](const QString& file) { sounds << file; };
        // The columns ending in B are start positions counted from 1, those ending in E are
        // lengths. For kUdiCode, 3 and 14 cut characters 3 to 16, "06901234567892", which must
        // equal the BarCode given to goods[2]; 19 and 6 cut "LOT001". Change the code, the rule or
        // the barcode and the other two must follow.
        ASSERT_TRUE(db->exec(
            QStringLiteral("INSERT INTO AAAACIL(IndexID, Name, CodeLength, WareCodeB, WareCodeE, BatchNumberB, BatchNumberE) "
                           "VALUES(1, 'GS1', 0, 3, 14, 19, 6);"
                           "UPDATE AAAAAFT SET StrictSerial = 1, BarCode = '06901234567892', UDIBarCodeID = 1 "
                           "WHERE SelfID = '%1'")
                .arg(goods[2])));
    }

    void TearDown() override
    {
        // BarCodeInputBox() is reached through the class and not through one bill, so whatever is
        // set there would stay for the next test in the process.
        TfrmBaseBillForm::BarCodeInputBox() = nullptr;
        TradeFixture::TearDown();
    }

    // Opens the box from the bill's 条码 button and hands it to `drive` with the messages it
    // shows recorded; the box is closed afterwards like the user's Esc.
    QStringList inBox(TfrmBillSellBuy& f, const std::function<void(TfrmBillBarCodeInput&)>& drive)
    {
        QStringList texts;
        bool opened = false;
        // The hook has to be in place before the button is triggered, because the box runs inside
        // trigger() and is driven from here. A dialog of another type makes the cast null and is
        // left alone.
        ScopedModalHook hook([&](QDialog& d) {
            auto* box = qobject_cast<TfrmBillBarCodeInput*>(&d);
            if (!box)
                return; // the selection dialog of a fuzzy search: closed without a choice
            opened = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("条码录入框"));
            ScopedMessageAnswers answers;
            drive(*box);
            // Read while `answers` is still in scope and before Esc is sent, so the list holds
            // just the messages that `drive` caused.
            texts = answers.texts();
            QTest::keyClick(box->edtBarCode, Qt::Key_Escape);
        });
        f.tbInputBarCode->trigger();
        // Without this flag a box that never appeared would go unnoticed: the lambda would not
        // run, none of its expectations would fail, and the empty message list would look like
        // success.
        EXPECT_TRUE(opened);
        return texts;
    }

    static void scan(TfrmBillBarCodeInput& box, const QString& code)
    {
        // setText replaces whatever an earlier scan left in the edit, so the code handed over is
        // exactly `code` even after a refused one.
        box.edtBarCode->setText(code);
        QTest::keyClick(box.edtBarCode, Qt::Key_Return);
    }

    static int lines(TfrmBillSellBuy& f)
    {
        // Counting starts at 1 because the first goods line of a bill is BillRows[1]; rows not in
        // use are skipped.
        int n = 0;
        for (size_t r = 1; r < f.BillRows.size(); ++r)
            n += f.BillRows[r].isUsed() ? 1 : 0;
        return n;
    }

    // Collected over the whole test, so a test with several cases clears it before each one.
    QStringList sounds;
};

TEST_F(BarCodeBoxTest, TheLockKeepsTheQuantityForEveryScan)
{
    // The three numbers are what each scan should book. The quantity 5 is typed once: with the
    // lock it stays for all three scans, without it the first scan uses it up and the box falls
    // back to 1.
    const struct {
        bool locked;
        double quantities[3];
        const char* quantityAfter;
    } cases[] = {
        {true, {5, 5, 5}, "5"},
        {false, {5, 1, 1}, "1"},
    };
    for (const auto& c : cases) {
        TfrmBillSellBuy* f = open(112);
        header(*f, QStringLiteral("S01"));
        QString after;
        const QStringList shown = inBox(*f, [&](TfrmBillBarCodeInput& box) {
            box.SetCodeType(TfrmBillBarCodeInput::ctBarCode);
            box.cbxLock->setChecked(c.locked);
            box.edtQuantity->setText(QStringLiteral("5"));
            for (int i = 0; i < 2; ++i)
                scan(box, goodsCode(i));
            scan(box, goodsCode(0)); // the same goods again: a line of its own or merged by the bill
            after = box.edtQuantity->text();
            EXPECT_TRUE(box.edtBarCode->text().isEmpty());
        });
        EXPECT_EQ(shown, QStringList()) << c.locked;
        EXPECT_EQ(after, QLatin1String(c.quantityAfter)) << c.locked;
        // Summed by goods over all rows, so the result is the same whether the bill merges the
        // repeated goods or gives it a second line. Locked gives 5 + 5 = 10 for goods[0] and 5 for
        // goods[1]; unlocked gives 5 + 1 = 6 and 1.
        double first = 0, second = 0;
        for (size_t r = 1; r < f->BillRows.size(); ++r) {
            if (f->BillRows[r].SelfID == goods[0])
                first += f->BillRows[r].Quantity;
            if (f->BillRows[r].SelfID == goods[1])
                second += f->BillRows[r].Quantity;
        }
        EXPECT_DOUBLE_EQ(first, c.quantities[0] + c.quantities[2]) << c.locked;
        EXPECT_DOUBLE_EQ(second, c.quantities[1]) << c.locked;
    }
}

TEST_F(BarCodeBoxTest, EachCodeTypeFindsItsGoodsOrSaysSo)
{
    const QString notFound = QStringLiteral("未找到指定商品，请重新输入！");
    // A row with an empty message expects one line and silence; a row with a message expects that
    // single message, one sound and no line.
    const struct {
        const char* name;
        int type;
        QString code;
        QString message; // empty: the goods became a line
        int sounds;
    } cases[] = {
        {"barcode by code", TfrmBillBarCodeInput::ctBarCode, QStringLiteral("P002"), {}, 0},
        {"unknown barcode", TfrmBillBarCodeInput::ctBarCode, QStringLiteral("NOPE"), notFound, 1},
        {"fuzzy with one match", TfrmBillBarCodeInput::ctFuzzy, QStringLiteral("P001"), {}, 0},
        {"fuzzy closed without a choice", TfrmBillBarCodeInput::ctFuzzy, QStringLiteral("没有这种货"), notFound, 1},
        // The goods is under strict serial control: by UDI code it goes in without a serial.
        {"UDI code", TfrmBillBarCodeInput::ctUdi, kUdiCode, {}, 0},
        {"UDI code of no goods", TfrmBillBarCodeInput::ctUdi, QStringLiteral("0106999999999999"), notFound, 1},
        {"a plain barcode is no UDI code", TfrmBillBarCodeInput::ctUdi, QStringLiteral("P002"), notFound, 1},
        {"strict serial goods by barcode", TfrmBillBarCodeInput::ctBarCode, QStringLiteral("06901234567892"),
         QStringLiteral("条码录入模式强制序列商品只能录入序列号！"), 1},
    };
    for (const auto& c : cases) {
        // A new bill for each case, since lines() counts the whole bill and a line from an earlier
        // case would spoil the count.
        TfrmBillSellBuy* f = open(112);
        header(*f, QStringLiteral("S01"));
        sounds.clear();
        QString codeLeft, quantityLeft;
        const QStringList shown = inBox(*f, [&](TfrmBillBarCodeInput& box) {
            // Set in every case because the box remembers its code type from one opening to the
            // next.
            box.SetCodeType(c.type);
            box.edtQuantity->setText(QStringLiteral("2"));
            scan(box, c.code);
            // Copied out here because the box is only at hand while the lambda runs; the checks
            // follow after it has closed.
            codeLeft = box.edtBarCode->text();
            quantityLeft = box.edtQuantity->text();
            EXPECT_FALSE(box.WaitingForSerial()) << c.name;
        });
        // Holds for found and refused codes alike: the edit is emptied either way, ready for the
        // next scan.
        EXPECT_TRUE(codeLeft.isEmpty()) << c.name;
        EXPECT_EQ(sounds.size(), c.sounds) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown, QStringList{c.message}) << c.name;
            EXPECT_EQ(lines(*f), 0) << c.name;
            EXPECT_EQ(quantityLeft, QStringLiteral("2")) << c.name << ": a refused code keeps the quantity";
            continue;
        }
        EXPECT_EQ(shown, QStringList()) << c.name;
        ASSERT_EQ(lines(*f), 1) << c.name;
        EXPECT_DOUBLE_EQ(f->BillRows[1].Quantity, 2) << c.name;
    }
}

TEST_F(BarCodeBoxTest, WithOption78AnIncomingBillTakesTheSerialAsASecondScan)
{
    // The same barcode is refused in the table of code types above, where the option is off. With
    // it on, the goods is held back until a second scan brings its serial.
    option(78);
    TfrmBillSellBuy* f = open(112);
    header(*f, QStringLiteral("S01"));
    QString between;
    QColor betweenColour;
    QString afterLabel;
    const QStringList shown = inBox(*f, [&](TfrmBillBarCodeInput& box) {
        box.SetCodeType(TfrmBillBarCodeInput::ctBarCode);
        scan(box, QStringLiteral("06901234567892"));
        EXPECT_TRUE(box.WaitingForSerial());
        EXPECT_TRUE(box.edtBarCode->text().isEmpty());
        // Text and colour are taken between the two scans, as the second one puts the caption
        // back.
        between = box.lblBarCode->text();
        betweenColour = box.lblBarCode->palette().color(QPalette::WindowText);
        EXPECT_EQ(lines(*f), 0) << "the goods waits for its serial";
        scan(box, QStringLiteral("SN-0001"));
        EXPECT_FALSE(box.WaitingForSerial());
        afterLabel = box.lblBarCode->text();
    });
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(between, QStringLiteral("序列号:"));
    EXPECT_EQ(betweenColour, QColor(Qt::red));
    // The comparison is exact down to the punctuation: this caption ends in a full-width colon,
    // the serial caption in an ASCII one.
    EXPECT_EQ(afterLabel, QStringLiteral("条码："));
    ASSERT_EQ(lines(*f), 1);
    EXPECT_EQ(f->BillRows[1].SelfID, goods[2]);
    EXPECT_TRUE(f->BillRows[1].SerialText.contains(QStringLiteral("SN-0001")));
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(BarCodeBoxTest, WithOption78APickingBillTakesOneScan)
{
    option(78);
    // Puts goods[0] in stock for the outgoing bill: 100 pieces at 8, so SumTo is 800.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, "
                                        "WareOrder) VALUES ('00001', '%1', '%2', '', 100, 800, 8, 1)")
                             .arg(goods[0], warehouse)));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    inBox(*f, [&](TfrmBillBarCodeInput& box) {
        box.SetCodeType(TfrmBillBarCodeInput::ctBarCode);
        scan(box, goodsCode(0));
        EXPECT_FALSE(box.WaitingForSerial());
    });
    EXPECT_EQ(lines(*f), 1);
}

TEST_F(BarCodeBoxTest, TheCodeTypeAndTheLockSurviveReopening)
{
    TfrmBillSellBuy* f = open(112);
    header(*f, QStringLiteral("S01"));
    inBox(*f, [&](TfrmBillBarCodeInput& box) {
        EXPECT_TRUE(box.cbxLock->isChecked()) << "locked by default";
        EXPECT_EQ(box.CodeType(), TfrmBillBarCodeInput::ctFuzzy);
        // Both settings are moved away from the values just checked, so the second opening cannot
        // pass on defaults alone.
        box.cbxLock->setChecked(false);
        box.SetCodeType(TfrmBillBarCodeInput::ctUdi);
    });
    inBox(*f, [&](TfrmBillBarCodeInput& box) {
        EXPECT_FALSE(box.cbxLock->isChecked());
        EXPECT_EQ(box.CodeType(), TfrmBillBarCodeInput::ctUdi);
    });
}

TEST_F(BarCodeBoxTest, KeysMoveBetweenTheBoxesAndAnUnpickedSerialSearchKeepsTheText)
{
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    const QStringList shown = inBox(*f, [&](TfrmBillBarCodeInput& box) {
        box.edtQuantity->setFocus();
        QTest::keyClick(box.edtQuantity, Qt::Key_Return);
        // focusWidget() of the box names the child that holds its focus even when the window
        // itself is not active, so the check does not depend on the desktop.
        EXPECT_EQ(box.focusWidget(), box.edtBarCode);
        QTest::keyClick(box.edtBarCode, Qt::Key_Up);
        EXPECT_EQ(box.focusWidget(), box.edtQuantity);
        QTest::keyClick(box.edtQuantity, Qt::Key_Down);
        EXPECT_EQ(box.focusWidget(), box.edtBarCode);
        box.edtBarCode->setText(QStringLiteral("无此序列号"));
        // An F4 search that finds nothing differs from a refused Enter: the message is the same,
        // but the text stays in the edit and no sound is played.
        QTest::keyClick(box.edtBarCode, Qt::Key_F4);
        EXPECT_EQ(box.edtBarCode->text(), QStringLiteral("无此序列号"));
        EXPECT_TRUE(box.isVisible()) << "F4 leaves the box open";
        QTest::keyClick(box.edtBarCode, Qt::Key_F3);
        EXPECT_FALSE(box.isVisible());
    });
    EXPECT_EQ(shown, QStringList{QStringLiteral("未找到指定商品，请重新输入！")});
    EXPECT_TRUE(sounds.isEmpty()) << "the serial search plays no sound";
    EXPECT_EQ(lines(*f), 0);
}

TEST_F(BarCodeBoxTest, F4FindsTheGoodsOfAScannedSerialInStock)
{
    // goods[1] gets two pieces and two serials, SN-4711 and SN-4712, and goods[0] gets RX-9. The
    // neighbours are there to show that the search narrows to the scanned serial and not just to
    // its goods.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, "
                                        "WareOrder) VALUES ('00001', '%1', '%2', '', 2, 16, 8, 1);"
                                        "INSERT INTO AAAAAEW(SerialNo, Memo, WareID, StockID) VALUES "
                                        "('SN-4711', '', '%1', '%2'), ('SN-4712', '', '%1', '%2'), ('RX-9', '', '%3', '%2')")
                             .arg(goods[1], warehouse, goods[0])));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    QStringList listed;
    QString caption;
    const QStringList shown = inBox(*f, [&](TfrmBillBarCodeInput& box) {
        // This inner hook answers the selection dialog that F4 opens; the one in inBox would leave
        // it without a choice. It must live until the key click has returned.
        ScopedModalHook picker([&](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            caption = s->windowTitle();
            // The grid may have blank rows below the data, so the walk ends at the first row
            // without a value in column 1 of the link grid. Column 12 is where the serial is read.
            for (int r = 1; r < s->MainGrid->RowCount() && !s->MainGrid->LinkGrid()->GetGridCell(1, r).isEmpty(); ++r)
                listed << s->MainGrid->GetGridCell(12, r);
            s->MainGrid->SetRow(1);
            QTest::keyClick(s->MainGrid, Qt::Key_Return);
        });
        // Any value other than 1 would do: it makes the reset after the placed line visible.
        box.edtQuantity->setText(QStringLiteral("3"));
        box.edtBarCode->setText(QStringLiteral("SN-4711"));
        QTest::keyClick(box.edtBarCode, Qt::Key_F4);
        EXPECT_TRUE(box.edtBarCode->text().isEmpty()) << "a placed line clears the code";
        EXPECT_EQ(box.edtQuantity->text(), QStringLiteral("1")) << "the serial search resets the quantity whatever the lock";
    });
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(caption, QStringLiteral("商品序列号选择框"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("SN-4711")}) << "the scanned serial, not every serial of the goods";
    ASSERT_EQ(lines(*f), 1);
    EXPECT_EQ(f->BillRows[1].SelfID, goods[1]);
    EXPECT_TRUE(f->BillRows[1].SerialText.contains(QStringLiteral("SN-4711")));
}

} // namespace barcodeboxtest
