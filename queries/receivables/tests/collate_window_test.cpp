// The partner reconciliation statement driven as a user would, on bills real postings wrote: the
// signs of goods and money lines and the balances worked back from the server's closing one;
// marks, invoiced amounts and groups edited, saved through the server and read back by the next
// load; the spreading of an invoice over goods lines; the unsaved-changes prompt; the list of
// lines not yet invoiced.
#include "tests/support/InProcessLogin.h"

#include "controls/grid/GridTypes.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/ReportRender.h"
#include "controls/print/tests/PrintTestSupport.h"
#include "forms/DateRangeDialog.h"
#include "forms/EditInputBox.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "queries/receivables/uEditSetGroupIDDlg.h"
#include "queries/receivables/uQueryComeAndGoClientCollate.h"
#include "server/posting/tests/BillClient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace {

QString collateText(const char* s) { return QString::fromUtf8(s); }

enum : int { cIncrease = 30, cDecrease = 31, cBalance = 33, cGroup = 34, cGroupSum = 35, cMark = 36, cInvoiced = 37, cRest = 38, cMemo = 39 };

// Answers the statement's dialogs: the period (the whole year), questions with the next answer,
// the amount box with a number, the group dialog with a group and its option.
class CollateAnswers {
public:
    CollateAnswers()
        : m_hook([this](QDialog& d) {
              if (auto* period = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
                  period->dtpStartDate->setDate(QDate(QDate::currentDate().year(), 1, 1));
                  period->dtpEndDate->setDate(QDate(QDate::currentDate().year(), 12, 31));
                  return period->btnOK->click();
              }
              if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                  questions << box->text();
                  const auto b = replies.isEmpty() ? QMessageBox::Yes : replies.takeFirst();
                  return box->button(b)->click();
              }
              if (auto* input = dynamic_cast<TfrmEditInputBox*>(&d)) {
                  proposed << input->Edit1->text();
                  input->Edit1->setText(number);
                  return input->ok_button->click();
              }
              if (auto* group = dynamic_cast<TfrmEditSetGroupIDDlg*>(&d)) {
                  groupShown << group->edtGroupNo->text();
                  group->edtGroupNo->setText(QString::number(groupNo));
                  (wholeBill ? group->rbBill : group->rbLine)->setChecked(true);
                  return group->OKBtn->click();
              }
              if (m_hook.previous())
                  m_hook.previous()(d);
          })
    {
    }
    QList<QMessageBox::StandardButton> replies;
    QStringList questions, proposed, groupShown;
    QString number;
    int groupNo = 0;
    bool wholeBill = false;

private:
    ScopedModalHook m_hook;
};

class CollateWindow : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, collateText("测试")));
        md = posttest::seedAccountSet(*db, 2);
        ycb::LoadSystemAccountIDs();
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        // Stock, then for the customer: a sale of two goods (100 and 200) paid 100 on the bill, a
        // purchase of 50 and a receipt of 120.
        ASSERT_NO_FATAL_FAILURE(post(112, md.supplier, {{md.goods[0], 10, 10, 100}, {md.goods[1], 10, 10, 100}}));
        ASSERT_NO_FATAL_FAILURE(post(115, md.customer, {{md.goods[0], 1, 100, 100}, {md.goods[1], 2, 100, 200}}, 100, &sale));
        ASSERT_NO_FATAL_FAILURE(post(112, md.customer, {{md.goods[0], 1, 50, 50}}));
        const qint64 id = bills->saveMaster(171, 3, md.customer, QString(), 120);
        ASSERT_GE(bills->saveMoneyLine(id, 171, 1001, posttest::kCash, md.customer, 120), 0);
        ASSERT_EQ(bills->post(id, 171).code, 0);
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stopClient();
    }
    void post(int type, const QString& partner, const QList<posttest::GoodsLine>& lines, double paid = 0, qint64* idOut = nullptr)
    {
        double total = 0;
        for (const auto& l : lines)
            total += l.amount;
        const qint64 id = bills->saveMaster(type, 3, partner, md.warehouse, total);
        ASSERT_GT(id, 0);
        for (const auto& l : lines)
            ASSERT_GE(bills->saveGoodsLine(id, type, partner, md.warehouse, l), 0);
        if (paid > 0)
            ASSERT_GE(bills->saveMoneyLine(id, type, 1010, posttest::kCash, partner, paid), 0);
        ASSERT_EQ(bills->post(id, type).code, 0);
        if (idOut)
            *idOut = id;
    }
    TfrmQueryComeAndGoClientCollate* open(CollateAnswers&)
    {
        return ShowComeAndGoClientCollate(437, md.customer, QString(), QString());
    }
    static QList<int> rowsOfBill(const TfrmQueryComeAndGoClientCollate& w, qint64 bill, bool goodsOnly)
    {
        QList<int> out;
        for (int r = 1; r <= w.LineCount; ++r)
            if (w.MainGrid->LinkGrid()->Cells(0, r).toLongLong() == bill && (!goodsOnly || w.IsGoodsLine(r)))
                out << r;
        return out;
    }

    QTemporaryDir home;
    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> bills;
    qint64 sale = 0;
};

// The cells made when first read from the pulled rows are the texts the fill once wrote at
// once: a field as it is, the table in lower case, the quantity and line amount without their
// sign, the bill's amount; on goods lines, money lines, negative quantities (the sale's lines
// out) beside a return's, an empty memo and memos saved for lines.
TEST_F(CollateWindow, CellsMadeOnDemandAreTheTextsTheFillWrote)
{
    ASSERT_NO_FATAL_FAILURE(post(116, md.customer, {{md.goods[1], 3, 10.005, 30.015}}));
    CollateAnswers answers;
    QPointer<TfrmQueryComeAndGoClientCollate> w = open(answers);
    ASSERT_TRUE(w);
    // A memo on the sale's two goods lines, saved and read back by the next load.
    for (int r : rowsOfBill(*w, sale, true)) {
        w->MainGrid->SetCells(cMemo, r, r == 1 ? collateText("备注一") : QStringLiteral("memo"));
        w->MainGrid->LinkGrid()->SetCells(7, r, QStringLiteral("1"));
    }
    w->Modified = true;
    w->tbSaveClick();
    w->RefreshMessage();
    ASSERT_EQ(w->LineCount, 6);
    TStringExGrid* g = w->MainGrid;
    TStringExGrid* link = g->LinkGrid();
    TClientDataSet& ds = w->SubDataSet;
    const auto text = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); };
    const auto real = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsFloat(); };
    int r = 0, memos = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++r;
        SCOPED_TRACE(r);
        EXPECT_EQ(g->Cells(19, r), RoundByKindText(1, std::fabs(real("Quantity"))));
        EXPECT_EQ(g->Cells(22, r), RoundByKindText(3, std::fabs(real("TaxSumTo"))));
        EXPECT_EQ(g->Cells(cMemo, r), text("Memo"));
        EXPECT_EQ(g->Cells(40, r), RoundByKindText(3, real("BillSumTo")));
        memos += !g->Cells(cMemo, r).isEmpty();
        const char* const linked[][2] = {{"0", "BillID"},   {"1", "BILLTYPE"}, {"4", "BillDetailID"}, {"8", "CanCheck"},
                                         {"9", "ClientID"}, {"10", "Orientation"}, {"11", "AccountID"}};
        for (const auto& l : linked)
            EXPECT_EQ(link->Cells(QByteArray(l[0]).toInt(), r), text(l[1])) << l[1];
        EXPECT_EQ(link->Cells(2, r), text("table").toLower());
        EXPECT_FALSE(link->Cells(2, r).isEmpty());
    }
    EXPECT_EQ(r, w->LineCount);
    EXPECT_EQ(memos, 2);
}

// Sales raise the receivable, purchases and money lower it; the last balance is the server's
// closing receivable and each earlier one steps back over the next line.
TEST_F(CollateWindow, LinesTakeTheirSignsAndTheBalancesWalkBackFromTheClosingOne)
{
    CollateAnswers answers;
    QPointer<TfrmQueryComeAndGoClientCollate> w = open(answers);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().startsWith(collateText("往来对账【日期:")));
    EXPECT_EQ(w->edtClientName->text(), collateText("客户甲"));
    ASSERT_EQ(w->LineCount, 5) << "two goods lines and the payment of the sale, the purchase, the receipt";
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    double up = 0, down = 0;
    for (int r = 1; r <= 5; ++r) {
        up += ParseFloat(w->MainGrid->Cells(cIncrease, r));
        down += ParseFloat(w->MainGrid->Cells(cDecrease, r));
    }
    EXPECT_DOUBLE_EQ(up, 300);
    EXPECT_DOUBLE_EQ(down, 100 + 50 + 120);
    const QList<int> saleGoods = rowsOfBill(*w, sale, true);
    ASSERT_EQ(saleGoods.size(), 2);
    EXPECT_EQ(w->MainGrid->Cells(cIncrease, saleGoods[1]), RoundByKindText(3, 200));
    EXPECT_EQ(w->MainGrid->Cells(cRest, saleGoods[1]), RoundByKindText(3, 200)) << "nothing invoiced yet";
    EXPECT_EQ(w->MainGrid->Cells(cBalance, 5), RoundByKindText(3, 300 - 270)) << "the closing receivable";
    for (int r = 1; r < 5; ++r)
        EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->Cells(cBalance, r)),
                         ParseFloat(w->MainGrid->Cells(cBalance, r + 1)) - ParseFloat(w->MainGrid->Cells(cIncrease, r + 1))
                             + ParseFloat(w->MainGrid->Cells(cDecrease, r + 1)))
            << r;
    EXPECT_EQ(w->lblPreSumTo->text(), RoundByKindText(3, 0)) << "nothing before the first line";
    w->close();
}

// A mark, an invoiced amount spread by 全开 and a group over the whole bill are saved and come
// back with the next load; clearing a mark asks and returns the invoiced amount to the rest.
TEST_F(CollateWindow, MarksInvoicesAndGroupsAreSavedAndReadBack)
{
    CollateAnswers answers;
    QPointer<TfrmQueryComeAndGoClientCollate> w = open(answers);
    ASSERT_TRUE(w);
    const QList<int> goods = rowsOfBill(*w, sale, true);
    ASSERT_EQ(goods.size(), 2);

    // 全开 offers every goods line's total and fills them in grid order.
    answers.number = QStringLiteral("250");
    w->MainGrid->SetRow(goods[0]);
    w->tbAllClick();
    ASSERT_EQ(answers.proposed.size(), 1);
    EXPECT_DOUBLE_EQ(ParseFloat(answers.proposed[0]), 100 + 200 + 50);
    EXPECT_EQ(w->MainGrid->Cells(cInvoiced, goods[0]), RoundByKindText(3, 100));
    EXPECT_EQ(w->MainGrid->Cells(cInvoiced, goods[1]), RoundByKindText(3, 150));
    EXPECT_EQ(w->MainGrid->Cells(cRest, goods[1]), RoundByKindText(3, 50));

    w->MainGrid->SetRow(goods[1]);
    w->MainGrid->SetColByColIndex(cMark);
    QTest::keyClick(w->MainGrid, Qt::Key_Space);
    EXPECT_EQ(w->MainGrid->Cells(cMark, goods[1]), collateText("√"));
    EXPECT_TRUE(w->Modified);
    w->tbSaveClick();
    EXPECT_FALSE(w->Modified);

    w->LoadCollateStatement(w->PartnerID, true, true);
    const QList<int> again = rowsOfBill(*w, sale, true);
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(w->MainGrid->Cells(cMark, again[1]), collateText("√")) << "the server kept the mark";
    EXPECT_EQ(w->MainGrid->Cells(cInvoiced, again[1]), RoundByKindText(3, 150));
    EXPECT_EQ(w->MainGrid->Cells(cRest, again[1]), RoundByKindText(3, 50));
    EXPECT_EQ(w->MainGrid->Cells(cInvoiced, again[0]), RoundByKindText(3, 100));

    // Clearing the mark: No keeps everything, Yes gives the invoiced amount back to the rest.
    answers.replies = {QMessageBox::No};
    w->ToggleCollateMark(cMark, again[1]);
    EXPECT_EQ(w->MainGrid->Cells(cMark, again[1]), collateText("√"));
    answers.replies = {QMessageBox::Yes};
    w->ToggleCollateMark(cMark, again[1]);
    EXPECT_TRUE(w->MainGrid->Cells(cMark, again[1]).isEmpty());
    EXPECT_EQ(w->MainGrid->Cells(cInvoiced, again[1]), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(ParseFloat(w->MainGrid->Cells(cRest, again[1])), 200);
    EXPECT_EQ(answers.questions.size(), 2);

    // A line the server forbids to mark, and a red-reversed one, stay unmarked.
    const int receipt = w->LineCount;
    for (const auto& [linkCol, value] : {std::pair{8, "0"}, std::pair{5, "6"}}) {
        const QString kept = w->MainGrid->LinkGrid()->Cells(linkCol, receipt);
        w->MainGrid->LinkGrid()->SetCells(linkCol, receipt, QLatin1String(value));
        w->ToggleCollateMark(cMark, receipt);
        EXPECT_TRUE(w->MainGrid->Cells(cMark, receipt).isEmpty()) << linkCol;
        w->MainGrid->LinkGrid()->SetCells(linkCol, receipt, kept);
    }

    // Group 8 over the whole sale: every line of the bill, saved and read back, with its balance.
    answers.groupNo = 8;
    answers.wholeBill = true;
    w->MainGrid->SetRow(again[0]);
    w->tbAddClick();
    EXPECT_EQ(answers.groupShown, QStringList{QStringLiteral("0")});
    const QList<int> all = rowsOfBill(*w, sale, false);
    ASSERT_EQ(all.size(), 3);
    for (int r : all) {
        EXPECT_EQ(w->MainGrid->Cells(cGroup, r), QStringLiteral("8")) << r;
        EXPECT_EQ(w->MainGrid->Cells(cGroupSum, r), RoundByKindText(3, 300 - 100)) << r;
    }
    for (int r = 1; r <= w->LineCount; ++r)
        if (!all.contains(r))
            EXPECT_TRUE(w->MainGrid->Cells(cGroup, r).isEmpty()) << r;
    EXPECT_NE(w->MainGrid->GetRowColor(all[0]), w->MainGrid->GetRowColor(w->LineCount)) << "a group's rows have their own background";

    // Unsaved changes: closing asks; Cancel keeps the window.
    w->MainGrid->SetRow(again[1]);
    w->CellSelected(cMemo, again[1]);
    ASSERT_TRUE(w->Modified);
    answers.replies = {QMessageBox::Cancel};
    w->close();
    EXPECT_TRUE(w && w->isVisible());
    answers.replies = {QMessageBox::No};
    w->close();
}

// The list of lines not yet fully invoiced: the sale's lines with their rest and summaries.
TEST_F(CollateWindow, TheNotInvoicedListShowsWhatIsLeftToInvoice)
{
    CollateAnswers answers;
    QPointer<TfrmQueryComeAndGoClientCollate> w = open(answers);
    ASSERT_TRUE(w);
    const QList<int> goods = rowsOfBill(*w, sale, true);
    ASSERT_EQ(goods.size(), 2);
    w->MainGrid->SetRow(goods[0]);
    w->tbConversionClick(); // the whole sale invoiced
    w->MainGrid->SetRow(goods[0]);
    w->MainGrid->SetColByColIndex(cMark);
    QTest::keyClick(w->MainGrid, Qt::Key_Space);
    w->tbSaveClick();

    // The list opens from the bottom bar's button, which shows the window's own caption.
    auto* button = w->findChild<QAbstractButton*>(QStringLiteral("bb_tbList"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(button->text().startsWith(collateText("未开票单据"))) << button->text().toStdString();
    button->click();
    QPointer<TfrmQueryNoMakeInvoice> list;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfrmQueryNoMakeInvoice*>(top))
            list = l;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblEName->text(), collateText("客户甲"));
    int n = 0;
    while (!list->MainGrid->Cells(0, n + 1).isEmpty())
        ++n;
    QStringList summaries;
    for (int r = 1; r <= n; ++r)
        summaries << list->MainGrid->Cells(4, r);
    EXPECT_FALSE(summaries.contains(BuildNoMakeInvoiceSummary(115, 1001, collateText("商品1"), -1, 100, QString())))
        << "the fully invoiced sale is not listed";
    EXPECT_TRUE(summaries.contains(collateText("进货: 商品1  1*50"))) << summaries.join(QLatin1Char('|')).toStdString();
    list->close();
    answers.replies = {QMessageBox::No};
    w->close();
}

// The not-invoiced cells made when first read from the pulled rows are the texts the fill once
// wrote at once: the partner, date, number, the summary from the line's fields and the line's
// keys; on goods lines (the sale's going out, a return's coming in) and money lines.
TEST_F(CollateWindow, NotInvoicedCellsMadeOnDemandAreTheTextsTheFillWrote)
{
    ASSERT_NO_FATAL_FAILURE(post(116, md.customer, {{md.goods[1], 3, 10.005, 30.015}}));
    CollateAnswers answers;
    QPointer<TfrmQueryNoMakeInvoice> list = ShowNoMakeInvoice(md.customer, QString());
    ASSERT_TRUE(list);
    TStringExGrid* g = list->MainGrid;
    TStringExGrid* link = g->LinkGrid();
    TClientDataSet& ds = list->SubDataSet;
    const auto text = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); };
    const auto real = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsFloat(); };
    int r = 0, money = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++r;
        SCOPED_TRACE(r);
        EXPECT_EQ(g->Cells(1, r), text("bLongName"));
        EXPECT_EQ(g->Cells(2, r), text("DATE"));
        EXPECT_EQ(g->Cells(3, r), text("NUMBER"));
        EXPECT_EQ(g->Cells(4, r), BuildNoMakeInvoiceSummary(text("BILLTYPE").toInt(), text("Orientation").toInt(), text("PLongName"),
                                                            real("Quantity"), real("PRICE"), text("ALongName")));
        EXPECT_FALSE(g->Cells(4, r).isEmpty());
        money += text("PLongName").isEmpty();
        const char* const linked[][2] = {{"0", "BillID"}, {"1", "BILLTYPE"}, {"4", "BillDetailID"}, {"5", "OldAbolish"}};
        for (const auto& l : linked)
            EXPECT_EQ(link->Cells(QByteArray(l[0]).toInt(), r), text(l[1])) << l[1];
        EXPECT_EQ(link->Cells(2, r), text("table").toLower());
    }
    EXPECT_GE(r, 4);
    EXPECT_GE(money, 1);
    EXPECT_TRUE(g->Cells(0, r + 1).isEmpty());
    list->close();
}

// Every partner's lines: by partner, each partner's lines in date and bill order, as the lists
// of the partners one by one show them.
TEST_F(CollateWindow, TheNotInvoicedListOfAllPartnersGoesPartnerByPartner)
{
    CollateAnswers answers;
    // The supplier's later purchase comes after the customer's bills by date and bill.
    ASSERT_NO_FATAL_FAILURE(post(112, md.supplier, {{md.goods[1], 1, 30, 30}}));
    ASSERT_LT(md.customer, md.supplier);
    const auto rowsOf = [](const QString& partner) {
        QStringList out;
        QPointer<TfrmQueryNoMakeInvoice> list = ShowNoMakeInvoice(partner, QString());
        if (!list)
            return out;
        for (int r = 1; !list->MainGrid->Cells(0, r).isEmpty(); ++r)
            out << QStringList{list->MainGrid->Cells(1, r), list->MainGrid->Cells(2, r), list->MainGrid->LinkGrid()->Cells(0, r),
                               list->MainGrid->LinkGrid()->Cells(4, r), list->MainGrid->Cells(4, r), list->MainGrid->Cells(7, r)}
                       .join(QLatin1Char('|'));
        list->close();
        return out;
    };
    const QStringList customer = rowsOf(md.customer), supplier = rowsOf(md.supplier);
    ASSERT_FALSE(customer.isEmpty());
    ASSERT_EQ(supplier.size(), 3) << supplier.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("00000")), customer + supplier);
}

TEST(NoMakeInvoiceSummary, PrefixesByTypeAndOrientation)
{
    const struct {
        int type, orientation;
        const char* expected;
    } cases[] = {
        {115, 1001, "销售: 甲  2*5"},
        {115, 1010, "收款: 现金"},
        {131, 1001, "入库: 甲  2"},
        {171, 1001, "收款单：现金"},
        {171, 1010, "收款单: 现金"},
        {999, 1001, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildNoMakeInvoiceSummary(c.type, c.orientation, collateText("甲"), -2, 5, collateText("现金")), collateText(c.expected)) << c.type;
}

} // namespace

namespace {

// The group dialog opens with the option chosen last on this workstation.
TEST(CollateGroupDialog, RemembersTheOptionPerWorkstation)
{
    QTemporaryDir home;
    qputenv("YCB_HOME", home.path().toUtf8());
    int seen = -1;
    bool pickBill = true;
    ScopedModalHook hook([&](QDialog& d) {
        auto* g = dynamic_cast<TfrmEditSetGroupIDDlg*>(&d);
        if (!g)
            return d.reject();
        seen = g->rbBill->isChecked() ? 1 : 0;
        (pickBill ? g->rbBill : g->rbLine)->setChecked(true);
        g->edtGroupNo->setText(QStringLiteral("12"));
        g->OKBtn->click();
    });
    int group = 3, option = -1;
    QString memo = QStringLiteral("m");
    ASSERT_TRUE(EditSetGroupID(group, memo, option));
    EXPECT_EQ(seen, 0) << "the line alone at first";
    EXPECT_EQ(group, 12);
    EXPECT_EQ(option, 1);
    pickBill = false;
    ASSERT_TRUE(EditSetGroupID(group, memo, option));
    EXPECT_EQ(seen, 1) << "the whole bill, as chosen last";
    EXPECT_EQ(option, 0);
}

// 打印 with no style of the user's lays the statement out from the window: the title whole, the
// partner's name and the balance before the period under their captions in the header, and every
// value of the statement's rows a whole word of the PDF although the grid has 41 columns.
TEST_F(CollateWindow, ThePrintedStatementKeepsItsTitlePartnerAndEveryValueWhole)
{
    // One more sale, of 3 at 12.5, under a long number of its own.
    const QString number = QStringLiteral("XS-20261219-000123");
    QVariantList head = bills->masterArgs(115, 3, md.customer, md.warehouse, 37.5);
    head[4] = number;
    const qint64 numbered = bills->call(1006, head).last().toLongLong();
    ASSERT_GT(numbered, 0);
    ASSERT_GE(bills->saveGoodsLine(numbered, 115, md.customer, md.warehouse, {md.goods[0], 3, 12.5, 37.5}), 0);
    ASSERT_EQ(bills->post(numbered, 115).code, 0);

    CollateAnswers answers;
    QPointer<TfrmQueryComeAndGoClientCollate> w = open(answers);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->LineCount, 6);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("collate.pdf"));
    int printed = 0;
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
        ++printed;
        QString error;
        EXPECT_TRUE(RenderReportToPdf(r, pdf, &error)) << error.toStdString();
    });
    w->ToolItem(QStringLiteral("tbPrint"))->trigger();
    SetReportOutputHook(previous);
    ASSERT_EQ(printed, 1);
    const QString text = pdfText(pdf);
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_TRUE(words.contains(collateText("往来对账"))) << "the title:\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(collateText("往来单位:\\s*客户甲"))))
        << "the partner of the header:\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(collateText("此前余额:\\s*") + RoundByKindText(3, 0))))
        << "nothing before the first line:\n" << text.toStdString();
    // The bills as posted: today's date on every line, the numbered sale's number, the amounts of
    // the lines (100 and 200 sold and 100 paid on the bill, 50 bought, 120 received, 37.5 sold)
    // and the closing balance 300 + 37.5 - 270.
    EXPECT_EQ(words.count(QDate::currentDate().toString(Qt::ISODate)), 6) << "the date of every line:\n" << text.toStdString();
    EXPECT_TRUE(words.contains(number)) << text.toStdString();
    for (double amount : {100.0, 200.0, 50.0, 120.0, 37.5, 300 + 37.5 - 270})
        EXPECT_TRUE(words.contains(RoundByKindText(3, amount))) << amount << ":\n" << text.toStdString();
    w->close();
}

} // namespace
