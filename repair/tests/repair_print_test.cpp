// The reception order's print data: the labour of linked repair items folded into the parts list,
// and the order printed the user's way (打印) through a small template into a PDF that holds
// every payment line, a stored-value one with its sign turned.
#include "RepairBillFixture.h"
#include "RepairOrderSeed.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintFiles.h"
#include "controls/print/PrintTypes.h"
#include "controls/print/ReportRender.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairPrint_QX.h"
#include "repair/order/RepairReception_QX.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <tuple>

namespace repairprinttest {

using namespace repairtest;

const char kPrintTemplate[] = R"({"format": "ycb-report", "version": 1,
 "page": {"width": 210, "height": 297, "landscape": false,
          "marginLeft": 10, "marginTop": 10, "marginRight": 10, "marginBottom": 10},
 "style": {"kind": "list", "pageHead": 0, "detail": 1, "reportFoot": -1, "pageFoot": -1, "detailTable": "客账信息"},
 "lines": [
  {"height": 20, "cells": [{"text": "=\"单号 \" & 费用信息.应收", "size": 9}]},
  {"height": 20, "cells": [{"text": "=客账信息.账户名称 & \" \" & 客账信息.账户金额", "size": 9}]}
 ]})";

// Needs the pdftotext program on the path; "-" sends its text to standard output. If the program
// or the PDF is absent the result is empty, so a caller's search for a text fails rather than
// passes.
QString printPdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Base for the print tests. They drive a real order window and catch the report at the output
// hook, so nothing goes to a printer and the result can be read back as text from a PDF.
class RepairPrint : public RepairBillWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startRepairClient(QStringLiteral("print")));
        installBillWindows();
    }
    // A checked-in order of a new customer, open in its window.
    TfrmBill_QX_Repair* openCheckedInOrder(const QString& number, const QString& code, const QString& name)
    {
        // The code and name create a new customer on each call, and the order refers to it twice,
        // as ClientID and as CClientID.
        const QString client = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), code, name);
        const qint64 id = repairseed::addOrder(*db, 251,
                                               {{QStringLiteral("Number"), number},
                                                {QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 08:00:00")},
                                                {QStringLiteral("ClientID"), client},
                                                {QStringLiteral("Draft"), 2}},
                                               {{QStringLiteral("BillStep"), 1}, {QStringLiteral("CClientID"), client}});
        // The cast gives null if no repair order window came back, so callers must check the
        // result before using it.
        return qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('I')));
    }
    // 打印 clicked with no template: the text of the PDF laid out from the window, empty when
    // nothing printed.
    static QString printWithoutTemplate(TfrmBill_QX_Repair& w, bool layout)
    {
        // The button is found by its object name, so renaming it breaks the print tests. The
        // function returns a value and cannot use ASSERT, hence the EXPECT followed by an early
        // return.
        auto* button = w.findChild<QAbstractButton*>(QStringLiteral("bb_tbPrint"));
        EXPECT_TRUE(button);
        if (!button)
            return {};
        // A template file under this name would be used in place of the window's own layout.
        // ThePrintedOrderHoldsEveryPaymentLine writes one by the same naming rule, so it is
        // removed first to keep the tests independent of their order.
        QFile::remove(GetPrintExePath() + QStringLiteral("Report/") + PrintBaseCaption(w.windowTitle()) + QStringLiteral("(1).APT"));
        // The folder and the PDF in it vanish when this object goes out of scope, so the text has
        // to be read before the function returns.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("order.pdf"));
        // The hook refers to the local pdf path, so the previous hook must be put back before this
        // function ends. If printing never reaches the output, no PDF is written and the returned
        // text is empty.
        const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
            QString error;
            EXPECT_TRUE(RenderReportToPdf(r, pdf, &error)) << error.toStdString();
        });
        {
            ScopedMessageAnswers answers;
            button->click();
        }
        SetReportOutputHook(previous);
        if (!layout)
            return printPdfText(pdf);
        // With -layout the cells of one printed row stay on one text line, which the tests that
        // read totals line by line depend on.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// The grids are filled by hand and passed straight to the builder, with no stored order behind
// them. Labour of a linked item moves into the first part row that names the item; an item without
// such a part stays in the list of repair items.
TEST_F(RepairPrint, LinkedLabourIsFoldedIntoTheFirstLinkedPart)
{
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, 0, QLatin1Char('E')));
    ASSERT_TRUE(w);
    TStringExGrid* items = w->Grid(rgRepairItems);
    TStringExGrid* parts = w->Grid(rgIssuedParts);
    ASSERT_TRUE(items && parts && items->LinkGrid() && parts->LinkGrid());
    // Items: 11 (labour 50, discounted 45) linked to part row 1; 12 (labour 30) linked to part
    // row 2 of quantity 0; 13 (labour 20) linked to nothing.
    const struct {
        const char* id;
        const char* labour;
        const char* after;
    } itemRows[] = {{"11", "50", "45"}, {"12", "30", "30"}, {"13", "20", "20"}};
    for (int r = 0; r < 3; ++r) {
        // The link grid runs beside the visible one row for row and holds the ids. In the items
        // grid column 8 is the labour and column 12 the labour after discount.
        items->LinkGrid()->SetGridCell(0, r + 1, QString::fromLatin1(itemRows[r].id));
        items->SetGridCell(2, r + 1, QStringLiteral("项目%1").arg(r + 1));
        items->SetGridCell(8, r + 1, QString::fromLatin1(itemRows[r].labour));
        items->SetGridCell(12, r + 1, QString::fromLatin1(itemRows[r].after));
    }
    const struct {
        const char* link;
        const char* quantity;
        const char* price;
        const char* sum;
    } partRows[] = {{"11", "2", "50", "100"}, {"12", "0", "8", "0"}, {"11", "1", "10", "10"}};
    for (int r = 0; r < 3; ++r) {
        parts->LinkGrid()->SetGridCell(0, r + 1, QString::number(21 + r));
        // Column 8 of the parts' link grid names the repair item the part belongs to. Rows 1 and 3
        // both name item 11, which tests that its labour is added only once.
        parts->LinkGrid()->SetGridCell(8, r + 1, QString::fromLatin1(partRows[r].link));
        parts->SetGridCell(14, r + 1, QString::fromLatin1(partRows[r].quantity));
        // Plain and discounted columns get the same price, and below the same sum, so any
        // difference between them in the result comes from the labour alone: 50 against 45.
        for (int col : {15, 18})
            parts->SetGridCell(col, r + 1, QString::fromLatin1(partRows[r].price));
        for (int col : {16, 19})
            parts->SetGridCell(col, r + 1, QString::fromLatin1(partRows[r].sum));
    }
    // The tables are owned here through unique_ptr and must stay alive while the sets are read.
    std::vector<std::unique_ptr<TPrintTable>> tables;
    std::vector<TPrintDataSet> sets;
    BuildRepairPrintSets_QX(0, w->Master, items, parts, tables, sets);
    ASSERT_EQ(sets.size(), 8u);
    QStringList names;
    for (const TPrintDataSet& s : sets)
        names << s.Name;
    // The checks below reach the sets by position (2, 5 and 6), so the order of the names is fixed
    // first.
    EXPECT_EQ(names, (QStringList{QStringLiteral("其它信息"), QStringLiteral("收银信息"), QStringLiteral("费用信息"),
                                  QStringLiteral("客账信息"), QStringLiteral("内部信息"), QStringLiteral("明细数据_配件整合信息"),
                                  QStringLiteral("明细数据_维修项目整合信息"), QStringLiteral("车辆信息")}));
    EXPECT_TRUE(sets[2].DataSet->Value(0, QStringLiteral("支付方式")).toString().isEmpty());
    const TPrintTable& p = *sets[5].DataSet;
    ASSERT_EQ(p.RecordCount(), 3);
    // Going through text gives a number whether the field holds a string or a numeric value.
    const auto num = [&](int row, const char* field) { return p.Value(row, QString::fromUtf8(field)).toString().toDouble(); };
    // 100 + 50 over 2 units; the discounted amount takes the discounted labour.
    EXPECT_DOUBLE_EQ(num(0, "金额"), 150);
    // 150 over the quantity 2 gives 75. The discounted side is 100 + 45 = 145, and half of that is
    // 72.5.
    EXPECT_DOUBLE_EQ(num(0, "单价"), 75);
    EXPECT_DOUBLE_EQ(num(0, "折后金额"), 145);
    EXPECT_DOUBLE_EQ(num(0, "折后单价"), 72.5);
    // Quantity 0: the labour is added, the unit prices stay.
    EXPECT_DOUBLE_EQ(num(1, "金额"), 30);
    // The amount is 0 + 30, but a quantity of 0 allows no division, so the price keeps its 8.
    EXPECT_DOUBLE_EQ(num(1, "单价"), 8);
    // Only the first part linked to an item takes its labour.
    EXPECT_DOUBLE_EQ(num(2, "金额"), 10);
    const TPrintTable& r = *sets[6].DataSet;
    // Items 11 and 12 went into the parts, so only item 13 with its labour of 20 is left. An item
    // listed here as well would be charged twice on paper.
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.Value(0, QStringLiteral("工时金额")).toString(), QStringLiteral("20"));
    w->SetEditState(0);
}

// The order is paid with 80 in cash and 100 from a stored value, which make up its CSumTo of 180,
// and also carries an internal expense of 30. The first two must appear on the customer's print,
// the expense must not.
TEST_F(RepairPrint, ThePrintedOrderHoldsEveryPaymentLine)
{
    const QString client = addTreeRow(QStringLiteral("AAAAABY"), QStringLiteral("00000"), QStringLiteral("C01"), QStringLiteral("王五"));
    const qint64 id = repairseed::addOrder(*db, 251,
                                           {{QStringLiteral("Number"), QStringLiteral("WX-7")},
                                            {QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 08:00:00")},
                                            {QStringLiteral("ClientID"), client},
                                            {QStringLiteral("Draft"), 2}},
                                           {{QStringLiteral("BillStep"), 5}, {QStringLiteral("CClientID"), client},
                                            {QStringLiteral("CSumTo"), 180.0}});
    // Takes the first account, by SelfID, below the one configured as ACCOUNT_EXPENSE_SUM_ID. The
    // pattern '_%' asks for at least one more character, so the configured account itself is not
    // chosen.
    const QString expense = scalar(QStringLiteral("SELECT SelfID FROM AAAAAAC WHERE SelfID LIKE (SELECT AccountID FROM AAAAAAF "
                                                  "WHERE LongName = 'ACCOUNT_EXPENSE_SUM_ID') || '_%' AND NodeSum = 0 AND "
                                                  "deleted = 0 ORDER BY SelfID LIMIT 1"))
                                .toString();
    const struct {
        const char* letter;
        QString account;
        double sum;
    } lines[] = {{"C", QStringLiteral("0000100003"), 80}, {"C", QStringLiteral("0000200007"), 100}, {"I", expense, 30}};
    for (const auto& l : lines)
        ASSERT_EQ(ResultCode(CallServer(10027, {GetUserID(), GetCompanyID(), 0, int(id), 0, 0, QString::fromLatin1(l.letter),
                                                QStringLiteral("2026-12-15 10:00:00"), l.account,
                                                QString::fromLatin1(l.letter) == QLatin1String("C") ? client : QString(),
                                                GetUserID(), l.sum, 251, 9, 0})),
                  0);
    auto* w = qobject_cast<TfrmBill_QX_Repair*>(OpenRepairBill(251, int(id), QLatin1Char('I')));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->tbPrint->isEnabled());
    // The user clicks the bottom bar's button, which must follow the command's state.
    auto* button = w->findChild<QAbstractButton*>(QStringLiteral("bb_tbPrint"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    // QFile does not create missing folders, so the folder has to exist before the template is
    // opened for writing.
    QDir().mkpath(GetPrintExePath() + QStringLiteral("Report"));
    // The name is built from the window's caption, so it can only be made once the window is open,
    // and it must match the name the print command looks for.
    QFile style(GetPrintExePath() + QStringLiteral("Report/") + PrintBaseCaption(w->windowTitle()) + QStringLiteral("(1).APT"));
    ASSERT_TRUE(style.open(QIODevice::WriteOnly));
    style.write(kPrintTemplate);
    // Closing writes the buffered text to disk; the click below has to find the whole template.
    style.close();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("order.pdf"));
    int printed = 0;
    // Counting the calls shows that one click gives exactly one report. The hook uses locals of
    // this test by reference and is therefore restored right after the click.
    const TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
        ++printed;
        QString error;
        EXPECT_TRUE(RenderReportToPdf(r, pdf, &error)) << error.toStdString();
    });
    {
        ScopedMessageAnswers answers;
        button->click();
        // Printing with a template present must not ask or report anything.
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    SetReportOutputHook(previous);
    ASSERT_EQ(printed, 1);
    const QString text = printPdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("单号 180"))) << text.toStdString();
    // The account names are read from the database, so the test does not depend on how the
    // accounts are worded.
    const QString cash = scalar(QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = '0000100003'")).toString();
    const QString advance = scalar(QStringLiteral("SELECT LongName FROM AAAAAAC WHERE SelfID = '0000200007'")).toString();
    EXPECT_TRUE(text.contains(cash + QStringLiteral(" 80"))) << text.toStdString();
    // The stored-value line is kept as 100 but printed as -100, while the cash line keeps its
    // sign.
    EXPECT_TRUE(text.contains(advance + QStringLiteral(" -100"))) << text.toStdString();
    // The internal line is not the customer's.
    EXPECT_FALSE(text.contains(QStringLiteral(" 30"))) << text.toStdString();
}

// With no template the print is laid out from the window: each header value stands beside its
// caption, as the window shows it.
TEST_F(RepairPrint, WithoutATemplateTheOrderPrintsItsHeaderValues)
{
    TfrmBill_QX_Repair* w = openCheckedInOrder(QStringLiteral("WX-9"), QStringLiteral("C02"), QStringLiteral("赵六"));
    ASSERT_TRUE(w);
    // simplified() turns each run of blanks and line breaks into one space, so caption and value
    // match however far apart they stand on the page.
    const QString text = printWithoutTemplate(*w, false).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("单号 WX-9"))) << text.toStdString();
}

// The order printed with no template carries under its items and under its parts the totals
// their footers show: hours, labour and parts amounts, each in its column.
TEST_F(RepairPrint, WithoutATemplateTheOrderPrintsTheTotalsOfItsItemsAndParts)
{
    TfrmBill_QX_Repair* w = openCheckedInOrder(QStringLiteral("WX-11"), QStringLiteral("C03"), QStringLiteral("钱七"));
    ASSERT_TRUE(w);
    TStringExGrid* items = w->Grid(rgRepairItems);
    TStringExGrid* parts = w->Grid(rgIssuedParts);
    ASSERT_TRUE(items && parts);
    // Items: hours 6, unit price 7, labour 8 and discounted labour 12; parts: quantity 14, price
    // 15, amount 16 and discounted amount 19.
    const struct {
        // The four numbers are column positions in the grid. They differ between items and parts,
        // so the loop below can fill both in the same way.
        TStringExGrid* grid;
        int quantity, price, amount, discounted;
        std::vector<std::pair<double, double>> rows;  // quantity, price
    } grids[] = {{items, 6, 7, 8, 12, {{1.5, 80}, {0.5, 60}}}, {parts, 14, 15, 16, 19, {{1, 30}, {1, 45}}}};
    QList<QStringList> totals;
    for (const auto& g : grids) {
        double quantity = 0, amount = 0;
        for (int r = 0; r < int(g.rows.size()); ++r) {
            const auto [q, p] = g.rows[size_t(r)];
            g.grid->SetGridCell(1, r + 1, QStringLiteral("X%1").arg(r + 1));
            g.grid->SetGridCell(2, r + 1, QStringLiteral("名称%1").arg(r + 1));
            g.grid->SetGridCell(g.quantity, r + 1, QString::number(q));
            g.grid->SetGridCell(g.price, r + 1, QString::number(p));
            // Both amount columns get quantity times price with no discount. The items add up to
            // 1.5 * 80 + 0.5 * 60 = 150 over 2 hours, the parts to 30 + 45 = 75 over 2 pieces.
            for (int c : {g.amount, g.discounted})
                g.grid->SetGridCell(c, r + 1, QString::number(q * p));
            quantity += q;
            amount += q * p;
        }
        // The expected lines are 2, 150, 150 and 2, 75, 75. The unit price has no entry, so a
        // total printed under the price column would make the lists differ.
        totals << QStringList{QString::number(quantity), QString::number(amount), QString::number(amount)};
    }
    const QString text = printWithoutTemplate(*w, true);
    QList<QStringList> printed;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // A totals line is known by its first character, 合; the other lines are passed over.
        if (!line.trimmed().startsWith(QStringLiteral("合")))
            continue;
        QStringList numbers;
        // Only words made up wholly of digits, points and a leading minus are kept, which drops
        // the label and leaves the totals in column order.
        for (const QString& word : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (QRegularExpression(QStringLiteral("^-?[0-9.]+$")).match(word).hasMatch())
                numbers << word;
        printed << numbers;
    }
    // Each grid has its own totals line.
    ASSERT_EQ(printed.size(), 2) << text.toStdString();
    // Each list has to match in full, numbers and order alike, but which grid's line comes first
    // on the page is not checked.
    for (const QStringList& t : totals)
        EXPECT_TRUE(printed.contains(t)) << t.join(u' ').toStdString() << "\n" << text.toStdString();
    w->SetEditState(0);
}

// The order printed with no template ends with its grand total: the items' discounted labour,
// the issued parts' discounted amounts and the extra items' amounts, as the grids show them.
TEST_F(RepairPrint, WithoutATemplateTheOrderPrintsItsGrandTotal)
{
    TfrmBill_QX_Repair* w = openCheckedInOrder(QStringLiteral("WX-12"), QStringLiteral("C04"), QStringLiteral("孙八"));
    ASSERT_TRUE(w);
    // Per grid: its charged column (and its undiscounted one), rows of quantity, price and the
    // discount the charged column takes.
    const struct {
        // The columns differ per grid. The extra items have no separate discounted column, so
        // amount and charged are both 10 and the later write there repeats the same value, the
        // discount being 1.
        int kind, quantity, price, amount, charged;
        std::vector<std::tuple<double, double, double>> rows;
    } grids[] = {{rgRepairItems, 6, 7, 8, 12, {{1.5, 80, 0.9}, {0.5, 60, 1}}},
                 {rgIssuedParts, 14, 15, 16, 19, {{2, 35.5, 1}, {1, 45, 0.8}}},
                 {rgPlusItems, 6, 9, 10, 10, {{1, 12.5, 1}}}};
    double total = 0;
    for (const auto& g : grids) {
        TStringExGrid* grid = w->Grid(g.kind);
        ASSERT_TRUE(grid) << g.kind;
        for (int r = 0; r < int(g.rows.size()); ++r) {
            const auto [q, p, d] = g.rows[size_t(r)];
            grid->SetGridCell(1, r + 1, QStringLiteral("X%1").arg(r + 1));
            grid->SetGridCell(2, r + 1, QStringLiteral("名称%1").arg(r + 1));
            grid->SetGridCell(g.quantity, r + 1, QString::number(q));
            grid->SetGridCell(g.price, r + 1, QString::number(p));
            grid->SetGridCell(g.amount, r + 1, QString::number(q * p));
            grid->SetGridCell(g.charged, r + 1, QString::number(q * p * d));
            // The items give 108 + 30, the parts 71 + 36 and the extra item 12.5, in all 257.5.
            // Adding the undiscounted amounts would give 278.5, so a total taken from the wrong
            // column is noticed.
            total += q * p * d;
        }
    }
    const QString text = printWithoutTemplate(*w, true);
    QStringList printed;
    // If several lines start with the label the last one counts. If none does, the list stays
    // empty and the size check below stops the test before printed[1] is read.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QStringLiteral("总金额")))
            printed = line.simplified().split(QLatin1Char(' '));
    // The line must split into exactly two words, the label and the amount, so the label and the
    // number may hold no blanks.
    ASSERT_EQ(printed.size(), 2) << text.toStdString();
    EXPECT_DOUBLE_EQ(printed[1].toDouble(), total) << text.toStdString();
    w->SetEditState(0);
}

} // namespace repairprinttest
