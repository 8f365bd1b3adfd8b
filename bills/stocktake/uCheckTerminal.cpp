/*
 * Exchanges text files with a stock-taking terminal in both directions. The export dialog pulls a
 * warehouse's goods from the server and writes them either with separators or in fixed widths,
 * putting goods without a barcode in a second file. The import dialog reads a counted file whose
 * first two lines have the same form as the exported ones, and sends each counted line to the
 * server under a tag that is finally confirmed or discarded. Both sides share the separator and
 * barcode width held in the system parameters, so these must agree with the file being read.
 */
#include "bills/stocktake/uCheckTerminal.h"

#include "bills/stocktake/StocktakeCalls.h"
#include "bills/stocktake/uQueryStockCheckedBill.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/IniFile.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <exception>

namespace ycb::stocktake {

namespace {

const QByteArray kCrLf("\r\n");

// One entry ties a check box, a width grid column, a goods row field and a width parameter
// together; the same index addresses FieldBoxes, the grid columns and the widths in Export.
struct TerminalField {
    const char* caption; // the grid column's and the check box's
    const char* box;     // object name of the check box
    const char* field;   // of the goods rows
    const char* width;   // the width parameter
};
// In the order of the width grid's columns.
const TerminalField kFields[] = {
    {"商品条码", "CBBarCode", "BarCode", "Count_BarCode_Empty"},       {"商品编号", "CBUserCode", "CodeName", "Count_UserCode_Empty"},
    {"商品全名", "CBFullName", "LongName", "Count_FullName_Empty"},    {"基本单位", "CBUnit", "Unit", "Count_Unit_Empty"},
    {"商品进价", "CBIntoPrice", "IntoPrice", "Count_IntoPrice_Empty"}, {"商品售价", "CBSellPrice", "SellPrice", "Count_SellPrice_Empty"},
    {"商品库存", "CBStock", "Stock", "Count_Stock_Empty"},             {"供 应 商", "CBClient", "Client", "Count_Client_Empty"},
    {"商品规格", "CBStandard", "Standard", "Count_Standard_Empty"},
};
// A goods line has the full name before the code.
const int kLineOrder[] = {0, 2, 1, 3, 4, 5, 6, 7, 8};
// kLineOrder is a separate list, so a field added to kFields needs its index there as well, or its
// box could be ticked without the field reaching the file.
constexpr int kFieldCount = int(std::size(kFields));

// An unset separator falls back to "~". Both dialogs start from this value, so export and import
// agree unless the operator types something else.
QString separatorParam()
{
    const QString sign = GetSysParam(QStringLiteral("Check_Spacing_Sign"), QString());
    return sign.isEmpty() ? QStringLiteral("~") : sign;
}

void tell(const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer, icon);
}

QString widthParam(int i) { return GetSysParam(QLatin1String(kFields[i].width), QString()); }

} // namespace

// Widths count GBK bytes, not characters: three two-byte characters in a width of 5 give two
// characters and one space. A width of zero or less yields nothing, so the field vanishes from the
// line and the later ones move left.
QByteArray TerminalFixedField(const QString& value, int width)
{
    if (width <= 0)
        return {};
    QByteArray out = GbkHead(value, width);
    out.append(QByteArray(width - out.size(), ' '));
    return out;
}

// ---------------------------------------------------------------------------------------------
// 导出商品信息到盘点机

TfrmExportWareToCheck::TfrmExportWareToCheck(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmExportWareToCheck"));
    setWindowTitle(QStringLiteral("导出商品信息到盘点机"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    root->addLayout(top);
    cbxStock = new QComboBox(this);
    cbxStock->setObjectName(QStringLiteral("cbxStock"));
    top->addRow(QStringLiteral("仓库"), cbxStock);
    auto* types = new QHBoxLayout;
    rbSeparator = new QRadioButton(QStringLiteral("接口分隔符"), this);
    rbSeparator->setObjectName(QStringLiteral("rbSeparator"));
    rbFixed = new QRadioButton(QStringLiteral("空格"), this);
    rbFixed->setObjectName(QStringLiteral("rbFixed"));
    rbSeparator->setChecked(true);
    edtSpacing = new QLineEdit(this);
    edtSpacing->setObjectName(QStringLiteral("edtSpacing"));
    edtSpacing->setMaxLength(6);
    types->addWidget(rbSeparator);
    types->addWidget(edtSpacing);
    types->addWidget(rbFixed);
    top->addRow(QString(), types);
    gbOptions = new QGroupBox(QStringLiteral("接口选项"), this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    auto* boxes = new QGridLayout(gbOptions);
    for (int i = 0; i < kFieldCount; ++i) {
        auto* b = new QCheckBox(QString::fromUtf8(kFields[i].caption), gbOptions);
        b->setObjectName(QLatin1String(kFields[i].box));
        boxes->addWidget(b, i / 3, i % 3);
        FieldBoxes << b;
        // clicked is not emitted by setChecked, so code that ticks boxes itself, as
        // SpacingTypeClick and SetAllFields do, calls PrepareOptionGrid once afterwards.
        connect(b, &QCheckBox::clicked, this, &TfrmExportWareToCheck::PrepareOptionGrid);
    }
    // The barcode is the key the import reads first on a line, so its box stays ticked and
    // disabled; the loops that change boxes start at index 1 for this reason.
    FieldBoxes[0]->setChecked(true);
    FieldBoxes[0]->setEnabled(false);
    gbOptions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gbOptions, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("全部选定(&A)"), this, [this] { SetAllFields(true); });
        menu.addAction(QStringLiteral("全部取消(&Z)"), this, [this] { SetAllFields(false); });
        menu.exec(gbOptions->mapToGlobal(at));
    });
    root->addWidget(gbOptions);
    OptionGrid = new QTableWidget(1, kFieldCount, this);
    OptionGrid->setObjectName(QStringLiteral("OptionGrid"));
    QStringList headers;
    for (const TerminalField& f : kFields)
        headers << QString::fromUtf8(f.caption).remove(QLatin1Char(' '));
    OptionGrid->setHorizontalHeaderLabels(headers);
    OptionGrid->verticalHeader()->hide();
    OptionGrid->setVisible(false);
    root->addWidget(OptionGrid);
    // cellChanged also fires when code replaces an item, which is why the places that fill the
    // grid block its signals.
    connect(OptionGrid, &QTableWidget::cellChanged, this, [this](int, int col) { OptionCellChanged(col); });
    root->addWidget(new QLabel(QStringLiteral("注意：盘点必须以基本单位进行。"), this));
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定(&S)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    root->addLayout(buttons);
    connect(rbSeparator, &QRadioButton::clicked, this, &TfrmExportWareToCheck::SpacingTypeClick);
    connect(rbFixed, &QRadioButton::clicked, this, &TfrmExportWareToCheck::SpacingTypeClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { Export(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();

    // The combo box, StockCodes and StockIDs are filled in step, so one index addresses all three.
    // If reading fails part way, all are cleared together to keep them equal in length.
    TClientDataSet stocks;
    AttachToServer(stocks);
    try {
        if (PrepareSQLInto(stocks, QStringLiteral("select SelfID,LongName,CodeName from AAAAAEO where NodeSum=0 and SelfID<>'00000' "
                                                  "and deleted=0 order by CodeName"))
                >= 0
            && stocks.Active())
            for (stocks.First(); !stocks.Eof(); stocks.Next()) {
                cbxStock->addItem(stocks.FieldByName(QStringLiteral("LongName")).AsString().trimmed());
                StockCodes << stocks.FieldByName(QStringLiteral("CodeName")).AsString().trimmed();
                StockIDs << stocks.FieldByName(QStringLiteral("SelfID")).AsString().trimmed();
            }
    } catch (const std::exception&) {
        cbxStock->clear();
        StockCodes.clear();
        StockIDs.clear();
    }
    // No warehouse is preselected; Export refuses to run until the operator picks one.
    cbxStock->setCurrentIndex(-1);
    edtSpacing->setText(separatorParam());
}

QString TfrmExportWareToCheck::GoodsFile() { return GetWorkstationFolder() + QStringLiteral("盘点机用库存商品信息.TXT"); }
QString TfrmExportWareToCheck::NoBarcodeFile() { return GetWorkstationFolder() + QStringLiteral("没条码的库存商品信息.TXT"); }

// Switching to fixed widths ticks all optional fields, and switching back to the separator unticks
// them, so an earlier selection is not kept.
void TfrmExportWareToCheck::SpacingTypeClick()
{
    const bool fixed = rbFixed->isChecked();
    gbOptions->setTitle(fixed ? QStringLiteral("字段长度设置") : QStringLiteral("接口选项"));
    for (int i = 1; i < kFieldCount; ++i)
        FieldBoxes[i]->setChecked(fixed);
    PrepareOptionGrid();
}

void TfrmExportWareToCheck::SetAllFields(bool on)
{
    for (int i = 1; i < kFieldCount; ++i)
        FieldBoxes[i]->setChecked(on);
    PrepareOptionGrid();
}

// Shows the single row of widths in fixed mode only, with a column for each ticked field. The
// shown cells are refilled from the stored parameters on each call. Without the signal blocker
// every refill would run OptionCellChanged and store the value again.
void TfrmExportWareToCheck::PrepareOptionGrid()
{
    const bool fixed = rbFixed->isChecked();
    OptionGrid->setVisible(fixed);
    if (!fixed)
        return;
    const QSignalBlocker block(OptionGrid);
    for (int i = 0; i < kFieldCount; ++i) {
        const bool on = FieldBoxes[i]->isChecked();
        OptionGrid->setColumnHidden(i, !on);
        if (on)
            OptionGrid->setItem(0, i, new QTableWidgetItem(widthParam(i)));
    }
}

// A width typed for a ticked field is stored at once; an empty or unreadable one is refused
// and the stored width comes back.
void TfrmExportWareToCheck::OptionCellChanged(int col)
{
    if (col < 0 || col >= kFieldCount || !FieldBoxes[col]->isChecked())
        return;
    QTableWidgetItem* item = OptionGrid->item(0, col);
    const QString text = item ? item->text().trimmed() : QString();
    // Puts the stored width back with signals blocked, since the replacement would otherwise
    // re-enter this handler.
    const auto restore = [&] {
        const QSignalBlocker block(OptionGrid);
        OptionGrid->setItem(0, col, new QTableWidgetItem(widthParam(col)));
    };
    if (text.isEmpty()) {
        tell(QStringLiteral("盘点机字符长度不能为空！"));
        return restore();
    }
    bool ok = false;
    const int width = text.toInt(&ok);
    // Accepted widths run from 1 to 1000; toInt also rejects text such as "12a" through ok.
    if (!ok || width <= 0 || width > 1000) {
        tell(QStringLiteral("请正确输入盘点机字符长度！"));
        return restore();
    }
    SetSysParam(QLatin1String(kFields[col].width), QString::number(width), QString::fromUtf8(kFields[col].caption) + QStringLiteral("长度"));
    LoadSysParams();
}

// Works in a fixed order: check and store the separator, check the warehouse, collect the widths,
// replace both files, fetch the rows, then write. False means that a check, a file or the server
// call stopped it; true means the files were written and their locations shown.
bool TfrmExportWareToCheck::Export()
{
    const QString separator = edtSpacing->text();
    // Required in fixed mode too, because the warehouse line joins name and code with the
    // separator in both modes.
    if (separator.trimmed().isEmpty()) {
        tell(QStringLiteral("接口分隔符不能为空格或空！"));
        return false;
    }
    SetSysParam(QStringLiteral("Check_Spacing_Sign"), separator, QStringLiteral("盘点机接口分隔符"));
    const int stock = cbxStock->currentIndex();
    if (stock < 0 || stock >= StockIDs.size()) {
        tell(QStringLiteral("请先选择仓库！"));
        return false;
    }
    const bool fixed = rbFixed->isChecked();
    int widths[kFieldCount] = {};
    for (int i = 0; i < kFieldCount; ++i) {
        // A column that was never shown has no item, so its width comes from the stored parameter.
        // The widths are used in fixed mode only.
        const QTableWidgetItem* item = OptionGrid->item(0, i);
        widths[i] = ParseInt(item ? item->text() : widthParam(i));
    }
    QFile goods(GoodsFile()), plain(NoBarcodeFile());
    QFile::remove(goods.fileName());
    QFile::remove(plain.fileName());
    if (!goods.open(QIODevice::WriteOnly) || !plain.open(QIODevice::WriteOnly))
        return false;
    TClientDataSet rows;
    int result = -1;
    try {
        result = PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(1332, {GetUserID(), GetCompanyID(), StockIDs[stock], 0}));
        });
    } catch (const std::exception&) {
        result = -1;
    }
    if (result < 0)
        return false;
    const QByteArray sep = GbkBytes(separator);
    // The two heading lines tell ImportFile how to read a file: first CHECK_EMPTY for fixed widths
    // or CHECK for separators, then the warehouse. A warehouse Main with code 01 and separator "~"
    // gives "Main~01".
    goods.write(QByteArray(fixed ? "CHECK_EMPTY" : "CHECK") + kCrLf);
    goods.write(GbkBytes(cbxStock->currentText()) + sep + GbkBytes(StockCodes.value(stock)) + kCrLf);
    int withoutBarcode = 0;
    if (rows.Active())
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // A field absent from the result reads as empty text, so a ticked column still takes
            // its place in the line.
            const auto text = [&](const char* f) {
                const TField* field = rows.FindField(QLatin1String(f));
                return field ? field->AsString().trimmed() : QString();
            };
            const QString barcode = text("BarCode");
            // A barcode of "0" counts as none. Such goods go to the second file as name and code
            // with a comma between, and are left out of the terminal's file.
            if (barcode.isEmpty() || barcode == QLatin1String("0")) {
                plain.write(GbkBytes(text("LongName") + QLatin1Char(',') + text("CodeName")) + kCrLf);
                ++withoutBarcode;
                continue;
            }
            QByteArray line;
            // In separator mode each field is followed by the separator, the last one included:
            // barcode 690 and name Pen become "690~Pen~". A count appended to that line therefore
            // stands after the last separator, where the import looks for it.
            for (int i : kLineOrder) {
                if (!FieldBoxes[i]->isChecked())
                    continue;
                const QString value = text(kFields[i].field);
                line += fixed ? TerminalFixedField(value, widths[i]) : GbkBytes(value) + sep;
            }
            goods.write(line + kCrLf);
        }
    // Closing flushes the buffers, so both files are complete before the message boxes wait for
    // the operator. The second file is kept and announced only if it received at least one line.
    goods.close();
    plain.close();
    tell(QStringLiteral("盘点机用库存商品信息文件位置:\r\n") + goods.fileName());
    if (withoutBarcode == 0)
        QFile::remove(plain.fileName());
    else
        tell(QStringLiteral("没条码的库存商品信息文件位置:\r\n") + plain.fileName());
    return true;
}

void TfrmExportWareToCheck::closeEvent(QCloseEvent* event)
{
    LoadSysParams();
    TfrmBaseForm::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// 导入盘点机的盘点数据

TfrmImportCheckToWare::TfrmImportCheckToWare(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmImportCheckToWare"));
    setWindowTitle(QStringLiteral("导入盘点机的盘点数据"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtSpacing = new QLineEdit(this);
    edtSpacing->setObjectName(QStringLiteral("edtSpacing"));
    edtSpacing->setMaxLength(6);
    form->addRow(QStringLiteral("接口分隔符"), edtSpacing);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnImport = new QPushButton(QStringLiteral("导入数据"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    connect(btnImport, &QPushButton::clicked, this, &TfrmImportCheckToWare::btnImportClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    edtSpacing->setText(separatorParam());
}

// Returns a reference to one static function, so assigning to it replaces the file dialog for all
// later imports.
std::function<QString(QWidget*)>& TfrmImportCheckToWare::FileChooser()
{
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), GetWorkstationFolder() + QStringLiteral("*.TXT"),
                                            QStringLiteral("Text files (*.txt)"));
    };
    return chooser;
}

void TfrmImportCheckToWare::btnImportClick()
{
    const QString file = FileChooser()(this);
    if (file.isEmpty())
        return;
    if (!QFileInfo::exists(file)) {
        tell(QLatin1Char('"') + file + QStringLiteral("\"文件不存在"));
        return;
    }
    // A failed import leaves the dialog open for another try. After a successful one the check
    // sheet opens if right 424 allows it, and the dialog closes in either case.
    if (!ImportFile(file))
        return;
    if (CheckRight(424, 1, true))
        ShowStockCheckSheet(424, 0, QString());
    accept();
}

// Sends the file line by line under one server tag, then finishes the tag with 1 to keep the rows
// or, through discard, with 0 to take them back. True means the import was confirmed; lines
// without a quantity and lines whose server call threw have been skipped along the way.
bool TfrmImportCheckToWare::ImportFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Splitting at LF and dropping a trailing CR accepts both kinds of line end. A file that ends
    // in a line break yields one extra empty element, which the loop below recognises as the end.
    QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    // Not every Qt build knows a codec named GBK; GB18030 is a superset of it and decodes the same
    // bytes.
    QStringDecoder gbk(QStringDecoder("GBK").isValid() ? "GBK" : "GB18030");
    const auto decode = [&](const QByteArray& b) { return QString(gbk.decode(b)); };
    const QString separator = edtSpacing->text().isEmpty() ? separatorParam() : edtSpacing->text();
    // value() returns an empty array past the end, so short files need no bounds check here and
    // are refused by the size test further down.
    const QString mode = decode(lines.value(0));
    // The tag of this import's rows until it finishes, the server's: no other import or save of
    // a count holds it, so a failed import takes back its own rows alone.
    int tag = 0;
    try {
        tag = SrvNewCheckSaveTag();
    } catch (const std::exception&) {
    }
    if (tag <= 0) {
        tell(QStringLiteral("服务器没有给出本次导入的标记，盘点机数据没有导入，请稍候再试。"), QStringLiteral("info"));
        return false;
    }
    const QString stockLine = decode(lines.value(1));
    const int cut = stockLine.indexOf(separator);
    if (lines.size() < 2 || cut < 0) {
        tell(QStringLiteral("对不起，不是盘点机导出数据，不能导入。"), QStringLiteral("info"));
        return false;
    }
    // For "Main~01" the cut is 4, giving the name Main and the code 01. Both go with every line to
    // the server, which looks up the warehouse.
    const QString stockName = stockLine.left(cut), stockCode = stockLine.mid(cut + separator.size());
    const bool fixed = mode == QLatin1String("CHECK_EMPTY");
    // The width is not in the file; it is the current setting, so it must still be the one the
    // fixed-width file was made with, or barcode and quantity are split at the wrong byte.
    const int barcodeWidth = ParseInt(GetSysParam(QStringLiteral("Count_BarCode_Empty"), QStringLiteral("0")));
    // Its own failure is swallowed because it runs on error paths, where the caller still has to
    // report the original problem.
    const auto discard = [&] {
        try {
            CallServerByName(QStringLiteral("SrvFinishCheckTerminalImport"), {GetUserID(), GetCompanyID(), tag, 0, 0});
        } catch (const std::exception&) {
        }
    };
    for (int i = 2; i < lines.size(); ++i) {
        const QByteArray& raw = lines[i];
        if (raw.isEmpty() && i == lines.size() - 1)
            break; // the end of the last line
        QString barcode, quantity;
        if (fixed) {
            // Cut on the raw bytes before decoding, because the width counts bytes: with 13, bytes
            // 0 to 12 are the barcode and the rest is the quantity.
            barcode = decode(raw.left(barcodeWidth)).trimmed();
            quantity = decode(raw.mid(barcodeWidth)).trimmed();
        } else {
            const QString line = decode(raw);
            const int at = line.indexOf(separator);
            if (at < 0) {
                discard();
                tell(QStringLiteral("对不起，盘点机导出数据格式不对，不能导入。"), QStringLiteral("info"));
                return false;
            }
            barcode = line.left(at);
            // The quantity follows the last character that belongs to the separator, so fields
            // between barcode and count are ignored: "690~Pen~5" gives 5. Searching single
            // characters also handles longer separators: in "690||5" the last "|" is at 4 and the
            // quantity is 5, whereas the start of "||" at 3 would leave "|5".
            int last = -1;
            for (QChar ch : separator)
                last = std::max(last, int(line.lastIndexOf(ch)));
            quantity = line.mid(last + 1);
        }
        // Goods that were exported but not counted have no quantity; they are passed over and do
        // not fail the import. A quantity of 0 is text and is sent.
        if (quantity.trimmed().isEmpty())
            continue;
        int result = 0;
        try {
            result = ResultCode(CallServer(1267, {GetUserID(), GetCompanyID(), stockName, stockCode, barcode, ParseFloat(quantity), tag, 0}));
        } catch (const std::exception&) {
            continue; // other server failures skip the line
        }
        // Three results end the whole import: -6 for an unknown barcode, -5 for goods that already
        // have count data and -4 for an unknown warehouse. With other results text stays empty and
        // the loop goes on.
        QString text;
        if (result == -6)
            text = QLatin1Char('"') + barcode + QStringLiteral("\"的条码，未在商品资料中查询到，\r请检查该条码是否存在再导入数据");
        else if (result == -5)
            text = QStringLiteral("条码是：\"") + barcode + QStringLiteral("\"的商品已有盘点数据，\r请删除该商品的盘点数据后再导入数据");
        else if (result == -4)
            text = QStringLiteral("仓库全名是：\"") + stockName + QStringLiteral("\"仓库编码是\"") + stockCode + QStringLiteral("\"的仓库不存在。");
        if (!text.isEmpty()) {
            // The rows are taken back before the message opens, so they do not linger while it
            // waits for an answer.
            discard();
            tell(text, QStringLiteral("info"));
            return false;
        }
    }
    // The 1 confirms the rows sent under this tag. If the call throws, the import counts as failed
    // and the same tag is discarded instead.
    try {
        CallServerByName(QStringLiteral("SrvFinishCheckTerminalImport"), {GetUserID(), GetCompanyID(), tag, 1, 0});
    } catch (const std::exception&) {
        discard();
        return false;
    }
    tell(QStringLiteral("导入盘点机数据成功！"), QStringLiteral("info"));
    return true;
}

void ShowCheckTerminalExport()
{
    TfrmExportWareToCheck dialog;
    ExecModal(dialog);
    // Reloads the parameters once the dialog has ended, whichever button ended it, since the
    // dialog may have stored a separator or widths.
    LoadSysParams();
}

void ShowCheckTerminalImport()
{
    TfrmImportCheckToWare dialog;
    ExecModal(dialog);
}

} // namespace ycb::stocktake
