// The combo page of the goods dialog (the components a bill takes instead of the combo goods)
// and the enhanced-pictures page (named pictures stored with the goods). Both lists are written
// back only when their page was shown in this dialog, and then replaced whole.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "forms/EditInputBox.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/goods/GoodsCalls.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "masterdata/select/uSelectBasic.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kComboCols = 10;
// Includes the heading, so an empty grid offers 24 component rows.
constexpr int kComboRows = 25;
// Values of ColIndex. The captions in BuildComboPage and the field names in LoadComboWares are
// listed in the same order, so a new column has to go into all three places.
constexpr int ccCode = 1, ccName = 2, ccUnit = 3, ccRate = 4, ccQuantity = 5, ccPrice = 6, ccRetail = 7, ccSum = 8,
              ccMemo = 9;

// The picture's bytes as the tiles keep and store them: JPEG data as it is, anything else as
// a bitmap, so that a stored picture reads back by its first byte.
QByteArray storedPictureBytes(const QByteArray& data, const QImage& image)
{
    // JPEG data starts with the byte 0xFF. It is passed on unchanged, which avoids a second lossy
    // compression.
    if (data.startsWith('\xFF'))
        return data;
    if (data.startsWith("BM"))
        return data;
    // Other formats, and empty data, are written from the decoded image. A PNG, for instance, ends
    // up as BMP, one of the two formats AddPictureTile reads back.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return out;
}

} // namespace

// ---- combo page ---------------------------------------------------------------------------------

void TfrmBasicInfoWare::BuildComboPage(QWidget* page)
{
    // Builds the page with its grid but loads nothing; LoadComboWares fills the grid later and
    // marks the page as shown.
    auto* outer = new QVBoxLayout(page);
    auto* switchRow = new QHBoxLayout;
    rgIsComboWare = new QButtonGroup(page);
    rgIsComboWare->setObjectName(QStringLiteral("rgIsComboWare"));
    const QString items[] = {QStringLiteral("普通商品"), QStringLiteral("是否组合套装")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(items[i], page);
        b->setObjectName(QStringLiteral("rgIsComboWare%1").arg(i));
        // The button's ID in the group is its index: 0 for ordinary goods, 1 for a combo.
        rgIsComboWare->addButton(b, i);
        switchRow->addWidget(b);
    }
    rgIsComboWare->button(0)->setChecked(true);
    rgIsComboWare->button(1)->setToolTip(QStringLiteral("套装商品做单时会直接选入子商品"));
    switchRow->addStretch(1);
    outer->addLayout(switchRow);

    ComboGrid = new TStringExGrid(page);
    ComboGrid->setObjectName(QStringLiteral("ComboGrid"));
    ComboGrid->setToolTip(QStringLiteral("明细数据"));
    outer->addWidget(ComboGrid, 1);
    TStringExGrid* g = ComboGrid;
    g->SetCreateLinkGrid(true);
    g->SetColCount(kComboCols);
    g->SetRowCount(kComboRows);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    // Hidden IDs of a row: column 1 the ComboID, column 2 the component's goods ID, column 3 its
    // unit ID. Column 2 decides whether the row counts as taken and whether it is saved.
    g->LinkGrid()->SetColCount(4);
    std::vector<int> readOnly(kComboCols, 0);
    readOnly[0] = 1;
    g->SetupGridCols(kComboCols, QStringList(),
                     {QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                      QStringLiteral("单位比率"), QStringLiteral("数量"), QStringLiteral("批发价"),
                      QStringLiteral("零售价"), QStringLiteral("金额"), QStringLiteral("备注")},
                     {}, {}, {}, readOnly, {});
    g->GridCol(0)->SetCaption(QStringLiteral("行号"));
    // Handlers identify a column by this number rather than by its place on screen.
    for (int c = 0; c < kComboCols; ++c)
        g->GridCol(c)->ColIndex = c;
    for (int c : {ccCode, ccName, ccUnit})
        g->GridCol(c)->SetControlType(ctButton);
    g->GridCol(ccRate)->SetDataTypePro(dpTaxRate);
    g->GridCol(ccQuantity)->SetDataTypePro(dpDecimal);
    g->GridCol(ccPrice)->SetDataTypePro(dpPrice);
    g->GridCol(ccRetail)->SetDataTypePro(dpPrice);
    g->GridCol(ccSum)->SetDataTypePro(dpCurrency);
    for (int r = 1; r < g->RowCount(); ++r)
        g->SetCells(0, r, QString::number(r));
    // The handlers below read the grid through the member ComboGrid and the current cell, not
    // through the sender they are given.
    g->HideEditor();
    g->OnButtonClick = [this](QObject*) { ComboGridButtonClick(false); };
    g->OnDblClick = [this](QObject*) { ComboGridButtonClick(false); };
    g->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { ComboGridKeyDown(key); };
    g->OnSelectCell = [this](QObject*, int col, int row, bool& canSelect) { ComboGridSelectCell(col, row, canSelect); };
}

QString TfrmBasicInfoWare::ComboCell(int column, int row) const
{
    return ComboGrid->GetGridCell(column, row);
}

void TfrmBasicInfoWare::SetComboCell(int column, int row, const QString& text)
{
    ComboGrid->SetGridCell(column, row, text);
}

QString TfrmBasicInfoWare::ComboLink(int column, int row) const
{
    return ComboGrid->LinkGrid()->GetCells(column, row);
}

void TfrmBasicInfoWare::SetComboLink(int column, int row, const QString& text)
{
    ComboGrid->LinkGrid()->SetCells(column, row, text);
}

// The selection dialog behind one function object, shared by all instances of this form. It is
// returned by reference, so a caller can put another function in its place or empty it.
TfrmBasicInfoWare::TComboGoodsPicker& TfrmBasicInfoWare::ComboGoodsPicker()
{
    static TComboGoodsPicker picker = [](QChar mode, const QString& text, ycb::TBaseArray& picks) {
        // 0x1021: goods with their units, several records at once (0x20).
        return SelectBasic('P', mode, text, QString(), QString(), 0, 4129, picks);
    };
    return picker;
}

// The picked goods with its unit. The rate is the unit's (1 for the base unit), so that a row
// whose unit changed with its goods never keeps the rate of the unit it had before.
void TfrmBasicInfoWare::FillComboRow(int row, const ycb::TBaseRecord& ware)
{
    // Sets what identifies the component and its unit. Quantity, prices, total and memo are left
    // as they are in the row.
    SetComboCell(ccCode, row, ware.CodeName);
    SetComboCell(ccName, row, ware.LongName);
    SetComboCell(ccUnit, row, ware.UnitName);
    // A missing rate arrives as 0 and is taken as 1; a rate of 12 stays 12.
    SetComboCell(ccRate, row, RoundByKindText(5, ware.UnitRate > 0 ? ware.UnitRate : 1.0));
    SetComboLink(2, row, ware.SelfID);
    SetComboLink(3, row, ware.UnitID);
}

// Opens the picker that belongs to the current cell: units in the unit column, goods in the code
// and name columns. Other columns do nothing, so a double click anywhere in the grid can be sent
// here.
void TfrmBasicInfoWare::ComboGridButtonClick(bool fromKeyboard)
{
    TStringExGrid* g = ComboGrid;
    const int col = g->Col(), row = g->Row();
    // The row number column is read-only and is turned away here, as is the heading row.
    if (row < 1 || col < 0 || col >= g->ColCount() || g->GridCol(col)->EditReadOnly || g->ReadOnly())
        return;
    const int column = g->GridCol(col)->ColIndex;
    if (column == ccUnit) {
        ComboUnitPick(row);
        return;
    }
    if (column != ccCode && column != ccName)
        return;
    // From the keyboard a filled cell searches its text: by code in the code column, by name in
    // the name column.
    const QString text = ComboCell(column, row).trimmed();
    const bool search = fromKeyboard && !text.isEmpty();
    // Mode 0 opens the selection without a search, 1 searches by code and 2 by name. A mouse click
    // passes 0 even on a filled cell, so the user can choose freely.
    const QChar mode = !search ? QChar('0') : column == ccCode ? QChar('1') : QChar('2');
    ycb::TBaseArray picks;
    // An emptied picker, a cancelled selection and an empty result all leave the grid unchanged.
    if (!ComboGoodsPicker() || !ComboGoodsPicker()(mode, search ? text : QString(), picks) || picks.isEmpty())
        return;
    // A single pick replaces the current row even if it is filled; that is how a component is
    // exchanged.
    if (picks.size() == 1) {
        FillComboRow(row, picks.first());
        return;
    }
    // Several: the free rows from here down take them in turn; the grid does not grow, so the
    // goods left over are dropped.
    int next = 0;
    // Free means no goods ID. In a grid of 25 rows, three picks from a free row 22 with row 23
    // taken go to rows 22 and 24, and the third finds no place.
    for (int r = row; r < g->RowCount() && next < picks.size(); ++r)
        if (ComboLink(2, r).isEmpty())
            FillComboRow(r, picks[next++]);
}

// The units of the row's component, base unit first: the chosen one with its rate and its
// wholesale and retail prices.
void TfrmBasicInfoWare::ComboUnitPick(int row)
{
    // Without a component there are no units to offer.
    const QString ware = ComboLink(2, row);
    if (ware.isEmpty())
        return;
    TClientDataSet ds;
    // The first part reads the base unit from the goods record with rate 1 and sort number 0, and
    // leaves it out if the goods has none. The second part adds the further units under their own
    // row numbers.
    if (PrepareBasicSQL(ds, QStringLiteral("SELECT UnitID, UnitName, 1 AS UnitRate, PrepPrice1, PriceRetail, 0 AS N "
                                           "FROM AAAAAFT WHERE SelfID = %1 AND ISNULL(UnitID, '') <> '' "
                                           "UNION ALL SELECT UnitID, UnitName, UnitRate, PrepPrice1, PriceRetail, "
                                           "UnitRowNumber AS N FROM AAAAADK WHERE WareID = %1 ORDER BY N")
                                .arg(QuotedSql(ware)))
            != 0
        || ds.RecordCount() == 0)
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmSelectWareUnit"));
    dialog.setWindowTitle(QStringLiteral("请选择商品的计量单位"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("UnitList"));
    // The entries are added in the order of the records, and the selected row is turned back into
    // a record below. Sorting or filtering the list would break that link.
    for (ds.First(); !ds.Eof(); ds.Next())
        list->addItem(fieldText(ds, "UnitName") + QStringLiteral(" (") + fieldText(ds, "UnitRate") + QLatin1Char(')'));
    // With the first unit preselected, OK works without a click in the list.
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (ExecModal(dialog) != QDialog::Accepted || list->currentRow() < 0)
        return;
    // Filling the list has left the data set at its end, so it is walked again from the start:
    // list row 2 takes two steps and arrives at the third record.
    ds.First();
    for (int i = 0; i < list->currentRow(); ++i)
        ds.Next();
    SetComboCell(ccUnit, row, fieldText(ds, "UnitName"));
    SetComboCell(ccRate, row, RoundByKindText(5, ParseFloat(fieldText(ds, "UnitRate"))));
    // Prices come from the unit's own record and are not calculated from the rate. The row's total
    // is not touched here; ComboGridSelectCell works it out.
    SetComboCell(ccPrice, row, RoundByKindText(2, ParseFloat(fieldText(ds, "PrepPrice1"))));
    SetComboCell(ccRetail, row, RoundByKindText(2, ParseFloat(fieldText(ds, "PriceRetail"))));
    SetComboLink(3, row, fieldText(ds, "UnitID"));
}

// Enter works through the row cell by cell and opens the picker in the code, name and unit
// columns. Setting key to 0 tells the grid that the key has been used up.
void TfrmBasicInfoWare::ComboGridKeyDown(int& key)
{
    TStringExGrid* g = ComboGrid;
    if (g->Col() < 0 || g->Col() >= g->ColCount() || g->GridCol(g->Col())->EditReadOnly)
        return;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape) {
        key = 0;
        // Escape closes the whole dialog as cancelled, not just the cell.
        reject();
        return;
    }
    if (!enter && key != Qt::Key_Down)
        return;
    // Enter or Down on the last row first adds a numbered row, so there is a row to move to. With
    // 25 rows the last is row 24; the count becomes 26 and the new row gets number 25.
    const bool lastRow = g->Row() == g->RowCount() - 1;
    if (lastRow) {
        g->SetRowCount(g->RowCount() + 1);
        g->SetCells(0, g->RowCount() - 1, QString::number(g->RowCount() - 1));
    }
    // Down keeps its key value, so the grid itself still makes the move.
    if (!enter)
        return;
    const int column = g->GridCol(g->Col())->ColIndex;
    // The picker runs before the focus moves on, because it works on the current cell.
    if (column >= ccCode && column <= ccUnit)
        ComboGridButtonClick(true);
    if (g->Col() < g->ColCount() - 1) {
        key = 0;
        g->FocusCell(g->Col() + 1, g->Row(), true);
        return;
    }
    key = 0;
    // From the last column Enter goes to the code column of the next row. That column is looked up
    // by its number, as its place on screen may differ.
    if (g->Row() < g->RowCount() - 1)
        g->FocusCell(g->GetColByColIndex(ccCode), g->Row() + 1, true);
    else
        focusNextChild();
}

// Tidies the grid's current row and ignores the cell passed in. It either empties the row or works
// out its total.
void TfrmBasicInfoWare::ComboGridSelectCell(int, int, bool&)
{
    const int row = ComboGrid->Row();
    if (row < 1)
        return;
    // A row without its goods name is no component: it goes, IDs included, so it is not saved.
    if (ComboCell(ccName, row).trimmed().isEmpty()) {
        // Clearing also removes the row number in column 0, so it is written again.
        ComboGrid->ClearRow(row);
        ComboGrid->SetCells(0, row, QString::number(row));
        return;
    }
    // The total is quantity times wholesale price; the retail price has no part in it. A quantity
    // of 3 at 12.5 gives 37.5.
    SetComboCell(ccSum, row, RoundByKindText(3, ParseFloat(ComboCell(ccQuantity, row)) * ParseFloat(ComboCell(ccPrice, row))));
}

// Fills the grid from the stored components and returns true. For new goods, or without an ID, it
// only marks the page as shown and returns false.
bool TfrmBasicInfoWare::LoadComboWares(const QString& wareId)
{
    // Set before the early return: components entered for new goods must pass the check in
    // SaveComboWares too.
    ComboGrid->Tag = 1;
    if (PlainNew() || wareId.trimmed().isEmpty())
        return false;
    TClientDataSet ds;
    SrvLoadComboWare(wareId, ds);
    const int count = ds.Active() ? ds.RecordCount() : 0;
    // One row is added for the heading. Five components keep the standard 25 rows, 30 components
    // need 31.
    ComboGrid->SetRowCount(std::max(kComboRows, count + 1));
    ComboGrid->ClearAllRows();
    // The clearing above removed the row numbers, and added rows had none.
    for (int r = 1; r < ComboGrid->RowCount(); ++r)
        ComboGrid->SetCells(0, r, QString::number(r));
    // Indexed by column number, so the order must follow the column constants. Entry 0 stands for
    // the row number column and is not read, because the loop starts at the code column.
    static const char* const fields[] = {nullptr,        "PCodeName", "PLongName", "UnitName", "UnitRate",
                                         "Quantity",     "Price",     "PriceRetail", "SumTo",  "Memo"};
    int row = 1;
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
            for (int c = ccCode; c <= ccMemo; ++c)
                SetComboCell(c, row, fieldText(ds, fields[c]));
            SetComboLink(1, row, fieldText(ds, "ComboID"));
            SetComboLink(2, row, fieldText(ds, "WareID"));
            SetComboLink(3, row, fieldText(ds, "UnitID"));
        }
    // Puts the cursor on the first free row. When the components fill the grid exactly there is
    // none, and the cursor stays where it is.
    if (row < ComboGrid->RowCount())
        ComboGrid->SetRow(row);
    return true;
}

// Tells whether any component is entered, judged by the goods name. ComboGridSelectCell goes by
// the name as well when it clears a row together with its IDs.
bool TfrmBasicInfoWare::HasComboRows() const
{
    for (int r = 1; r < ComboGrid->RowCount(); ++r)
        if (!ComboCell(ccName, r).trimmed().isEmpty())
            return true;
    return false;
}

// Replaces the stored components: one call deletes all of the goods' rows, then each row with a
// goods ID is inserted.
void TfrmBasicInfoWare::SaveComboWares(const QString& wareId)
{
    // A page that was not loaded has an empty grid. Without this check the deletion below would
    // run and nothing would be put back.
    if (ComboGrid->Tag == 0)
        return;
    // The deletion needs just the user, the company and the goods; the remaining values are
    // placeholders.
    SrvSaveComboWare({GetUserID(), GetCompanyID(), QStringLiteral("D"), wareId, QString(), QString(), 0.0, 0.0, 0.0,
                      0.0, 0.0, QString(), 0});
    for (int r = 1; r < ComboGrid->RowCount(); ++r) {
        if (ComboLink(2, r).isEmpty())
            continue;
        auto number = [this, r](int column) { return ParseFloat(ComboCell(column, r)); };
        // The grid's row number goes along as the last value. Blank rows are skipped but not
        // closed up, so rows 1 and 3 are sent as 1 and 3.
        const int code = SrvSaveComboWare({GetUserID(), GetCompanyID(), QStringLiteral("I"), wareId, ComboLink(2, r),
                                           ComboLink(3, r), number(ccRate), number(ccQuantity), number(ccPrice),
                                           number(ccRetail), number(ccSum), ComboCell(ccMemo, r), r});
        // The first result that the message function does not accept ends the save. Rows before it
        // have already been sent.
        if (!ShowResultCodeMessage(code))
            return;
    }
}

// ---- goods picture ------------------------------------------------------------------------------

namespace {

// A positive whole number from the system parameters. Missing text, text that is no number, zero
// and negative values all give the default.
int pictureParam(const char* name, int def)
{
    bool ok = false;
    const int v = GetSysParam(QLatin1String(name), QString()).trimmed().toInt(&ok);
    return ok && v > 0 ? v : def;
}

// The picture as JPEG data, shrunk to fit the box (never enlarged).
QByteArray compressedPicture(const QImage& image, int width, int height, int quality)
{
    // One side over the limit is enough to scale, and the proportions are kept. With a box of 600
    // by 400, a picture of 1200 by 600 becomes 600 by 300, while one of 300 by 200 keeps its size.
    const QImage fitted = image.width() > width || image.height() > height
        ? image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so the image is converted to plain RGB first. Qt's quality scale
    // ends at 100, hence the upper limit on the parameter.
    fitted.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", std::min(quality, 100));
    return out;
}

} // namespace

// Lets the user choose one existing picture file. The argument is written only when the result is
// true; the content is not checked here, so callers must expect a file that cannot be decoded.
bool TfrmBasicInfoWare::ChoosePictureFile(QString& file)
{
    QFileDialog dialog(this, QString(), QString(), QStringLiteral("All Image File (*.bmp *.jpg *.jpeg)"));
    dialog.setObjectName(QStringLiteral("OpenPictureDlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    file = dialog.selectedFiles().first();
    return true;
}

// Optional functions for editing, compressing and capturing pictures, shared by all instances of
// the form. Any of them may be unset, so each use tests its function before calling it.
TfrmBasicInfoWare::TPictureServices& TfrmBasicInfoWare::PictureServices()
{
    static TPictureServices services;
    return services;
}

// Changes or shows the goods picture. With an edit service installed that service does the work;
// otherwise a file is chosen, which is possible outside read-only mode only. The result goes to
// m_picture.
void TfrmBasicInfoWare::Image1MouseDown()
{
    if (const TPictureServices& services = PictureServices(); services.edit) {
        // The label's property carries the picture data both ways: the current bytes go to the
        // editor here, and its result is read from the same property below.
        Image1->setProperty("ycbPictureBytes", m_picture);
        // In read-only mode the editor still opens to show the picture, but whatever it returns is
        // dropped.
        if (!services.edit(*Image1, Operation == 'R') || Operation == 'R')
            return;
        // No pixmap after editing means that the picture was removed.
        if (Image1->pixmap().isNull()) {
            m_picture.clear();
            return;
        }
        QByteArray data = Image1->property("ycbPictureBytes").toByteArray();
        // Unchanged data is left alone, so that opening the editor without a change does not
        // compress the picture again. Empty data goes on and is made from the pixmap.
        if (data == m_picture && !data.isEmpty())
            return;
        const QImage image = Image1->pixmap().toImage();
        data = storedPictureBytes(data, image);
        // Evaluated from left to right: the parameter text True keeps the bytes as they are;
        // otherwise the compress service is tried, and the built-in scaling steps in when it is
        // missing or returns false.
        if (GetSysParam(QStringLiteral("PictureCompress"), QString()).trimmed() != QLatin1String("True")
            && !(services.compress && services.compress(data, pictureParam("PictureWidth", 600),
                                                        pictureParam("PictureHeight", 400),
                                                        pictureParam("PictureQuality", 100))))
            data = compressedPicture(image, pictureParam("PictureWidth", 600), pictureParam("PictureHeight", 400),
                                     pictureParam("PictureQuality", 100));
        m_picture = data;
        Image1->setScaledContents(true);
        return;
    }
    if (Operation == 'R')
        return;
    QString file;
    if (!ChoosePictureFile(file))
        return;
    QFile f(file);
    const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QImage image;
    // A file that cannot be opened gives empty data and so ends in the same message as an unknown
    // format; the old picture stays.
    if (data.isEmpty() || !image.loadFromData(data)) {
        Warn(QStringLiteral("错误"), QStringLiteral("不支持这种格式的图片！"), QStringLiteral("stop"));
        return;
    }
    if (GetSysParam(QStringLiteral("PictureCompress"), QString()).trimmed() == QLatin1String("True"))
        m_picture = storedPictureBytes(data, image);
    else
        m_picture = compressedPicture(image, pictureParam("PictureWidth", 600), pictureParam("PictureHeight", 400),
                                      pictureParam("PictureQuality", 100));
    Image1->setScaledContents(true);
    // The label shows the image as read from the file, even when a smaller version is kept for
    // saving.
    Image1->setPixmap(QPixmap::fromImage(image));
}

// ---- enhanced pictures --------------------------------------------------------------------------

void TfrmBasicInfoWare::BuildPicturePage(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    SBoxPicture = new QScrollArea(page);
    SBoxPicture->setObjectName(QStringLiteral("SBoxPicture"));
    auto* tiles = new QWidget(SBoxPicture);
    tiles->setObjectName(QStringLiteral("SBoxPictureTiles"));
    SBoxPicture->setWidget(tiles);
    // Tiles are placed by coordinates and AddPictureTile sets the size of their container. If the
    // scroll area resized it, the tiles could not be scrolled.
    SBoxPicture->setWidgetResizable(false);
    SBoxPicture->setMinimumSize(360, 240);
    outer->addWidget(SBoxPicture, 1);
    auto* buttons = new QHBoxLayout;
    bbAddPic = new QPushButton(QStringLiteral("添加图片(&A)"), page);
    bbAddPic->setObjectName(QStringLiteral("bbAddPic"));
    bbDeletePic = new QPushButton(QStringLiteral("清空图片(&C)"), page);
    bbDeletePic->setObjectName(QStringLiteral("bbDeletePic"));
    // The document camera, where the workstation has one; a photo becomes the next tile.
    auto* bbScanPicture = new QPushButton(QStringLiteral("扫描(&S)"), page);
    bbScanPicture->setObjectName(QStringLiteral("bbScanPicture"));
    // Decided once, when the page is built; a capture function installed later does not enable the
    // button.
    bbScanPicture->setEnabled(bool(PictureServices().capture));
    connect(bbScanPicture, &QPushButton::clicked, this, [this] {
        QByteArray photo;
        // The camera follows the state of the add button, so disabling that one blocks both ways
        // of adding a picture.
        if (bbAddPic->isEnabled() && PictureServices().capture && PictureServices().capture(photo))
            AddPictureTile(QString(), photo, QStringLiteral("图片") + QString::number(m_nextTile + 1));
    });
    bbPrintPic = new QPushButton(QStringLiteral("打印(&P)"), page);
    bbPrintPic->setObjectName(QStringLiteral("bbPrintPic"));
    PrintPopupMenu = new TPrintPopupMenu(this);
    PrintPopupMenu->setObjectName(QStringLiteral("PrintPopupMenu"));
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { PrintPopupMenuBeforePrint(canPrint); };
    buttons->addStretch(1);
    buttons->addWidget(bbAddPic);
    buttons->addWidget(bbScanPicture);
    buttons->addWidget(bbDeletePic);
    buttons->addWidget(bbPrintPic);
    outer->addLayout(buttons);
    connect(bbPrintPic, &QPushButton::clicked, this, [this] { PrintPopupMenu->DropBelow(*bbPrintPic, 0); });
    connect(bbAddPic, &QPushButton::clicked, this, [this] { bbAddPicClick(); });
    connect(bbDeletePic, &QPushButton::clicked, this, [this] { bbDeletePicClick(); });
}

// Adds a chosen file as the next tile; reading and checking it is left to AddPictureTile.
void TfrmBasicInfoWare::bbAddPicClick()
{
    QString file;
    if (!ChoosePictureFile(file))
        return;
    AddPictureTile(file, QByteArray(),
                   QStringLiteral("图片") + QString::number(m_nextTile + 1));
}

// Places a picture and its name button in the next slot of a grid three tiles wide. A file name
// takes precedence over the bytes. Returns whether the picture could be read; the tile is created
// in either case.
bool TfrmBasicInfoWare::AddPictureTile(const QString& fileName, const QByteArray& bytes, const QString& caption)
{
    QWidget* box = SBoxPicture->widget();
    // Room for the vertical scroll bar is kept free from the start, so its appearance does not
    // cover the third column.
    const int w = SBoxPicture->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 7;
    const int t = std::max(60, w / 3);
    // The slot follows from the running number: tile 4 lands in column 1 of row 1, both counted
    // from 0. With a side of 120 its picture starts at 122, 122 and is 120 by 100; the button
    // fills the 20 below.
    const int n = m_nextTile, c = n % 3, r = n / 3;
    auto* image = new QLabel(box);
    image->setObjectName(QStringLiteral("imgPicture%1").arg(n));
    image->setProperty("Tag", n);
    image->setGeometry(c * t + c + 1, r * t + r + 1, t, t - 20);
    image->setScaledContents(true);
    image->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so the form watches its events; the Tag property tells which
    // tile was hit.
    image->installEventFilter(this);

    QByteArray data = bytes;
    if (!fileName.isEmpty()) {
        QFile f(fileName);
        data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A stored picture is JPEG data when it starts with 0xFF, else a bitmap.
    QImage picture;
    // Stored bytes are decoded in the format their first byte names. For a chosen file Qt detects
    // the format from the content.
    const bool read = !data.isEmpty()
        && (fileName.isEmpty() ? picture.loadFromData(data, data.startsWith('\xFF') ? "JPEG" : "BMP")
                               : picture.loadFromData(data));
    // The bytes stay empty unless the picture can be read. Viewer, printing and saving use that to
    // recognise a tile without a picture.
    PictureTile tile{n, image, nullptr, QByteArray()};
    if (read) {
        tile.bytes = storedPictureBytes(data, picture);
        image->setPixmap(QPixmap::fromImage(picture));
    } else {
        Warn(QStringLiteral("错误"), QStringLiteral("不支持这种格式的图片！"), QStringLiteral("stop"));
    }
    auto* button = new QPushButton(caption, box);
    button->setObjectName(QStringLiteral("imgButton%1").arg(n));
    button->setProperty("Tag", n);
    button->setGeometry(image->x(), image->y() + image->height(), t, 20);
    // The handler captures the number and not a list position, because positions shift when a tile
    // is removed.
    connect(button, &QPushButton::clicked, this, [this, n] { AllPicButtonClick(n); });
    tile.button = button;
    m_tiles.append(tile);
    // Counts up on every call and goes back only when all tiles are cleared, so no two tiles share
    // a number. A slot freed by a single deletion stays empty.
    ++m_nextTile;
    // Enough for three columns and all rows so far. With a side of 120 and two rows this is 364 by
    // 243.
    box->resize(3 * t + 4, (r + 1) * (t + 1) + 1);
    // Widgets added to a parent that is already visible stay hidden until they are shown.
    image->show();
    button->show();
    return read;
}

// Removes all tiles from the page. The stored pictures remain until SaveEnhancedPictures replaces
// them.
void TfrmBasicInfoWare::bbDeletePicClick()
{
    for (const PictureTile& tile : m_tiles) {
        delete tile.image;
        delete tile.button;
    }
    m_tiles.clear();
    // The next picture starts again in the first slot.
    m_nextTile = 0;
}

// The captions in tile order. The button text is the one place where a picture's name is kept, so
// a rename shows up here at once.
QStringList TfrmBasicInfoWare::PictureNames() const
{
    QStringList names;
    for (const PictureTile& tile : m_tiles)
        names << tile.button->text();
    return names;
}

// Opens the clicked tile in the viewer; a tile without picture data does not react.
void TfrmBasicInfoWare::AllPicImageClick(int tag)
{
    for (const PictureTile& tile : m_tiles) {
        if (tile.tag != tag || tile.bytes.isEmpty())
            continue;
        // Scaling in the tile affects only the drawing, so the pixmap still has its full size.
        ShowPictureViewer(tile.image->pixmap());
        return;
    }
}

// Shows a pixmap in a modal window. It serves both the tiles and the cloud picture lists, and
// works in read-only mode too.
void TfrmBasicInfoWare::ShowPictureViewer(const QPixmap& pixmap)
{
    QDialog viewer(this);
    viewer.setObjectName(QStringLiteral("frmShowPicture"));
    viewer.setWindowTitle(QStringLiteral("图片显示"));
    auto* layout = new QVBoxLayout(&viewer);
    auto* picture = new QLabel(&viewer);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setPixmap(pixmap);
    layout->addWidget(picture);
    // The Close button has the reject role, so it is the rejected signal that ends the dialog.
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &viewer);
    connect(close, &QDialogButtonBox::rejected, &viewer, &QDialog::reject);
    layout->addWidget(close);
    ExecModal(viewer);
}

// Renames a tile, or removes it when the name is left empty. Nothing reaches the database before
// the save.
void TfrmBasicInfoWare::AllPicButtonClick(int tag)
{
    if (Operation == 'R')
        return;
    // The tile's number is turned into its present position. After tile 1 of 0, 1 and 2 is
    // removed, number 2 is found at position 1.
    int at = -1;
    for (int i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i].tag == tag)
            at = i;
    if (at < 0)
        return;
    QString name = m_tiles[at].button->text();
    // Any result other than 1 leaves the tile as it is, so an empty name counts as a deletion only
    // when the input was confirmed.
    if (InputTextBox(2, QStringLiteral("编辑图片名称"), QStringLiteral("请输入新的图片名称,空名称为删除图片："), name) != 1)
        return;
    if (name.isEmpty()) {
        delete m_tiles[at].image;
        delete m_tiles[at].button;
        // The other tiles keep their numbers and places on the page.
        m_tiles.removeAt(at);
        return;
    }
    // The tile's own name counts too: renaming to it is refused as well.
    if (PictureNames().contains(name)) {
        Warn(QStringLiteral("提示"), QStringLiteral("图片名称不能重复！"));
        return;
    }
    m_tiles[at].button->setText(name);
}

// Adds a tile for each stored picture, in the order of IndexID. For new goods it only marks the
// page as shown.
void TfrmBasicInfoWare::LoadEnhancedPictures(const QString& wareId)
{
    // Set ahead of the early returns, so that pictures added to new goods are saved.
    SBoxPictureTag = 1;
    if (PlainNew() || wareId.trimmed().isEmpty())
        return;
    TClientDataSet ds;
    if (PrepareBasicSQL(ds, QStringLiteral("SELECT PictureName, PictureImg FROM AAAACIF WHERE WareID = %1 "
                                           "ORDER BY IndexID")
                                .arg(QuotedSql(wareId)))
        != 0)
        return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TField* img = ds.FindField(QStringLiteral("PictureImg"));
        // A missing field and a NULL both give empty bytes, and such a record gets no tile. This
        // also spares the user the warning about an unreadable picture.
        const QByteArray bytes = img && !img->IsNull() ? img->Value().toByteArray() : QByteArray();
        if (!bytes.isEmpty())
            AddPictureTile(QString(), bytes, fieldText(ds, "PictureName"));
    }
}

// Replaces the stored pictures: all are deleted first, then the tiles are inserted in their order
// on the page.
void TfrmBasicInfoWare::SaveEnhancedPictures(const QString& wareId)
{
    // Without this check, saving goods whose picture page was not opened would delete the stored
    // pictures and insert none.
    if (SBoxPictureTag == 0)
        return;
    SrvSaveEnhancedPicture({GetUserID(), GetCompanyID(), QStringLiteral("D"), wareId, QString(), QString(), QVariant(),
                            QString()});
    // A tile without data is stored under its name with a null picture instead of an empty byte
    // array.
    for (const PictureTile& tile : m_tiles)
        SrvSaveEnhancedPicture({GetUserID(), GetCompanyID(), QStringLiteral("I"), wareId, tile.button->text(),
                                QString(), tile.bytes.isEmpty() ? QVariant() : QVariant(tile.bytes), QString()});
}
