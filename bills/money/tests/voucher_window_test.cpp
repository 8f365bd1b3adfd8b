// The accounting voucher through the in-process server, as a user drives it: subjects picked by
// their codes, partners on the receivable and payable subjects, one amount a line; a balanced
// voucher posts, an unbalanced one or a line that breaks the rules is refused with the window's
// message and stores nothing; a draft comes back as it was typed.
#include "MoneyFixture.h"
#include "bills/money/MoneyBillTypes.h"

namespace {

using moneytest::MoneyWindow;
using namespace ycb::bills;

const QString kCashCode = QStringLiteral("0000100003");
const QString kReceiveCode = QStringLiteral("0000100005");
const QString kIncomeCode = QStringLiteral("0000300002");

TEST(VoucherSubjects, ClassSignsAndRules)
{
    struct Case {
        const char* subject;
        const char* className;
        int sign;
        bool allowed, linked;
    } cases[] = {
        {"0000100003", "资产类", 1, true, false},  {"0000100005", "资产类", 1, true, true},  {"0000200001", "负债类", -1, true, true},
        {"0000200007", "负债类", -1, true, true},  {"0000100011", "资产类", 1, true, true},  {"0000300002", "收入类", -1, true, false},
        {"000040000300005", "支出类", 1, true, false}, {"0000500001", "权益类", -1, true, false}, {"0000100001", "资产类", 1, false, false},
        {"0000200002", "负债类", -1, false, false}, {"0000500002", "权益类", -1, false, false}, {"00006", "", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        const QString s = QString::fromLatin1(c.subject);
        EXPECT_EQ(GetSubjectClassName(s), QString::fromUtf8(c.className));
        EXPECT_EQ(GetSubjectClassSign(s), c.sign);
        EXPECT_EQ(IsSubjectAllowed(s), c.allowed);
        EXPECT_EQ(IsPartnerLinkedSubject(s), c.linked);
    }
}

class VoucherWindow : public MoneyWindow {
protected:
    TfrmBillAccountVoucher* openVoucher(int billId = 0, QChar state = QLatin1Char('B'), QChar action = QLatin1Char('E'))
    {
        TfrmBillAccountVoucher* f = OpenAccountVoucher(181, billId, state, action);
        if (f)
            vouchers << QPointer<TfrmBillAccountVoucher>(f);
        return f;
    }

    void TearDown() override
    {
        for (QPointer<TfrmBillAccountVoucher>& w : vouchers)
            delete w.data();
        vouchers.clear();
        MoneyWindow::TearDown();
    }

    // Moves into a cell of the row as the user does (the rules of the cell left run first).
    static void enter(TfrmBillAccountVoucher& f, int row, int col)
    {
        f.MainGrid->SetRow(row);
        f.MainGrid->SetColByColIndex(col);
        f.MainGridSelectCell(col, row);
    }
    static void typeAndEnter(TfrmBillAccountVoucher& f, int row, int col, const QString& text)
    {
        enter(f, row, col);
        f.MainGrid->SetGridCell(col, row, text);
        int key = Qt::Key_Return;
        f.MainGridKeyDown(key, Qt::NoModifier);
    }
    // A line: its summary, the subject by its code, the partner by its code when given, an amount.
    void line(TfrmBillAccountVoucher& f, int row, const QString& subject, const QString& partner, const QString& debit,
              const QString& credit)
    {
        enter(f, row, vchcol::Summary);
        f.MainGrid->SetGridCell(vchcol::Summary, row, QStringLiteral("摘要%1").arg(row));
        cancelPickers = true; // the partner picker that follows a linked subject is closed
        typeAndEnter(f, row, vchcol::Ledger, subject);
        cancelPickers = false;
        if (!partner.isEmpty())
            typeAndEnter(f, row, vchcol::Detail, partner);
        enter(f, row, vchcol::Debit);
        f.MainGrid->SetGridCell(vchcol::Debit, row, debit);
        enter(f, row, vchcol::Credit);
        f.MainGrid->SetGridCell(vchcol::Credit, row, credit);
        enter(f, row + 1, vchcol::Summary);
    }

    QList<QPointer<TfrmBillAccountVoucher>> vouchers;
};

TEST_F(VoucherWindow, BalancedVoucherPostsOnItsSubjectsAndPartners)
{
    TfrmBillAccountVoucher* f = openVoucher();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("会 计 凭 证"));
    line(*f, 1, kCashCode, QString(), QStringLiteral("100"), QString());
    line(*f, 2, kReceiveCode, QStringLiteral("C01"), QString(), QStringLiteral("70"));
    line(*f, 3, kIncomeCode, QString(), QString(), QStringLiteral("30"));
    EXPECT_EQ(f->Cell(vchcol::Ledger, 1), QStringLiteral("资产类"));
    EXPECT_EQ(f->Cell(vchcol::Detail, 1), QStringLiteral("现金"));
    EXPECT_EQ(f->Cell(vchcol::Ledger, 2), QStringLiteral("应收账款"));
    EXPECT_EQ(f->Cell(vchcol::Detail, 2), QStringLiteral("客户甲"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int id = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 181 AND Draft = 2")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(journalBalance(), 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(customer)).toDouble(), -70);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAAAN WHERE BillID = %1 AND AccountID = '%2'").arg(id).arg(kIncomeCode)).toDouble(), 30);
    // The window starts the next voucher.
    EXPECT_TRUE(f->Cell(vchcol::Detail, 1).isEmpty());

    // Read back, each line shows on the side it was typed.
    TfrmBillAccountVoucher* seen = openVoucher(id, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Cell(vchcol::Debit, 1), QStringLiteral("100"));
    EXPECT_EQ(seen->Cell(vchcol::Credit, 2), QStringLiteral("70"));
    EXPECT_EQ(seen->Cell(vchcol::Detail, 2), QStringLiteral("客户甲"));
    EXPECT_EQ(seen->Cell(vchcol::Credit, 3), QStringLiteral("30"));
    EXPECT_EQ(seen->Cell(vchcol::Summary, 1), QStringLiteral("摘要1"));
}

TEST_F(VoucherWindow, RefusalsShowTheirMessageAndStoreNothing)
{
    struct Line {
        QString subject, partner, debit, credit;
    };
    struct Case {
        const char* name;
        QList<Line> lines;
        int button;
        const char* message;
    } cases[] = {
        {"debit and credit differ", {{kCashCode, {}, "100", {}}, {kIncomeCode, {}, {}, "99.99"}}, 1, "借方代方金额不等，请检查后重新录入！"},
        {"receivable without partner", {{kCashCode, {}, "50", {}}, {kReceiveCode, {}, {}, "50"}}, 1, "第 2 行录入错误,应收应付款必须和单位挂钩！"},
        {"a line without amount", {{kCashCode, {}, "50", {}}, {kIncomeCode, {}, {}, {}}}, 1, "第 2 行录入错误!"},
        {"a draft without lines", {}, 2, "表格无有效数据!"},
        {"a post without lines", {}, 1, "没有有效数据!"},
    };
    const QString before = books();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBillAccountVoucher* f = openVoucher();
        ASSERT_TRUE(f);
        int row = 1;
        for (const Line& l : c.lines)
            line(*f, row++, l.subject, l.partner, l.debit, l.credit);
        ScopedMessageAnswers answers;
        (c.button == 1 ? f->tbSave : f->tbDraft)->trigger();
        EXPECT_EQ(answers.texts().value(0), QString::fromUtf8(c.message)) << answers.texts().join(QLatin1Char('|')).toStdString();
        delete f;
    }
    EXPECT_EQ(books(), before);
}

TEST_F(VoucherWindow, CellRulesKeepOneAmountAndRefuseBarredSubjects)
{
    TfrmBillAccountVoucher* f = openVoucher();
    ASSERT_TRUE(f);
    // The last amount typed stays.
    line(*f, 1, kCashCode, QString(), QStringLiteral("100"), QStringLiteral("50"));
    EXPECT_TRUE(f->Cell(vchcol::Debit, 1).isEmpty());
    EXPECT_EQ(f->Cell(vchcol::Credit, 1), QStringLiteral("50"));
    // A summary on a line without subject is cleared once the line is left another way than to its subject.
    enter(*f, 2, vchcol::Summary);
    f->MainGrid->SetGridCell(vchcol::Summary, 2, QStringLiteral("无科目"));
    enter(*f, 3, vchcol::Summary);
    EXPECT_TRUE(f->Cell(vchcol::Summary, 2).isEmpty());
    // A barred subject picked by Enter leaves the line as it was.
    ScopedMessageAnswers answers;
    typeAndEnter(*f, 3, vchcol::Ledger, QStringLiteral("0000100001"));
    EXPECT_EQ(answers.texts().value(0), QStringLiteral("所选的科目不能在凭证中使用!"));
    EXPECT_TRUE(f->BillRows[3].AccountID.isEmpty());
    // Typing over a picked subject does not change it.
    enter(*f, 1, vchcol::Detail);
    f->MainGrid->SetGridCell(vchcol::Detail, 1, QStringLiteral("随便"));
    enter(*f, 1, vchcol::Summary);
    EXPECT_EQ(f->Cell(vchcol::Detail, 1), QStringLiteral("现金"));
}

TEST_F(VoucherWindow, DraftComesBackAndIsOpenedFromTheMenu)
{
    EXPECT_TRUE(NewBillProc(nullptr, 181, 0));
    TfrmBillAccountVoucher* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TfrmBillAccountVoucher*>(w))
            f = v;
    ASSERT_TRUE(f);
    vouchers << QPointer<TfrmBillAccountVoucher>(f);
    line(*f, 1, kCashCode, QString(), QStringLiteral("40"), QString());
    line(*f, 2, kReceiveCode, QString(), QString(), QStringLiteral("40")); // no partner: a draft may lack it
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 181 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")).toInt(), 0);
    TfrmBillAccountVoucher* again = openVoucher(draft);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Cell(vchcol::Debit, 1), QStringLiteral("40"));
    EXPECT_EQ(again->Cell(vchcol::Credit, 2), QStringLiteral("40"));
    EXPECT_EQ(again->Cell(vchcol::Ledger, 2), QStringLiteral("应收账款"));
}

// Option 37 asks before a voucher dated other than the business date posts; and a draft open in
// two windows, posted from one, is stored from the other only as a new draft, when agreed.
TEST_F(VoucherWindow, DateConsentAndADraftPostedInAnotherWindow)
{
    option(37);
    TfrmBillAccountVoucher* f = openVoucher();
    ASSERT_TRUE(f);
    line(*f, 1, kCashCode, QString(), QStringLiteral("30"), QString());
    line(*f, 2, kIncomeCode, QString(), QString(), QStringLiteral("30"));
    declinePostOnOtherDate(*f);
    EXPECT_EQ(f->Cell(vchcol::Debit, 1), QStringLiteral("30"));
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 181 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);
    TfrmBillAccountVoucher* first = openVoucher(draft);
    TfrmBillAccountVoucher* second = openVoucher(draft);
    ASSERT_TRUE(first && second);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        second->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 181 AND Draft = 2")).toInt(), 1);
    const QString posted = books();
    const QString gone = QStringLiteral("保存草稿失败,该单据可能已经删除,保存为新的草稿单？");
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        first->tbDraft->trigger();
        EXPECT_EQ(answers.texts(), QStringList{gone});
    }
    EXPECT_EQ(books(), posted);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        first->tbDraft->trigger();
        EXPECT_EQ(answers.texts(), QStringList{gone});
    }
    EXPECT_GT(one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 181 AND Draft = 1")).toInt(), draft);
}

} // namespace
