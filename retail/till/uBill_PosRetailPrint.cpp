// The till's receipt: the print command (drawer, then the printer kind of the workstation), the
// text receipt filled from the till for a port or a Windows printer, the port print command and
// the switch for printing after saving.
#include "retail/till/uBill_PosRetail.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/cards/MemberPrices.h"
#include "bills/framework/BillPrintData.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "devices/PosDriver.h"
#include "devices/uPosPrinter.h"
#include "wire/Packet.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTime>

namespace tillprint {

// A missing entry gives the fallback, always as text. Callers that want a number use toInt, so
// text that is not a number becomes 0 there and not the fallback.
QString retailConfig(const char* key, const char* fallback)
{
    return ReadClientIni(QLatin1String(key), QLatin1String(fallback), QStringLiteral("RetailConfig"));
}

// One receipt column. FillReceipt walks the table twice, once to declare the fields and once for
// the values of each row, so a column is added or moved here and nowhere else.
struct DetailVariable {
    const char* variable; // null: filled, no variable
    const char* field;
    int size;
    // A second special value, -2, marks a figure worked out as column 35 minus column 20. Neither
    // negative code is a grid column, so both are handled before the grid is asked.
    int logical; // goods-grid column; -1 the row number
    // True sends the cell through the configured decimals; false prints its text as it stands.
    bool number;
};

// The order here is the order of the fields in the packet. The entry named ProducingArea is also
// looked up by that name in both loops of FillReceipt, because Manufacture is inserted right
// behind it; renaming it would drop that column.
const DetailVariable kDetail[] = {
    {"[LineNO]", "pLineNO", 20, -1, false},          {"[CodeName]", "pCodeName", 20, 1, false},
    {"[LongName]", "pLongName", 40, 2, false},       {"[ProduceDate]", "ProduceDate", 10, 12, false},
    {"[BlockNumber]", "BlockNumber", 20, 13, false}, {"[OverdueDate]", "OverdueDate", 10, 51, false},
    {"[Color]", "Color", 40, 14, false},             {"[Size]", "Size", 40, 15, false},
    {"[Unit]", "Unit", 120, 11, false},              {"[Standard]", "Standard", 120, 7, false},
    {"[WareType]", "WareType", 120, 8, false},       {nullptr, "BrandName", 80, 9, false},
    {"[ProducingArea]", "ProducingArea", 200, 10, false}, {"[Quantity]", "Quantity", 40, 17, true},
    {"[Price]", "Price", 20, 20, true},              {"[RetailPrice]", "RetailPrice", 20, 35, true},
    {"[PreferPrice]", "PreferPrice", 20, -2, true},  {"[DiscountPrice]", "DiscountPrice", 20, 23, true},
    {"[Discount]", "Discount", 40, 22, true},        {"[DiscountSumTo]", "DiscountSumTo", 40, 24, true},
    {"[SumTo]", "SumTo", 40, 21, true},
};

} // namespace tillprint

// The template belongs to the window title: a title "X【Y】" gives report/X.txt, and a title without
// the bracket is used whole. Printing and N3Click both come here, so the template that is edited
// is the one that prints.
QString TfrmBillPosRetail::ReceiptTemplatePath() const
{
    const QString caption = windowTitle().section(QChar(0x3010), 0, 0); // up to "【"
    return QDir(TPosPrinter::LocalPath()).filePath(QStringLiteral("report/") + caption + QStringLiteral(".txt"));
}

// Fills the printer and the detail rows from the till; the caller prints or builds the lines.
void TfrmBillPosRetail::FillReceipt(TPosPrinter& printer, TClientDataSet& rows, int kind) const
{
    using tillprint::kDetail;
    // The number of decimals holds for the number columns and for the header amounts formatted
    // here; amounts copied from labels keep the label's own format.
    const int decimals = tillprint::retailConfig("RETAIL_PosPrInter_SumTo_Zero", "2").toInt();
    const auto fmt = [decimals](double v) { return TPosPrinter::FormatDecimal(decimals, v); };
    printer.RawMode = kind == 2;
    // The fallback is empty on purpose of the next test: an entry that is absent and one that is
    // present but blank both end at LPT1.
    const QString port = tillprint::retailConfig("RETAIL_PosPrInterPort_ID", "");
    printer.SetPrinterPort(port.isEmpty() ? QStringLiteral("LPT1") : port);
    const QString& profile = AppInfo().IndustryCode;
    const bool pharmacy = profile == QLatin1String("YY") || profile == QLatin1String("YX");
    wire::Packet p;
    for (const auto& d : kDetail) {
        // An entry without a variable still gets its field, so the data has the column although no
        // template variable is declared for it.
        if (d.variable)
            printer.DetailVariables << QLatin1String(d.variable) + QLatin1Char(';') + QLatin1String(d.field);
        p.fields.push_back({QLatin1String(d.field), wire::FieldType::Text, d.size});
        // Manufacture goes in directly after ProducingArea, and the row loop below adds its value
        // at the same place under the same condition. Changing one side alone would shift the
        // values behind it into the wrong fields.
        if (QLatin1String(d.field) == QLatin1String("ProducingArea") && pharmacy) {
            printer.DetailVariables << QStringLiteral("[Manufacture];Manufacture");
            p.fields.push_back({QStringLiteral("Manufacture"), wire::FieldType::Text, 200});
        }
    }
    double quantity = 0;
    int count = 0;
    // Row 0 is the grid's heading, so goods start at 1. The first row with no code, no name and a
    // quantity of practically zero ends the receipt: with goods in rows 1, 2 and 4, two lines are
    // printed and counted.
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (cell(1, row).isEmpty() && cell(2, row).isEmpty() && std::abs(num(17, row)) < 0.00001)
            break;
        QVariantList values;
        for (const auto& d : kDetail) {
            QString v;
            if (d.logical == -1)
                v = QString::number(row);
            else if (d.logical == -2)
                v = fmt(num(35, row) - num(20, row));
            else if (hasColumn(d.logical))
                v = d.number ? fmt(num(d.logical, row)) : cell(d.logical, row);
            // A column the grid does not have still adds an empty text, which keeps the values in
            // step with the declared fields.
            values << v;
            if (QLatin1String(d.field) == QLatin1String("ProducingArea") && pharmacy)
                values << MainGrid->Cells(74, row);
        }
        p.rows << values;
        quantity += num(17, row);
        ++count;
    }
    rows.SetData(p);
    // A header variable is one text, the name and the value joined by a semicolon.
    const auto head = [&printer](const char* variable, const QString& value) {
        printer.HeaderVariables << QLatin1String(variable) + QLatin1Char(';') + value;
    };
    head("[BillRowCount]", QString::number(count));
    head("[QuantitySum]", fmt(quantity));
    head("[BillNumber]", edtBillNumber->text().trimmed());
    head("[BillDate]", edtBillDate->text().trimmed());
    // This is the time of printing, so a reprint shows a later time than the first receipt.
    head("[BillTime]", QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    // The card's figures: a new bill shows what it pays and earns, a stored one what it showed.
    const bool fresh = EditMode == QLatin1Char('E');
    const double shownBalance = ParseFloat(edtCardOdd->text());
    // Pay row 0 is the heading, so a StoredValuePayRow of 0 means that there is no stored-value
    // row and the card pays nothing.
    const double cardPaid = StoredValueCard && StoredValuePayRow > 0 ? ParseFloat(MultiPayGrid->Cells(1, StoredValuePayRow)) : 0.0;
    head("[VIPCardNO]", edtCardNO->text().trimmed());
    head("[VIPCardOdd]", fmt(shownBalance));
    head("[VIPCardPay]", fmt(StoredValueCard && fresh ? cardPaid : 0));
    // With 100 shown and 30 paid, a new bill of type 117 gives 70 and a new bill of another type
    // 130. A stored bill gives the 100 as shown, and without a stored-value card the figure is 0.
    head("[VIPCardTotal]", fmt(!StoredValueCard ? 0 : !fresh ? shownBalance : BillType == 117 ? shownBalance - cardPaid : shownBalance + cardPaid));
    head("[BillQuantity]", lblQuantity->text());
    head("[BillTotal]", lblSumTo->text());
    head("[BillPreferential]", fmt(ParseFloat(lblPreferential->text()) + ParseFloat(edtRasureChiao->text())));
    head("[BillMoneySum]", fmt(SumPayGrid()));
    head("[BillChangeSum]", lblChange->text());
    head("[BillFactSumTo]", lblFactSumTo->text());
    head("[PersonName]", person_edit->text());
    head("[OperatorName]", GetUserName());
    double earned = 0;
    if (VIPCardID > 0) {
        ycb::members::TCardPointLines lines;
        // Rows runs parallel to the grid rows, with index 0 unused for goods; the loop stops at
        // the shorter of the two so that neither is read past its end.
        for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
            if (!Rows[size_t(r)].SelfID.isEmpty())
                lines.append({Rows[size_t(r)].SelfID, num(17, r), Rows[size_t(r)].TaxSumTo});
        earned = ycb::members::CalcBillPoints(VIPCardID, lines);
    }
    const double shownPoints = ParseFloat(edtCardIntegral->text());
    head("[HIHTL]", fmt(CardPoints));
    head("[SURIHTL]", fmt(shownPoints));
    head("[HNIHTL]", fmt(earned));
    // With 200 points shown and 15 earned, a new bill prints 215 and a stored one 200.
    head("[HSUMIHTL]", fmt(fresh ? shownPoints + earned : shownPoints));
    head("[HOLDERNAME]", edtHolderName->text());
    head("[HOLDERTEL]", edtHolderTel->text());
    // Each pay account gets a variable named after the pinyin code of its name, so templates
    // depend on the account names. Text from the first "(" on is cut off before the code is
    // formed, and a row with no name left is skipped.
    for (size_t r = 1; r < PayAccounts.size(); ++r) {
        const QString name = MultiPayGrid->Cells(0, int(r)).section(QLatin1Char('('), 0, 0);
        if (!name.isEmpty())
            printer.HeaderVariables << QStringLiteral("[PAY_") + GetPinYinCode(name) + QStringLiteral("];")
                                           + fmt(ParseFloat(MultiPayGrid->Cells(1, int(r))));
    }
    // A setting of 0, a negative one or one that is not a number still prints one copy.
    printer.Copies = std::max(1, tillprint::retailConfig("RETAIL_PosPrintDeal", "1").toInt());
    // The printer is handed the address of the caller's rows, so these must live until the printer
    // is done with them.
    printer.SetDataSet(&rows);
    printer.SetTemplateFile(ReceiptTemplatePath());
}

// The rows are declared before the printer because locals are destroyed in reverse order: the
// printer goes first and can still reach the data set it was given. Swapping the two would leave
// it with a dead pointer.
void TfrmBillPosRetail::PortPrintRetailBill(int kind)
{
    TClientDataSet rows; // the printer closes it when it goes
    TPosPrinter printer;
    FillReceipt(printer, rows, kind);
    printer.PrintReceipt();
}

// Kinds 1 and 2 print the text receipt through TPosPrinter; any other value, including the 0 of a
// missing entry, means driver printing. The setting is read anew at each call, so a change works
// at the next print.
int TfrmBillPosRetail::PrinterKind() const { return tillprint::retailConfig("RETAIL_PrInterType", "0").toInt(); }

void TfrmBillPosRetail::tbPrintClick()
{
    // The drawer comes before the choice of printer, so it opens for both ways of printing. The
    // pointer is null when the till has no drawer set up.
    if (PosCashBox)
        PosCashBox->OpenDrawer();
    if (const int kind = PrinterKind(); kind == 1 || kind == 2) {
        PortPrintRetailBill(kind);
        return;
    }
    // Driver printing: the print menu prints at once in its default style.
    PrintPopupMenu->PrintMenuClick(nullptr);
}

void TfrmBillPosRetail::N3Click()
{
    TPosPrinter printer;
    printer.EditTemplate(ReceiptTemplatePath());
}

// Gathers the data for the print menu and answers whether printing may go on. The tables and keys
// are handed over even when the answer is no, since the right is only returned at the end.
bool TfrmBillPosRetail::PrintPopupMenuBeforePrint()
{
    PrintPopupMenu->SetFormMode(fmBill);
    // A running save prints without asking; otherwise the print right of the bill type.
    const bool allowed = Saving || CheckRight(BillType, 5, true);
    auto head = std::make_shared<TPrintTable>();
    const auto money = [&head](const QString& name) { head->AddField(name, TPrintFieldType::Float); };
    for (const char* name : {"合计数量", "应收金额", "优惠", "实收金额", "整单折扣", "抹零优惠", "收款金额", "找零", "实际收款"})
        money(QString::fromUtf8(name));
    head->AddField(QStringLiteral("经手人"), TPrintFieldType::Text, 20);
    head->AddField(QStringLiteral("卡号"), TPrintFieldType::Text, 20);
    head->AddField(QStringLiteral("摘要"), TPrintFieldType::Text, 300);
    // The three card fields exist only under this condition. The block that sets them further down
    // uses the same flag and must keep doing so, because values are set by field name.
    const bool stored = StoredValueCard && VIPCardID > 0;
    if (stored)
        for (const char* name : {"卡上期余额", "卡发生额", "卡本期余额"})
            money(QString::fromUtf8(name));
    QList<QPair<QString, double>> accounts;
    for (size_t r = 1; r < PayAccounts.size() && int(r) < MultiPayGrid->RowCount(); ++r) {
        const QString name = MultiPayGrid->Cells(0, int(r)).section(QLatin1Char('('), 0, 0);
        // Names are compared after the cut at "(", so of two accounts that differ only behind it
        // the first gets the field and the second is left out.
        if (!name.isEmpty() && head->FieldIndex(QStringLiteral("多账户_") + name) < 0) {
            money(QStringLiteral("多账户_") + name);
            accounts.append({QStringLiteral("多账户_") + name, ParseFloat(MultiPayGrid->Cells(1, int(r)))});
        }
    }
    const int row = head->AppendRecord();
    const auto set = [&](const char* name, const QVariant& v) { head->SetValue(row, QString::fromUtf8(name), v); };
    set("合计数量", ParseFloat(lblQuantity->text()));
    set("应收金额", ParseFloat(lblSumTo->text()));
    set("优惠", ParseFloat(lblPreferential->text()));
    set("实收金额", ParseFloat(lblRealSumTo->text()));
    set("整单折扣", ParseFloat(edt_DefDiscount->text()));
    set("抹零优惠", ParseFloat(edtRasureChiao->text()));
    set("收款金额", ParseFloat(money_edit->text()));
    set("找零", ParseFloat(lblChange->text()));
    set("实际收款", ParseFloat(lblFactSumTo->text()));
    set("经手人", person_edit->text().trimmed());
    set("卡号", edtCardNO->text().trimmed());
    set("摘要", comment_edit->text().trimmed());
    if (stored) {
        const double balance = ParseFloat(edtCardOdd->text());
        const double paid = StoredValuePayRow > 0 ? ParseFloat(MultiPayGrid->Cells(1, StoredValuePayRow)) : 0.0;
        set("卡上期余额", balance);
        set("卡发生额", paid);
        set("卡本期余额", BillType == 117 ? balance - paid : balance + paid);
    }
    for (const auto& [name, value] : accounts)
        head->SetValue(row, name, value);
    // The data sets passed to the menu hold bare pointers. This member list owns the tables and
    // keeps them alive after the method returns; they are replaced at the next print, together
    // with the menu's list.
    m_printTables.clear();
    m_printTables.push_back(head);
    std::vector<TPrintDataSet> sets{{head.get(), QStringLiteral("零售单头")}};
    ycb::members::TCardPointLines lines;
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (!Rows[size_t(r)].SelfID.isEmpty())
            lines.append({Rows[size_t(r)].SelfID, ParseFloat(MainGrid->Cells(17, r)), Rows[size_t(r)].TaxSumTo});
    const double storedPaid = stored && StoredValuePayRow > 0 ? ParseFloat(MultiPayGrid->Cells(1, StoredValuePayRow)) : 0.0;
    // No result means no member section; the other data sets are passed on without it.
    if (std::unique_ptr<TClientDataSet> card = ycb::members::GetMemberCardPrintData(Saving, 0, VIPCardID, lines, storedPaid)) {
        m_printTables.push_back(ycb::bills::PrintTableFromDataSet(*card));
        sets.push_back({m_printTables.back().get(), QStringLiteral("会员信息")});
    }
    // The parameter names the field by which goods lines are merged. Left blank, the merged detail
    // is not built at all.
    const QString mergeBy = GetSysParam(QStringLiteral("PrintSumField"), QString()).trimmed();
    if (!mergeBy.isEmpty()) {
        if (std::unique_ptr<TPrintTable> merged = ycb::bills::BuildMergedPrintData(*MainGrid, mergeBy)) {
            m_printTables.push_back(std::move(merged));
            sets.push_back({m_printTables.back().get(), QStringLiteral("合并明细")});
        }
    }
    PrintPopupMenu->PrintDataSets = sets;
    // The linked grid carries each goods row's goods and line keys for the print framework.
    QStringList ids;
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r) {
            if (Rows[size_t(r)].SelfID.isEmpty())
                continue;
            link->SetCells(1, r, Rows[size_t(r)].SelfID);
            link->SetCells(2, r, QString::number(Rows[size_t(r)].IndexID));
        }
    }
    // The line keys are collected in a loop of their own because they are needed even when the
    // grid has no linked grid.
    for (int r = 1; r < MainGrid->RowCount() && size_t(r) < Rows.size(); ++r)
        if (!Rows[size_t(r)].SelfID.isEmpty())
            ids << QString::number(Rows[size_t(r)].IndexID);
    TPrintIDInfo info;
    info.PartnerID = ClientID;
    info.EmployeeID = PersonID;
    info.BillType = BillType;
    info.BillID = BillID;
    info.OperatorName = GetUserName();
    info.CanDesign = CheckRight(550, 1, false);
    info.CanRestore = CheckRight(560, 1, false);
    info.WareIDs = ids.join(QLatin1Char(','));
    PrintPopupMenu->SetPrintIDInfo(info);
    return allowed;
}

// Prints the text receipt alone, without opening the drawer. On a workstation set to driver
// printing it only tells the user so, since there is no port receipt to send.
void TfrmBillPosRetail::nPostPrintClick()
{
    if (!CheckRight(BillType, 5, true))
        return;
    const int kind = PrinterKind();
    if (kind != 1 && kind != 2) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("系统提示"), QStringLiteral("当前选择的是驱动打印！"), QMessageBox::Ok, this);
        ExecModal(box);
        return;
    }
    PortPrintRetailBill(kind);
}

void TfrmBillPosRetail::tbChangeAutoPrintClick()
{
    const bool was = SysOption(109);
    SetSysOption(109, !was);
    // The panel shows the state after the switch: if the option was on, it is now off and the text
    // says manual.
    pnlPrintState->setText(was ? QStringLiteral("手工") : QStringLiteral("打印"));
}
