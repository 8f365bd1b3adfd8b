/*
 * Turns sales bills into delimited text blocks in three stages. Fill functions gather a
 * TaxHeadRecord and TaxLineRecords, either from the bill form or from stored data; Format
 * functions validate a record and turn it into bytes; the two Export functions choose the file,
 * move to its end and write the results. The form export shows the settings dialog first, so its
 * head picks up values just saved, while the stored export goes straight to the file choice. The
 * stored export also holds back its head until a first goods line has passed validation.
 */
#include "bills/trade/uTaxExport.h"

#include "bills/trade/TradeCalls.h"
#include "bills/trade/uBill_SellBuy.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/BillTypes.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QFile>
#include <QtCore/QStringEncoder>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using ycb::bills::PrepareTradeSQL;

namespace {

const QString kSection = QStringLiteral("ClientConfig");
const QString kFileName = QStringLiteral("航天金税.txt");
const QByteArray kSep = QByteArrayLiteral("~~");
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

void tellExport(const QString& text, const QString& caption = QStringLiteral("提示信息"), const QString& icon = {})
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// The fallback is left to the caller: the settings dialog passes False, while both head fillers
// pass True.
bool readUseMemo(const QString& def) { return TextToBool(ReadClientIni(QStringLiteral("SpaceTaxUseBillMemo"), def, kSection)); }

// The partner's tax data by SelfID; empty values when it is missing.
struct PartnerTax {
    QString longName, taxNumber, address, telephone, bank;
};

PartnerTax partnerTax(const QString& partnerId)
{
    PartnerTax p;
    TClientDataSet ds;
    PrepareTradeSQL(ds, QStringLiteral("select * from AAAAAMR(") + ycb::bills::QuotedSql(GetUserID()) + QStringLiteral(") where SelfID=")
                            + ycb::bills::QuotedSql(partnerId));
    if (!ds.Active() || ds.IsEmpty())
        return p;
    ds.First();
    // A column that is not in the result gives empty text instead of an error. An empty tax number
    // or bank account then surfaces later, when FormatTaxHeadLine refuses the bill.
    const auto text = [&](const char* name) {
        const TField* f = ds.FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    p.longName = text("LongName");
    p.taxNumber = text("TAXNUMBER");
    p.address = text("Address");
    p.telephone = text("Telephone");
    p.bank = text("BankAcount");
    return p;
}

// Returns empty text when the goods or the column is not found. That does not stop an export,
// because AppendTaxTextField writes a blank value as a pair of quotes.
QString wareStandard(const QString& wareId)
{
    TClientDataSet ds;
    PrepareTradeSQL(ds, QStringLiteral("select * from AAAAANV(") + ycb::bills::QuotedSql(GetUserID()) + QStringLiteral(") where SelfID=")
                            + ycb::bills::QuotedSql(wareId));
    if (!ds.Active() || ds.IsEmpty())
        return QString();
    ds.First();
    const TField* f = ds.FindField(QStringLiteral("STANDARD"));
    return f ? f->AsString() : QString();
}

// Creating and opening are told apart so that each exporter can show a different message for the
// two failures.
enum class OpenFailure { None, Create, Open };

OpenFailure openForAppend(QFile& file)
{
    // WriteOnly truncates in Qt, so it is used just for a file that does not exist yet. Closing it
    // again lets new and existing files take the same path below.
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly))
            return OpenFailure::Create;
        file.close();
    }
    // ReadWrite keeps the existing content but starts at position 0. Without the seek that
    // follows, a new bill would overwrite the earlier ones from the top.
    if (!file.open(QIODevice::ReadWrite))
        return OpenFailure::Open;
    file.seek(file.size());
    return OpenFailure::None;
}

QByteArray withoutLastSeparator(QByteArray line)
{
    // The 2 is the length of kSep. This relies on the line coming from a Format function, whose
    // last step is to append a separator.
    line.chop(2);
    return line;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Settings dialog

TfrmEditSpaceTaxSetup::TfrmEditSpaceTaxSetup(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditSpaceTaxSetup"));
    setWindowTitle(QStringLiteral("航天金穗配置"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtCheckMan = new QLineEdit(this);
    edtCheckMan->setObjectName(QStringLiteral("edtCheckMan"));
    edtMoneyMan = new QLineEdit(this);
    edtMoneyMan->setObjectName(QStringLiteral("edtMoneyMan"));
    form->addRow(QStringLiteral("复核人"), edtCheckMan);
    form->addRow(QStringLiteral("收款人"), edtMoneyMan);
    v->addLayout(form);
    cbxUseMemo = new QCheckBox(QStringLiteral("是否使用销售单中的备注"), this);
    cbxUseMemo->setObjectName(QStringLiteral("cbxUseMemo"));
    v->addWidget(cbxUseMemo);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    h->addWidget(btnOK);
    h->addWidget(btnCancel);
    v->addLayout(h);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    edtCheckMan->setText(ReadClientIni(QStringLiteral("SpaceTaxCheckMan"), QString(), kSection));
    edtMoneyMan->setText(ReadClientIni(QStringLiteral("SpaceTaxMoneyMan"), QString(), kSection));
    cbxUseMemo->setChecked(readUseMemo(QStringLiteral("False")));
    FormCreate();
}

void TfrmEditSpaceTaxSetup::btnOKClick()
{
    // The keys and the section must stay the same as those read by FillTaxHeadFromBill and
    // FillTaxHeadFromStore, since the settings reach the export through the client ini alone.
    WriteClientIni(QStringLiteral("SpaceTaxCheckMan"), edtCheckMan->text(), kSection);
    WriteClientIni(QStringLiteral("SpaceTaxMoneyMan"), edtMoneyMan->text(), kSection);
    WriteClientIni(QStringLiteral("SpaceTaxUseBillMemo"), BoolToText(cbxUseMemo->isChecked()), kSection);
    accept();
}

bool EditSpaceTaxSetup()
{
    TfrmEditSpaceTaxSetup dialog(QApplication::activeWindow());
    return ExecModal(dialog) == QDialog::Accepted;
}

// ---------------------------------------------------------------------------------------------
// Fields and lines

void AppendTaxTextField(QByteArray& line, int width, const QString& text)
{
    QString value = text;
    // The quotes are added before the cut, so they use up two bytes of the width: the text a b
    // takes 5 bytes, and an empty text becomes two quotes. The separator comes after the cut and
    // is not counted.
    if (isBlank(value) || value.contains(QLatin1Char(' ')))
        value = QLatin1Char('"') + value + QLatin1Char('"');
    line += GbkHead(value, width);
    line += kSep;
}

void AppendTaxNumberField(QByteArray& line, int width, int decimals, double value)
{
    // The value is rounded twice: first to the given decimals, then, after parsing it back, to the
    // amount decimals. With 2 decimals the pattern is 0.00 and 12.346 becomes 12.35 in the first
    // step. A quantity is formatted with 6 decimals but still ends at the amount decimals.
    const QString fixed = FormatFloat(decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0"), value);
    const QString shortest = RoundByKindText(dkAmount, ParseFloat(fixed));
    line += shortest.toLatin1().left(width);
    line += kSep;
}

bool FormatTaxHeadLine(QByteArray& line, const TaxHeadRecord& head)
{
    // Checked in this order, and the first blank value ends the check with its own message.
    // BuyerName is not in the table, so a blank name is written as quotes instead of stopping the
    // export.
    const struct {
        const QString& value;
        const char16_t* text;
    } required[] = {
        {head.BillNumber, u"单据编号不能为空！"},
        {head.TaxNumber, u"购货单位的纳税登记号不能为空！"},
        {head.Address, u"购货单位的地址电话不能为空！"},
        {head.BankAccount, u"购货单位的开户银行及账号不能为空！"},
    };
    for (const auto& r : required)
        if (isBlank(r.value)) {
            tellExport(QString::fromUtf16(r.text));
            return false;
        }
    QByteArray out;
    AppendTaxTextField(out, 20, head.BillNumber);
    AppendTaxTextField(out, 4, QString::number(head.LineCount));
    AppendTaxTextField(out, 50, head.BuyerName);
    AppendTaxTextField(out, 15, head.TaxNumber);
    AppendTaxTextField(out, 50, head.Address);
    AppendTaxTextField(out, 50, head.BankAccount);
    // The last three fields are left out altogether when empty, with no separator in their place,
    // so a head line has between six and nine fields.
    if (!head.Memo.isEmpty())
        AppendTaxTextField(out, 70, head.Memo);
    if (!head.CheckMan.isEmpty())
        AppendTaxTextField(out, 8, head.CheckMan);
    if (!head.MoneyMan.isEmpty())
        AppendTaxTextField(out, 8, head.MoneyMan);
    line = out;
    return true;
}

bool FormatTaxLine(QByteArray& line, const TaxLineRecord& rec)
{
    bool allowed = false;
    // The rate is a fraction, so 0.13 passes and 13 does not. The tolerance is needed because a
    // rate that was divided by 100 or read from the database need not equal the literal bit for
    // bit.
    for (double rate : {0.17, 0.13, 0.06})
        allowed = allowed || std::fabs(rec.TaxRate - rate) < 0.00001;
    if (!allowed) {
        tellExport(QStringLiteral("商品的税率不合法，只能是17%，13%，6%！"));
        return false;
    }
    QByteArray out;
    AppendTaxTextField(out, 30, rec.WareName);
    AppendTaxTextField(out, 6, rec.Unit);
    AppendTaxTextField(out, 16, rec.Standard);
    AppendTaxNumberField(out, 16, 6, rec.Quantity);
    AppendTaxNumberField(out, 14, 2, rec.Amount);
    AppendTaxNumberField(out, 4, 2, rec.TaxRate);
    AppendTaxTextField(out, 5, QStringLiteral("1234"));
    line = out;
    return true;
}

QString CompressTaxBillNumber(const QString& number)
{
    // The offsets 3, 8, 11 and 14 step over the dashes at 2, 7, 10 and 13. The parts add up to at
    // most 14 characters, within the limit of 20. A shorter number just yields fewer parts, and an
    // empty one stays empty and is refused by FormatTaxHeadLine.
    return (number.mid(3, 4) + number.mid(8, 2) + number.mid(11, 2) + number.mid(14, 6)).left(20);
}

// Takes the number and the buyer's name as they stand on the form, whereas FillTaxHeadFromStore
// compresses the number and uses the partner's long name. The tax data comes from the server in
// both cases.
void FillTaxHeadFromBill(TaxHeadRecord& head, TfrmBillSellBuy& form, int lineCount)
{
    const PartnerTax p = partnerTax(form.ClientID);
    head.BillNumber = form.edtBillNumber->text();
    head.LineCount = lineCount;
    head.BuyerName = form.Client_Edit->text();
    head.TaxNumber = p.taxNumber;
    head.Address = p.address;
    head.BankAccount = p.bank;
    head.Memo = readUseMemo(QStringLiteral("True")) ? form.base_edit->text() : QString();
    head.CheckMan = ReadClientIni(QStringLiteral("SpaceTaxCheckMan"), QString(), kSection);
    head.MoneyMan = ReadClientIni(QStringLiteral("SpaceTaxMoneyMan"), QString(), kSection);
}

void FillTaxLineFromBill(TaxLineRecord& rec, TfrmBillSellBuy& form, int row)
{
    rec.WareName = form.Cell(sbcol::Name, row);
    rec.Unit = form.Cell(sbcol::Unit, row);
    // The specification is fetched from the server for each goods line, and BillRows uses the same
    // row index as the grid. The caller must pass a row that lies inside BillRows.
    rec.Standard = wareStandard(form.BillRows[size_t(row)].SelfID);
    rec.Quantity = ParseFloat(form.Cell(sbcol::Qty, row));
    rec.Amount = ParseFloat(form.Cell(sbcol::Amount, row));
    // The grid holds a percentage: 13 becomes 0.13, the form that FormatTaxLine checks.
    rec.TaxRate = ParseFloat(form.Cell(sbcol::TaxRate, row)) / 100;
}

void FillTaxHeadFromStore(TaxHeadRecord& head, int billId)
{
    TClientDataSet bill;
    PrepareTradeSQL(bill, QStringLiteral("select * from AAAAABG where BillID=") + QString::number(billId));
    // These stay empty when the bill is not found. The empty number then makes FormatTaxHeadLine
    // refuse it, so a wrong id ends in a message instead of an empty block.
    QString partnerId, number, memo;
    if (bill.Active() && !bill.IsEmpty()) {
        bill.First();
        number = bill.FieldByName(QStringLiteral("NUMBER")).AsString();
        partnerId = bill.FieldByName(QStringLiteral("ClientID")).AsString();
        memo = bill.FieldByName(QStringLiteral("Memo")).AsString();
    }
    TClientDataSet count;
    PrepareTradeSQL(count, QStringLiteral("SElect li_count=count(*) from AAAAABB where BillID=") + QString::number(billId));
    int lines = 0;
    if (count.Active() && !count.IsEmpty()) {
        count.First();
        lines = int(count.FieldByName(QStringLiteral("li_count")).AsInteger());
    }
    const PartnerTax p = partnerTax(partnerId);
    head.BillNumber = CompressTaxBillNumber(number);
    head.LineCount = lines;
    head.BuyerName = p.longName;
    head.TaxNumber = p.taxNumber;
    // Address and telephone share one field, so the required check passes as soon as either of
    // them is filled.
    head.Address = p.address + p.telephone;
    head.BankAccount = p.bank;
    head.Memo = readUseMemo(QStringLiteral("True")) ? memo : QString();
    head.CheckMan = ReadClientIni(QStringLiteral("SpaceTaxCheckMan"), QString(), kSection);
    head.MoneyMan = ReadClientIni(QStringLiteral("SpaceTaxMoneyMan"), QString(), kSection);
}

void FillTaxLineFromStore(TaxLineRecord& rec, TClientDataSet& lines)
{
    const auto text = [&](const char* name) {
        const TField* f = lines.FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    // A missing column counts as 0. For TAX this means that FormatTaxLine refuses the line, since
    // 0 is not an allowed rate.
    const auto num = [&](const char* name) {
        const TField* f = lines.FindField(QString::fromLatin1(name));
        return f ? f->AsFloat() : 0.0;
    };
    rec.WareName = text("PLongName");
    rec.Unit = text("uLongName");
    rec.Standard = text("STANDARD");
    // Sales lines are stored as issues (negative); the invoice wants the sold quantity.
    rec.Quantity = std::fabs(num("Quantity"));
    rec.Amount = std::fabs(num("SumTo"));
    // Taken as a fraction already, unlike the grid's percentage, so it must not be divided by 100
    // here.
    rec.TaxRate = num("TAX");
}

// ---------------------------------------------------------------------------------------------
// The exports

QString ChooseTaxExportFile()
{
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("保存"), GetExePath());
    dialog.setObjectName(QStringLiteral("dlgTaxExportFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The file is appended to: an existing one is the normal case.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("文本文件 (*.txt)"));
    dialog.selectFile(GetExePath() + kFileName);
    if (ExecModal(dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    // Empty text stands for a cancelled dialog, and both exporters then stop without a message.
    return files.isEmpty() ? QString() : files.first();
}

bool ExportSpaceTaxFromBill(TfrmBillSellBuy& form)
{
    if (!EditSpaceTaxSetup())
        return false;
    if (isBlank(form.edtBillNumber->text())) {
        tellExport(QStringLiteral("单据编号不能为空！"));
        return false;
    }
    if (isBlank(form.Client_Edit->text())) {
        tellExport(QStringLiteral("购方单位不能为空！"));
        return false;
    }
    const QString path = ChooseTaxExportFile();
    if (path.isEmpty())
        return false;
    QFile file(path);
    switch (openForAppend(file)) {
    case OpenFailure::Create: tellExport(QStringLiteral("文件") + path + QStringLiteral("创建错误！")); return false;
    case OpenFailure::Open: tellExport(QStringLiteral("文件") + path + QStringLiteral("打开错误！")); return false;
    case OpenFailure::None: break;
    }
    file.write(kCrLf);
    // The marker holds Chinese characters and must be converted to GBK. The separator and the line
    // end are plain ASCII, which has the same bytes in GBK.
    file.write(GbkBytes(QStringLiteral("//单据：")) + kCrLf);

    // The rows are collected before anything is formatted because the head line carries their
    // number. Row 0 is skipped, as are rows without goods: with rows 1, 2 and 4 filled, LineCount
    // is 3. The second bound keeps the index inside BillRows when the grid has more rows.
    QList<int> rows;
    for (int r = 1; r < form.MainGrid->RowCount() && size_t(r) < form.BillRows.size(); ++r)
        if (!form.BillRows[size_t(r)].SelfID.isEmpty())
            rows << r;
    if (rows.isEmpty()) {
        file.close();
        tellExport(QStringLiteral("没有有效数据！"));
        return false;
    }
    TaxHeadRecord head;
    FillTaxHeadFromBill(head, form, int(rows.size()));
    QByteArray line;
    if (!FormatTaxHeadLine(line, head)) {
        file.close();
        return false;
    }
    file.write(line + kCrLf);
    for (int r : rows) {
        TaxLineRecord rec;
        FillTaxLineFromBill(rec, form, r);
        // FormatTaxLine replaces the content of line on success, so one buffer serves the head and
        // all rows. On failure it has already told the user why.
        if (!FormatTaxLine(line, rec)) {
            file.close();
            return false;
        }
        file.write(line + kCrLf);
    }
    file.close();
    tellExport(QStringLiteral("数据已经成功转出！") + QChar(u'\r') + QStringLiteral("文件名称：") + path + QChar(u'\r'));
    return false;
}

bool ExportSpaceTaxBill(int billId)
{
    const QString path = ChooseTaxExportFile();
    if (path.isEmpty())
        return false;
    QFile file(path);
    switch (openForAppend(file)) {
    case OpenFailure::Create:
        tellExport(QStringLiteral("文件") + path + QStringLiteral("创建错误！"), QStringLiteral("错误"), QStringLiteral("stop"));
        return false;
    case OpenFailure::Open:
        tellExport(QStringLiteral("文件") + path + QStringLiteral("打开错误！"), QStringLiteral("错误"), QStringLiteral("stop"));
        return false;
    case OpenFailure::None: break;
    }
    TaxHeadRecord head;
    FillTaxHeadFromStore(head, billId);
    QByteArray headLine;
    // The head is checked before the goods lines are loaded, so a refused bill costs no further
    // server call and adds nothing to the file.
    if (!FormatTaxHeadLine(headLine, head)) {
        file.close();
        return false;
    }
    TClientDataSet lines;
    ycb::bills::SrvLoadBillLines(ycb::GetBillTableTag(QStringLiteral("D"), 115), billId, lines);
    // Delays the block's opening until a first goods line has been formatted. A bill without goods
    // lines, or one refused at its first line, therefore leaves no head in the file.
    bool headWritten = false;
    if (lines.Active()) {
        for (lines.First(); !lines.Eof(); lines.Next()) {
            const TField* ware = lines.FindField(QStringLiteral("WareId"));
            if (!ware || ware->AsString().isEmpty())
                continue;
            TaxLineRecord rec;
            FillTaxLineFromStore(rec, lines);
            QByteArray line;
            if (!FormatTaxLine(line, rec)) {
                file.close();
                return false;
            }
            if (!headWritten) {
                file.write(kCrLf);
                file.write(GbkBytes(QStringLiteral("//单据：")) + kCrLf);
                // In this export the lines end without the separator, whereas
                // ExportSpaceTaxFromBill writes them as formatted, with the trailing one.
                file.write(withoutLastSeparator(headLine) + kCrLf);
                headWritten = true;
            }
            file.write(withoutLastSeparator(line) + kCrLf);
        }
    }
    lines.Close();
    file.close();
    tellExport(QStringLiteral("数据已经成功转出！\r\n文件名称：") + path, QStringLiteral("成功"), QStringLiteral("info"));
    return false;
}
