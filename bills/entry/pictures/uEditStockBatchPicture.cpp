/*
 * Edits the inspection report of a bill line: one page of text fields and dates, one of picture
 * tiles laid out three across. The entry functions fill keys and fields, load the stored pictures
 * and run the dialog; database rows, files and camera photos all become tiles through
 * AddPictureTile. Tiles stay in memory until Save sends them to the server, while fields and dates
 * go back to the caller's line. A tile is found by its tag, not its position, and the enabled
 * state of the Save button doubles as the read-only flag.
 */
#include "bills/entry/pictures/uEditStockBatchPicture.h"

#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/entry/pictures/uScanCtrl.h"
#include "bills/framework/BaseBillForm.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/DateUtils.h"

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// A field that is missing from the result and one that is null both give an empty string, so
// callers can use toInt() on it and get 0.
QString inspectionField(const TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Only the first 10 characters count, the length of yyyy-MM-dd, so a time of day behind the date
// is dropped before the conversion.
void showInspectionDate(QDateEdit* edit, const QString& text)
{
    edit->setDate(DayNumberToDate(DateTextToDay(text.left(10), true)));
}

// Runs the dialog on a key; the read-only report of a batch in stock shows the same dialog.
bool runInspectionDialog(TfrmEditStockBatchPicture& dlg, bool readOnly)
{
    // The pictures are looked up by the dialog's bill keys, so the caller must have set these
    // before. The result is true only after a successful Save; with the button disabled by
    // SetReadOnly it stays false.
    dlg.LoadPictures();
    if (readOnly)
        dlg.SetReadOnly();
    ExecModal(dlg);
    return dlg.Saved;
}

} // namespace

// Sends one operation on the pictures of a bill line; SavePictures uses 'D' and 'I'. Empty bytes
// travel as a null value, not as an empty array.
int SrvBillLinePictures(QChar op, int billId, int billType, int detailId, const QString& name, const QByteArray& bytes)
{
    return ResultCode(CallServer(3392, {GetUserID(), GetCompanyID(), QString(op), billId, billType, detailId, name,
                                        QString(), bytes.isEmpty() ? QVariant() : QVariant(bytes), QString(), 0}));
}

TfrmEditStockBatchPicture::TfrmEditStockBatchPicture(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditStockBatchPicture"));
    setWindowTitle(QStringLiteral("检验报告"));
    auto* v = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    v->addWidget(PageControl, 1);

    tsBasic = new QWidget(PageControl);
    tsBasic->setObjectName(QStringLiteral("tsBasic"));
    auto* form = new QFormLayout(tsBasic);
    auto edit = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(tsBasic);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        return e;
    };
    auto date = [&](const char* name, const QString& label) {
        auto* d = new QDateEdit(tsBasic);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        form->addRow(label, d);
        return d;
    };
    edtWareName = edit("edtWareName", QStringLiteral("商品名称"));
    edtWareName->setReadOnly(true);
    edtInspectNO = edit("edtInspectNO", QStringLiteral("检验报告编号"));
    edtBlockNumber = edit("edtBlockNumber", QStringLiteral("批号"));
    dtSamplingDate = date("dtSamplingDate", QStringLiteral("抽样日期"));
    dtIssuingDate = date("dtIssuingDate", QStringLiteral("签发日期"));
    dtProduceDate = date("dtProduceDate", QStringLiteral("生产日期"));
    edtMemo = edit("edtMemo", QStringLiteral("备注"));
    PageControl->addTab(tsBasic, QStringLiteral("基本信息"));

    tsPicture = new QWidget(PageControl);
    tsPicture->setObjectName(QStringLiteral("tsPicture"));
    auto* pv = new QVBoxLayout(tsPicture);
    SBoxPicture = new QScrollArea(tsPicture);
    SBoxPicture->setObjectName(QStringLiteral("SBoxPicture"));
    auto* tiles = new QWidget(SBoxPicture);
    tiles->setObjectName(QStringLiteral("SBoxPictureTiles"));
    SBoxPicture->setWidget(tiles);
    // The tile widget keeps the size it is given, so AddPictureTile and ClearPictures have to
    // resize it themselves; the scroll range follows from that size.
    SBoxPicture->setWidgetResizable(false);
    SBoxPicture->setMinimumSize(480, 320);
    pv->addWidget(SBoxPicture, 1);
    auto* pb = new QHBoxLayout;
    pv->addLayout(pb);
    auto button = [&](QWidget* owner, QBoxLayout* into, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        into->addWidget(b);
        return b;
    };
    btnAddPicture = button(tsPicture, pb, "btnAddPicture", QStringLiteral("添加图片(&A)"));
    btnClearPicture = button(tsPicture, pb, "btnClearPicture", QStringLiteral("清空图片(&C)"));
    btnScan = button(tsPicture, pb, "btnScan", QStringLiteral("扫描(&S)"));
    pb->addStretch(1);
    PageControl->addTab(tsPicture, QStringLiteral("图片"));

    auto* bottom = new QHBoxLayout;
    v->addLayout(bottom);
    bottom->addStretch(1);
    btnSave = button(this, bottom, "btnSave", QStringLiteral("保存(&S)"));
    btnCancel = button(this, bottom, "btnCancel", QStringLiteral("取消(&C)"));

    connect(btnAddPicture, &QPushButton::clicked, this, [this] { AddPictureFile(); });
    connect(btnClearPicture, &QPushButton::clicked, this, [this] { ClearPictures(); });
    connect(btnScan, &QPushButton::clicked, this, [this] { ScanPicture(); });
    // The dialog closes only after the pictures are stored. Saved is set before accept(), as
    // runInspectionDialog returns that flag and ignores the modal result.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (!SavePictures())
            return;
        Saved = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 460);
    FormCreate();
}

// The button text is the one place a picture's name is kept, so a rename takes effect here and in
// SavePictures at once.
QStringList TfrmEditStockBatchPicture::PictureNames() const
{
    QStringList names;
    for (const TPictureTile& t : m_tiles)
        names << t.Button->text();
    return names;
}

// Disables the two pages but neither the tabs nor Cancel, so both pages can still be viewed and
// the dialog closed. EditPicture reads the state of btnSave to decide whether a picture may be
// changed.
void TfrmEditStockBatchPicture::SetReadOnly()
{
    tsBasic->setEnabled(false);
    tsPicture->setEnabled(false);
    btnSave->setEnabled(false);
}

// Adds to the tiles already present, so it is meant to run once on a new dialog. A failed query
// adds nothing, and a row without image data gets no tile.
void TfrmEditStockBatchPicture::LoadPictures()
{
    TClientDataSet ds;
    const QString sql = QStringLiteral("SELECT * FROM AAAACIC WHERE BillID = %1 AND BillType = %2 AND BillDetailID = %3")
                            .arg(BillID)
                            .arg(BillType)
                            .arg(BillDetailID);
    if (PrepareSQLInto(ds, sql) < 0 || !ds.Active())
        return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TField* img = ds.FindField(QStringLiteral("PictureImg"));
        const QByteArray bytes = img && !img->IsNull() ? img->Value().toByteArray() : QByteArray();
        if (!bytes.isEmpty())
            AddPictureTile(QString(), bytes, inspectionField(ds, "PictureName"));
    }
}

// Has two sources: with a file name the picture is read from that file and `bytes` is ignored;
// otherwise `bytes` is decoded. The result tells whether a picture could be read.
bool TfrmEditStockBatchPicture::AddPictureTile(const QString& fileName, const QByteArray& bytes, const QString& name)
{
    QWidget* box = SBoxPicture->widget();
    // A third of the width left beside a vertical scroll bar and 7 spare pixels, but at least 60.
    // With an area 480 wide and a 17-pixel scroll bar this is (480 - 24) / 3 = 152.
    const int w = std::max(60, (SBoxPicture->width() - (style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 7)) / 3);
    // Tiles fill rows of three: n = 4 gives column 1, row 1. With w = 152 its image starts at x =
    // y = 152 + 1 + 1 = 154 and is 132 high, which puts the name button at y = 286 in the
    // remaining 20 pixels.
    const int n = m_nextTile, col = n % 3, row = n / 3;
    TPictureTile tile;
    tile.Tag = n;
    tile.Image = new QLabel(box);
    tile.Image->setObjectName(QStringLiteral("imgPicture%1").arg(n));
    // The event filter recognises a picture label by this property and passes its value to
    // EditPicture.
    tile.Image->setProperty("Tag", n);
    tile.Image->setGeometry(w * col + col + 1, w * row + row + 1, w, w - 20);
    tile.Image->setScaledContents(true);
    tile.Image->setCursor(Qt::PointingHandCursor);
    tile.Image->installEventFilter(this);
    tile.Button = new QPushButton(name, box);
    tile.Button->setObjectName(QStringLiteral("imgButton%1").arg(n));
    tile.Button->setProperty("Tag", n);
    tile.Button->setFlat(true);
    tile.Button->setGeometry(tile.Image->x(), tile.Image->y() + tile.Image->height(), w, 20);
    // Captures the tag, not a position or a pointer into m_tiles, since adding and erasing tiles
    // can move the entries.
    connect(tile.Button, &QPushButton::clicked, this, [this, n] { RenamePicture(n); });

    QByteArray data = bytes;
    QImage picture;
    bool read = false;
    if (!fileName.isEmpty()) {
        QFile f(fileName);
        data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        read = !data.isEmpty() && picture.loadFromData(data);
    } else {
        picture = PictureFromBytes(data);
        read = !picture.isNull();
    }
    if (read) {
        // The bytes are kept beside the pixmap, so saving sends the original data where its format
        // allows, not an image encoded again from what is on screen.
        tile.Bytes = StoredPictureBytes(data, picture);
        tile.Image->setPixmap(QPixmap::fromImage(picture));
    } else {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("不支持这种格式的图片！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
    }
    // Qt does not show a child added to a parent that is already visible, so tiles added while the
    // dialog is open need this.
    tile.Image->show();
    tile.Button->show();
    // Grows the tile widget to hold three columns and the new tile's bottom edge; std::max keeps
    // it from shrinking when the tile sits in a row already covered.
    box->resize(std::max(box->width(), 3 * (w + 1) + 1), std::max(box->height(), tile.Button->geometry().bottom() + 2));
    m_tiles.push_back(tile);
    // Counts tiles ever added since the last clearing, not those present. Erasing one does not
    // lower it, so tags stay unique and a freed place remains blank.
    ++m_nextTile;
    return read;
}

// The default name comes from the running counter: with m_nextTile at 2 the picture is called
// "图片3". A cancelled file dialog returns false and adds nothing.
bool TfrmEditStockBatchPicture::AddPictureFile(const QString& fileName)
{
    QString file = fileName;
    if (file.isEmpty()) {
        file = PickPictureFile(this);
        if (file.isEmpty())
            return false;
    }
    return AddPictureTile(file, QByteArray(), QStringLiteral("图片") + QString::number(m_nextTile + 1));
}

// The photo takes the bytes path of AddPictureTile, so it is first turned into storable bytes. A
// cancelled capture or an empty photo adds no tile.
bool TfrmEditStockBatchPicture::ScanPicture()
{
    QImage photo;
    QByteArray bytes;
    if (!CaptureScanCtrlPicture(photo, &bytes) || photo.isNull())
        return false;
    return AddPictureTile(QString(), StoredPictureBytes(bytes, photo), QStringLiteral("图片") + QString::number(m_nextTile + 1));
}

// Affects the dialog alone; the stored pictures stay until Save.
void TfrmEditStockBatchPicture::ClearPictures()
{
    for (TPictureTile& t : m_tiles) {
        // The tile entries hold plain pointers to the widgets, so these are deleted by hand before
        // the list is emptied.
        delete t.Image;
        delete t.Button;
    }
    m_tiles.clear();
    m_nextTile = 0;
    // AddPictureTile can only enlarge this widget, so without the reset the old scroll range would
    // outlast the tiles.
    SBoxPicture->widget()->resize(0, 0);
}

void TfrmEditStockBatchPicture::RenamePicture(int tag)
{
    auto it = std::find_if(m_tiles.begin(), m_tiles.end(), [tag](const TPictureTile& t) { return t.Tag == tag; });
    if (it == m_tiles.end())
        return;
    QString name = it->Button->text();
    if (InputTextBox(2, QStringLiteral("编辑图片名称"), QStringLiteral("请输入新的图片名称,空名称为删除图片："), name) != 1)
        return;
    // An empty name means delete, as the prompt says. The other tiles keep their places and tags.
    if (name.isEmpty()) {
        delete it->Image;
        delete it->Button;
        m_tiles.erase(it);
        return;
    }
    // The comparison is exact, so names that differ only in case count as different.
    if (PictureNames().contains(name)) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("图片名称不能重复！"), QStringLiteral("myok"), answer);
        return;
    }
    it->Button->setText(name);
}

void TfrmEditStockBatchPicture::EditPicture(int tag)
{
    auto it = std::find_if(m_tiles.begin(), m_tiles.end(), [tag](const TPictureTile& t) { return t.Tag == tag; });
    if (it == m_tiles.end())
        return;
    QLabel& image = *it->Image;
    // The label carries the picture's bytes in this property next to its pixmap; after the edit
    // they are read back from the same property.
    image.setProperty("ycbPictureBytes", it->Bytes);
    // In read-only mode the picture is still shown, but the second test leaves the tile's bytes
    // untouched whatever the viewer returned.
    if (!ShowBasicPicture(image, !btnSave->isEnabled()) || !btnSave->isEnabled())
        return;
    // A picture cleared in the editor leaves a null pixmap. The tile then stays with empty bytes,
    // which SrvBillLinePictures sends as a null value.
    it->Bytes = image.pixmap().isNull()
        ? QByteArray()
        : StoredPictureBytes(image.property("ycbPictureBytes").toByteArray(), image.pixmap().toImage());
}

bool TfrmEditStockBatchPicture::SavePictures()
{
    // A refused store (the bill deleted or held by another window) is told and the dialog stays
    // open with its pictures, rather than closing as if they were kept.
    int code = SrvBillLinePictures(QLatin1Char('D'), BillID, BillType, BillDetailID, QString(), QByteArray());
    // Follows the 'D' call with one 'I' call per tile, in tile order, and stops at the first code
    // other than 0. Two tiles make three calls; with no tiles just the 'D' goes out.
    for (size_t i = 0; i < m_tiles.size() && code == 0; ++i)
        code = SrvBillLinePictures(QLatin1Char('I'), BillID, BillType, BillDetailID, m_tiles[i].Button->text(),
                                   m_tiles[i].Bytes);
    if (code == 0)
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"),
                    code == -2   ? QStringLiteral("该单据正在被其他人编辑，图片没有保存！")
                    : code == -1 ? QStringLiteral("图片保存失败，该单据可能已经删除！")
                                 : QStringLiteral("图片保存失败！"),
                    QStringLiteral("myok"), answer);
    return false;
}

// A mouse press on a tile's image opens the picture and is consumed here. Anything else goes to
// the base form, including events of labels without a Tag.
bool TfrmEditStockBatchPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->property("Tag").isValid()) {
            EditPicture(label->property("Tag").toInt());
            return true;
        }
    return TfrmBaseForm::eventFilter(watched, event);
}

// `line` is both input and output: it fills the dialog and takes the edited fields back only after
// a save, so on cancel it is unchanged. The pictures are already on the server by then, but the
// fields and dates are merely in `line`, left to the caller.
bool ShowStockBatchPicture(TBillInspectionLine& line)
{
    TfrmEditStockBatchPicture dlg(QApplication::activeWindow());
    // The three keys must be in place before runInspectionDialog, because both loading and saving
    // the pictures use them.
    dlg.BillID = line.BillID;
    dlg.BillType = line.BillType;
    dlg.BillDetailID = line.BillDetailID;
    dlg.edtWareName->setText(line.WareName);
    dlg.edtInspectNO->setText(line.InspectNO);
    dlg.edtBlockNumber->setText(line.BlockNumber);
    dlg.edtMemo->setText(line.Memo);
    showInspectionDate(dlg.dtSamplingDate, line.SamplingDate);
    showInspectionDate(dlg.dtIssuingDate, line.IssuingDate);
    showInspectionDate(dlg.dtProduceDate, line.ProduceDate);
    if (!runInspectionDialog(dlg, line.ReadOnly))
        return false;
    line.InspectNO = dlg.edtInspectNO->text();
    line.BlockNumber = dlg.edtBlockNumber->text();
    line.Memo = dlg.edtMemo->text();
    line.SamplingDate = DateToText(dlg.dtSamplingDate->date());
    line.IssuingDate = DateToText(dlg.dtIssuingDate->date());
    line.ProduceDate = DateToText(dlg.dtProduceDate->date());
    return true;
}

// Shows the report of a batch in stock, reached by its index ID and always read-only.
void ShowStockBlockPicture(int indexId)
{
    TfrmEditStockBatchPicture dlg(QApplication::activeWindow());
    TClientDataSet ds;
    // The join leads from the stock row to the bill line that brought the batch in; the InBill
    // keys found there select the pictures that LoadPictures fetches.
    const QString sql = QStringLiteral("SELECT * FROM AAAAAEY A INNER JOIN AAAAAAP B ON A.InBillID=B.BillID And "
                                       "A.InBillType=B.BillType And A.InBillDetailID=B.BillDetailID  Where A.IndexID = %1")
                            .arg(indexId);
    if (PrepareSQLInto(ds, sql) >= 0 && ds.Active() && !ds.IsEmpty()) {
        ds.First();
        dlg.BillID = inspectionField(ds, "InBillID").toInt();
        dlg.BillType = inspectionField(ds, "InBillType").toInt();
        dlg.BillDetailID = inspectionField(ds, "InBillDetailID").toInt();
        dlg.edtInspectNO->setText(inspectionField(ds, "InspectNO"));
        dlg.edtBlockNumber->setText(inspectionField(ds, "BlockNumber"));
        dlg.edtMemo->setText(inspectionField(ds, "Memo"));
        showInspectionDate(dlg.dtProduceDate, inspectionField(ds, "ProduceDate"));
        showInspectionDate(dlg.dtSamplingDate, inspectionField(ds, "SamplingDate"));
        showInspectionDate(dlg.dtIssuingDate, inspectionField(ds, "IssuingDate"));
        // The name is looked up from the row's WareID.
        dlg.edtWareName->setText(ycb::GetLongNameByID(QStringLiteral("AAAAAFT"), inspectionField(ds, "WareID")));
    }
    runInspectionDialog(dlg, true);
}
