/*
 * Provides one query window with two uses, chosen by its mode: printing barcode labels for
 * selected goods, or sending goods to barcode scales. A selection dialog sets the chosen id,
 * LoadData passes it to the server, and the rows land in the grid both uses work from. Printing
 * copies grid rows into a table for the print menu; the scale side writes ticked rows to a text
 * file, which the upload functions then send. The scale controls are created only outside printing
 * mode, so code that touches them has to rule out that mode first.
 */
#include "devices/uBasicWareBarcodePrint.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/EditInputBox.h"
#include "forms/gridutil/GridFunctions.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "devices/uScalePlu.h"
#include "devices/uSetupElectronicText.h"

#include <QtCore/QFile>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <exception>

namespace warebarcode {

const QString kBarcodeSection = QStringLiteral("WareBarcodePrint");
// Indexed by the position in cbxCreatePlu, so the entries must stay in the order of that list:
// position 1, 编号代替PLU, reads the PLU from CodeName.
const char* const kBarcodePluFields[] = {"IndexID", "CodeName", "Standard", "WeighPluID"};
// The download's grid: 1 选择, 2 PLU编号, 3 商品代码, 4 商品名称, 8 单价, 10 有效期, 11 门店号, 12 皮重, 14 备注、配料.
enum Col { bcChoose = 1, bcPlu = 2, bcCode = 3, bcName = 4, bcPrice = 8, bcLife = 10, bcShop = 11, bcTare = 12, bcMemo = 14 };

QString defaultBarcodeExportFile() { return GetExePath() + QStringLiteral("电子称商品库.txt"); }

void barcodeTell(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// Decides which columns go into the print table as numbers; the rest are passed on as text.
bool barcodeNumberColumn(TDataTypePro t) { return t == dpQuantity || t == dpPrice || t == dpCurrency; }

} // namespace warebarcode

using namespace warebarcode;

TfrmBasicWareBarcodePrint::TfrmBasicWareBarcodePrint(QChar mode, QWidget* parent) : TfrmBaseQueryForm(parent), Mode(mode)
{
    setObjectName(QStringLiteral("frmBasicWareBarcodePrint"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    // Reuses an action the base form already has: gives it a caption, shows it and adds a handler.
    // `auto run` is needed because each lambda passed in has its own type.
    const auto use = [this](const char* name, const QString& caption, auto run) {
        QAction* a = ToolItem(QLatin1String(name));
        a->setText(caption);
        a->setVisible(true);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    // Cancelling the selection leaves the loaded list and the previous choice as they are.
    use("tbQuery", QStringLiteral("查询"), [this] {
        if (AskQueryCondition())
            PostRefresh();
    });
    if (Printing()) {
        pmBarCode = new TPrintPopupMenu(this);
        pmBarCode->setObjectName(QStringLiteral("pmBarCode"));
        pmBarCode->SetFormMode(fmQuery);
        pmBarCode->SetSotcketConnet(PrintPopupMenu->SotcketConnet());
        pmBarCode->OnBeforePrint = [this](QObject*, bool& canPrint) { pmBarCodeBeforePrint(canPrint); };
        auto* barCode = new QAction(QStringLiteral("条码打印"), this);
        barCode->setObjectName(QStringLiteral("tbBarCode"));
        barCode->setMenu(pmBarCode);
        TBToolbar1->insertAction(ToolItem(QStringLiteral("tbExit")), barCode);
        connect(barCode, &QAction::triggered, this, [this] { pmBarCode->PrintMenuClick(nullptr); });
        // Everything after this belongs to the scale side, so in printing mode the combos, the
        // path field and the address field are not created.
        return;
    }
    use("tbAdd", QStringLiteral("全选"), [this] { tbAddClick(); });
    use("tbDel", QStringLiteral("全消"), [this] { tbDelClick(); });
    use("tbDistribution", QStringLiteral("配置"), [] { ShowScaleList(); });
    use("tbJob", QStringLiteral("批量上传"), [this] { tbJobClick(); });
    use("tbBalance", QStringLiteral("导出商品TXT"), [this] { tbBalanceClick(); });
    use("tbConversion", QStringLiteral("上传电子称"), [this] { tbConversionClick(); });

    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    cbxCreatePlu = new QComboBox(bar);
    cbxCreatePlu->setObjectName(QStringLiteral("cbxCreatePlu"));
    cbxCreatePlu->addItems({QStringLiteral("自动生成PLU"), QStringLiteral("编号代替PLU"), QStringLiteral("规格代替PLU"), QStringLiteral("手工录入PLU")});
    cbxExportType = new QComboBox(bar);
    cbxExportType->setObjectName(QStringLiteral("cbxExportType"));
    cbxExportType->addItems(ScaleTypeNames());
    edtExportFile = new TExEdit(bar);
    edtExportFile->setObjectName(QStringLiteral("edtExportFile"));
    edtExportFile->OnButtonClick = [this](QObject*) {
        const QString path = QFileDialog::getSaveFileName(this, QString(), GetExePath() + QStringLiteral("电子称商品库.txt"),
                                                          QStringLiteral("文本文件 (*.txt)"));
        // The file dialog returns an empty path when cancelled, and the old path then stays.
        if (!path.isEmpty())
            edtExportFile->setText(path);
    };
    edtIPAddress = new QLineEdit(bar);
    edtIPAddress->setObjectName(QStringLiteral("edtIPAddress"));
    h->addWidget(cbxCreatePlu);
    h->addWidget(new QLabel(QStringLiteral("电子称类型"), bar));
    h->addWidget(cbxExportType);
    h->addWidget(new QLabel(QStringLiteral("文件路径"), bar));
    h->addWidget(edtExportFile, 1);
    h->addWidget(new QLabel(QStringLiteral("电子称IP地址"), bar));
    h->addWidget(edtIPAddress);
    TBToolbar1->addWidget(bar);
    // Turns a stored list position into a valid one. Text that is no number becomes 0 through
    // toInt(), and a position outside the list does too: "7" for a list of four gives 0.
    const auto position = [](const char* key, const char* def, int count) {
        const int v = ReadClientIni(QLatin1String(key), QLatin1String(def), kBarcodeSection).trimmed().toInt();
        return v >= 0 && v < count ? v : 0;
    };
    // This is a position counted from 0, while the formatting code counts scale types from 1. The
    // default "2" therefore means type 3, and callers add 1.
    cbxExportType->setCurrentIndex(position("ExportType", "2", cbxExportType->count()));
    cbxCreatePlu->setCurrentIndex(position("CreatePlu", "0", cbxCreatePlu->count()));
    edtIPAddress->setText(ReadClientIni(QStringLiteral("IPAddress"), QString(), kBarcodeSection));
    edtExportFile->setText(defaultBarcodeExportFile());
    // activated fires only on a choice by the user, so restoring the stored position above does
    // not open the goods selection.
    connect(cbxCreatePlu, &QComboBox::activated, this, [this] { cbxCreatePluChange(true); });
    LoadScalePluDriver();
}

TfrmBasicWareBarcodePrint::~TfrmBasicWareBarcodePrint() = default;

// Fills the column table for the current mode and calls the base version last, once counts and
// fields are set. The scale side's column numbers must match the Col enum, because export and
// ticking address cells by those numbers.
void TfrmBasicWareBarcodePrint::DefineColumns()
{
    const auto col = [this](int i, const char* caption, const char* field, TDataTypePro type = dpString) {
        Columns[size_t(i)].ColCaption = QString::fromUtf8(caption);
        Columns[size_t(i)].ColField = QString::fromUtf8(field);
        Columns[size_t(i)].ColDataType = type;
    };
    if (Printing()) {
        QueryTitle = QStringLiteral("商品条码打印");
        col(1, "商品编号", "CodeName");
        col(2, "商品名称", "LongName");
        col(3, "规格", "Standard");
        col(4, "型号", "WareType");
        col(5, "产地", "ProducingArea");
        col(6, "成本算法", "CostingMode");
        col(7, "条码规则", "BarCodeMode");
        col(8, "预设售价1", "PrepPrice1", dpPrice);
        col(9, "预设售价2", "PrepPrice2", dpPrice);
        col(10, "预设售价3", "PrepPrice3", dpPrice);
        col(11, "零售价", "PriceRetail", dpPrice);
        col(12, "颜色", "ColorName");
        col(13, "尺码", "SizeName");
        col(14, "条码", "CSBarcode");
    } else {
        QueryTitle = QStringLiteral("电子称商品下发");
        col(1, "选择", "Choose");
        // The field follows the PLU source chosen in the combo; qMax covers position -1, when
        // nothing is selected.
        col(2, "PLU编号", kBarcodePluFields[qMax(0, cbxCreatePlu->currentIndex())]);
        col(3, "商品代码", "CodeName");
        col(4, "商品名称", "LongName");
        col(5, "规格", "Standard");
        col(6, "型号", "WareType");
        col(7, "单位", "UnitName0");
        col(8, "单价", "PriceRetail", dpPrice);
        col(9, "称重方式", "WeighMode");
        col(10, "有效期", "UsefulLifeDay");
        col(11, "门店号", "NetworkID");
        col(12, "皮重", "TareWeight");
        col(13, "条码", "BarCode");
        col(14, "备注、配料", "Memo");
    }
    // Counts column 0 as well, so 15 covers columns 1 to 14; loops over the columns run from 1 to
    // below this value.
    DefColCount = 15;
    LinkColCount = 2;
    // Puts the goods id into column 1 of the link grid, where MainGridDblClick reads it to save a
    // PLU number.
    LinkField[1] = QStringLiteral("SelfID");
    TfrmBaseQueryForm::DefineColumns();
    setWindowTitle(QueryTitle);
}

bool TfrmBasicWareBarcodePrint::AskQueryCondition()
{
    ycb::TBaseArray picks;
    // An accepted dialog without a pick counts as cancelled too, which also keeps front() from
    // being called on an empty list.
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return false;
    m_chosenId = picks.front().SelfID.trimmed();
    return true;
}

// Runs the base load first, then fetches the rows for the chosen id through a callback that makes
// the server call and hands back its result code.
bool TfrmBasicWareBarcodePrint::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    try {
        PullPrepared(QueryDataSet, QStringLiteral("QueryProvider2"), [this] {
            // A grid mode below 1 is sent as 1, and printing mode goes out as P whatever character
            // the window was opened with.
            return ResultCode(CallServer(30014, {GetUserID(), GetSelectedCompanyID(), CSGridMode < 1 ? 1 : CSGridMode,
                                                 QString(Printing() ? QLatin1Char('P') : Mode), m_chosenId, 0}));
        });
    } catch (const std::exception&) {
        // The list stays empty.
    }
    // True even after a failed fetch: the caller sees a load that worked, with an empty list.
    return true;
}

// Builds the table the label layout prints from, one record for each copy of each chosen row.
// `fields` and `cols` grow together, so index i means the same column in both and is also the
// field number in the table.
std::unique_ptr<TPrintTable> TfrmBasicWareBarcodePrint::BuildBarcodeRecords(int copies) const
{
    std::vector<TPrintField> fields;
    std::vector<int> cols;
    for (int c = 1; c < DefColCount; ++c) {
        // Takes the part after the last bar as the field name, so a two-level caption "A|B" would
        // give B. Columns without a caption are left out.
        const QString lower = Columns[size_t(c)].ColCaption.section(QLatin1Char('|'), -1).trimmed();
        if (lower.isEmpty())
            continue;
        TPrintField f;
        f.Name = lower;
        f.Type = barcodeNumberColumn(Columns[size_t(c)].ColDataType) ? TPrintFieldType::Float : TPrintFieldType::Text;
        f.Size = 100;
        fields.push_back(f);
        cols.push_back(c);
    }
    std::unique_ptr<TPrintTable> table = ycb::CreateDataSetFromDefs(fields);
    QList<int> rows;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->GetRowSelected(r))
            rows << r;
    // With no row selected the current row is printed; row 0 is the heading and does not count.
    if (rows.isEmpty() && MainGrid->Row() > 0)
        rows << MainGrid->Row();
    // Copies of a row stay together: rows 2 and 5 with two copies give 2, 2, 5, 5.
    for (int r : rows)
        for (int k = 0; k < copies; ++k) {
            // A row whose first three columns are all empty holds no goods and gives no label.
            if (MainGrid->Cells(1, r).isEmpty() && MainGrid->Cells(2, r).isEmpty() && MainGrid->Cells(3, r).isEmpty())
                continue;
            const int rec = table->AppendRecord();
            for (size_t i = 0; i < cols.size(); ++i) {
                const QString text = MainGrid->Cells(cols[i], r);
                table->SetValue(rec, int(i), fields[i].Type == TPrintFieldType::Float ? QVariant(ParseFloat(text)) : QVariant(text));
            }
        }
    return table;
}

void TfrmBasicWareBarcodePrint::pmBarCodeBeforePrint(bool& canPrint)
{
    // Refused until the table is ready, so leaving the number box early cancels the print.
    canPrint = false;
    QString answer = QStringLiteral("1");
    if (InputNumberBox(1, QStringLiteral("提示"), QStringLiteral("请输入当前选中的商品需要打印条码的次数！"), answer) != 1)
        return;
    bool ok = false;
    // Fractions are cut off, so "2.7" prints two copies; text that is no number, zero and negative
    // input all fall back to one.
    int copies = int(answer.trimmed().toDouble(&ok));
    if (!ok || copies < 1)
        copies = 1;
    // The member keeps the table alive after this method returns, because the print menu is given
    // only a raw pointer to it.
    m_labels = BuildBarcodeRecords(copies);
    pmBarCode->PrintDataSets = {TPrintDataSet{m_labels.get(), QStringLiteral("商品条码打印")}};
    canPrint = true;
}

void TfrmBasicWareBarcodePrint::MainGridDblClick()
{
    if (Printing())
        return;
    // A typed number is stored in the field that only the fourth source, 手工录入PLU, displays; with
    // the others it would not show up in this column.
    if (cbxCreatePlu->currentIndex() != 3)
        return barcodeTell(QStringLiteral("提示信息"), QStringLiteral("标题栏选项，选择【手工录入PLU】才能输入PLU码！"));
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Without a goods id in the link grid there is nothing to save the number under.
    if (row <= 0 || !link || link->Cells(1, row).trimmed().isEmpty())
        return;
    QString plu;
    if (InputTextBox(1, QStringLiteral("提示"), QStringLiteral("请输入新的PLU码："), plu) != 1)
        return;
    plu = plu.trimmed();
    // Compares with the loaded rows only, the edited one included, so typing its present number
    // again is refused as a duplicate as well. Empty input skips the check and goes to the server
    // as an empty number.
    if (!plu.isEmpty())
        for (int r = 1; r < MainGrid->RowCount(); ++r)
            if (MainGrid->Cells(bcPlu, r).trimmed() == plu)
                return barcodeTell(QStringLiteral("错误"), QStringLiteral("PLU码重复，请重新录入！"));
    int result = -1;
    try {
        result = ResultCode(CallServer(30624, {GetUserID(), GetCompanyID(), link->Cells(1, row).trimmed(), plu, 0}));
    } catch (const std::exception&) {
        result = -1;
    }
    // An exception has been turned into -1, so a broken connection and a refusal by the server end
    // in the same message. The cell changes only after success, which keeps the grid in step with
    // what was saved.
    if (result < 0)
        return barcodeTell(QStringLiteral("系统提示"), QStringLiteral("保存商品PLU码失败！"), QStringLiteral("warning"));
    MainGrid->SetCells(bcPlu, row, plu);
}

void TfrmBasicWareBarcodePrint::tbAddClick()
{
    // Rows without a PLU number are passed over, since the export would leave them out even if
    // ticked.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->Cells(bcPlu, r).trimmed().isEmpty())
            MainGrid->SetCells(bcChoose, r, QStringLiteral("1"));
}

void TfrmBasicWareBarcodePrint::tbDelClick()
{
    // Goes by the goods code, so blank filler rows do not receive a "0".
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (!MainGrid->Cells(bcCode, r).isEmpty())
            MainGrid->SetCells(bcChoose, r, QStringLiteral("0"));
}

// Turns one grid row into a line of the chosen scale format. Name and memo are handed over
// untrimmed, the other texts without surrounding blanks.
QByteArray TfrmBasicWareBarcodePrint::BuildScalePluLine(int row) const
{
    TScalePluValues v;
    v.PluNumber = MainGrid->Cells(bcPlu, row).trimmed();
    v.GoodsCode = MainGrid->Cells(bcCode, row).trimmed();
    v.GoodsName = MainGrid->Cells(bcName, row);
    v.UnitPrice = ParseFloat(MainGrid->Cells(bcPrice, row));
    v.ShelfLifeDays = MainGrid->Cells(bcLife, row).trimmed();
    v.ShopNumber = MainGrid->Cells(bcShop, row).trimmed();
    v.Tare = MainGrid->Cells(bcTare, row).trimmed();
    v.Memo = MainGrid->Cells(bcMemo, row);
    return FormatScalePluLine(cbxExportType->currentIndex() + 1, v);
}

// Checks first and writes second, so a refused list leaves an earlier export file as it was. The
// result tells both the button and the upload functions whether the file is complete.
bool TfrmBasicWareBarcodePrint::ExportScaleTxt()
{
    QList<TScalePluValues> all;
    // Collects each row that has a code or a PLU number, ticked or not, so an over-long number on
    // an unticked row also stops the export.
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (MainGrid->Cells(bcCode, r).isEmpty() && MainGrid->Cells(bcPlu, r).isEmpty())
            continue;
        TScalePluValues v;
        v.PluNumber = MainGrid->Cells(bcPlu, r).trimmed();
        v.GoodsCode = MainGrid->Cells(bcCode, r).trimmed();
        all << v;
    }
    if (!CheckScalePluLimits(all))
        return false;
    QByteArray out;
    // Only rows that are ticked and have a PLU number are written. With none, the file ends up
    // empty and the export still counts as done, because 0 bytes written equals the size of the
    // output.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (MainGrid->Cells(bcChoose, r).trimmed() == QLatin1String("1") && !MainGrid->Cells(bcPlu, r).trimmed().isEmpty())
            out += BuildScalePluLine(r) + "\r\n";
    QFile f(edtExportFile->text());
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(out) == out.size();
}

void TfrmBasicWareBarcodePrint::tbBalanceClick()
{
    if (!ExportScaleTxt())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("导出商品库完成，是否打开文件查看！\r") + edtExportFile->text(),
                    QStringLiteral("myyesno"), answer);
    // The viewer is a replaceable function and is tested before the call; without one, a yes does
    // nothing.
    if (answer == QLatin1String("myok") && TextFileViewer())
        TextFileViewer()(edtExportFile->text());
}

void TfrmBasicWareBarcodePrint::tbConversionClick()
{
    // The export is passed as a function, so UploadScalePlu decides when the file is written and
    // can report a failed export as a failed upload.
    ShowScaleUploadResult(
        UploadScalePlu(edtExportFile->text(), cbxExportType->currentIndex() + 1, edtIPAddress->text().trimmed(), [this] { return ExportScaleTxt(); }));
}

void TfrmBasicWareBarcodePrint::tbJobClick()
{
    // Every scale takes the window's file in the window's format; the upload files name its own type and address.
    const QString path = edtExportFile->text();
    RunBatchScaleUpload([this, path](const TScaleEntry& s) {
        // The export runs anew for each scale, and only if its upload files could be written.
        return WriteScaleUploadIni(path, QString::number(s.ScaleType), s.ScaleIP) && ExportScaleTxt();
    });
}

void TfrmBasicWareBarcodePrint::cbxCreatePluChange(bool byUser)
{
    // Changes only where the PLU column gets its data; rows already shown keep their numbers until
    // the next load, which follows here if the user picks goods.
    Columns[2].ColField = QLatin1String(kBarcodePluFields[qMax(0, cbxCreatePlu->currentIndex())]);
    if (byUser && AskQueryCondition())
        PostRefresh();
}

void TfrmBasicWareBarcodePrint::closeEvent(QCloseEvent* event)
{
    // Only the scale side has these controls. List positions are stored, which the constructor
    // checks against the list length on reading; the export path is not kept and starts from the
    // default each time.
    if (!Printing()) {
        WriteClientIni(QStringLiteral("ExportType"), QString::number(cbxExportType->currentIndex()), kBarcodeSection);
        WriteClientIni(QStringLiteral("CreatePlu"), QString::number(cbxCreatePlu->currentIndex()), kBarcodeSection);
        WriteClientIni(QStringLiteral("IPAddress"), edtIPAddress->text(), kBarcodeSection);
    }
    TfrmBaseQueryForm::closeEvent(event);
}

int ShowWareBarcodePrint(int rightNo, QChar mode, const QString& filterValue)
{
    // Created without a parent; the delete-on-close attribute set in the constructor frees it.
    auto* w = new TfrmBasicWareBarcodePrint(mode);
    // The base double-click first, then the PLU number by hand; a press left of the tick column's
    // right edge toggles the tick.
    const auto baseDbl = w->MainGrid->OnDblClick;
    w->MainGrid->OnDblClick = [w, baseDbl](QObject* s) {
        // Just one of the two acts: the base handler runs in printing mode, where MainGridDblClick
        // returns at once, and on the scale side it is the other way round.
        if (baseDbl && w->Printing())
            baseDbl(s);
        w->MainGridDblClick();
    };
    const auto baseDown = w->MainGrid->OnMouseDown;
    w->MainGrid->OnMouseDown = [w, baseDown](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        // Runs before Row() is read, so that the row pressed, as set by the base handling, is the
        // one toggled.
        if (baseDown)
            baseDown(s, b, m, x, y);
        if (w->Printing() || b != Qt::LeftButton || x >= w->MainGrid->GetColWidths(1))
            return;
        const int row = w->MainGrid->Row();
        // Column 3 is the goods code, so blank rows cannot be ticked. Anything other than "1", an
        // empty cell included, becomes "1".
        if (row > 0 && !w->MainGrid->Cells(3, row).isEmpty())
            w->MainGrid->SetCells(1, row, w->MainGrid->Cells(1, row).trimmed() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    };
    return w->ShowQuery(rightNo, filterValue, QStringLiteral("SelfID"), QStringLiteral("00000"));
}
