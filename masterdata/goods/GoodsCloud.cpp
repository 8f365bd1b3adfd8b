// The goods dialog's pictures in cloud storage (the banner and detail lists of the custom page),
// the shared barcode library the server reaches for its clients, and the print data of the
// enhanced pictures. Uploads and deletions in cloud storage happen at once; the lists' rows are
// replaced at the next save, deletions and moves of stored rows at once.
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "forms/MessageForm.h"
#include "forms/gridutil/GridFunctions.h"
#include "forms/gridutil/Pictures.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/goods/GoodsCalls.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "masterdata/goods/PriceSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>

namespace goodscloud {

constexpr int kCloudPictures = 180;   // system option: goods pictures in cloud storage
// The grids get one row more for the heading, so pictures sit in rows 1 to 20. Loading, uploading
// and refilling a list are held to the same number.
constexpr int kListPictures = 20;     // data rows of a picture list
constexpr int kDownloadTimeoutMs = 30000;
// Index text of an uploaded row that is not stored yet. Moving and deleting take an index of 0 or
// more as stored, so any negative value would serve as the mark.
const QString kUnsaved = QStringLiteral("-1");

// The bytes at the address, or the HTTP client's error.
bool downloadPicture(const QString& address, QByteArray& bytes, QString& error)
{
    QNetworkAccessManager net;
    QNetworkRequest request{QUrl(address)};
    // A stalled transfer is aborted after this time. The abort also emits finished, so the wait
    // below ends and the caller gets an error text instead of a hanging dialog.
    request.setTransferTimeout(kDownloadTimeoutMs);
    QNetworkReply* reply = net.get(request);
    // The request runs asynchronously; the local loop turns it into a blocking call while the
    // window goes on handling events. The connection has to be made before exec, or nothing would
    // quit the loop.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Just one of the two output arguments is written: the bytes on success, the error text
    // otherwise.
    const bool ok = reply->error() == QNetworkReply::NoError;
    if (ok)
        bytes = reply->readAll();
    else
        error = reply->errorString();
    reply->deleteLater();
    return ok;
}

// Trimmed address of a row. Empty means that the row holds no picture, and this is the test the
// list methods use for a free row.
QString urlOf(const TStringExGrid* list, int row)
{
    return list->GetGridCell(1, row).trimmed();
}

} // namespace goodscloud


// ---- picture lists ------------------------------------------------------------------------------

QWidget* TfrmBasicInfoWare::BuildPictureLists(QWidget* page)
{
    auto* box = new QGroupBox(QStringLiteral("商品图片"), page);
    box->setObjectName(QStringLiteral("gbMultiPictures"));
    auto* layout = new QGridLayout(box);
    auto button = [box](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, box);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default in Qt, so Enter in another control could press
        // one of them and start an upload or a move.
        b->setAutoDefault(false);
        return b;
    };
    auto list = [this, box](const char* name, const QString& caption) {
        auto* g = new TStringExGrid(box);
        g->setObjectName(QLatin1String(name));
        g->SetCreateLinkGrid(true);
        g->SetColCount(2);
        // Twenty picture rows plus the heading row.
        g->SetRowCount(goodscloud::kListPictures + 1);
        g->SetFixedCols(1);
        g->SetFixedRows(1);
        // The hidden companion grid: column 1 holds the stored row's IndexID, or -1 before the
        // save, and column 2 the goods' ID. Column 0 is not used.
        g->LinkGrid()->SetColCount(3);
        g->SetupGridCols(2, QStringList(), {QStringLiteral("行号"), caption}, {40, 420}, {}, {}, {1, 1}, {});
        for (int c = 0; c < 2; ++c)
            g->GridCol(c)->ColIndex = c;
        g->GridCol(1)->SetControlType(ctButton);
        // Addresses get in through upload and load, not by typing, so each stays matched to its
        // hidden IDs.
        g->SetReadOnly(true);
        for (int r = 1; r <= goodscloud::kListPictures; ++r)
            g->SetCells(0, r, QString::number(r));
        g->setMinimumHeight(120);
        g->OnDblClick = [this, g](QObject*) { ShowListPicture(g); };
        g->OnButtonClick = [this, g](QObject*) { ShowListPicture(g); };
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) {
            // Row 0 is the heading, and a negative row means no cell under the pointer; neither
            // has a picture to act on.
            if (g->MouseToCell(at.x(), at.y()).y() < 1)
                return;
            // Both lists share one menu. Its actions find their list by the focus, so the clicked
            // grid must take it before the menu opens.
            g->setFocus();
            PopupMenu2->popup(g->mapToGlobal(at));
        });
        return g;
    };
    MultiPicTopGrid = list("MultiPicTopGrid", QStringLiteral("横向banner图：宽高比1:1 推荐750x750 双击预览"));
    MultiPicDownGrid = list("MultiPicDownGrid", QStringLiteral("商品详情图：宽高比无要求，推荐宽度750 双击预览"));
    spUploadPicTop = button("spUploadPicTop", QStringLiteral("上传图片"));
    spUploadPicDown = button("spUploadPicDown", QStringLiteral("上传图片"));
    sbMoveOnePic1 = button("sbMoveOnePic1", QStringLiteral("下移"));
    sbMoveAllPic1 = button("sbMoveAllPic1", QStringLiteral("全部"));
    sbMoveOnePic2 = button("sbMoveOnePic2", QStringLiteral("上移"));
    sbMoveAllPic2 = button("sbMoveAllPic2", QStringLiteral("全部"));
    layout->addWidget(MultiPicTopGrid, 0, 0, 3, 1);
    layout->addWidget(spUploadPicTop, 0, 1);
    layout->addWidget(sbMoveOnePic1, 1, 1);
    layout->addWidget(sbMoveAllPic1, 2, 1);
    layout->addWidget(MultiPicDownGrid, 3, 0, 3, 1);
    layout->addWidget(spUploadPicDown, 3, 1);
    layout->addWidget(sbMoveOnePic2, 4, 1);
    layout->addWidget(sbMoveAllPic2, 5, 1);
    connect(spUploadPicTop, &QPushButton::clicked, this, [this] { spUploadPicClick(MultiPicTopGrid); });
    connect(spUploadPicDown, &QPushButton::clicked, this, [this] { spUploadPicClick(MultiPicDownGrid); });
    // The argument is the list the picture leaves: 0 for the banner list, 1 for the detail list.
    // The same numbers are the mode in the server calls.
    connect(sbMoveOnePic1, &QPushButton::clicked, this, [this] { sbMoveOnePicClick(0); });
    connect(sbMoveOnePic2, &QPushButton::clicked, this, [this] { sbMoveOnePicClick(1); });
    connect(sbMoveAllPic1, &QPushButton::clicked, this, [this] { sbMoveAllPicClick(0); });
    connect(sbMoveAllPic2, &QPushButton::clicked, this, [this] { sbMoveAllPicClick(1); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    mnPicDelete = PopupMenu2->addAction(QStringLiteral("删除图片"));
    mnPicDelete->setObjectName(QStringLiteral("mnPicDelete"));
    mnPicShow = PopupMenu2->addAction(QStringLiteral("显示图片"));
    mnPicShow->setObjectName(QStringLiteral("mnPicShow"));
    connect(mnPicDelete, &QAction::triggered, this, [this] { mnPicDeleteClick(); });
    connect(mnPicShow, &QAction::triggered, this, [this] { mnPicShowClick(); });

    // Not shown itself; ShowListPicture parks the downloaded pixmap here and hands it on to the
    // viewer.
    ImageOss = new QLabel(box);
    ImageOss->setObjectName(QStringLiteral("ImageOss"));
    ImageOss->hide();
    // The widgets are built even with the option off, so code that uses the two grids finds valid
    // pointers.
    box->setVisible(SysOption(goodscloud::kCloudPictures));
    return box;
}

// Refills a list from the top. Each entry is address, IndexID and WareID; missing parts become
// empty text and entries beyond the twentieth are ignored.
void TfrmBasicInfoWare::SetListRows(TStringExGrid* list, const QList<QStringList>& rows)
{
    list->ClearAllRows();
    for (int k = 1; k <= goodscloud::kListPictures; ++k) {
        // Clearing the rows takes the numbers with it, so free rows get theirs back too.
        list->SetCells(0, k, QString::number(k));
        if (k > rows.size())
            continue;
        const QStringList& r = rows[k - 1]; // address, IndexID, WareID
        list->SetGridCell(1, k, r.value(0));
        list->LinkGrid()->SetCells(1, k, r.value(1));
        list->LinkGrid()->SetCells(2, k, r.value(2));
    }
}

// Reads both lists from the server by mode, 0 for banners and 1 for details, and replaces what the
// grids show. Returns false when there is no stored goods to read for. It also runs after each
// move, as a move changes both lists.
bool TfrmBasicInfoWare::LoadMultiPictures(const QString& wareId)
{
    // Marks the lists as opened, which SaveMultiPictures requires. It comes before the early
    // return, so that pictures added to new goods are saved as well.
    MultiPicTopGrid->Tag = 1;
    MultiPicDownGrid->Tag = 1;
    if (PlainNew() || wareId.trimmed().isEmpty())
        return false;
    TStringExGrid* lists[2] = {MultiPicTopGrid, MultiPicDownGrid};
    for (int mode = 0; mode < 2; ++mode) {
        QList<QStringList> rows;
        TClientDataSet ds;
        if (SrvLoadWarePictures(wareId.trimmed(), mode, ds) == 0)
            for (ds.First(); !ds.Eof() && rows.size() < goodscloud::kListPictures; ds.Next())
                rows << QStringList{fieldText(ds, "ImgUrl"), fieldText(ds, "IndexID"), fieldText(ds, "WareID")};
        // A list whose query reports an error is shown empty, because the rows stay empty then.
        SetListRows(lists[mode], rows);
    }
    return true;
}

// Sends the addresses of both lists in grid order, without blank rows. The hidden IDs are not
// sent: the rows are replaced as a whole.
void TfrmBasicInfoWare::SaveMultiPictures(const QString& wareId)
{
    // Lists that were not loaded in this dialog are empty on screen only; sending them would
    // replace the stored rows with nothing.
    if (MultiPicTopGrid->Tag == 0)
        return;
    QStringList urls[2];
    TStringExGrid* lists[2] = {MultiPicTopGrid, MultiPicDownGrid};
    for (int mode = 0; mode < 2; ++mode)
        for (int r = 1; r < lists[mode]->RowCount(); ++r)
            if (!goodscloud::urlOf(lists[mode], r).isEmpty())
                urls[mode] << goodscloud::urlOf(lists[mode], r);
    SrvSaveWarePictures(wareId, urls[0], urls[1]);
}

// Puts a new picture into the row after the last filled one. The file reaches cloud storage right
// away, while its database row waits for the save.
void TfrmBasicInfoWare::spUploadPicClick(TStringExGrid* list)
{
    if (Operation == 'R')
        return;
    // With row 20 filled this gives 21, which is refused before the user has to choose a file.
    const int row = ycb::GetLastFilledRow(*list, 1) + 1;
    if (row > goodscloud::kListPictures) {
        Warn(QStringLiteral("提示"), QStringLiteral("每个图片列表最多%1张图片！").arg(goodscloud::kListPictures));
        return;
    }
    QString file, address;
    if (!ChoosePictureFile(file))
        return;
    // The new GUID gives each upload a name of its own, so choosing the same file twice makes two
    // independent objects. A failed upload leaves the list as it was.
    if (!ycb::UploadFileToOss(file, CreateGuidText() + QStringLiteral(".jpg"), address))
        return;
    if (!goodscloud::urlOf(list, row).isEmpty())
        ycb::DeleteOssFile(goodscloud::urlOf(list, row));
    list->SetGridCell(1, row, address);
    // Marked as unsaved, so that moving it asks for a save first and deleting it skips the server
    // row.
    list->LinkGrid()->SetCells(1, row, goodscloud::kUnsaved);
    list->LinkGrid()->SetCells(2, row, SelfID);
}

// Downloads the current row's picture and opens it in the viewer. A null list or a row without an
// address does nothing.
void TfrmBasicInfoWare::ShowListPicture(TStringExGrid* list)
{
    const QString address = list ? goodscloud::urlOf(list, list->Row()) : QString();
    if (address.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    QImage picture;
    if (!goodscloud::downloadPicture(address, bytes, error)) {
        Warn(QStringLiteral("错误"), error, QStringLiteral("stop"));
        return;
    }
    if (!picture.loadFromData(bytes, "JPEG")) {
        Warn(QStringLiteral("错误"), QStringLiteral("不支持这种格式的图片！"), QStringLiteral("stop"));
        return;
    }
    ImageOss->setPixmap(QPixmap::fromImage(picture));
    // The label's pixmap is the decoded picture in full size, not scaled to a cell.
    ShowPictureViewer(ImageOss->pixmap());
}

// The list that has the dialog's focus, or null if neither has. The focus may be in a child of the
// grid, such as a cell editor, so ancestors count too.
TStringExGrid* TfrmBasicInfoWare::ActivePictureList() const
{
    QWidget* f = focusWidget();
    for (TStringExGrid* list : {MultiPicTopGrid, MultiPicDownGrid})
        if (f && (f == list || list->isAncestorOf(f)))
            return list;
    return nullptr;
}

void TfrmBasicInfoWare::mnPicShowClick()
{
    ShowListPicture(ActivePictureList());
}

// Deletes the current picture from cloud storage, then its stored row if it has one, then the line
// in the grid. It does not wait for a save.
void TfrmBasicInfoWare::mnPicDeleteClick()
{
    TStringExGrid* list = ActivePictureList();
    if (!list || Operation == 'R')
        return;
    const int mode = list == MultiPicTopGrid ? 0 : 1;
    const int row = list->Row();
    const QString address = goodscloud::urlOf(list, row);
    // Cloud storage goes first: if the object cannot be deleted, the database row and the grid
    // still show it and the user can try again.
    if (address.isEmpty() || !ycb::DeleteOssFile(address))
        return;
    bool stored = false;
    const qint64 index = list->LinkGrid()->GetCells(1, row).toLongLong(&stored);
    // An unsaved row carries -1 and a text that is no number fails the conversion; neither has
    // anything on the server to delete.
    if (stored && index >= 0)
        SrvChangeWarePicture('X', list->LinkGrid()->GetCells(2, row), mode, index);
    // The rows below move up; the list keeps its twenty rows.
    QList<QStringList> rows;
    // The hidden IDs travel with their address, otherwise a later move or deletion would hit
    // another stored picture. With A, B and C in rows 1 to 3, deleting row 2 leaves A and C in
    // rows 1 and 2.
    for (int r = 1; r < list->RowCount(); ++r)
        if (r != row && !goodscloud::urlOf(list, r).isEmpty())
            rows << QStringList{goodscloud::urlOf(list, r), list->LinkGrid()->GetCells(1, r), list->LinkGrid()->GetCells(2, r)};
    SetListRows(list, rows);
}

// Moves the current picture to the other list on the server and reads both lists again. The server
// finds the picture by its stored index, which is why an unsaved row is refused.
void TfrmBasicInfoWare::sbMoveOnePicClick(int fromMode)
{
    if (Operation == 'R')
        return;
    TStringExGrid* list = fromMode == 0 ? MultiPicTopGrid : MultiPicDownGrid;
    const int row = list->Row();
    if (goodscloud::urlOf(list, row).isEmpty())
        return;
    bool stored = false;
    const qint64 index = list->LinkGrid()->GetCells(1, row).toLongLong(&stored);
    if (!stored || index < 0) {
        Warn(QStringLiteral("提示"), QStringLiteral("请先保存后再使用此功能！"));
        return;
    }
    // The server answers -1 when the target list has no room. The reload below follows in either
    // case, so the grids show what is really stored.
    if (SrvChangeWarePicture('M', list->LinkGrid()->GetCells(2, row), fromMode, index) == -1)
        Warn(QStringLiteral("提示"), QStringLiteral("每个图片列表最多%1张图片！").arg(goodscloud::kListPictures));
    LoadMultiPictures(SelfID);
}

// Moves a whole list to the other one. Unlike the single move it checks no row for being saved,
// but asks the user to confirm it.
void TfrmBasicInfoWare::sbMoveAllPicClick(int fromMode)
{
    if (Operation == 'R')
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("确定保存了再使用此功能，确定继续，取消退出！"),
                    QStringLiteral("myokcancel"), answer);
    // The reload at the end shows stored rows only, so pictures not yet saved would vanish from
    // the grids; any answer but OK stops here.
    if (answer != QLatin1String("myok"))
        return;
    // The index is 0 because this operation concerns the whole list and not one row.
    if (SrvChangeWarePicture('A', SelfID, fromMode, 0) == -1)
        Warn(QStringLiteral("提示"), QStringLiteral("每个图片列表最多%1张图片！").arg(goodscloud::kListPictures));
    LoadMultiPictures(SelfID);
}

// ---- barcode library ----------------------------------------------------------------------------

bool TfrmBasicInfoWare::BarcodeEnter()
{
    // Returns true when the key press has been dealt with here, even if the search failed, and
    // false to leave Enter to its usual handling. It applies with the library switched on and the
    // focus in the barcode field.
    if (!cbxCloudBarCodeLibrary->isChecked() || focusWidget() != BarCodeEdit)
        return false;
    const QString barcode = BarCodeEdit->text().trimmed();
    // Tests the length only: 12 characters are refused, 13 or more go to the search.
    if (barcode.size() <= 12) {
        Warn(QStringLiteral("错误！"), QStringLiteral("请扫描或者录入13位商品条码检索!"));
        return true;
    }
    if (!LookupCloudBarcode(barcode)) {
        Warn(QStringLiteral("错误！"), QStringLiteral("云商品库中没有检索到该条码商品！"));
        return true;
    }
    // Enter still moves on to the next field, but only after a hit; after a warning the focus
    // stays for a correction.
    focusNextChild();
    return true;
}

// Fills name, standard, origin and the first unit row from the library entry. On a failed call or
// no entry it returns false and leaves the fields untouched.
bool TfrmBasicInfoWare::LookupCloudBarcode(const QString& barcode)
{
    // The name and ID lists must be current before the unit is searched in them below.
    LoadUnitList();
    TClientDataSet ds;
    if (SrvLookupBarcodeLibrary(barcode, ds) != 0 || ds.Eof())
        return false;
    LongNameEdit->setText(fieldText(ds, "LongName"));
    StandardEdit->setText(fieldText(ds, "Standard"));
    AreaEdit->setText(fieldText(ds, "Address"));
    const QString unit = fieldText(ds, "UnitName").trimmed();
    SetUnitCell(masterdata::goods::ucUnit, 1, unit);
    // The entry's unit becomes the base unit of the goods, so its rate is 1.
    SetUnitCell(masterdata::goods::ucRate, 1, QStringLiteral("1"));
    // A unit the set does not know yet is created at once, without asking.
    QString unitId = m_unitIds.value(m_unitNames.indexOf(unit));
    if (!unit.isEmpty() && unitId.isEmpty() && SrvCreateMeasureUnit(unit, unitId) >= 0)
        LoadUnitList();
    // Written even if it is empty, so the row cannot keep the ID of a unit it showed before.
    SetUnitLink(1, 1, unitId);
    return true;
}

// Sends the fields as they stand in the dialog, saved or not, with the unit of the first unit row.
// True means the server answered 0.
bool TfrmBasicInfoWare::UploadToCloudLibrary()
{
    return SrvUploadBarcodeLibrary({BarCodeEdit->text(), LongNameEdit->text(), StandardEdit->text(),
                                    UnitCell(masterdata::goods::ucUnit, 1), AreaEdit->text()})
        == 0;
}

// ---- print data of the enhanced pictures ---------------------------------------------------------

std::unique_ptr<TPrintTable> TfrmBasicInfoWare::BuildPicturePrintData() const
{
    // One record per tile in tile order. The field numbers 0 to 2 used below follow the order of
    // the AddField calls.
    auto table = std::make_unique<TPrintTable>();
    table->AddField(QStringLiteral("商品名称"), TPrintFieldType::Text, 100);
    table->AddField(QStringLiteral("图片名称"), TPrintFieldType::Text, 100);
    table->AddField(QStringLiteral("批次图片"), TPrintFieldType::Picture);
    for (const PictureTile& tile : m_tiles) {
        const int r = table->AppendRecord();
        table->SetValue(r, 0, LongNameEdit->text());
        table->SetValue(r, 1, tile.button->text());
        // A tile without picture data still prints its names; its picture field stays unset.
        if (!tile.bytes.isEmpty())
            table->SetValue(r, 2, tile.bytes);
    }
    return table;
}

// Builds the data anew before each print, so tiles added, renamed or removed since the last one
// are taken into account.
void TfrmBasicInfoWare::PrintPopupMenuBeforePrint(bool& canPrint)
{
    m_picturePrintData = BuildPicturePrintData();
    PrintPopupMenu->PrintDataSets.clear();
    // The menu gets a bare pointer. The member owns the table and keeps it alive after this
    // handler returns, while the printing still needs it.
    PrintPopupMenu->PrintDataSets.push_back({m_picturePrintData.get(), QStringLiteral("增强图片")});
    canPrint = true;
}
