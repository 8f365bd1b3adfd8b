// The trading bill window driven as a user does, against an in-process server: the records a
// sample bill sends (every position, post and draft), the refusals before anything is stored,
// drafts stored and replaced, and the window's set-up per bill type.
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/SellBuyTypes.h"
#include "bills/trade/tests/TradeFixture.h"
#include "bills/trade/uEditPayAndReceiveLimit.h"
#include "bills/stock/StockChangeBills.h"
#include "bills/stock/uBill_StockChange.h"
#include "core/login/AppInfo.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "wire/Message.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/posting/tests/Ledger.h"
#include "server/store/Password.h"

#include "forms/BillMessageBox.h"
#include "forms/EditInputBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace tradetest;
using ycb::bills::BuildMasterValues;

namespace {

// Dates travel in the records as ISO text, so the expected date is text too.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

// Positions of a record that carry something other than their empty value.
struct Pos {
    // Positions count from 1, as the record's columns do, while the list counts from 0. The
    // QVariant types matter: expectRecord() compares them as well as the values.
    int pos;
    QVariant post;
    QVariant draft;
};

// The empty value of every position: text, integer, float or boolean as the server reads it.
QVariant emptyOf(const QVariant& like)
{
    // Goes by the type of the value found, so a position that ought to be empty may hold any type
    // as long as it is that type's empty value.
    switch (like.typeId()) {
    case QMetaType::QString: return QString();
    case QMetaType::Double: return 0.0;
    case QMetaType::Bool: return false;
    // Whole numbers of any width end here; QVariant compares numbers by value, so an int 0 also
    // matches a 64-bit 0.
    default: return 0;
    }
}

// Checks a whole record against a short table: a listed position must have its type and value, and
// one not listed must be empty. A value that turns up in an unexpected place fails just as a wrong
// one does.
void expectRecord(const QVariantList& got, const QList<Pos>& table, bool post, const char* what)
{
    QHash<int, QVariant> expected;
    for (const Pos& p : table)
        expected.insert(p.pos, post ? p.post : p.draft);
    // The loop ends with the record, so a table entry beyond its last position would go unnoticed.
    // The callers therefore assert the size, 60 or 72, before they come here.
    for (int pos = 1; pos <= got.size(); ++pos) {
        const QVariant& v = got[pos - 1];
        if (!expected.contains(pos)) {
            EXPECT_EQ(v, emptyOf(v)) << what << " position " << pos << " holds " << v.toString().toStdString();
            continue;
        }
        const QVariant& e = expected[pos];
        // Compared apart from the value because QVariant treats 3 and 3.0 as equal, while the
        // record has to carry the right type.
        EXPECT_EQ(v.typeId(), e.typeId()) << what << " position " << pos;
        // Amounts such as 4 × 8 × 0.9 are not exact in binary, so floats get a small tolerance.
        if (e.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), e.toDouble(), 1e-9) << what << " position " << pos;
        else
            EXPECT_EQ(v, e) << what << " position " << pos << ": " << v.toString().toStdString();
    }
}

// Adds to the trading fixture what the window tests share. The public part is for the lambdas in
// refusal(), which stand outside the class and cannot reach the fixture's protected helpers.
class SellBuyWindowTest : public TradeFixture {
public:
    void optionOn(int n) { option(n); }
    // A failed statement ends this helper and marks the test as failed, but the calling test runs
    // on.
    void dbExec(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }
    // Goods `i` typed into row 1 with its quantity and price.
    void row(TfrmBillSellBuy& f, int i, const char* qty, const char* price)
    {
        goodsRow(f, 1, goodsCode(i), QString::fromUtf8(qty), QString::fromUtf8(price));
    }

    // A sale of the first goods on the screen, saved as a draft first when `stored`.
    TfrmBillSellBuy* saleOnScreen(bool stored)
    {
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        row(*f, 0, "3", "15");
        // `!stored ||` skips the save altogether for a bill that is to stay new, so its BillID
        // remains what open() gave it. SaveBill(1) stores a draft, SaveBill(0) posts.
        EXPECT_TRUE(!stored || f->SaveBill(1)) << "the first draft is stored";
        return f;
    }

protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0031"))); }

    // Stock of goods `i` as an opening lot, so that sales have something to take.
    void stock(int i, double qty, double value)
    {
        // The unit price is derived, so stock(0, 100, 800) is a lot at 8 each; `qty` must not be
        // 0.
        db->exec(QStringLiteral("INSERT INTO AAAAAEY (CompanyID, WareID, StockID, PositionID, Quantity, SumTo, Price, "
                                "WareOrder) VALUES ('00001', '%1', '%2', '', %3, %4, %5, 1)")
                     .arg(goods[i], warehouse)
                     .arg(qty)
                     .arg(value)
                     .arg(value / qty));
    }

    // A purchase receipt of two goods, one at a discount, paid in part, with a discount amount
    // and freight.
    TfrmBillSellBuy* sampleReceipt()
    {
        // The options for both column sets are switched on before open(), as the window arranges
        // its columns when it is made.
        option(11); // the discount columns
        option(12); // the tax columns
        TfrmBillSellBuy* f = open(112);
        header(*f, QStringLiteral("S01"));
        f->comment_edit->setText(QStringLiteral("样例"));
        // The figures the record tests rely on: 10 × 12.5 = 125, and 4 × 8 = 32, which the
        // discount 0.9 brings to 28.8.
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("12.5"));
        goodsRow(*f, 2, goodsCode(1), QStringLiteral("4"), QStringLiteral("8"));
        type(*f, 2, sbcol::Discount, QStringLiteral("0.9"));
        pay(*f, QStringLiteral("50"));
        f->Preferential_Edit->setText(QStringLiteral("5"));
        f->edtCarriage->setText(QStringLiteral("7"));
        // The rows are gathered and the totals formed here, because BuildMasterValues() and
        // BuildLineRecords() are called on this window without a save that would do it.
        f->CollectRows(true);
        f->SumBillTotals(f->MainGrid, f->BillRows);
        return f;
    }
};

TEST_F(SellBuyWindowTest, SampleReceiptSendsTheSixtyMasterValuesOfPostAndDraft)
{
    TfrmBillSellBuy* f = sampleReceipt();
    // 125 + 28.8: the discount amount 5 and the freight 7 stay outside this total and travel as
    // lines of their own.
    ASSERT_DOUBLE_EQ(f->TotalWithTax, 153.8);
    // Master positions that hold something; the second value is for a post, the third for a draft.
    // They differ at position 20 alone, 3 against 1.
    const QList<Pos> master = {
        {1, "00000", "00000"},     {2, "00001", "00001"},     {3, 0, 0},
        {4, kToday, kToday},       {7, 112, 112},             {9, "样例", "样例"},
        {10, supplier, supplier},  {11, supplier, supplier},  {13, warehouse, warehouse},
        {19, "00000", "00000"},    {20, 3, 1},                {21, "F", "F"},
        {24, kToday, kToday},      {34, kToday, kToday},      {36, 153.8, 153.8},
        {38, 20.0, 20.0},          {39, kToday, kToday},      {47, 1.0, 1.0},
        {58, -1, -1},              {59, 1, 1},
    };
    // Post and draft are built from the same window in turn, so building one must not disturb the
    // values of the other.
    for (bool post : {true, false}) {
        const QVariantList values = BuildMasterValues(f->CollectHeader(post), post);
        ASSERT_EQ(values.size(), 60);
        expectRecord(values, master, post, post ? "post master" : "draft master");
    }
    // Opened from a draft: the draft save replaces it, the post names it (its transfer marks go along).
    f->BillID = 77;
    // The window is made to look like an opened draft by its ID and state alone; value(2) is
    // position 3, where the ID is sent.
    f->BillState = QLatin1Char('B');
    for (bool post : {true, false})
        EXPECT_EQ(BuildMasterValues(f->CollectHeader(post), post).value(2).toInt(), 77) << (post ? "post" : "draft");
}

TEST_F(SellBuyWindowTest, SampleReceiptSendsSeventyTwoValuesPerLineInOrder)
{
    TfrmBillSellBuy* f = sampleReceipt();
    // The units are read from the loaded rows, as the fixture's goods decide whether there is one.
    const QString unit1 = f->BillRows[1].UnitID, unit2 = f->BillRows[2].UnitID;
    // Positions that each line shares, whatever its kind. The bill ID is a qint64 here, while the
    // master sends an int, and the type check tells them apart.
    auto common = [&](int kind) -> QList<Pos> {
        return {{1, "00000", "00000"}, {2, "00001", "00001"}, {3, qint64(77), qint64(77)},
                {30, kToday, kToday}, {31, kind, kind}, {38, 112, 112}};
    };
    // A goods line. Price and amount before the discount stand at 21 and 22, the discounted ones
    // at 16, 27, 33 and 35; without tax they repeat the same figures.
    auto goodsLine = [&](const QString& ware, double qty, double price, double disc, double discPrice,
                         double amount, double discAmount, const QString& unit) {
        QList<Pos> t = common(1001);
        t += QList<Pos>{{4, "0000100001", "0000100001"}, {5, supplier, supplier}, {7, warehouse, warehouse},
                        {9, ware, ware}, {12, qty, qty}, {15, disc, disc}, {16, discPrice, discPrice},
                        {20, -9999, -9999}, {21, price, price}, {22, amount, amount}, {27, discPrice, discPrice},
                        {33, discAmount, discAmount}, {35, discAmount, discAmount}, {37, 3, 1}, {42, 1.0, 1.0},
                        // The invoice columns follow the line while nobody types into them.
                        {50, qty, qty}, {51, discPrice, discPrice}, {52, discAmount, discAmount},
                        {66, 1, 1}};
        // Without a unit, position 41 is left out of the table, which makes expectRecord() demand
        // that it is empty.
        if (!unit.isEmpty())
            t += Pos{41, unit, unit};
        return t;
    };
    // A money line: payment, discount amount or freight by its kind. In a draft the payment line
    // has 0 at position 35 and state 1, while the other two keep their amount and state 3.
    auto moneyLine = [&](int kind, const QString& account, double amount, bool draftAmount, int draftState) {
        QList<Pos> t = common(kind);
        t += QList<Pos>{{4, account, account}, {5, supplier, supplier}, {7, warehouse, warehouse},
                        {22, amount, amount}, {35, amount, draftAmount ? amount : 0.0}, {37, 3, draftState},
                        {42, 1.0, 1.0}};
        return t;
    };
    // The order is part of the record: goods as typed, then the payment 50, the discount amount 5
    // and the freight 7.
    const QList<QList<Pos>> lines = {
        goodsLine(goods[0], 10, 12.5, 1, 12.5, 125, 125, unit1),
        goodsLine(goods[1], 4, 8, 0.9, 7.2, 32, 28.8, unit2),
        moneyLine(1010, QStringLiteral("0000100003"), 50, false, 1),
        moneyLine(1011, QStringLiteral("000040000300006"), 5, true, 3),
        moneyLine(1014, QStringLiteral("000040000300005"), 7, true, 3),
    };
    for (bool post : {true, false}) {
        const QList<QVariantList> got = f->BuildLineRecords(77, post);
        // The count is asserted because the loop indexes both lists with the same number.
        ASSERT_EQ(got.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(got[i].size(), 72);
            expectRecord(got[i], lines[i], post, post ? "post line" : "draft line");
        }
    }
}

TEST_F(SellBuyWindowTest, PostedReceiptIsStoredWithItsLinesAndTheWindowBeginsANewBill)
{
    TfrmBillSellBuy* f = sampleReceipt();
    int changed = 0;
    // The callback runs inside the save and counts its calls, so a second notice for the same post
    // would show up as `changed` 2.
    f->OnBillChanged = [&](TfrmBaseBillForm*, int type, int, int action) {
        EXPECT_EQ(type, 112);
        EXPECT_EQ(action, 1);
        ++changed;
    };
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(changed, 1);
    // Draft tells the two states of a bill header apart in AAAAABG: 1 for a draft, 2 for a posted
    // bill.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toInt(), 1);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(), 10);
    // A new, empty bill of the same type.
    EXPECT_EQ(f->BillID, 0);
    EXPECT_TRUE(f->BillRows[1].SelfID.isEmpty());
    EXPECT_TRUE(f->Client_Edit->text().isEmpty());
}

// What each refused case sets up before the post, and the message it must end with.
struct Refusal {
    const char* name;
    // Runs after the bill has been opened and its header filled. It sets the option or record the
    // case is about and types the goods row.
    std::function<void(SellBuyWindowTest&, TfrmBillSellBuy&)> arrange;
    // Null for the case that ends in the credit limit dialog, where the labels are checked in
    // place of a message.
    const char* message; // the shown text starts with it
    bool limitDialog;
};

// The parameter is an index into refusal(), so each case runs as its own test with a fresh
// fixture, and the options and records one case changes do not reach the next.
class SellBuyRefusalTest : public SellBuyWindowTest, public ::testing::WithParamInterface<int> {};

// Valid for 0 to 6, the bounds of the Range below. The table is static, so the reference returned
// stays good.
const Refusal& refusal(int i)
{
    static const Refusal cases[] = {
        {"quantity zero",
         [](SellBuyWindowTest& t, TfrmBillSellBuy& f) {
             // With option 6 on, a line of no amount may be posted, which leaves the quantity as
             // the reason for the refusal.
             t.optionOn(6);
             t.row(f, 0, "0", "10");
         },
         "第 1 行数量录入错误!", false},
        {"price below the minimum",
         [](SellBuyWindowTest& t, TfrmBillSellBuy& f) {
             // The option turns the check on and the goods gets a minimum of 20; the price typed
             // is 15.
             t.optionOn(87);
             t.dbExec(QStringLiteral("UPDATE AAAAAFT SET MinPrice = 20 WHERE CodeName = 'P001'"));
             t.row(f, 0, "2", "15");
         },
         "商品售价低于设定的最低售价，不允许过账。\r商品编号：P001\r商品全名：机油滤清器\r本次售价：15", false},
        {"partner over its credit limit",
         [](SellBuyWindowTest& t, TfrmBillSellBuy& f) {
             // 10 × 15 = 150 against a limit of 100 with nothing owed yet, so the dialog reports
             // 50 over.
             t.dbExec(QStringLiteral("UPDATE AAAAABY SET ReceiveLimit = 100 WHERE CodeName = 'C01'"));
             t.row(f, 0, "10", "15");
         },
         nullptr, true},
        {"closed month",
         [](SellBuyWindowTest& t, TfrmBillSellBuy& f) {
             // The close date is today and so is the bill's date, which puts the bill inside the
             // closed period.
             t.dbExec(QStringLiteral("CREATE TABLE IF NOT EXISTS SRV_MonthClose (EndDate TEXT);"
                                     "INSERT INTO SRV_MonthClose (EndDate) VALUES ('%1')")
                          .arg(kToday));
             t.row(f, 0, "2", "15");
         },
         "在过账时发生下列错误，不能过账。\r错误类型：单据日期在本月开始日期之前，不能过账!", false},
        {"more than the virtual stock",
         [](SellBuyWindowTest& t, TfrmBillSellBuy& f) {
             // The test body has put 100 units into stock, so 150 is too many; the price of 1
             // keeps the amount small.
             t.optionOn(175);
             t.row(f, 0, "150", "1");
         },
         "第 1 行录入错误,销售数量大于虚拟库存数量!", false},
        // A number the books cannot take is refused naming the field typed and its bound, not the
        // total it makes too large.
        {"a 20-digit quantity",
         [](SellBuyWindowTest& t, TfrmBillSellBuy& f) { t.row(f, 0, "12345678901234567890", "1"); },
         "第1行 数量：超出允许的范围（绝对值不超过1000000000）", false},
        {"a 20-digit price",
         [](SellBuyWindowTest& t, TfrmBillSellBuy& f) { t.row(f, 0, "1", "12345678901234567890"); },
         "第1行 单价：超出允许的范围（绝对值不超过1000000000）", false},
    };
    return cases[i];
}

TEST_P(SellBuyRefusalTest, SaleIsRefusedWithItsMessageAndNothingIsStored)
{
    const Refusal& c = refusal(GetParam());
    // Stock comes first, so that a shortage is a reason in the one case that is about it.
    stock(0, 100, 800);
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    c.arrange(*this, *f);
    QStringList limitLabels;
    // Starts as true so that the check below also fails when the limit dialog did not open at all.
    bool allowEnabled = true;
    ScopedModalHook limits([&](QDialog& d) {
        auto* dlg = qobject_cast<TfrmEditPayAndReceiveLimit*>(&d);
        ASSERT_TRUE(dlg);
        for (QLabel* l : {dlg->Label1, dlg->Label2, dlg->Label3, dlg->Label4, dlg->Label5})
            limitLabels << l->text();
        allowEnabled = dlg->BitBtn1->isEnabled();
        // Leaves the dialog by its second button, the first being the one that would let the bill
        // through.
        dlg->BitBtn2->click();
    });
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    if (c.limitDialog) {
        EXPECT_EQ(limitLabels, (QStringList{"客户：客户甲", "应收限额：100", "当前应收额：0", "本次应收额：150",
                                            "应收超额：50"}))
            << c.name;
        EXPECT_FALSE(allowEnabled) << "option 28 is off";
    } else {
        ASSERT_FALSE(answers.texts().isEmpty()) << c.name;
        // Compared by its beginning, and the last message is taken, since others may come before
        // the one that ends the post.
        EXPECT_TRUE(answers.texts().last().startsWith(QString::fromUtf8(c.message)))
            << c.name << ": " << answers.texts().last().toStdString();
    }
    // No header, no draft line and no stock movement: the refusal came before anything was
    // written, or what was written was taken back.
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 0) << c.name;
    EXPECT_EQ(count(QStringLiteral("AAAAAAR")), 0) << c.name;
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(), 100) << c.name;
    // The bill stays on the screen for correction.
    EXPECT_EQ(f->BillRows[1].SelfID, goods[0]) << c.name;
    // 'E' is the mode for entry; the bill can be corrected and saved again from the same window.
    EXPECT_EQ(f->OpenMode, QLatin1Char('E')) << c.name;
}

// The end of Range is not included, so this runs indices 0 to 6. A case added to refusal() needs
// the end raised with it.
INSTANTIATE_TEST_SUITE_P(Cases, SellBuyRefusalTest, ::testing::Range(0, 7));

TEST_F(SellBuyWindowTest, DraftWithoutPartnerIsStoredAndSavedAgainUnderTheSameId)
{
    stock(0, 100, 800);
    TfrmBillSellBuy* f = open(115);
    // The missing partner is no obstacle to a draft; the same bill is posted at the end of the
    // test and refused for it.
    header(*f, QString());
    row(*f, 0, "3", "15");
    ScopedMessageAnswers answers;
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int id = f->BillID;
    ASSERT_GT(id, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = %1").arg(id)).toInt(), 1);
    // Draft lines are stored in AAAAAAR, posted ones in AAAAABB; the tests look in the one or the
    // other to see what a save did.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(id)).toInt(), 1);
    // The same window saves again: the draft is replaced, not doubled.
    type(*f, 1, sbcol::Qty, QStringLiteral("5"));
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    // An unchanged ID and a single header show a replacement; the quantity sum 5, not 3 + 5, shows
    // that the old line went with it.
    EXPECT_EQ(f->BillID, id);
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 1);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAR WHERE BillID = %1").arg(id)).toDouble(), 5);
    // Posting the same bill needs the partner.
    EXPECT_FALSE(f->SaveBill(0));
    EXPECT_EQ(answers.texts().last(), QStringLiteral("必须输入往来单位!"));
    // Neither the two drafts nor the refused post moved any stock.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(), 100);
}

// A draft is stored whole or not at all: a line the server refuses after the header was taken
// (its goods or its payment account removed at another workstation meanwhile) takes the header
// and the lines before it away, the message says the save failed and why, and the bill saves
// once the record is back. A stored draft saved again so stays as it was stored: the message says
// so, the window keeps its ID, and the draft reads back with its lines and amounts.
TEST_F(SellBuyWindowTest, DraftWithALineTheServerRefusesKeepsNothingAndSaysWhy)
{
    // `enter` adds the part of the bill that will be refused, and `removed` is the statement that
    // flags its record as deleted with 1 and restores it with 0.
    struct Case {
        const char* name;
        std::function<void(TfrmBillSellBuy&)> enter;
        QString removed; // UPDATE … SET deleted = ? WHERE …
        const char* reason;
    } cases[] = {
        {"second goods line", [&](TfrmBillSellBuy& f) { goodsRow(f, 2, goodsCode(1), QStringLiteral("2"), QStringLiteral("8")); },
         QStringLiteral("AAAAAFT SET deleted = %1 WHERE CodeName = 'P002'"), "商品[刹车片]已经删除、移动或者分类"},
        {"payment", [&](TfrmBillSellBuy& f) { pay(f, QStringLiteral("10")); },
         QStringLiteral("AAAAAAC SET deleted = %1 WHERE SelfID = '0000100003'"), "保存单据行失败"},
    };
    for (const Case& c : cases)
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stored ? ", stored draft saved again" : ", new draft"));
            ScopedMessageAnswers answers;
            TfrmBillSellBuy* f = saleOnScreen(stored);
            const int id = f->BillID;
            // Taken before the screen is changed, so it is the stored state the failed save has to
            // leave behind.
            const auto before = posttest::everyTable(*db);
            // The stored draft changed on screen before the save: another quantity on its line.
            type(*f, 1, sbcol::Qty, QStringLiteral("4"));
            // The goods or account is entered while its record still exists, since the window
            // looks it up, and is removed after that. The server is then the first to notice.
            c.enter(*f);
            dbExec(QStringLiteral("UPDATE ") + c.removed.arg(1));
            // `answers` has been collecting since the bill was opened, so the count marks where
            // the messages of this save begin.
            const qsizetype shown = answers.texts().size();
            EXPECT_FALSE(f->SaveBill(1));
            // One message, the one that says why.
            ASSERT_EQ(answers.texts().size(), shown + 1) << answers.texts().join(QLatin1Char('|')).toStdString();
            const QString said = answers.texts().last();
            EXPECT_TRUE(said.startsWith(QStringLiteral("在保存单据时发生下列错误，不能保存。"))) << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.reason))) << said.toStdString();
            // The sentence that the stored draft is unchanged may appear only where there was one;
            // a new draft has nothing to keep.
            EXPECT_EQ(said.contains(QStringLiteral("已存的草稿没有改变")), stored) << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("原来保存的这张草稿已一并删除"))) << said.toStdString();
            dbExec(QStringLiteral("UPDATE ") + c.removed.arg(0));
            // The deletion flag was reset just above, or the comparison would report that change
            // as one the save had made.
            EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db)), QStringList());
            // For a new draft this is the ID it had before the save, so a failed save hands out no
            // number.
            EXPECT_EQ(f->BillID, id);
            if (stored) {
                // Read back as it was stored: one line of 3 at 15.
                TfrmBillSellBuy* g = OpenSellBuyBill(115, id, QLatin1Char('B'), QLatin1Char('E'));
                ASSERT_TRUE(g);
                EXPECT_EQ(g->Cell(sbcol::Code, 1), goodsCode(0));
                EXPECT_EQ(g->Cell(sbcol::Qty, 1), QStringLiteral("3"));
                EXPECT_DOUBLE_EQ(ParseFloat(g->Cell(sbcol::Amount, 1)), 45);
                EXPECT_TRUE(g->BillRows[2].SelfID.isEmpty());
                EXPECT_TRUE(g->Money_edit->text().isEmpty() || ParseFloat(g->Money_edit->text()) == 0) << g->Money_edit->text().toStdString();
                // This window was not added to `windows`, so it is removed here.
                delete g;
            }

            // The same window saves without being touched, which shows that the failure left no
            // half-finished state in it.
            ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
            ASSERT_GT(f->BillID, 0);
            if (stored)
                EXPECT_EQ(f->BillID, id);
            EXPECT_EQ(one(QStringLiteral("SELECT Draft FROM AAAAABG WHERE BillID = %1").arg(f->BillID)).toInt(), 1);
            // Two lines in both cases: the first goods plus either a second goods or the payment.
            EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(f->BillID)).toInt(), 2);
            // The payment line has no goods and is left out of the sum, so that case gives 4 and
            // the other 4 + 2 = 6.
            EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAR WHERE BillID = %1 AND WareID <> ''").arg(f->BillID)).toDouble(),
                             c.name == std::string("payment") ? 4 : 6);
            delete f;
        }
}

// The refused line's draft cannot be removed (the delete refused at the database; for a stored
// draft saved again, its earlier lines could not be put back either): the message says part of it
// is stored, the window keeps a stored draft's ID, and the corrected save stores the draft over
// what was left.
TEST_F(SellBuyWindowTest, DraftWhoseRemovalFailsSaysPartIsStored)
{
    const QString account = QStringLiteral("AAAAAAC SET deleted = %1 WHERE SelfID = '0000100003'");
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored draft saved again" : "new draft");
        ScopedMessageAnswers answers;
        TfrmBillSellBuy* f = saleOnScreen(stored);
        const int id = f->BillID;
        // The first round leaves its draft in the table, so the second compares with a count taken
        // now.
        const int drafts = one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")).toInt();
        pay(*f, QStringLiteral("10"));
        dbExec(QStringLiteral("UPDATE ") + account.arg(1));
        // This trigger makes the server's attempt to take the header away fail.
        dbExec(QStringLiteral("CREATE TRIGGER keep_bills BEFORE DELETE ON AAAAABG BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        // New lines get IDs above the current maximum and pass; a line put back under its old ID
        // is at or below it and is refused. That blocks the restoring of a stored draft while the
        // save itself can write.
        dbExec(QStringLiteral("CREATE TRIGGER keep_old_lines BEFORE INSERT ON AAAAAAR WHEN NEW.BillDetailID <= %1 "
                              "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                   .arg(one(QStringLiteral("SELECT IFNULL(MAX(BillDetailID), 0) FROM AAAAAAR")).toLongLong()));
        const qsizetype shown = answers.texts().size();
        EXPECT_FALSE(f->SaveBill(1));
        const QStringList texts = answers.texts().mid(shown);
        EXPECT_EQ(texts, QStringList{QStringLiteral("在保存单据时发生下列错误，单据没有保存完整。\r错误类型：保存单据行失败！\r"
                                                    "已经存入的部分没有能删除，请打开这张单据核对后删除或重新保存。\r")});
        // A new draft leaves one header behind, and a stored one stays under the header it already
        // had.
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")).toInt(), drafts + (stored ? 0 : 1));
        EXPECT_EQ(f->BillID, id);

        // Both triggers and the deletion flag have to go before the next save, which deletes and
        // writes the same rows.
        dbExec(QStringLiteral("DROP TRIGGER keep_bills"));
        dbExec(QStringLiteral("DROP TRIGGER keep_old_lines"));
        dbExec(QStringLiteral("UPDATE ") + account.arg(0));
        ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
        if (stored)
            EXPECT_EQ(f->BillID, id);
        delete f;
    }
}

// A stored draft whose old lines the server will not clear once its new header is taken says that
// the header is stored and the lines are not, in one message, and keeps its old line.
TEST_F(SellBuyWindowTest, StoredDraftWhoseOldLinesStaySaysWhatIsStored)
{
    ScopedMessageAnswers answers;
    TfrmBillSellBuy* f = saleOnScreen(true);
    type(*f, 1, sbcol::Qty, QStringLiteral("4"));
    // Old draft lines cannot be deleted under any condition here, neither for the new version nor
    // while the old one is put back. The next test lifts that second block and gets another
    // message.
    dbExec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE DELETE ON AAAAAAR BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    const qsizetype shown = answers.texts().size();
    EXPECT_FALSE(f->SaveBill(1));
    EXPECT_EQ(answers.texts().mid(shown),
              QStringList{QStringLiteral("草稿的表头已保存，但原来的明细没有清除，新的明细没有保存，请重新打开这张草稿核对！")});
    dbExec(QStringLiteral("DROP TRIGGER keep_lines"));
    // The sum is still the 3 of the first save, not the 4 on the screen.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAR WHERE BillID = %1").arg(f->BillID)).toDouble(), 3);
}

// A stored draft whose old lines the server will not clear while the save's new header stands gets
// its stored version back whole: the save says it failed and changed nothing, and saves later.
TEST_F(SellBuyWindowTest, StoredDraftWhoseOldLinesStayUnderItsNewHeaderIsPutBack)
{
    ScopedMessageAnswers answers;
    TfrmBillSellBuy* f = saleOnScreen(true);
    const int id = f->BillID;
    // The total of the stored version, 3 × 15 = 45, by which the trigger below tells the old
    // header from the new one.
    const double stored = one(QStringLiteral("SELECT SumTo FROM AAAAABG WHERE BillID = %1").arg(id)).toDouble();
    const auto before = posttest::everyTable(*db);
    type(*f, 1, sbcol::Qty, QStringLiteral("4"));
    // Deleting lines fails only while the header's total differs from the stored one. With 4 × 15
    // = 60 written the old lines stay; once the old header is back at 45 the delete is allowed, so
    // the draft can be restored. The 17 digits make the number in the SQL equal to the double.
    dbExec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE DELETE ON AAAAAAR "
                          "WHEN (SELECT SumTo FROM AAAAABG WHERE BillID = OLD.BillID) <> %1 BEGIN SELECT RAISE(ABORT, 'kept'); END")
               .arg(stored, 0, 'g', 17));
    const qsizetype shown = answers.texts().size();
    EXPECT_FALSE(f->SaveBill(1));
    EXPECT_EQ(answers.texts().mid(shown), QStringList{QStringLiteral("数据保存失败！\n原来的明细没有清除，已存的草稿没有改变")});
    dbExec(QStringLiteral("DROP TRIGGER keep_lines"));
    // The comparison covers the tables as a whole, so header, lines and their IDs are back as they
    // were.
    EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db)), QStringList());
    EXPECT_EQ(f->BillID, id);
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->BillID, id);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAAR WHERE BillID = %1").arg(id)).toDouble(), 4);
    delete f;
}

// A draft whose header the server refuses (two lines within the bounds whose total is not) stores
// nothing and says why; a stored draft saved so keeps what it had, and is not taken for one
// deleted meanwhile.
TEST_F(SellBuyWindowTest, DraftWhoseHeaderTheServerRefusesKeepsWhatWasStored)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored draft saved again" : "new draft");
        ScopedMessageAnswers answers;
        TfrmBillSellBuy* f = saleOnScreen(stored);
        const int id = f->BillID;
        const auto before = posttest::everyTable(*db);
        // Each line of 600000000 lies within the bound of 1000000000, but the two make 1200000000,
        // so it is the header's total that is refused.
        for (const int r : {1, 2})
            goodsRow(*f, r, goodsCode(r - 1), QStringLiteral("1"), QStringLiteral("600000000"));
        EXPECT_FALSE(f->SaveBill(1));
        // value() gives an empty text when there was no message, so the comparison fails cleanly
        // and does not index an empty list.
        EXPECT_EQ(answers.texts().value(answers.texts().size() - 1),
                  QStringLiteral("数据保存失败！\n金额：超出允许的范围（绝对值不超过1000000000）"));
        EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db)), QStringList());
        EXPECT_EQ(f->BillID, id);
        delete f;
    }
}

TEST_F(SellBuyWindowTest, EmptyBillIsRefusedAsDraftAndAsPostWithTheirOwnTexts)
{
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    ScopedMessageAnswers answers;
    // The two saves share one `answers`, so the order of the texts ties the first to the draft and
    // the second to the post.
    EXPECT_FALSE(f->SaveBill(1));
    EXPECT_FALSE(f->SaveBill(0));
    EXPECT_EQ(answers.texts(), (QStringList{"表格无有效数据!", "没有有效数据!"}));
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 0);
}

TEST_F(SellBuyWindowTest, EachTypeShowsItsCaptionLabelsAndHeaderControls)
{
    struct Case {
        int type;
        const char* caption;
        const char* partnerLabel; // empty: the partner edit is hidden
        const char* stockLabel;   // empty: the warehouse edit is hidden
        bool secondStock;
        const char* payAccount;   // empty: no payment controls
    };
    const Case cases[] = {
        {112, "进货入库单", "供货单位", "收货仓库", false, "付款账户"},
        {113, "进货退货单", "收货单位", "发货仓库", false, "收款账户"},
        {115, "销售出库单", "购买单位", "发货仓库", false, "收款账户"},
        {116, "销售退货单", "退货单位", "收货仓库", false, "付款账户"},
        {137, "变价调拨单", "", "收货仓库", true, ""},
        {138, "商品调价单", "", "调价仓库", false, ""},
        {152, "委托结算单", "结算单位", "", false, "收款账户"},
        {155, "受托收货单", "发货单位", "收货仓库", false, ""},
        {223, "自营店变价配送单", "", "收货仓库", true, ""},
        {226, "配送出库单", "配送门店", "发货仓库", false, "收款账户"},
    };
    for (const Case& c : cases) {
        TfrmBillSellBuy* f = open(c.type);
        ASSERT_TRUE(f) << c.type;
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption)) << c.type;
        // An empty label in the table stands for a hidden control, so its first character is
        // tested.
        const bool partner = *c.partnerLabel != 0;
        // Type 223 shows its partner edit although the table gives no label for it, so it is
        // handled apart and its label is not compared.
        if (c.type == 223)
            EXPECT_FALSE(f->Client_Edit->isHidden());
        else
            EXPECT_EQ(!f->Client_Edit->isHidden(), partner) << c.type;
        if (partner)
            EXPECT_EQ(f->Label_Supplier->text(), QString::fromUtf8(c.partnerLabel)) << c.type;
        // isHidden() tells whether the control itself was hidden; isVisible() would also depend on
        // the windows around it being shown.
        EXPECT_EQ(!f->stock_edit->isHidden(), *c.stockLabel != 0) << c.type;
        if (*c.stockLabel)
            EXPECT_EQ(f->Label_Stock->text(), QString::fromUtf8(c.stockLabel)) << c.type;
        EXPECT_EQ(!f->begin_stock_edit->isHidden(), c.secondStock) << c.type;
        EXPECT_EQ(!f->Account_edit->isHidden(), *c.payAccount != 0) << c.type;
        if (*c.payAccount)
            EXPECT_EQ(f->Label_PayAccount->text(), QString::fromUtf8(c.payAccount)) << c.type;
    }
}

// The payment shows only to an operator who may enter the receipt (171) or payment (172) bill
// that the bill's money makes.
TEST_F(SellBuyWindowTest, PaymentControlsFollowTheRightOfTheMoneyBillTheyMake)
{
    QString rights(8000, QLatin1Char('1'));
    // The text holds seven places per bill type. Place 2 of type 171 is 171 × 7 + 2 counted from
    // 1, hence index 1198; the rest stay '1', type 172 among them.
    rights[171 * 7 + 2 - 1] = QLatin1Char('0');
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    ins.bindAll({QStringLiteral("00021"), store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    // The operator's record must exist before the login. The client's context is then set by hand
    // to the same user and rights, which is what the windows opened below look at.
    ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00021");
    LoginContext().RightsText = rights;
    const struct {
        int type;
        bool shown;
    } cases[] = {{115, false}, {113, false}, {112, true}, {116, true}};
    // The sale 115 and the purchase return 113 bring money in and so need the missing right for
    // 171; the purchase 112 and the sales return 116 pay out and are not affected.
    for (const auto& c : cases) {
        TfrmBillSellBuy* f = open(c.type);
        ASSERT_TRUE(f) << c.type;
        EXPECT_EQ(!f->Account_edit->isHidden(), c.shown) << c.type;
        EXPECT_EQ(!f->Money_edit->isHidden(), c.shown) << c.type;
    }
}

TEST_F(SellBuyWindowTest, TypedPartnerNameThatWasNotPickedGivesWayToThePickedOne)
{
    TfrmBillSellBuy* f = open(115);
    pick(f->Client_Edit, QStringLiteral("C01"));
    ASSERT_EQ(f->ClientID, customer);
    // The handlers are called directly in the order a focus change would call them: enter, new
    // text, exit. The text typed in between was not picked from the list.
    f->edtBillDateEnter(f->Client_Edit);
    f->Client_Edit->setText(QStringLiteral("随便打的"));
    f->edtBillDateExit(f->Client_Edit);
    // On exit the name goes back to that of the picked partner, as ClientID still points to it.
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户甲"));
    EXPECT_EQ(f->ClientID, customer);
    f->Client_Edit->clear();
    f->edtBillDateExit(f->Client_Edit);
    // An emptied edit is taken as a wish to remove the partner, so the ID and the price mode that
    // came with it are cleared too.
    EXPECT_TRUE(f->ClientID.isEmpty());
    EXPECT_EQ(f->ClientPriceMode, 0);
}

TEST_F(SellBuyWindowTest, BillOpenerOpensEveryTradingTypeInThisWindow)
{
    int n = 0;
    const int* types = ycb::bills::SellBuyTypes(&n);
    // The count is asserted so that a type added to or lost from the list is noticed here.
    ASSERT_EQ(n, 22);
    for (int i = 0; i < n; ++i) {
        // The opener reports success but does not return the window, so it has to be looked up
        // among the top-level widgets by its type.
        ASSERT_TRUE(ycb::bills::OpenBillProc(nullptr, types[i], 0, QLatin1Char(' '), QLatin1Char('E'), 0, {}));
        TfrmBillSellBuy* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmBillSellBuy*>(w); f && f->BillType == types[i] && !windows.contains(f))
                opened = f;
        ASSERT_TRUE(opened) << types[i];
        // Noted down at once, because the search skips windows already listed; otherwise a later
        // search could find this one again.
        windows << QPointer<TfrmBillSellBuy>(opened);
        EXPECT_EQ(opened->BillState, QLatin1Char('B')) << types[i];
        EXPECT_EQ(opened->OpenMode, QLatin1Char('E')) << types[i];
    }
    // The menus' new-bill route, the auto-parts variant included.
    for (int variant : {0, 1}) {
        const int before = windows.size();
        ASSERT_TRUE(ycb::bills::NewBillProc(nullptr, 115, variant));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmBillSellBuy*>(w); f && !windows.contains(f))
                windows << QPointer<TfrmBillSellBuy>(f);
        // Exactly one new window per call, whichever variant the menu asks for.
        EXPECT_EQ(windows.size(), before + 1) << "variant " << variant;
        EXPECT_EQ(windows.last()->BillType, 115);
    }
}

// The menu item 委托发货单 (bill:151:0) opens the consignment delivery; posted, its goods leave
// the warehouse at cost for the agent's consignment stock.
TEST_F(SellBuyWindowTest, ConsignmentDeliveryFromItsMenuSendsTheGoodsToTheAgent)
{
    // 100 units worth 800, so a cost of 8 each, which is what the goods are valued at when they
    // leave.
    stock(0, 100, 800);
    ASSERT_TRUE(ycb::bills::NewBillProc(nullptr, 151, 0));
    TfrmBillSellBuy* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmBillSellBuy*>(w); b && b->BillType == 151 && !windows.contains(b))
            f = b;
    ASSERT_TRUE(f);
    windows << QPointer<TfrmBillSellBuy>(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("委托发货单"));
    header(*f, QStringLiteral("C01"));
    // The price typed is 9, on purpose not the cost, so the values below show which of the two was
    // used.
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("9"));
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 151 AND Draft = 2")).toInt(), 1);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(), 90);
    // 800 − 10 × 8 = 720.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(), 720);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEK WHERE StockID = '9999900002' AND ClientID = '%1' "
                                        "AND WareID = '%2'")
                             .arg(customer, goods[0]))
                         .toDouble(),
                     10);
    // The value with the agent is 10 × 8 = 80; at the typed price it would be 90.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAN WHERE AccountID = '0000100008' AND ClientID = '%1'").arg(customer))
                         .toDouble(),
                     80);
}

// Goods bought, lent to a customer from the 借出单 menu item (bill:164:0) and part of them sold to
// that customer from 借转销售单 (bill:166:0): the sale takes them out of the customer's lent
// stock at the cost they left with, the warehouse keeps what it had, and the customer owes the
// sale.
TEST_F(SellBuyWindowTest, LentGoodsSoldFromTheirMenuLeaveThePartnersLentStock)
{
    ScopedMessageAnswers answers;
    TfrmBillSellBuy* bought = open(112);
    header(*bought, QStringLiteral("S01"));
    goodsRow(*bought, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("8"));
    bought->tbSave->trigger();
    // Asserted because the lending and the sale further down both need these 10 units; the cost of
    // 8 comes from this purchase.
    ASSERT_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(), 10)
        << answers.texts().join(QLatin1Char('|')).toStdString();

    // Called ahead of NewBillProc() so that type 164 opens in the stock change window.
    InstallStockChangeBills();
    ASSERT_TRUE(ycb::bills::NewBillProc(nullptr, 164, 0));
    TfrmBillStockChange* lend = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmBillStockChange*>(w); b && b->BillType == 164)
            lend = b;
    ASSERT_TRUE(lend);
    EXPECT_EQ(lend->windowTitle(), QStringLiteral("借 出 单"));
    pick(lend->Client_Edit, QStringLiteral("C01"));
    pick(lend->stock_edit, QStringLiteral("K01"));
    TStringExGrid* g = lend->MainGrid;
    // The fixture's goodsRow() takes a trading window, so this grid is filled step by step: the
    // code with Return to look the goods up, then the quantity.
    g->SetRow(1);
    g->SetColByColIndex(stcol::Code);
    g->SetGridCell(stcol::Code, 1, goodsCode(0));
    int key = Qt::Key_Return;
    lend->MainGridKeyDown(key, Qt::NoModifier);
    g->SetColByColIndex(stcol::Qty);
    lend->MainGridSelectCell(stcol::Qty, 1);
    g->SetGridCell(stcol::Qty, 1, QStringLiteral("4"));
    // Moving on to the next cell is what makes the window take over the quantity typed in the last
    // one.
    g->SetColByColIndex(stcol::Memo);
    lend->MainGridSelectCell(stcol::Memo, 1);
    lend->tbSave->trigger();
    // The column is left open as %1, so the same text asks for the quantity and for the value.
    const QString lentStock = QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM AAAAAED WHERE StockID = '9999999999' AND ClientID = '%2' "
                                             "AND WareID = '%3'");
    ASSERT_DOUBLE_EQ(one(lentStock.arg(QStringLiteral("Quantity"), customer, goods[0])).toDouble(), 4)
        << answers.texts().join(QLatin1Char('|')).toStdString();
    lend->close();

    ASSERT_TRUE(ycb::bills::NewBillProc(nullptr, 166, 0));
    TfrmBillSellBuy* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfrmBillSellBuy*>(w); b && b->BillType == 166 && !windows.contains(b))
            f = b;
    ASSERT_TRUE(f);
    windows << QPointer<TfrmBillSellBuy>(f);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("12"));
    f->tbSave->trigger();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 166 AND Draft = 2")).toInt(), 1);
    // 4 lent less 1 sold leaves 3, worth 3 × 8 = 24 at the purchase cost.
    EXPECT_DOUBLE_EQ(one(lentStock.arg(QStringLiteral("Quantity"), customer, goods[0])).toDouble(), 3);
    EXPECT_DOUBLE_EQ(one(lentStock.arg(QStringLiteral("SumTo"), customer, goods[0])).toDouble(), 24);
    // 10 bought less 4 lent; the sale itself took nothing more out of the warehouse.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(), 6);
    // An outgoing line is stored with a minus sign.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Quantity FROM AAAAABB WHERE BillType = 166")).toDouble(), -1);
    // The customer owes the sales price of 12, not the cost of 8.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT IFNULL(ReceiveSumTo, 0) FROM AAAAABY WHERE SelfID = '%1'").arg(customer)).toDouble(), 12);
}

TEST_F(SellBuyWindowTest, StoredDraftLoadsBackIntoHeaderRowsAndPayment)
{
    stock(0, 100, 800);
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("15"));
    goodsRow(*f, 2, goodsCode(1), QStringLiteral("2"), QStringLiteral("9.5"));
    pay(*f, QStringLiteral("20"));
    f->comment_edit->setText(QStringLiteral("备注一"));
    ScopedMessageAnswers answers;
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int id = f->BillID;

    // State 'B' opens a draft and 'D' a posted bill; mode 'E' asks for entry and 'I' for viewing.
    TfrmBillSellBuy* g = OpenSellBuyBill(115, id, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_EQ(g->ClientID, customer);
    EXPECT_EQ(g->StockID, warehouse);
    EXPECT_EQ(g->comment_edit->text(), QStringLiteral("备注一"));
    const struct {
        int row;
        const char* code;
        const char* qty;
        const char* amount;
    } rows[] = {{1, "P001", "3", "45"}, {2, "P002", "2", "19"}};
    for (const auto& r : rows) {
        EXPECT_EQ(g->Cell(sbcol::Code, r.row), QString::fromUtf8(r.code));
        EXPECT_EQ(g->Cell(sbcol::Qty, r.row), QString::fromUtf8(r.qty));
        // Amounts are compared as numbers, as the cell may show them with more decimals than the
        // table has here.
        EXPECT_DOUBLE_EQ(ParseFloat(g->Cell(sbcol::Amount, r.row)), ParseFloat(QString::fromUtf8(r.amount)));
    }
    EXPECT_TRUE(g->BillRows[3].SelfID.isEmpty());
    EXPECT_EQ(g->AccountID, QStringLiteral("0000100003"));
    EXPECT_EQ(g->Money_edit->text(), QStringLiteral("20"));
    // 3 × 15 + 2 × 9.5 = 64; the payment of 20 does not reduce the bill's total.
    EXPECT_DOUBLE_EQ(g->TotalWithTax, 64);
    // Saved again from the loaded window it keeps its id.
    ASSERT_TRUE(g->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    // The reopened window replaces the stored draft, just as the window that first saved it would.
    EXPECT_EQ(g->BillID, id);
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 1);
}

TEST_F(SellBuyWindowTest, MissingBillSaysSoAndTheWindowDoesNotStay)
{
    ScopedMessageAnswers answers;
    // The result is null, so no half-loaded window is handed to the caller, and the user is told
    // once.
    EXPECT_FALSE(OpenSellBuyBill(115, 987654, QLatin1Char('B'), QLatin1Char('E')));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("这张单据不存在,可能已经被其他用户删除！")});
}

// Leaving a changed bill: the answer of the save-action box decides.
TEST_F(SellBuyWindowTest, ClosingAChangedBillFollowsTheChosenAction)
{
    stock(0, 100, 800);
    const struct {
        // A pointer to the button member, so that the one hook below can press a different button
        // for each case.
        QPushButton* TfrmBillMessageBox::*button;
        bool closes;
        int drafts;
    } cases[] = {{&TfrmBillMessageBox::bbCancel, false, 0},
                 {&TfrmBillMessageBox::bbExit, true, 0},
                 {&TfrmBillMessageBox::bbSaveDraft, true, 1}};
    for (const auto& c : cases) {
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
        // Becomes null if closing destroys the window, which makes it possible to ask afterwards
        // without touching a dead pointer.
        QPointer<TfrmBillSellBuy> alive(f);
        ScopedModalHook box([&](QDialog& d) {
            auto* b = qobject_cast<TfrmBillMessageBox*>(&d);
            ASSERT_TRUE(b);
            (b->*c.button)->click();
        });
        ScopedMessageAnswers answers;
        f->close();
        QApplication::processEvents();
        // Closed may mean destroyed or merely hidden, and either will do.
        EXPECT_EQ(!alive || !alive->isVisible(), c.closes);
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")).toInt(), c.drafts);
        // Leaves the tables empty, so the next case can compare with an absolute number of drafts.
        db->exec(QStringLiteral("DELETE FROM AAAAABG; DELETE FROM AAAAAAR;"));
    }
}

// With multi-level audit the post of a signed draft carries its signatures onto the posted
// bill, which the server's audit check then finds complete.
TEST_F(SellBuyWindowTest, PostingASignedDraftKeepsItsAuditSignatures)
{
    stock(0, 100, 800);
    option(40);
    // Sets three audit levels for sales bills; without them option 40 would have nothing to ask
    // for.
    db->exec(QStringLiteral("INSERT INTO AAAAAAL(BillType, Auditing) VALUES(115, 3)"));
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
    }
    // The ID is read from the table because it is taken from what the draft button stored, not
    // from the window.
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);
    // Levels 2 and 3 signed on the draft by their auditors.
    db->exec(QStringLiteral("UPDATE AAAAABG SET AuditingMan = '%1', AuditingMan2 = '%1', AuditingMan3 = '%1' WHERE BillID = %2")
                 .arg(GetUserID())
                 .arg(draft));
    // The signatures were written behind the first window's back, so the draft is opened again and
    // posted from there.
    TfrmBillSellBuy* d = OpenSellBuyBill(115, draft, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(d);
    windows << QPointer<TfrmBillSellBuy>(d);
    ScopedMessageAnswers answers;
    d->tbSave->trigger();
    const int posted = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    ASSERT_GT(posted, 0) << answers.texts().join(u'|').toStdString();
    // The posted bill has a number of its own, so the signatures must have been copied to it.
    EXPECT_NE(posted, draft);
    EXPECT_EQ(one(QStringLiteral("SELECT AuditingMan2 || '/' || AuditingMan3 FROM AAAAABG WHERE BillID = %1").arg(posted)).toString(),
              GetUserID() + QLatin1Char('/') + GetUserID());
}

// With multi-level audit the draft save asks the server to sign the draft's first level for the
// operator (the draft's ID sent with a minus sign), who then stands as its first signer; without
// it nothing is asked.
TEST_F(SellBuyWindowTest, ADraftSavedUnderMultiLevelAuditSignsItsFirstLevel)
{
    stock(0, 100, 800);
    // Counts the signature calls among the recorded replies of the server by decoding the frames
    // one after another. The arguments single out the bill type, the draft's ID with its minus
    // sign, level 1 and the operator.
    const auto signatureCalls = [this](qint64 draft) {
        int n = 0;
        wire::FrameReader reader;
        reader.append(repliesSent);
        QByteArray payload;
        // The loop ends at the first result that is not a whole frame, which includes the end of
        // the data.
        while (reader.next(&payload) == wire::FrameReader::Status::Frame) {
            const wire::Reply r = wire::Reply::decode(payload);
            if (r.args.size() == 12 && r.args[2].toInt() == 4 && r.args[3].toInt() == 115 && r.args[4].toLongLong() == -draft
                && r.args[5].toInt() == 1 && r.args[6].toString() == GetUserID())
                ++n;
        }
        return n;
    };
    for (const bool audit : {false, true}) {
        SCOPED_TRACE(audit);
        SetSysOption(40, audit);
        // Emptied for each round, so the replies of the round without audit are not counted in the
        // next.
        repliesSent.clear();
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
        {
            ScopedMessageAnswers answers;
            f->tbDraft->trigger();
        }
        const qint64 draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 1")).toLongLong();
        ASSERT_GT(draft, 0);
        // One call with the option on and none with it off; a second signature for the same draft
        // would fail as well.
        EXPECT_EQ(signatureCalls(draft), audit ? 1 : 0);
        // The draft's signatures as the audit strip reads them: the operator on level 1 alone.
        const QVariantList signers = CallServer(1067, {GetUserID(), GetCompanyID(), 2, 115, draft, 0, QString(), QString(), QString(),
                                                       QString(), QString(), 0});
        // The level's name is found at index 5 + level, so index 6 is level 1. It is filled in
        // both rounds, with the option or without.
        EXPECT_FALSE(signers.value(6).toString().isEmpty());
        for (int level = 2; level <= 5; ++level)
            EXPECT_TRUE(signers.value(5 + level).toString().isEmpty()) << level;
    }
    // The last round leaves option 40 on. It was set past option(), so it is added to the
    // fixture's list by hand.
    options << 40;
}

TEST_F(SellBuyWindowTest, ClosingAnUnchangedOrEmptyBillAsksNothing)
{
    TfrmBillSellBuy* f = open(112);
    QPointer<TfrmBillSellBuy> alive(f);
    // No answer is prepared for a question here, since an untouched bill has nothing to save.
    f->close();
    QApplication::processEvents();
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST_F(SellBuyWindowTest, ZeroCostReceiptAsksForTheCostAndIsSentAgainConfirmed)
{
    option(6); // amounts of 0 are allowed
    TfrmBillSellBuy* f = open(112);
    header(*f, QStringLiteral("S01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("0"));
    QStringList prompts;
    // The box is answered with 0 again, so the receipt goes on with a cost of zero that the user
    // has now confirmed.
    ScopedModalHook input([&](QDialog& d) {
        auto* box = qobject_cast<TfrmEditInputBox*>(&d);
        ASSERT_TRUE(box);
        prompts << box->windowTitle() + QLatin1Char('|') + box->Label1->text();
        box->Edit1->setText(QStringLiteral("0"));
        box->ok_button->click();
    });
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    // A single prompt in the list shows that the second sending does not ask again.
    EXPECT_EQ(prompts, QStringList{QStringLiteral("请输入成本价|编号：P001；商品：机油滤清器")});
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    // The refused first sending left nothing behind; the second is the posted bill.
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT Draft FROM AAAAABG")).toInt(), 2);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1'").arg(goods[0])).toDouble(), 2);
}

TEST_F(SellBuyWindowTest, NegativeStockQuestionStopsThePostUnlessConfirmed)
{
    // Every trade bill that takes goods out asks: the sale, and the return to the supplier.
    option(83);
    // Goods 0 has 1 unit and goods 1 has 2, both fewer than the 5 each bill takes out.
    stock(0, 1, 8);
    stock(1, 2, 8);
    struct Case {
        int type;
        const char* partner;
        int goods;
        const char* answer;
        const char* question;
    };
    // For each type the cancelled bill comes before the confirmed one, because a post changes the
    // stock and the question names the current quantity.
    const Case cases[] = {
        {115, "C01", 0, "mycancel", "P001\r商品全名：机油滤清器\r当前库存：1"},
        {115, "C01", 0, "myok", "P001\r商品全名：机油滤清器\r当前库存：1"},
        {113, "S01", 1, "mycancel", "P002\r商品全名：刹车片\r当前库存：2"},
        {113, "S01", 1, "myok", "P002\r商品全名：刹车片\r当前库存：2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.answer);
        TfrmBillSellBuy* f = open(c.type);
        header(*f, QString::fromLatin1(c.partner));
        goodsRow(*f, 1, goodsCode(c.goods), QStringLiteral("5"), QStringLiteral("15"));
        // Confirmed bills pile up over the cases, so each one is compared with the count just
        // before it.
        const int before = count(QStringLiteral("AAAAABG"));
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        f->tbSave->trigger();
        ASSERT_FALSE(answers.texts().isEmpty());
        EXPECT_EQ(answers.texts().first(), QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：")
                                               + QString::fromUtf8(c.question));
        // Anything but OK must leave the number of headers as it was.
        const bool posted = QLatin1String(c.answer) == QLatin1String("myok");
        EXPECT_EQ(count(QStringLiteral("AAAAABG")), before + (posted ? 1 : 0)) << answers.texts().join(u'|').toStdString();
    }
}

TEST_F(SellBuyWindowTest, ExpenseTotalIsAllocatedByRowAndByQuantityRowByRow)
{
    struct Case {
        // 1 spreads the expense evenly over the rows, 2 in proportion to their quantities.
        int tag;
        QStringList quantities;
        QStringList prices;
        QStringList amounts;
    };
    // 100 over three rows is 33.33 each. By quantity the unit gets 100 / 3 = 33.33 and the row of
    // 2 gets 66.66. Rounding is done row by row, so both add up to 99.99 and no row takes up the
    // last cent.
    const Case cases[] = {
        {1, {"1", "1", "1"}, {"33.33", "33.33", "33.33"}, {"33.33", "33.33", "33.33"}},
        {2, {"1", "2"}, {"33.33", "33.33"}, {"33.33", "66.66"}},
    };
    // Prices with two decimals, as the rounding of each row is what this shows.
    SetKindDecimals(dkPrice, 2);
    for (const Case& c : cases) {
        TfrmBillSellBuy* f = open(150);
        header(*f, QStringLiteral("S01"));
        for (int i = 0; i < c.quantities.size(); ++i)
            goodsRow(*f, i + 1, goodsCode(i), c.quantities[i], QStringLiteral("1"));
        f->edtCarriage->setText(QStringLiteral("100"));
        f->tbChargeRowClick(c.tag);
        for (int i = 0; i < c.quantities.size(); ++i) {
            EXPECT_EQ(f->Cell(sbcol::Price, i + 1), c.prices[i]) << c.tag << " row " << i + 1;
            EXPECT_EQ(f->Cell(sbcol::Amount, i + 1), c.amounts[i]) << c.tag << " row " << i + 1;
        }
    }
    // The number of decimals is a setting outside the window, so it is put back before the rest of
    // the test.
    ResetKindDecimals();
    TfrmBillSellBuy* f = open(150);
    ScopedMessageAnswers answers;
    // The new bill has no expense total, so there is nothing to spread and the user is told to
    // enter it.
    f->tbChargeRowClick(1);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("请先在费用合计哪录入要分摊的总费用！")});
}

TEST_F(SellBuyWindowTest, PickedWareTakesThePriceOfThePartnersPriceMode)
{
    option(2); // automatic sale prices
    option(1); // automatic purchase prices
    // Each price field gets a different value, so the price in the cell tells which field it came
    // from.
    dbExec(QStringLiteral("UPDATE AAAAAFT SET PriceRetail = 50, prepPrice1 = 41, prepPrice2 = 42, prepPrice3 = 43, "
                          "prepPrice4 = 44, IntoPrice = 30 WHERE CodeName = 'P001'"));
    // On the sales side mode 1 takes the retail price and modes 2 to 5 the four preset prices;
    // mode 0 gives the same as mode 2. Purchases take IntoPrice whatever the partner's mode.
    const struct {
        int type;
        int mode;
        const char* price;
    } cases[] = {
        {115, 0, "41"}, {115, 1, "50"}, {115, 2, "41"}, {115, 3, "42"}, {115, 4, "43"},
        {115, 5, "44"}, {116, 4, "43"}, {112, 0, "30"}, {112, 4, "30"},
    };
    int k = 0;
    for (const auto& c : cases) {
        // A partner of its own for each case, since the price mode is read when the partner is
        // picked.
        const QString code = QStringLiteral("M%1").arg(++k);
        insert(QStringLiteral("AAAAABY"), {{"CodeName", code}, {"LongName", code}, {"ApplyPriceMode", c.mode}});
        TfrmBillSellBuy* f = open(c.type);
        header(*f, code);
        ASSERT_EQ(f->ClientPriceMode, c.mode) << code.toStdString();
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QString());
        EXPECT_EQ(f->Cell(sbcol::Price, 1), QString::fromUtf8(c.price)) << c.type << " mode " << c.mode;
        // The amount has to follow the price filled in by the window, not just one typed by hand.
        EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(sbcol::Amount, 1)), 2 * ParseFloat(QString::fromUtf8(c.price)))
            << c.type << " mode " << c.mode;
    }
}

TEST_F(SellBuyWindowTest, PaidAmountFollowsTheBillWhileTheOptionAsksForIt)
{
    option(71);
    // Freight advanced for the customer (sales side) is paid with the bill; our own is not.
    const struct {
        // Goods for 100 less the discount amount 10 are 90. The sale adds the freight of 5
        // advanced for the customer and gives 95; the purchase leaves it out.
        int type;
        const char* partner;
        const char* paid;
    } cases[] = {{115, "C01", "95"}, {112, "S01", "90"}};
    for (const auto& c : cases) {
        TfrmBillSellBuy* f = open(c.type);
        header(*f, QString::fromUtf8(c.partner));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("10"), QStringLiteral("10"));
        f->edtCarriage->setText(QStringLiteral("5"));
        f->Preferential_Edit->setText(QStringLiteral("10"));
        f->Label_PayAccountClick();
        EXPECT_EQ(f->Money_edit->text(), QString::fromUtf8(c.paid)) << c.type;
    }
}

TEST_F(SellBuyWindowTest, CombinationSaleTakesIncomeRowsIntoTheBillAmountAndItsLines)
{
    stock(0, 100, 800);
    TfrmBillSellBuy* f = open(121);
    ASSERT_FALSE(f->pnlMoneyBottom->isHidden());
    header(*f, QStringLiteral("C01"));
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
    TStringExGrid* g = f->MoneyGrid;
    g->SetRow(1);
    // The cursor stands in the first column before the account number goes in, as Return looks up
    // the current cell.
    g->SetCol(1);
    g->SetCells(1, 1, QStringLiteral("000030000300003"));
    int key = Qt::Key_Return;
    f->MoneyGridKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("服务收入"));
    // The lookup fills in the account's name and moves on to column 3, where the amount goes.
    EXPECT_EQ(g->Col(), 3);
    // The cell takes an expression; 30*2+5 becomes 65 when the cursor leaves the cell, here
    // through SetCol(4).
    g->SetCells(3, 1, QStringLiteral("30*2+5"));
    g->SetCol(4);
    g->SetCells(4, 1, QStringLiteral("上门"));
    g->SetCol(2);
    EXPECT_EQ(g->Cells(3, 1), QStringLiteral("65"));
    EXPECT_DOUBLE_EQ(f->IncomeTotal, 65);
    // A typed name that was not picked gives way to the picked one.
    g->SetCells(2, 1, QStringLiteral("别的"));
    g->SetCol(3);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("服务收入"));

    f->CollectRows(true);
    f->SumBillTotals(f->MainGrid, f->BillRows);
    // The goods' 30 and the income of 65 make 95, at position 36 of the master.
    EXPECT_DOUBLE_EQ(BuildMasterValues(f->CollectHeader(true), true).value(35).toDouble(), 95);
    const QList<QVariantList> lines = f->BuildLineRecords(5, true);
    ASSERT_EQ(lines.size(), 2);
    // An income line has kind 1002, its account at position 4, its amount at 22 and its memo at
    // 29; the indices here are one lower.
    EXPECT_EQ(lines[1].value(30).toInt(), 1002);
    EXPECT_EQ(lines[1].value(3).toString(), QStringLiteral("000030000300003"));
    EXPECT_DOUBLE_EQ(lines[1].value(21).toDouble(), 65);
    EXPECT_EQ(lines[1].value(28).toString(), QStringLiteral("上门"));
    EXPECT_EQ(lines[1].value(36).toInt(), 3);

    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 121 AND Draft = 2")).toInt(), 1);
    // The customer owes goods and services together.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(ReceiveSumTo) FROM AAAAABW WHERE ClientID = '%1'").arg(customer)).toDouble(),
                     95);
}

TEST_F(SellBuyWindowTest, PostedBillOpensReadOnlyExceptTheValuationReceipt)
{
    // `mode` is what the caller asks for and `openMode` what the window settles on. 'D' falls back
    // to viewing for the receipt 112, while 122 is opened for entry even when viewing was asked
    // for.
    const struct {
        int type;
        char mode;
        QChar openMode;
        bool editable;
    } cases[] = {{112, 'I', 'I', false}, {112, 'D', 'I', false}, {122, 'I', 'E', true}};
    for (const auto& c : cases) {
        TfrmBillSellBuy* f = open(c.type);
        header(*f, QStringLiteral("S01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("3"), QStringLiteral("7"));
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        const int id = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE Draft = 2")).toInt();

        TfrmBillSellBuy* g = OpenSellBuyBill(c.type, id, QLatin1Char('D'), QLatin1Char(c.mode));
        ASSERT_TRUE(g) << c.type << c.mode;
        windows << QPointer<TfrmBillSellBuy>(g);
        EXPECT_EQ(g->OpenMode, c.openMode) << c.type << c.mode;
        // Checked on the edit itself as well, so the mode letter and the controls cannot drift
        // apart.
        EXPECT_EQ(g->Client_Edit->isReadOnly(), !c.editable) << c.type << c.mode;
        EXPECT_EQ(g->Cell(sbcol::Code, 1), goodsCode(0)) << c.type << c.mode;
        EXPECT_EQ(g->Cell(sbcol::Qty, 1), QStringLiteral("3")) << c.type << c.mode;
        // A posted bill is left without a question and is not posted again.
        g->tbSave->trigger();
        // The two counts agree only as long as the second save left no draft header behind.
        EXPECT_EQ(count(QStringLiteral("AAAAABG")),
                  one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 2")).toInt());
    }
}

TEST_F(SellBuyWindowTest, StockWarningLimitsAskBeforeAWareIsTaken)
{
    option(34);
    // 10 units on hand; the limits in the table lie at 5 and 20, on either side of it, and 0
    // stands for a limit that is not set.
    stock(0, 10, 80);
    const struct {
        int type;
        const char* partner;
        double up, down;
        bool warns;
    } cases[] = {
        {112, "S01", 5, 0, true},    // a receipt above the upper limit
        {112, "S01", 0, 20, false},  // receipts ignore the lower limit
        {115, "C01", 0, 20, true},   // an issue below the lower limit
        {115, "C01", 0, 5, false},
        {115, "C01", 5, 0, false},   // issues ignore the upper limit
    };
    for (const auto& c : cases) {
        // The old limit is removed first, so that a case sees its own pair of limits and no other.
        dbExec(QStringLiteral("DELETE FROM AAAAAFE; INSERT INTO AAAAAFE (StockID, WareId, WarningUp, WarningDown) "
                              "VALUES ('%1', '%2', %3, %4)")
                   .arg(warehouse, goods[0])
                   .arg(c.up)
                   .arg(c.down));
        TfrmBillSellBuy* f = open(c.type);
        header(*f, QString::fromUtf8(c.partner));
        // The warning is answered with cancel, which must keep the goods out of the row; without a
        // warning the answer is not used.
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("1"));
        EXPECT_EQ(answers.shown().size(), c.warns ? 1 : 0) << c.type << " " << c.up << "/" << c.down;
        if (c.warns)
            EXPECT_EQ(answers.shown().first().caption, QStringLiteral("库存报警"));
        // An empty row and a shown warning go together in each case.
        EXPECT_EQ(f->BillRows[1].SelfID.isEmpty(), c.warns) << c.type;
    }
}

// Header checks, one row per refusal: the bill is set up as the row says and posted.
TEST_F(SellBuyWindowTest, HeaderChecksRefuseWithTheirTexts)
{
    stock(0, 100, 800);
    struct Case {
        int type;
        // Called on a bill that is otherwise complete, so the one thing it spoils is the reason
        // for the refusal.
        std::function<void(SellBuyWindowTest&, TfrmBillSellBuy&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {115, [](SellBuyWindowTest&, TfrmBillSellBuy& f) { f.cbxCarriage->setChecked(true); }, "使用代收款必须输入运输单位!"},
        {115, [](SellBuyWindowTest&, TfrmBillSellBuy& f) { f.Money_edit->setText(QStringLiteral("-1")); },
         "收付款金额不允许为负数！"},
        {115, [](SellBuyWindowTest&, TfrmBillSellBuy& f) { f.Money_edit->setText(QStringLiteral("10")); },
         "录入了收付款金额，必须选择收付款账户！"},
        {115, [](SellBuyWindowTest& t, TfrmBillSellBuy&) { t.optionOn(7); }, "必须输入经手人!"},
        {112, [](SellBuyWindowTest&, TfrmBillSellBuy& f) { f.StockID.clear(); }, "必须输入仓库!"},
        {115, [](SellBuyWindowTest&, TfrmBillSellBuy& f) { f.edtBillDate->setText(QStringLiteral("2026-13-01")); },
         "输入日期错误！"},
    };
    for (const Case& c : cases) {
        TfrmBillSellBuy* f = open(c.type);
        header(*f, c.type == 112 ? QStringLiteral("S01") : QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
        // Comes after header() and goodsRow(), or these would fill the spoiled field again.
        c.arrange(*this, *f);
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        // The whole list is compared: the first check that fails ends the save, and no second
        // message follows.
        EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(count(QStringLiteral("AAAAABG")), 0) << c.message;
        // One case turns option 7 on; left on, it would stop the cases after it with the message
        // about the handler.
        SetSysOption(7, false);
    }
}

// The good-supply checks of the drug profiles: a prescription drug comes from a prescription, a
// purchase needs the supplier's and the goods' first-business approval, a sale valid certificates.
// Another profile passes the same bills.
TEST_F(SellBuyWindowTest, PharmacyRowChecksRefuseInTheDrugProfilesOnly)
{
    stock(0, 100, 800);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    // Yesterday, written as the expiry date of a registration, makes it out of date.
    struct Case {
        const char* profile;
        int type;
        const char* goods; // the goods record's GSP fields
        const char* partner;
        const char* message; // null: the bill posts
    };
    // The last three cases have to pass: one because its attribute needs no approval, the other
    // two because the profile QX does not make these checks on data the drug profiles refuse.
    const Case cases[] = {
        {"YY", 115, "IsRecipeSale = 1", "FirstCheck = 1", "第 1 行录入错误,该商品配置为必须从处方单选入!"},
        {"YX", 112, "GspAttribID = '00001', FirstCheck = 1", "FirstCheck = 0",
         "该供应商没有通过首营审批, 不能采购第 1 行GSP属性为药品的商品!"},
        {"YY", 155, "GspAttribID = '00001', FirstCheck = 0", "FirstCheck = 1",
         "该商品没有通过首营审批, 不能采购第 1 行GSP属性为药品的商品!"},
        {"YY", 115, "RegNum = 'R1', RegNumDate = '%1'", "FirstCheck = 1", "该商品注册证有效期过期，请检查商品基本资料!"},
        // Attribute 00006 needs no approval; the goods' own approval and certificates hold.
        {"YY", 112, "GspAttribID = '00006', FirstCheck = 1, RegNum = 'R1', RegNumDate = '2099-01-01'", "FirstCheck = 0", nullptr},
        {"QX", 115, "IsRecipeSale = 1, RegNum = 'R1', RegNumDate = '%1'", "FirstCheck = 0", nullptr},
        {"QX", 112, "GspAttribID = '00001', FirstCheck = 0", "FirstCheck = 0", nullptr},
    };
    // The profile belongs to the application, not to the window, so it is kept here and put back
    // after the loop.
    const QString savedProfile = AppInfo().IndustryCode;
    option(203);
    option(204);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(c.type) + " " + c.goods);
        AppInfo().IndustryCode = QString::fromUtf8(c.profile);
        const bool purchase = c.type != 115;
        // Puts the goods' fields back to neutral values first, as each case names only the ones it
        // changes.
        dbExec(QStringLiteral("UPDATE AAAAAFT SET IsRecipeSale = 0, GspAttribID = '', FirstCheck = 1, RegNum = '', "
                              "RegNumDate = NULL WHERE SelfID = '%1'")
                   .arg(goods[0]));
        QString goodsSet = QString::fromUtf8(c.goods);
        // arg() is called only where there is a marker, since some cases have no date to fill in.
        if (goodsSet.contains(QLatin1String("%1")))
            goodsSet = goodsSet.arg(yesterday);
        dbExec(QStringLiteral("UPDATE AAAAAFT SET %1 WHERE SelfID = '%2'").arg(goodsSet, goods[0]));
        dbExec(QStringLiteral("UPDATE AAAAABY SET %1 WHERE SelfID = '%2'")
                   .arg(QString::fromUtf8(c.partner), purchase ? supplier : customer));
        const int before = count(QStringLiteral("AAAAABG"));
        // Declared outside the block so that the window outlives `setup`, whose messages must not
        // mix with those of the check.
        TfrmBillSellBuy* f = nullptr;
        {
            // The drug profiles refuse the administrator's rights while the bill is made.
            ScopedMessageAnswers setup;
            f = open(c.type);
            header(*f, purchase ? QStringLiteral("S01") : QStringLiteral("C01"));
            goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
        }
        // The checks themselves: in the drug profiles the administrator may not save a bill at all.
        ScopedMessageAnswers answers;
        // Note the sense of the result: CheckBillBeforeSave() returns true when it found a reason
        // to refuse, and false when the bill may go on.
        EXPECT_EQ(f->CheckBillBeforeSave(QLatin1Char('A')), c.message != nullptr) << answers.texts().join(u'|').toStdString();
        EXPECT_EQ(answers.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        // The check on its own writes nothing, whichever way it ends.
        EXPECT_EQ(count(QStringLiteral("AAAAABG")), before);
        delete f;
    }
    AppInfo().IndustryCode = savedProfile;
}

TEST_F(SellBuyWindowTest, SameWarehousesOfAPriceChangingTransferAreRefused)
{
    stock(0, 100, 800);
    TfrmBillSellBuy* f = open(137);
    pick(f->begin_stock_edit, QStringLiteral("K01"));
    pick(f->stock_edit, QStringLiteral("K01"));
    // The source warehouse of a transfer is held in StockID2 and the target in StockID; both now
    // name the same one.
    ASSERT_EQ(f->StockID2, warehouse);
    goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("出入的仓库相同，请重新选择!")});
    EXPECT_EQ(count(QStringLiteral("AAAAABG")), 0);
}

TEST_F(SellBuyWindowTest, BillDatedAwayFromTheLoginDateIsPostedOnlyWhenConfirmed)
{
    option(37);
    stock(0, 100, 800);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    // Cancel goes first, so the counts can be absolute: 0 after it, and 1 after the confirmed
    // bill.
    for (const char* answer : {"mycancel", "myok"}) {
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("15"));
        // Set after the header is filled, so that this date is the one the save finds.
        f->edtBillDate->setText(yesterday);
        ScopedMessageAnswers answers({QString::fromLatin1(answer)});
        f->tbSave->trigger();
        ASSERT_FALSE(answers.texts().isEmpty());
        EXPECT_EQ(answers.texts().first(), QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？"));
        const bool posted = QLatin1String(answer) == QLatin1String("myok");
        EXPECT_EQ(count(QStringLiteral("AAAAABG")), posted ? 1 : 0) << answer;
        // Declining also puts the login date back into the edit, so that saving again would no
        // longer ask.
        if (!posted)
            EXPECT_EQ(f->edtBillDate->text(), QDate::currentDate().toString(Qt::ISODate));
    }
}

TEST_F(SellBuyWindowTest, DoubleClickedHeaderEditsPickInTheSelectionWindow)
{
    // The picker lists the records; the user takes one with Enter.
    QStringList titles;
    // Builds a handler that looks for `name` in the picker. The name is captured by value because
    // the handler outlives this call, the list of titles by reference so that the picks can be
    // counted.
    auto choose = [&](const QString& name) {
        return [&titles, name](QDialog& d) {
            auto* sel = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(sel);
            titles << sel->windowTitle();
            for (int r = 1; r < sel->MainGrid->RowCount(); ++r)
                if (sel->MainGrid->GetGridCell(3, r) == name) {
                    // The row is made current first, as Enter takes the row the cursor is on.
                    sel->MainGrid->SetRow(r);
                    QTest::keyClick(sel->MainGrid, Qt::Key_Return);
                    return;
                }
            // Reached only if no row matched, so a missing record is reported under its name.
            ADD_FAILURE() << "no row " << name.toStdString();
        };
    };
    TfrmBillSellBuy* f = open(115);
    {
        ScopedModalHook hook(choose(QStringLiteral("客户甲")));
        f->edtBillDateDblClick(f->Client_Edit);
    }
    EXPECT_EQ(f->ClientID, customer);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户甲"));
    {
        ScopedModalHook hook(choose(QStringLiteral("总仓")));
        f->edtBillDateDblClick(f->stock_edit);
    }
    EXPECT_EQ(f->StockID, warehouse);
    EXPECT_EQ(f->stock_edit->text(), QStringLiteral("总仓"));
    // One title per double click shows that each edit opened the picker once.
    EXPECT_EQ(titles.size(), 2);
    // A cancelled pick changes nothing.
    {
        // Turning the dialog down must leave the partner picked earlier in place.
        ScopedModalHook hook([](QDialog& d) { d.reject(); });
        f->edtBillDateDblClick(f->Client_Edit);
    }
    EXPECT_EQ(f->ClientID, customer);
}

TEST_F(SellBuyWindowTest, WareAlreadyInTheBillAsksWhereToGo)
{
    option(161);
    const struct {
        const char* answer;
        int rowOfQuantity; // where the cursor ends, 0: not moved there
        bool secondRow;
    } cases[] = {{"myok", 1, false}, {"myignore", 0, false}, {"mycancel", 0, true}};
    // OK goes to the row that already has the goods, ignore leaves the second row empty and the
    // cursor alone, and cancel enters the goods a second time.
    for (const auto& c : cases) {
        TfrmBillSellBuy* f = open(112);
        header(*f, QStringLiteral("S01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("1"), QStringLiteral("5"));
        TStringExGrid* g = f->MainGrid;
        g->SetRow(2);
        g->SetColByColIndex(sbcol::Code);
        g->SetGridCell(sbcol::Code, 2, goodsCode(0));
        ScopedMessageAnswers answers({QString::fromLatin1(c.answer)});
        // The handler takes the key by reference, so it needs a variable.
        int key = Qt::Key_Return;
        f->MainGridKeyDown(key, Qt::NoModifier);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("录入的商品已经存在，是否转到该商品行！")}) << c.answer;
        // Three buttons are offered, as all three answers have a meaning of their own.
        EXPECT_EQ(answers.shown().value(0).buttons, QStringLiteral("myyesnoignore"));
        EXPECT_EQ(f->BillRows[2].SelfID == goods[0], c.secondRow) << c.answer;
        if (c.rowOfQuantity) {
            EXPECT_EQ(g->Row(), c.rowOfQuantity);
            EXPECT_EQ(g->GetCurColIndex(), int(sbcol::Qty));
        }
    }
}

TEST_F(SellBuyWindowTest, DraftDeletedMeanwhileIsStoredAsANewOneWhenTheUserAgrees)
{
    stock(0, 100, 800);
    for (const char* answer : {"mycancel", "myok"}) {
        TfrmBillSellBuy* f = open(115);
        header(*f, QStringLiteral("C01"));
        goodsRow(*f, 1, goodsCode(0), QStringLiteral("2"), QStringLiteral("15"));
        // Covers the first save on its own, so that the answer prepared further down is kept for
        // the question that matters.
        ScopedMessageAnswers first;
        ASSERT_TRUE(f->SaveBill(1));
        const int id = f->BillID;
        // Another user removes the draft.
        dbExec(QStringLiteral("DELETE FROM AAAAAAR; DELETE FROM AAAAABG;"));
        ScopedMessageAnswers answers({QString::fromLatin1(answer)});
        const bool saved = f->SaveBill(1);
        ASSERT_FALSE(answers.texts().isEmpty()) << answer;
        EXPECT_EQ(answers.texts().first(), QStringLiteral("保存草稿失败,该单据可能已经删除,保存为新的草稿单？"));
        const bool agreed = QLatin1String(answer) == QLatin1String("myok");
        EXPECT_EQ(saved, agreed) << answer;
        // After cancel nothing is stored, and the bill is merely still on the screen.
        EXPECT_EQ(count(QStringLiteral("AAAAABG")), agreed ? 1 : 0) << answer;
        if (agreed) {
            // The window has to take over the new number, or the following save would look for the
            // deleted draft again.
            EXPECT_NE(f->BillID, id);
            EXPECT_EQ(one(QStringLiteral("SELECT BillID FROM AAAAABG")).toInt(), f->BillID);
        }
        // The confirmed round leaves a bill behind, which is cleared so that the counts stay
        // absolute.
        dbExec(QStringLiteral("DELETE FROM AAAAAAR; DELETE FROM AAAAABG;"));
    }
}

} // namespace

// Multi-level audit on a sales bill: a new bill of a type of three levels is not posted; its
// draft opens with the set-up's three levels, signed on the strip in turn by their auditors,
// no longer saved as a draft once signed (unless option 62), and posted once all are signed.
TEST_F(SellBuyWindowTest, AuditStripSignsInTurnAndHoldsThePostUntilEveryLevelIsSigned)
{
    stock(0, 100, 800);
    optionOn(40);
    // Three levels with names of their own; the operator is made auditor of level 2 and not yet of
    // level 3, which the refusal at level 3 needs.
    dbExec(QStringLiteral("INSERT INTO SRV_AuditSetup(BillType, LevelCount, Name1, Name2, Name3) VALUES(115, 3, '制单', '主管', '财务')"));
    dbExec(QStringLiteral("INSERT INTO SRV_Auditor(BillType, Level, PersonID) VALUES(115, 2, '%1')").arg(GetUserID()));
    const QString notDone = QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！");
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    row(*f, 0, "3", "15");
    ScopedMessageAnswers answers;
    // A new bill has not been signed by anyone, so the post is refused before stock is touched,
    // and it has to take the way through a draft.
    EXPECT_FALSE(f->SaveBill(0));
    EXPECT_EQ(answers.texts().value(0), notDone);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(), 100);
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int id = f->BillID;

    TfrmBillSellBuy* g = OpenSellBuyBill(115, id, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    EXPECT_FALSE(g->pnlCheckBottom->isHidden());
    // The strip has five buttons in an array from 0, and those above the type's three levels are
    // hidden.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(g->btnInput[k - 1]->isHidden(), k > 3) << k;
    EXPECT_EQ(g->LabelInput[1]->text(), QStringLiteral("主管:"));
    EXPECT_FALSE(g->edtCheckInput[0]->text().isEmpty()) << "level 1 shows who saved the draft";
    // 0 while nobody after the first level has signed; the first signature on the strip turns it
    // into 999, and from then on the draft is locked.
    EXPECT_EQ(g->AuditLock, 0);
    // Presses the button of a level and returns only the messages that this click brought.
    const auto click = [&](int level) {
        const qsizetype before = answers.texts().size();
        g->btnInput[level - 1]->click();
        return answers.texts().mid(before);
    };
    // Level 1 counts as signed by saving the draft, so pressing it changes nothing and says
    // nothing.
    EXPECT_EQ(click(1), QStringList());
    // Refused for its order. The right to sign level 3 is missing as well, but that message comes
    // only once level 2 is done.
    EXPECT_EQ(click(3), QStringList{QStringLiteral("请先通过前一级审核才能点击该级审核！")});
    EXPECT_EQ(click(2), QStringList());
    EXPECT_FALSE(g->edtCheckInput[1]->text().isEmpty());
    EXPECT_EQ(g->AuditLock, 999);
    EXPECT_EQ(click(3), QStringList{QStringLiteral("您没有这种单据这一级的审核权限!")});
    EXPECT_TRUE(g->edtCheckInput[2]->text().isEmpty());
    EXPECT_FALSE(g->SaveBill(1));
    EXPECT_EQ(answers.texts().last(), QStringLiteral("这张单据已经审核过，不能修改！"));
    // Lifts the lock on editing, and that alone: the post below is still held back by the open
    // level.
    optionOn(62);
    EXPECT_TRUE(g->IsUnaudited());
    EXPECT_FALSE(g->SaveBill(0));
    EXPECT_EQ(answers.texts().last(), notDone) << "level 3 is still open";

    // Given while the window is open, so the right must be looked up at the click, not when the
    // bill was opened.
    dbExec(QStringLiteral("INSERT INTO SRV_Auditor(BillType, Level, PersonID) VALUES(115, 3, '%1')").arg(GetUserID()));
    EXPECT_EQ(click(3), QStringList());
    EXPECT_TRUE(g->IsAuditComplete());
    const qsizetype shownBeforePost = answers.texts().size();
    EXPECT_TRUE(g->SaveBill(0)) << answers.texts().mid(shownBeforePost).join(QLatin1Char('|')).toStdString();
    // The 3 units leave the stock with this post and not before: 100 − 3 = 97.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY")).toDouble(), 97);
    const int posted = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE Draft = 2")).toInt();
    TfrmBillSellBuy* p = OpenSellBuyBill(115, posted, QLatin1Char('D'), QLatin1Char('E'));
    ASSERT_TRUE(p);
    windows << QPointer<TfrmBillSellBuy>(p);
    // A posted bill shows its strip too, but its signatures are fixed.
    p->btnInput[1]->click();
    EXPECT_EQ(answers.texts().last(), QStringLiteral("单据已经过账，不能审核或反审核！"));
}

// The extension memo grid of a sales bill (parameter MemoGridRowCount): the typed rows are kept
// with the draft and come back when it opens; a row without text in its first column is not.
TEST_F(SellBuyWindowTest, MemoGridRowsAreStoredWithTheBillAndLoadBack)
{
    stock(0, 100, 800);
    dbExec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemoGridRowCount', '4') "
                          "ON CONFLICT(SubName) DO UPDATE SET SubValue = '4'"));
    // The number of memo rows is a system parameter written past the client, so it is read again
    // before the window is built.
    ASSERT_TRUE(LoadSysParams());
    TfrmBillSellBuy* f = open(115);
    ASSERT_FALSE(f->MemoTextGrid->isHidden());
    header(*f, QStringLiteral("C01"));
    row(*f, 0, "3", "15");
    // Columns come first in SetCells(). Rows 2 and 4 have text in column 1 and are kept, row 3 has
    // it in column 2 only, and row 1 is empty.
    f->MemoTextGrid->SetCells(1, 2, QStringLiteral("送货上门"));
    f->MemoTextGrid->SetCells(10, 2, QStringLiteral("十"));
    f->MemoTextGrid->SetCells(2, 3, QStringLiteral("第一列空"));
    f->MemoTextGrid->SetCells(1, 4, QStringLiteral("开发票"));
    ScopedMessageAnswers answers;
    ASSERT_TRUE(f->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    const int id = f->BillID;
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_BillMemoRows WHERE BillID = %1").arg(id)).toInt(), 2);

    TfrmBillSellBuy* g = OpenSellBuyBill(115, id, QLatin1Char('B'), QLatin1Char('E'));
    ASSERT_TRUE(g);
    windows << QPointer<TfrmBillSellBuy>(g);
    // The stored rows come back without the gaps: what was typed in rows 2 and 4 stands in rows 1
    // and 2.
    EXPECT_EQ(g->MemoTextGrid->GetCells(1, 1), QStringLiteral("送货上门"));
    EXPECT_EQ(g->MemoTextGrid->GetCells(10, 1), QStringLiteral("十"));
    EXPECT_EQ(g->MemoTextGrid->GetCells(1, 2), QStringLiteral("开发票"));
    EXPECT_TRUE(g->MemoTextGrid->GetCells(2, 3).isEmpty());
    // Saved again with one row changed: the stored rows follow, not added to.
    g->MemoTextGrid->SetCells(1, 2, QString());
    ASSERT_TRUE(g->SaveBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(Col1, '/') FROM SRV_BillMemoRows WHERE BillID = %1").arg(g->BillID)).toString(),
              QStringLiteral("送货上门"));
}

// The whole-bill discount typed after the lines re-prices every line, whether or not the grid
// shows the discount columns: the lines stored, the bill's total and the partner's receivable
// all carry the discounted amount.
class SellBuyBillDiscountTest : public SellBuyWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SellBuyBillDiscountTest, DiscountTypedAfterTheLinesReachesLinesTotalAndReceivable)
{
    if (GetParam())
        optionOn(11); // the discount columns shown
    stock(0, 10, 100);
    const double qty = 5, price = 20, discount = 0.9;
    // 5 × 20 × 0.9 = 90, the figure that the window, the line, the header and the receivable all
    // have to show.
    const double discounted = qty * price * discount;
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    row(*f, 0, "5", "20");
    // The discount is taken over when the edit is left, so its enter and exit handlers are called
    // around the new text.
    f->edtBillDateEnter(f->edt_DefDiscount);
    f->edt_DefDiscount->setText(QStringLiteral("0.9"));
    f->edtBillDateExit(f->edt_DefDiscount);
    EXPECT_DOUBLE_EQ(f->TotalWithTax, discounted);
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    const QString bill = QStringLiteral(" FROM AAAAABB WHERE BillType = 115");
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Discount") + bill).toDouble(), discount);
    // A sales line is stored with a minus sign, while the header and the receivable are positive.
    EXPECT_DOUBLE_EQ(std::abs(one(QStringLiteral("SELECT DiscountSumTo") + bill).toDouble()), discounted);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toDouble(), discounted);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE CodeName = 'C01'")).toDouble(), discounted);
}

// The names replace the numbers gtest would give, so a failure says whether the columns were
// shown.
INSTANTIATE_TEST_SUITE_P(DiscountColumns, SellBuyBillDiscountTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

// A goods with a sales tax rate sold at 5 × 20: where the set shows the tax columns the line,
// the bill's total and the receivable carry the tax; where it hides them none of the three does.
class SellBuyTaxColumnsTest : public SellBuyWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SellBuyTaxColumnsTest, GoodsTaxRateReachesLinesTotalAndReceivableOnlyWhenShown)
{
    const bool shown = GetParam();
    if (shown)
        optionOn(12); // the tax columns shown
    stock(0, 10, 100);
    const double qty = 5, price = 20, rate = 13;
    // The rate is in per cent and belongs to the goods; nothing about tax is typed into the bill.
    dbExec(QStringLiteral("UPDATE AAAAAFT SET OutTaxRate = %1 WHERE SelfID = '%2'").arg(rate).arg(goods[0]));
    const double net = qty * price;
    // With the columns shown the tax is 100 × 13 / 100 = 13 and the total 113; hidden, the tax is
    // 0 and the total 100.
    const double tax = shown ? net * rate / 100 : 0;
    TfrmBillSellBuy* f = open(115);
    header(*f, QStringLiteral("C01"));
    row(*f, 0, "5", "20");
    // Checked before the save, so a difference later on can be told from one already on the
    // screen.
    EXPECT_DOUBLE_EQ(f->TotalWithTax, net + tax);
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    const QString line = QStringLiteral(" FROM AAAAABB WHERE BillType = 115");
    // With the columns hidden the stored tax has to be 0 too: a tax the user cannot see must not
    // end up in the line.
    EXPECT_DOUBLE_EQ(std::abs(one(QStringLiteral("SELECT TaxAtion") + line).toDouble()), tax);
    EXPECT_DOUBLE_EQ(std::abs(one(QStringLiteral("SELECT TaxSumTo") + line).toDouble()), net + tax);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toDouble(), net + tax);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE CodeName = 'C01'")).toDouble(), net + tax);
}

// Both settings run the same body; the parameter alone decides whether option 12 is set and which
// figures are expected.
INSTANTIATE_TEST_SUITE_P(TaxColumns, SellBuyTaxColumnsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });
