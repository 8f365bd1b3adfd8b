/*
 * Runs two dialogs over the server's scale data: a list of scales with add, delete and batch
 * upload, and the goods grid of one scale with pick, save, export and upload. Grid cells are the
 * working state. Both dialogs fill them from a query, and hidden columns carry the ids that the
 * click handlers read back. The list opens the goods dialog with the row's id, type and PLU mode,
 * which stay fixed while that dialog lives. Goods edits reach the server through SaveGoods, while
 * export and upload work from the scale's type and id alone, so saving comes first.
 */
#include "devices/uSetupElectronicText.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "devices/uScalePlu.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <exception>

namespace scalelist {

// The order here is shared with the header labels and with the text lists in LoadScales and
// bbAddClick, which are written by position. A new column must be added in all of them. sScaleCols
// is the count, 8.
enum ScaleCol { sRowNo, sName, sIp, sMode, sMemo, sIndexID, sType, sPluMode, sScaleCols };
// The goods grid: 0 行号 ... 13 备注、配料, then the links.
enum GoodsCol { gRowNo, gChoose, gPlu, gCode, gName, gStandard, gUnit, gPrice, gWeighMode, gLife, gShop, gTare, gBarCode, gMemo,
                // WareID and ScaleID land at 14 and 15, which makes gGoodsCols 16. LoadGoods and
                // fillRow write 15 texts starting at gChoose, so their lists have to follow this
                // order without a gap.
                gWareID, gScaleID, gGoodsCols };
constexpr int sScaleRows = 11; // 12 with the header
constexpr int gGoodsRows = 21; // 22 with the header

const QStringList& scalePluModeNames()
{
    // The position is the mode number kept in ScalePluMode: 0 automatic, 1 the goods code, 2 typed
    // by hand. fillRow branches on the same numbers, so reordering the names would change what
    // stored modes mean. Lookups use value(), which gives an empty text for a number outside the
    // list.
    static const QStringList names{QStringLiteral("自动生成PLU"), QStringLiteral("编号代替PLU"), QStringLiteral("手工录入PLU")};
    return names;
}

void scaleTell(const QString& caption, const QString& text, const QString& icon = QStringLiteral("info"))
{
    // The form needs somewhere to put the pressed button. With a single button the answer carries
    // no news and is dropped.
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

QString gridText(const QTableWidget* grid, int row, int col)
{
    // A cell that was never written, or was cleared with clearContents, has no item at all. It
    // reads as empty text, and the tests for free rows rely on that.
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

void setGridText(QTableWidget* grid, int row, int col, const QString& text)
{
    // An existing item is reused and a missing one is created. The grid owns the new item and
    // deletes it.
    if (QTableWidgetItem* item = grid->item(row, col))
        item->setText(text);
    else
        grid->setItem(row, col, new QTableWidgetItem(text));
}

QPushButton* listButton(QWidget* parent, QBoxLayout* into, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    into->addWidget(b);
    return b;
}

// Asks whether to open a PLU file just written.
void offerToOpenPlu(const QString& path)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("导出商品库完成，是否打开文件查看！\r") + path, QStringLiteral("myyesno"), answer);
    // An answer other than myok leaves the file closed. The viewer is tested as well because
    // calling an empty std::function throws.
    if (answer == QLatin1String("myok") && TextFileViewer())
        TextFileViewer()(path);
}

// Shared by the batch upload, the TXT export and the single upload. The rows are needed only
// during the call, so the data set is local and just the success flag goes back.
bool exportScaleGoods(int scaleType, int scaleId)
{
    TClientDataSet rows;
    return ExportScaleGoodsFile(scaleType, scaleId, rows);
}

} // namespace scalelist

using namespace scalelist;

std::function<void(const QString&)>& TextFileViewer()
{
    // Built on the first call and returned by reference, so assigning to the result replaces the
    // viewer for later calls too.
    static std::function<void(const QString&)> viewer = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return viewer;
}

TfrmSetupElectronicText::TfrmSetupElectronicText(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSetupElectronicText"));
    setWindowTitle(QStringLiteral("大华条码电子称设置"));
    auto* root = new QVBoxLayout(this);
    ScaleGrid = new QTableWidget(sScaleRows, sScaleCols, this);
    ScaleGrid->setObjectName(QStringLiteral("ScaleGrid"));
    ScaleGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("电子称类型"), QStringLiteral("IP地址"),
                                          QStringLiteral("PLU模式"), QStringLiteral("备注"), QStringLiteral("IndexID"),
                                          QStringLiteral("ScaleType"), QStringLiteral("ScalePluMode")});
    // The hidden columns are still filled for each scale: deleting, the INI file and the goods
    // dialog take the id, type and mode from them rather than from the visible texts.
    for (int c = sIndexID; c < sScaleCols; ++c)
        ScaleGrid->setColumnHidden(c, true);
    ScaleGrid->verticalHeader()->hide();
    // Cells change through code only, so the grid shows what the server returned or accepted.
    ScaleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ScaleGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    root->addWidget(ScaleGrid);
    auto* form = new QFormLayout;
    root->addLayout(form);
    cbxFixAndType = new QComboBox(this);
    cbxFixAndType->setObjectName(QStringLiteral("cbxFixAndType"));
    cbxFixAndType->addItem(QStringLiteral("大华TM系列"));
    cbxExportType = new QComboBox(this);
    cbxExportType->setObjectName(QStringLiteral("cbxExportType"));
    cbxExportType->addItems(ScaleTypeNames());
    edtIPAddress = new QLineEdit(this);
    edtIPAddress->setObjectName(QStringLiteral("edtIPAddress"));
    edtMemo = new QLineEdit(this);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->setMaxLength(250);
    cbxPluMode = new QComboBox(this);
    cbxPluMode->setObjectName(QStringLiteral("cbxPluMode"));
    cbxPluMode->addItems(scalePluModeNames());
    form->addRow(QStringLiteral("设备型号"), cbxFixAndType);
    form->addRow(QStringLiteral("电子称类型"), cbxExportType);
    form->addRow(QStringLiteral("电子称IP地址"), edtIPAddress);
    form->addRow(QStringLiteral("备注"), edtMemo);
    form->addRow(QStringLiteral("PLUID模式"), cbxPluMode);
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    bbAdd = listButton(this, buttons, "bbAdd", QStringLiteral("添加电子称(&A)"));
    bbDel = listButton(this, buttons, "bbDel", QStringLiteral("删除电子称(&D)"));
    bbSetScaleWare = listButton(this, buttons, "bbSetScaleWare", QStringLiteral("商品设置"));
    btBatchUp = listButton(this, buttons, "btBatchUp", QStringLiteral("批量上传"));
    bbSave = listButton(this, buttons, "bbSave", QStringLiteral("创建INI(&S)"));
    bbSave->setToolTip(QStringLiteral("创建INI提供测试用"));
    bbClose = listButton(this, buttons, "bbClose", QStringLiteral("退出(&X)"));
    connect(bbAdd, &QPushButton::clicked, this, [this] { bbAddClick(); });
    connect(bbDel, &QPushButton::clicked, this, [this] { bbDelClick(); });
    connect(bbSetScaleWare, &QPushButton::clicked, this, [this] { bbSetScaleWareClick(); });
    connect(btBatchUp, &QPushButton::clicked, this, [this] { btBatchUpClick(); });
    connect(bbSave, &QPushButton::clicked, this, [this] { bbSaveClick(); });
    connect(bbClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ScaleGrid, &QTableWidget::cellDoubleClicked, this, [this] { bbSetScaleWareClick(); });
    // Loading comes last because LoadScales writes into ScaleGrid, which must already have its
    // columns.
    FormCreate();
    LoadScalePluDriver();
    LoadScales();
}

// Rebuilds the list from the server. Rows without a scale keep all their cells empty, including
// the row number, and bbAddClick looks for exactly that to find a free row.
void TfrmSetupElectronicText::LoadScales()
{
    ScaleGrid->clearContents();
    ScaleGrid->setRowCount(sScaleRows);
    TClientDataSet scales;
    AttachToServer(scales);
    // A failed query leaves the blank grid of 11 rows and shows no message here.
    if (PrepareSQLInto(scales, QStringLiteral("SELECT * FROM [AAAACGU]")) < 0)
        return;
    int row = 0;
    for (scales.First(); !scales.Eof(); scales.Next(), ++row) {
        // The grid grows only past its starting size: the twelfth scale has row 11, which equals
        // the count of 11, so the count becomes 12.
        if (row >= ScaleGrid->rowCount())
            ScaleGrid->setRowCount(row + 1);
        const auto f = [&](const char* name) { return scales.FieldByName(QLatin1String(name)).AsString(); };
        // An empty or non-numeric mode converts to 0, the automatic one.
        const int mode = f("ScalePluMode").toInt();
        const QStringList texts{QString::number(row + 1), f("ScaleName"), f("ScaleIP"), scalePluModeNames().value(mode), f("ScaleMemo"),
                                f("IndexID"), f("ScaleType"), QString::number(mode)};
        for (int c = 0; c < sScaleCols; ++c)
            setGridText(ScaleGrid, row, c, texts[c]);
    }
}

// Checks the address, registers the scale on the server and only then adds the row, so a refused
// scale never shows up in the list.
void TfrmSetupElectronicText::bbAddClick()
{
    const QString ip = edtIPAddress->text().trimmed();
    // The test counts dots: a text with two of them is turned down, one with three goes on to the
    // duplicate check.
    if (ip.count(QLatin1Char('.')) != 3)
        return scaleTell(QStringLiteral("提示"), QStringLiteral("请输入正确的ip地址！"));
    // Rows without an IndexID hold no scale and are skipped. The comparison covers the scales in
    // this grid, with spaces at either end ignored.
    for (int r = 0; r < ScaleGrid->rowCount(); ++r)
        if (!gridText(ScaleGrid, r, sIndexID).isEmpty() && gridText(ScaleGrid, r, sIp).trimmed() == ip)
            return scaleTell(QStringLiteral("提示"), QStringLiteral("ip地址重复，请检查！"));
    // Scale types count from 1 while the combo box counts from 0, so the first entry is sent as
    // type 1. The mode is sent as the index itself, with no selection (-1) raised to 0.
    const int type = cbxExportType->currentIndex() + 1, mode = qMax(0, cbxPluMode->currentIndex());
    int id = -1;
    try {
        // The code in the reply doubles as the new scale's IndexID, which the hidden column needs
        // for later deletes and goods settings. A negative code or an exception means the scale
        // was not added.
        id = ResultCode(CallServer(30621, {GetUserID(), GetCompanyID(), type, mode, ip, edtMemo->text(), 0}));
    } catch (const std::exception&) {
        id = -1;
    }
    if (id < 0)
        return;
    // Takes the first row without a number and appends one when all are used. With three scales
    // loaded, rows 0 to 2 are numbered and the new scale goes to row 2 + 1 = 3.
    int row = 0;
    while (row < ScaleGrid->rowCount() && !gridText(ScaleGrid, row, sRowNo).isEmpty())
        ++row;
    if (row == ScaleGrid->rowCount())
        ScaleGrid->setRowCount(row + 1);
    const QStringList texts{QString::number(row + 1), cbxExportType->currentText(), ip, scalePluModeNames().value(mode), edtMemo->text(),
                            QString::number(id), QString::number(type), QString::number(mode)};
    for (int c = 0; c < sScaleCols; ++c)
        setGridText(ScaleGrid, row, c, texts[c]);
    ScaleGrid->setCurrentCell(row, sName);
}

void TfrmSetupElectronicText::bbDelClick()
{
    // currentRow is -1 when nothing is selected. That case and a blank row both end with an empty
    // id, and the click does nothing.
    const int row = ScaleGrid->currentRow();
    const QString id = row >= 0 ? gridText(ScaleGrid, row, sIndexID) : QString();
    if (id.isEmpty())
        return;
    int result = -1;
    try {
        // The server deletes first. If it refuses or the call throws, the row stays, so the list
        // keeps matching the stored scales.
        result = ResultCode(CallServer(30622, {GetUserID(), GetCompanyID(), id.toInt(), 0}));
    } catch (const std::exception&) {
        result = -1;
    }
    if (result < 0)
        return;
    ScaleGrid->removeRow(row);
    // Removing a row shrinks the grid, so it is filled up again to 11 rows.
    if (ScaleGrid->rowCount() < sScaleRows)
        ScaleGrid->setRowCount(sScaleRows);
    // Numbers follow the position: after deleting number 3, the former number 4 sits in row 2 and
    // becomes 3. Blank rows must stay without a number, or bbAddClick would no longer take them as
    // free.
    for (int r = 0; r < ScaleGrid->rowCount(); ++r)
        if (!gridText(ScaleGrid, r, sIndexID).isEmpty())
            setGridText(ScaleGrid, r, sRowNo, QString::number(r + 1));
    ScaleGrid->setCurrentCell(row > 0 ? row - 1 : 0, sName);
}

void TfrmSetupElectronicText::bbSaveClick()
{
    // Without a current row the first one is used.
    const int row = qMax(0, ScaleGrid->currentRow());
    WriteScaleUploadIni(ScaleGoodsFilePath(), gridText(ScaleGrid, row, sType), gridText(ScaleGrid, row, sIp));
    scaleTell(QStringLiteral("提示"), QStringLiteral("生成表格选中电子称INI配置文件成功！"));
}

void TfrmSetupElectronicText::bbSetScaleWareClick()
{
    const int row = ScaleGrid->currentRow();
    const QString id = row >= 0 ? gridText(ScaleGrid, row, sIndexID) : QString();
    if (id.isEmpty())
        return scaleTell(QStringLiteral("提示"), QStringLiteral("请选择正确的电子秤行！"));
    // The mode comes from the hidden number, not from the mode name shown in the grid.
    ShowScaleGoods(id.toInt(), gridText(ScaleGrid, row, sType).toInt(), gridText(ScaleGrid, row, sPluMode).toInt());
}

void TfrmSetupElectronicText::btBatchUpClick()
{
    // The batch run gets the export step as a callback, called with a scale entry whose type and
    // id are all it needs.
    RunBatchScaleUpload([](const TScaleEntry& s) { return exportScaleGoods(s.ScaleType, s.IndexID); });
}

TfrmSetElectronicScaleWare::TfrmSetElectronicScaleWare(int scaleId, int scaleType, int pluMode, QWidget* parent)
    : TfrmBaseForm(parent), m_scaleId(scaleId), m_scaleType(scaleType), m_pluMode(pluMode)
{
    setObjectName(QStringLiteral("frmSetElectronicScaleWare"));
    setWindowTitle(QStringLiteral("电子称商品设置"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("提示:上传电子称请先保存商品表！"), this));
    MainGrid = new QTableWidget(gGoodsRows, gGoodsCols, this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The filter lets eventFilter see the grid's keys before the grid acts on them, which the
    // Enter and Down handling depends on.
    MainGrid->installEventFilter(this);
    root->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    bbAllDel = listButton(this, buttons, "bbAllDel", QStringLiteral("清空商品"));
    bbSave = listButton(this, buttons, "bbSave", QStringLiteral("保存(&S)"));
    bbExit = listButton(this, buttons, "bbExit", QStringLiteral("退出(&X)"));
    bbUpScale = listButton(this, buttons, "bbUpScale", QStringLiteral("上传电子称"));
    bbExportTxt = listButton(this, buttons, "bbExportTxt", QStringLiteral("导出TXT"));
    connect(bbAllDel, &QPushButton::clicked, this, [this] { bbAllDelClick(); });
    connect(bbSave, &QPushButton::clicked, this, [this] { bbSaveClick(); });
    connect(bbExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbUpScale, &QPushButton::clicked, this, [this] { bbUpScaleClick(); });
    connect(bbExportTxt, &QPushButton::clicked, this, [this] { bbExportTxtClick(); });
    // A double click passes no search text, so the selection opens unfiltered. Enter in the grid
    // passes the cell's text instead.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { MainGridButtonClick(row, col, QString()); });
    // Runs when the current cell moves, and clears the row just left if its name is blank, hidden
    // ids included. Moving within a row clears nothing, so a code can be typed before the name is
    // there. The row number is kept.
    connect(MainGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // A row left without a name holds nothing.
        if (previousRow >= 0 && previousRow != row && gridText(MainGrid, previousRow, gName).trimmed().isEmpty())
            for (int c = gChoose; c < gGoodsCols; ++c)
                if (MainGrid->item(previousRow, c))
                    MainGrid->item(previousRow, c)->setText(QString());
    });
    // SetupGrid has to run before LoadGoods: it numbers the starting rows, while rows added during
    // loading are numbered by addRow.
    FormCreate();
    SetupGrid();
    LoadGoods();
}

namespace {
// The weighing mode is one of the scale's two: weighed or counted.
class WeighModeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems({QStringLiteral("称重"), QStringLiteral("计件")});
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // findText gives -1 for an empty or unknown text. The first entry, weighed, is then
        // preselected.
        box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The cell stores the shown text rather than an index, the same form LoadGoods and fillRow
        // write and SaveGoods sends.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};
} // namespace

void TfrmSetElectronicScaleWare::SetupGrid()
{
    // The view does not take ownership of a column delegate, so the grid is made its parent and
    // deletes it.
    MainGrid->setItemDelegateForColumn(gWeighMode, new WeighModeDelegate(MainGrid));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("选择"), QStringLiteral("PLU编号"), QStringLiteral("商品代码"),
                                         QStringLiteral("商品名称"), QStringLiteral("规格"), QStringLiteral("单位"), QStringLiteral("单价"),
                                         QStringLiteral("称重方式"), QStringLiteral("有效期"), QStringLiteral("门店号"), QStringLiteral("皮重"),
                                         QStringLiteral("条码"), QStringLiteral("备注、配料"), QStringLiteral("WareID"), QStringLiteral("ScaleID")});
    MainGrid->setColumnHidden(gWareID, true);
    MainGrid->setColumnHidden(gScaleID, true);
    MainGrid->verticalHeader()->hide();
    // Double click is left out of the edit triggers because it opens the goods selection in the
    // code and name columns.
    MainGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    MainGrid->setColumnWidth(gRowNo, 28);
    for (int r = 0; r < MainGrid->rowCount(); ++r)
        setGridText(MainGrid, r, gRowNo, QString::number(r + 1));
    MainGrid->setCurrentCell(0, gPlu);
}

// Puts the scale's stored goods into the grid from row 0, adding rows past the first 21. If the
// query fails, the numbered blank rows stay.
void TfrmSetElectronicScaleWare::LoadGoods()
{
    TClientDataSet rows;
    AttachToServer(rows);
    if (PrepareSQLInto(rows, QStringLiteral("SELECT * FROM [AAAACGV] WHERE ScaleID=%1").arg(m_scaleId)) < 0)
        return;
    int row = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++row) {
        if (row >= MainGrid->rowCount())
            addRow();
        const auto f = [&](const char* name) { return rows.FieldByName(QLatin1String(name)).AsString(); };
        // Position 0 belongs to gChoose, so the price at position 6 lands in column 7, gPrice. The
        // price takes the same rounding here as when goods are picked or saved.
        const QStringList texts{f("Choose"), f("PLU_ID"),     f("CodeName"),      f("LongName"),  f("Standard"),   f("UnitName"),
                                RoundByKindText(2, f("PriceRetail").toDouble()), f("WeighMode"), f("UsefulLifeDay"), f("NetworkID"),
                                f("TareWeight"), f("BarCode"), f("Memo"), f("WareID"), f("ScaleID")};
        for (int c = 0; c < texts.size(); ++c)
            setGridText(MainGrid, row, gChoose + c, texts[c]);
    }
    MainGrid->resizeColumnsToContents();
    // Fitting the columns to their contents also changed the number column, so its fixed width is
    // set again.
    MainGrid->setColumnWidth(gRowNo, 28);
}

// New rows get their number at once. Unlike in the scale list, a number here does not mark a row
// as used; the name and the WareID do.
void TfrmSetElectronicScaleWare::addRow()
{
    const int row = MainGrid->rowCount();
    MainGrid->setRowCount(row + 1);
    setGridText(MainGrid, row, gRowNo, QString::number(row + 1));
}

void TfrmSetElectronicScaleWare::fillRow(int row, const ycb::TBaseRecord& pick, const QString& networkId)
{
    // Mode 0 takes the record's IndexID as PLU and mode 1 its code. Otherwise the number already
    // in the cell is kept, so picking goods does not wipe what was typed by hand.
    const QString plu = m_pluMode == 0 ? QString::number(pick.IndexID) : m_pluMode == 1 ? pick.CodeName : gridText(MainGrid, row, gPlu);
    // Outside a bill the selection leaves the goods' unit and price out.
    const QString unit = ycb::GetWareField(pick.SelfID, QStringLiteral("UnitName0"));
    const double price = ycb::GetWareField(pick.SelfID, QStringLiteral("PriceRetail")).toDouble();
    const QStringList texts{QStringLiteral("1"), plu, pick.CodeName, pick.LongName, pick.Standard, unit, RoundByKindText(2, price), QStringLiteral("称重"), QString::number(pick.UsefulLifeDay), networkId,
                            QString(), pick.Barcode, QString(), pick.SelfID, QString::number(m_scaleId)};
    // Overwrites the whole row except its number. Tare and memo start empty, and WareID marks the
    // row as taken for later picks.
    for (int c = 0; c < texts.size(); ++c)
        setGridText(MainGrid, row, gChoose + c, texts[c]);
}

void TfrmSetElectronicScaleWare::MainGridButtonClick(int row, int col, const QString& search)
{
    // Other columns have nothing to pick, and a negative row means there is no current cell.
    if ((col != gCode && col != gName) || row < 0)
        return;
    ycb::TBaseArray picks;
    const bool searching = !search.trimmed().isEmpty();
    // The selection is told how to search: 0 without a text, 1 by code, 2 by name. Typing in the
    // name column and pressing Enter therefore gives 2.
    const QChar mode = !searching ? QLatin1Char('0') : col == gCode ? QLatin1Char('1') : QLatin1Char('2');
    if (!SelectBasic(QLatin1Char('P'), mode, searching ? search.trimmed() : QString(), QString(), QString(), 0, 0x0020, picks)
        || picks.isEmpty())
        return;
    const QString networkId = GetSysParam(QStringLiteral("NetworkID"), QString());
    // A single pick replaces the goods in the given row, even when it is filled.
    if (picks.size() == 1) {
        fillRow(row, picks.front(), networkId);
        return;
    }
    // Several picks go to rows without a WareID, from the given row down, and filled rows are
    // stepped over. With row 4 taken, two picks started at row 3 land in rows 3 and 5. The loop
    // ends when rows or picks run out.
    qsizetype next = 0;
    for (int r = row; r < MainGrid->rowCount() && next < picks.size(); ++r)
        if (gridText(MainGrid, r, gWareID).isEmpty())
            fillRow(r, picks[next++], networkId);
}

void TfrmSetElectronicScaleWare::bbAllDelClick()
{
    // This drops the row numbers and the hidden ids too, so the numbers are written again. The
    // goods stored on the server stay until the grid is saved.
    MainGrid->clearContents();
    for (int r = 0; r < MainGrid->rowCount(); ++r)
        setGridText(MainGrid, r, gRowNo, QString::number(r + 1));
}

// Collects the named rows, checks them against the scale's limits and sends them in one call. The
// limits are checked before the server is called, so a line that does not fit keeps the whole list
// from being saved.
bool TfrmSetElectronicScaleWare::SaveGoods()
{
    QList<TScalePluValues> lines;
    QVariantList rows;
    for (int r = 0; r < MainGrid->rowCount(); ++r) {
        if (gridText(MainGrid, r, gName).trimmed().isEmpty())
            continue;
        TScalePluValues v;
        v.PluNumber = gridText(MainGrid, r, gPlu);
        v.GoodsCode = gridText(MainGrid, r, gCode);
        lines << v;
        QVariantList row{gridText(MainGrid, r, gWareID)};
        bool ok = false;
        // An empty or non-numeric choice counts as 0, not chosen. Such rows are still saved.
        const int choose = gridText(MainGrid, r, gChoose).trimmed().toInt(&ok);
        row << (ok ? choose : 0);
        // Each row goes out as 14 values: WareID, the choice, then the 12 columns from PLU to memo
        // in grid order. The scale's id is sent once with the call.
        for (int c = gPlu; c <= gMemo; ++c)
            row << (c == gPrice ? RoundByKindText(2, ParseFloat(gridText(MainGrid, r, c))) : gridText(MainGrid, r, c));
        // The QVariant wrapper keeps the row as a nested list. Appending the bare list would join
        // its values to the outer one and lose the row borders.
        rows << QVariant(row);
    }
    if (!CheckScalePluLimits(lines))
        return false;
    QVariantList reply;
    try {
        reply = CallServer(30623, {GetUserID(), GetCompanyID(), m_scaleId, rows, 0});
    } catch (const std::exception&) {
        return false;
    }
    return ResultCode(reply) >= 0;
}

void TfrmSetElectronicScaleWare::bbSaveClick()
{
    if (SaveGoods())
        scaleTell(QStringLiteral("提示"), QStringLiteral("保存成功，可以开始上传！"));
}

void TfrmSetElectronicScaleWare::bbExportTxtClick()
{
    // The grid is not passed along, so edits not yet saved have no part in the export.
    if (exportScaleGoods(m_scaleType, m_scaleId))
        offerToOpenPlu(ScaleGoodsFilePath());
}

void TfrmSetElectronicScaleWare::bbUpScaleClick()
{
    // The upload files written last name the scale and the format.
    ShowScaleUploadResult(exportScaleGoods(m_scaleType, m_scaleId) && SendScalePlu());
}

bool TfrmSetElectronicScaleWare::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = MainGrid->currentRow(), col = MainGrid->currentColumn();
        // Escape closes the dialog from here, and returning true keeps the key from the grid.
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Down on the last row adds one and then falls through, so the grid's own handling moves
        // the cursor into the new row.
        if (key == Qt::Key_Down && row == MainGrid->rowCount() - 1)
            addRow();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // What is typed in the code or name cell becomes the search text. An empty cell opens
            // the full selection.
            if (col == gCode || col == gName)
                MainGridButtonClick(row, col, gridText(MainGrid, row, col));
            // Enter walks to the right up to the memo, the last visible column, then to the choice
            // column of the next row.
            if (col < gMemo)
                MainGrid->setCurrentCell(row, col + 1);
            else if (row + 1 < MainGrid->rowCount())
                MainGrid->setCurrentCell(row + 1, gChoose);
            else {
                // The row has to exist before the cursor can move to it. Enter in the memo of row
                // 20, the last of 21, creates row 21 and goes there.
                addRow();
                MainGrid->setCurrentCell(row + 1, gChoose);
            }
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void ShowScaleList()
{
    TfrmSetupElectronicText dialog;
    ExecModal(dialog);
}

void ShowScaleGoods(int scaleId, int scaleType, int pluMode)
{
    // The dialog lives on the stack, so its grid and any unsaved edits are gone when the modal run
    // returns.
    TfrmSetElectronicScaleWare dialog(scaleId, scaleType, pluMode);
    ExecModal(dialog);
}
