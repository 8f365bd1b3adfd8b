// What a bill keeps beside its header and lines, loaded when it opens and stored when it is saved:
// the five captioned pictures, the extension memo grid, the ten custom fields of each line and the
// pictures of the lines (option 25), and the save time and operator shown for a posted bill.
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillGridModeConvert.h"
#include "bills/framework/BillTypeFamilies.h"
#include "bills/framework/BillLineFields.h"
#include "bills/framework/BillPayNumber.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/entry/pictures/uScanCtrl.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/util/ObjectStorage.h"
#include "core/lookup/BillTypes.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/Pictures.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QDateTime>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QMouseEvent>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace billextras {

constexpr int kPictures = 5;
// Option 180: pictures go to the cloud object storage, the server keeps their address.
constexpr int kCloudPictureOption = 180;
// The image keeps the bytes it was stored with, and the cloud address they came from.
constexpr char kBytesProperty[] = "ycbPictureBytes";
constexpr char kAddressProperty[] = "ycbPictureAddress";

// Windows of one grid laid out by the framework's grid-mode buttons; a window of two grids lays
// out a stored bill itself.
bool restoresGridMode(TfrmBaseBillForm& form)
{
    return form.MainGrid && form.sbStandardGrid && !form.findChild<QWidget*>(QStringLiteral("MainGrid2"));
}

// The orders keep their masters in a table of their own, read under the negated ID.
int storedMasterId(const TfrmBaseBillForm& form, int billId)
{
    return ycb::GetBillTableTag(QStringLiteral("B"), form.BillType) == QLatin1String("<BILL_ORDER>") ? -std::abs(billId) : billId;
}

// The columns of another grid mode over a grid with no lines yet, keeping the bill type's
// captions; the workstation's own mode in the client ini stays as it is.
void relayoutGridMode(TfrmBaseBillForm& form, int mode)
{
    TStringExGrid* grid = form.MainGrid;
    QHash<int, QString> captions;
    for (int c = 1; c < ycb::bills::kBillLogicalColumns; ++c)
        if (const int pos = grid->GetColByColIndex(c); pos >= 0 && c != 14 && c != 15)
            captions.insert(c, grid->GridCol(pos)->Caption());
    ycb::bills::ConvertBillGridMode(form, form.BillType, mode, form.GridMode);
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        if (const int pos = grid->GetColByColIndex(it.key()); pos >= 0 && grid->GridCol(pos)->Caption() != it.value())
            grid->GridCol(pos)->SetCaption(it.value());
    QToolButton* const buttons[] = {form.sbStandardGrid, form.sbMoreSizeGrid, form.sbMoreColorGrid, form.sbColorSzieGrid};
    for (int k = 0; k < 4; ++k)
        if (buttons[k])
            buttons[k]->setEnabled(k + 1 != mode);
}

void showPicture(QLabel& image, const QByteArray& bytes, const QString& address)
{
    const QImage picture = bytes.isEmpty() ? QImage() : PictureFromBytes(bytes);
    image.setProperty(kBytesProperty, picture.isNull() ? QByteArray() : bytes);
    image.setProperty(kAddressProperty, picture.isNull() ? QString() : address);
    if (picture.isNull())
        image.clear();
    else
        image.setPixmap(QPixmap::fromImage(picture));
}

// What 3058 is given for one image: nothing, its bytes, or under option 180 the address of its
// copy in the cloud (the one it was loaded from while unchanged); bytes when the upload fails.
QVariant storedValue(QLabel& image)
{
    const QByteArray bytes = StoredPictureBytes(image.property(kBytesProperty).toByteArray(), image.pixmap().toImage());
    if (bytes.isEmpty())
        return QVariant(QMetaType(QMetaType::QByteArray));
    if (!SysOption(kCloudPictureOption))
        return bytes;
    const QString address = image.property(kAddressProperty).toString();
    if (!address.isEmpty() && image.property(kBytesProperty).toByteArray() == bytes)
        return address;
    const QString staged = ycb::OssStagingFolder() + CreateGuidText() + QStringLiteral(".jpg");
    QFile file(staged);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    file.close();
    QString uploaded;
    const bool sent = written && ycb::UploadFileToOss(staged, staged.section(QLatin1Char('/'), -1), uploaded);
    QFile::remove(staged);
    if (!sent)
        return bytes;
    image.setProperty(kBytesProperty, bytes);
    image.setProperty(kAddressProperty, uploaded);
    return uploaded;
}

// Clicks on an image open the picture dialog.
class ImageClicks final : public QObject {
public:
    ImageClicks(TfrmBaseBillForm* form, int k) : QObject(form), m_form(form), m_k(k) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_form->imgBillImageClick(m_k);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfrmBaseBillForm* m_form;
    int m_k;
};

QString pictureKey(int billType)
{
    return QStringLiteral("BillPicture_") + QString::number(billType);
}

} // namespace billextras

// ============================================================================ pictures

void TfrmBaseBillForm::InstallBillExtras()
{
    // A strip under the lines: the grid keeps the room.
    pnlBillPicture->setMaximumHeight(220);
    auto* box = new QVBoxLayout(pnlBillPicture);
    box->setContentsMargins(0, 0, 0, 0);
    edtPageName = new TExEdit(pnlBillPicture);
    edtPageName->setObjectName(QStringLiteral("edtPageName"));
    box->addWidget(edtPageName);
    pcBillPicture = new QTabWidget(pnlBillPicture);
    pcBillPicture->setObjectName(QStringLiteral("pcBillPicture"));
    box->addWidget(pcBillPicture, 1);
    pmBillImage = new QMenu(this);
    pmBillImage->setObjectName(QStringLiteral("pmBillImage"));
    nBillImageItem1 = pmBillImage->addAction(QStringLiteral("载入文件图"));
    nBillImageItem1->setObjectName(QStringLiteral("nBillImageItem1"));
    nBillImageItem2 = pmBillImage->addAction(QStringLiteral("高拍仪拍照"));
    nBillImageItem2->setObjectName(QStringLiteral("nBillImageItem2"));
    for (int k = 0; k < billextras::kPictures; ++k) {
        auto* image = new QLabel(pcBillPicture);
        image->setObjectName(QStringLiteral("imgBillImage%1").arg(k + 1));
        image->setAlignment(Qt::AlignCenter);
        image->setScaledContents(true);
        image->setCursor(Qt::PointingHandCursor);
        image->setContextMenuPolicy(Qt::CustomContextMenu);
        image->installEventFilter(new billextras::ImageClicks(this, k));
        connect(image, &QWidget::customContextMenuRequested, this,
                [this, image](const QPoint& at) { pmBillImage->popup(image->mapToGlobal(at)); });
        imgBillImage[k] = image;
        pcBillPicture->addTab(image, QStringLiteral("图片%1").arg(k + 1));
    }
    connect(edtPageName, &QLineEdit::textChanged, this,
            [this](const QString& text) { pcBillPicture->setTabText(pcBillPicture->currentIndex(), text); });
    connect(pcBillPicture, &QTabWidget::currentChanged, this,
            [this](int page) { edtPageName->setText(pcBillPicture->tabText(page)); });
    connect(nBillImageItem1, &QAction::triggered, this, [this] { nBillImageItem1Click(); });
    connect(nBillImageItem2, &QAction::triggered, this, [this] { nBillImageItem2Click(); });

    tbBillPicture = new QAction(QStringLiteral("单据图片"), this);
    tbBillPicture->setObjectName(QStringLiteral("tbBillPicture"));
    tbBillPicture->setCheckable(true);
    if (tbOtherButton && tbOtherButton->menu())
        tbOtherButton->menu()->addAction(tbBillPicture);
    connect(tbBillPicture, &QAction::triggered, this, [this](bool on) { tbBillPictureClick(on); });

    nBillMemoField = new QAction(QStringLiteral("行自定义字段"), this);
    nBillMemoField->setObjectName(QStringLiteral("nBillMemoField"));
    GridPopupMenu->addAction(nBillMemoField);
    connect(nBillMemoField, &QAction::triggered, this, [this] { nBillMemoFieldClick(); });
}

void TfrmBaseBillForm::ResetBillPictures(int billType)
{
    for (int k = 0; k < billextras::kPictures; ++k) {
        billextras::showPicture(*imgBillImage[k], QByteArray(), QString());
        pcBillPicture->setTabText(k, QStringLiteral("图片%1").arg(k + 1));
    }
    pcBillPicture->setCurrentIndex(0);
    edtPageName->setText(pcBillPicture->tabText(0));
    const bool shown = ReadClientIni(billextras::pictureKey(billType), QStringLiteral("0"), QStringLiteral("ClientConfig")) ==
                       QLatin1String("1");
    tbBillPicture->setChecked(shown);
    pnlBillPicture->setVisible(shown);
}

void TfrmBaseBillForm::tbBillPictureClick(bool shown)
{
    WriteClientIni(billextras::pictureKey(BillType), shown ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("ClientConfig"));
    pnlBillPicture->setVisible(shown);
    // A stored bill opened with the panel hidden shows its pictures once the panel is opened;
    // pictures already on the panel (perhaps changed) stay.
    const bool empty = std::all_of(std::begin(imgBillImage), std::end(imgBillImage), [](QLabel* image) {
        return image->property(billextras::kBytesProperty).toByteArray().isEmpty();
    });
    if (shown && BillID > 0 && empty)
        LoadBillPictures(BillID);
}

void TfrmBaseBillForm::imgBillImageClick(int k)
{
    if (k < 0 || k >= billextras::kPictures)
        return;
    QLabel& image = *imgBillImage[k];
    const QByteArray before = image.property(billextras::kBytesProperty).toByteArray();
    if (ShowBasicPicture(image, IsReadOnlyMode()) && image.property(billextras::kBytesProperty).toByteArray() != before) {
        image.setProperty(billextras::kAddressProperty, QString());
        BillChanged = true;
    }
}

void TfrmBaseBillForm::nBillImageItem1Click()
{
    if (IsReadOnlyMode())
        return;
    const QString file = PickPictureFile(this);
    QByteArray bytes;
    QImage picture;
    if (file.isEmpty() || !ReadPictureFile(file, bytes, picture))
        return;
    billextras::showPicture(*imgBillImage[pcBillPicture->currentIndex()], StoredPictureBytes(bytes, picture), QString());
    BillChanged = true;
}

void TfrmBaseBillForm::nBillImageItem2Click()
{
    if (IsReadOnlyMode())
        return;
    QImage photo;
    QByteArray bytes;
    if (!CaptureScanCtrlPicture(photo, &bytes) || photo.isNull())
        return;
    billextras::showPicture(*imgBillImage[pcBillPicture->currentIndex()], StoredPictureBytes(bytes, photo), QString());
    BillChanged = true;
}

bool TfrmBaseBillForm::LoadBillPictures(int billId)
{
    TClientDataSet row;
    int code = -1;
    try {
        code = PullPrepared(AttachToServer(row), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(3059, {GetUserID(), GetCompanyID(), billId, BillType, 0}));
        });
    } catch (const ServerCallError&) {
    }
    if (code < 0 || !row.Active() || row.RecordCount() == 0)
        return code >= 0;
    row.First();
    for (int k = 0; k < billextras::kPictures; ++k) {
        const TField* caption = row.FindField(QStringLiteral("PicCaption%1").arg(k + 1));
        const QString text = caption ? caption->AsString() : QString();
        pcBillPicture->setTabText(k, text.isEmpty() ? QStringLiteral("图片%1").arg(k + 1) : text);
        const TField* picture = row.FindField(QStringLiteral("BillPicture%1").arg(k + 1));
        const QByteArray stored = picture ? picture->Value().toByteArray() : QByteArray();
        const bool cloud = IsPictureAddress(stored);
        billextras::showPicture(*imgBillImage[k], cloud ? FetchPictureAddress(QString::fromUtf8(stored)) : stored,
                                cloud ? QString::fromUtf8(stored) : QString());
    }
    edtPageName->setText(pcBillPicture->tabText(pcBillPicture->currentIndex()));
    row.Close();
    return true;
}

void TfrmBaseBillForm::SaveBillPictures(int billId)
{
    QVariantList args{GetUserID(), GetCompanyID(), billId, BillType};
    for (int k = 0; k < billextras::kPictures; ++k)
        args << pcBillPicture->tabText(k).left(50);
    for (int k = 0; k < billextras::kPictures; ++k)
        args << billextras::storedValue(*imgBillImage[k]);
    // Not the user's business: the bill itself is saved.
    try {
        CallServer(3058, args << 0);
    } catch (const ServerCallError&) {
    }
}

// ============================================================================ line custom fields

void TfrmBaseBillForm::nBillMemoFieldClick()
{
    const int row = MainGrid->Row();
    if (row <= 0 || row >= int(BillRows.size()))
        return;
    const ycb::bills::BillRow& previous = BillRows[size_t(row > 1 ? row - 1 : 1)];
    ycb::bills::BillRow& line = BillRows[size_t(row)];
    if (EditBillLineCustomFields(IsReadOnlyMode() ? QLatin1Char('R') : QLatin1Char('E'), SourceBillIDs.join(QLatin1Char(',')),
                                 previous.LineFields, line.LineFields))
        BillChanged = true;
}

// ============================================================================ the hooks

void TfrmBaseBillForm::LoadBillExtras(int billId)
{
    // The save time and operator show for a posted bill only. The master row the family has
    // just read: the form's own dataset when it holds this bill, else read again.
    TClientDataSet own;
    TClientDataSet* master = BillState == QLatin1Char('D') ? VchDataSet : nullptr;
    const TField* id = master && master->Active() ? master->FindField(QStringLiteral("BillID")) : nullptr;
    if (BillState == QLatin1Char('D') && (!id || id->AsInteger() != billId)) {
        master = &own;
        if (ycb::bills::frame::LoadBillMaster(billId, own) < 0 || !own.Active() || own.RecordCount() == 0)
            master = nullptr;
    }
    auto field = [&master](const char* name) -> const TField* { return master ? master->FindField(QLatin1String(name)) : nullptr; };
    if (const TField* saved = field("SaveTimes"); saved && saved->AsInteger() > 0)
        edtSaveTimes->setText(QDateTime::fromSecsSinceEpoch(saved->AsInteger()).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    if (const TField* maker = field("AuditingMan"); maker && !maker->AsString().isEmpty()) {
        const TField* name = field("AuditingManName");
        edtOperatorName->setText(name && !name->AsString().isEmpty() ? name->AsString()
                                                                     : ycb::GetLongNameByID(QStringLiteral("AAAAADG"), maker->AsString()));
    }
    if (!pnlBillPicture->isHidden() && !LoadBillPictures(billId))
        return;
    // A stored bill opens in the grid mode it was kept in; its lines are read after this.
    if (!ycb::bills::IsColorSizeProfile() || ycb::bills::IsMoneyBillType(BillType) || !billextras::restoresGridMode(*this))
        return;
    if (!master) {
        master = &own;
        if (ycb::bills::frame::LoadBillMaster(billextras::storedMasterId(*this, billId), own) < 0 || !own.Active()
            || own.RecordCount() == 0)
            return;
    }
    const TField* stored = field("SizeGridMode");
    const int mode = stored ? std::max(1, int(stored->AsInteger())) : 1;
    if (mode != GridMode && mode <= 4)
        billextras::relayoutGridMode(*this, mode);
}

void TfrmBaseBillForm::LoadRowMemoFields(TStringExGrid* grid, ycb::bills::BillRows& rows, int row, TClientDataSet& lines)
{
    if (row <= 0 || row >= int(rows.size()))
        return;
    // The retail and cost amounts of the line from its prices and quantity; a cost price hidden
    // from the operator (right 529) keeps its amount hidden.
    if (grid) {
        const double quantity = ParseFloat(grid->GetGridCell(17, row));
        for (const auto [priceCol, amountCol] : {std::pair{35, 36}, std::pair{37, 38}}) {
            if (grid->GetColByColIndex(amountCol) < 0)
                continue;
            const QString price = grid->GetGridCell(priceCol, row);
            grid->SetGridCell(amountCol, row,
                              price == QLatin1String("...") ? price : RoundByKindText(dkAmount, ParseFloat(price) * quantity));
        }
    }
    ycb::bills::BillRow& r = rows[size_t(row)];
    for (int i = 0; i < 10; ++i) {
        const TField* f = lines.FindField(QStringLiteral("MemoField%1").arg(i + 1));
        r.LineFields[size_t(i)] = f ? f->AsString().left(100) : QString();
    }
}

void TfrmBaseBillForm::LoadRowExtras(TStringExGrid*, ycb::bills::BillRows&, int billId, int)
{
    if (!MemoTextGrid->isHidden())
        LoadMemoGrid(billId);
}

int TfrmBaseBillForm::LoadMemoGrid(int billId)
{
    TClientDataSet rows;
    try {
        PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(3079, {GetUserID(), GetCompanyID(), billId, BillType, 0}));
        });
    } catch (const ServerCallError&) {
    }
    MemoTextGrid->ClearAllRows();
    if (!rows.Active())
        return 1;
    int n = 1;
    for (rows.First(); !rows.Eof() && n < MemoTextGrid->RowCount(); rows.Next(), ++n)
        for (int c = 1; c <= 10; ++c)
            MemoTextGrid->SetCells(c, n, rows.FieldByName(QStringLiteral("Col%1").arg(c)).AsString());
    rows.Close();
    return 1;
}

void TfrmBaseBillForm::SaveMemoGrid(int billId)
{
    if (billId <= 0 || MemoTextGrid->isHidden())
        return;
    // Column 0 is the grid's fixed column: the ten typed columns are 1 to 10. The results are
    // not the user's business: the bill itself is saved.
    QVariantList drop{GetUserID(), GetCompanyID(), QStringLiteral("D"), billId, BillType};
    for (int c = 0; c < 10; ++c)
        drop << QString();
    try {
        CallServer(3080, drop << 0);
        for (int r = 1; r < MemoTextGrid->RowCount(); ++r) {
            if (MemoTextGrid->GetCells(1, r).trimmed().isEmpty())
                continue;
            QVariantList add{GetUserID(), GetCompanyID(), QStringLiteral("I"), billId, BillType};
            for (int c = 1; c <= 10; ++c)
                add << MemoTextGrid->GetCells(c, r);
            CallServer(3080, add << 0);
        }
    } catch (const ServerCallError&) {
    }
}

void TfrmBaseBillForm::SaveBillExtras(int billId)
{
    // Before the lines are stored again: where each line's pictures are kept now.
    PictureKeys.clear();
    if (SysOption(25)) {
        PictureKeys.resize(BillRows.size());
        for (int r = 1; r < int(BillRows.size()); ++r)
            if (BillRows[size_t(r)].isUsed())
                PictureKeys[size_t(r)] = BillID > 0 ? std::make_pair(BillID, BillRows[size_t(r)].BillDetailID)
                                                    : std::make_pair(EditLockID, r);
    }
    if (billId <= 0)
        return;
    // The prints of the draft count for the bill saved from it.
    if (const int printed = edtPrintCount->text().trimmed().toInt(); printed > 0) {
        try {
            SetBillPrintCount(billId, BillType, printed);
        } catch (const ServerCallError&) {
        }
    }
    if (!pnlBillPicture->isHidden())
        SaveBillPictures(billId);
    // What the opened draft keeps and this window did not store goes with the saved bill.
    if (OpenedBillID > 0 && OpenedBillID != billId) {
        try {
            CallServer(3089, {OpenedBillID, billId, 0});
        } catch (const ServerCallError&) {
        }
    }
}

int TfrmBaseBillForm::RekeyRowAttachments(int billId, int lineId, int row, int, ycb::bills::BillRows& rows)
{
    if (billId <= 0 || lineId <= 0 || row <= 0 || row >= int(rows.size()) || !rows[size_t(row)].isUsed())
        return 0;
    const ycb::bills::BillRow& line = rows[size_t(row)];
    // A new line starts with empty fields: only a line that has some is sent.
    int code = 0;
    if (!line.SelfID.isEmpty() && std::any_of(line.LineFields.begin(), line.LineFields.end(), [](const QString& f) { return !f.isEmpty(); })) {
        QVariantList args{GetUserID(), GetCompanyID(), billId, lineId, BillType};
        for (const QString& f : line.LineFields)
            args << f;
        try {
            code = ResultCode(CallServer(30041, args << 0));
        } catch (const ServerCallError&) {
            code = -1;
        }
    }
    // With option 25 a line's pictures were recorded under the key the window had then (the
    // edit lock and the grid row for a new bill, the stored line otherwise, as SaveBillExtras
    // noted it); they follow the line to its saved key. The bill the window was opened from as a
    // copy keeps its own.
    if (!SysOption(25))
        return code;
    int oldBill = BillID > 0 ? BillID : EditLockID;
    int oldDetail = BillID > 0 ? line.BillDetailID : row;
    if (size_t(row) < PictureKeys.size() && PictureKeys[size_t(row)].first != 0)
        std::tie(oldBill, oldDetail) = PictureKeys[size_t(row)];
    if (oldBill == 0 || (oldBill == billId && oldDetail == lineId))
        return code;
    SrvPrepareSQL(QStringLiteral("UPDATE AAAACIC SET BillID = %1,BillDetailID = %2 WHERE BillID = %3 AND "
                                 "BillType = %4 AND BillDetailID = %5")
                      .arg(billId)
                      .arg(lineId)
                      .arg(oldBill)
                      .arg(BillType)
                      .arg(oldDetail));
    return code;
}

// ============================================================================ line reports

TfrmBaseBillForm::TLineReportServices& TfrmBaseBillForm::LineReportServices()
{
    static TLineReportServices services;
    return services;
}

int TfrmBaseBillForm::GetStockWareIndexID(const QString& wareId, const QString& stockId, int wareOrder)
{
    TClientDataSet row;
    try {
        if (PrepareSQLInto(row, QStringLiteral("Select IndexID From AAAAAEY Where WareID=") + QuotedSql(wareId)
                                    + QStringLiteral(" And StockID=") + QuotedSql(stockId)
                                    + QStringLiteral(" And WareOrder=") + QString::number(wareOrder))
                < 0
            || !row.Active() || row.IsEmpty())
            return -1;
    } catch (const ServerCallError&) {
        return -1;
    }
    row.First();
    return int(row.FieldByName(QStringLiteral("IndexID")).AsInteger());
}

void TfrmBaseBillForm::nMenuPrintReportClick()
{
    if (!LineReportServices().examiningPictures)
        return;
    const QString stock = BillType == 136 || BillType == 137 || BillType == 223 ? StockID2 : StockID;
    QStringList ids;
    for (int r = 1; r < int(BillRows.size()); ++r) {
        const ycb::bills::BillRow& line = BillRows[size_t(r)];
        if (line.SelfID.isEmpty())
            continue;
        if (const int id = GetStockWareIndexID(line.SelfID, stock, line.WareNumber); id > 0 && !ids.contains(QString::number(id)))
            ids << QString::number(id);
    }
    LineReportServices().examiningPictures(QLatin1Char('B'), ids.join(QLatin1Char(',')), edtBillNumber->text());
}

void TfrmBaseBillForm::nMenuPrintWarePicClick()
{
    if (!LineReportServices().examiningPictures)
        return;
    QStringList ids;
    for (int r = 1; r < int(BillRows.size()); ++r)
        if (const QString& ware = BillRows[size_t(r)].SelfID; !ware.isEmpty() && !ids.contains(QuotedSql(ware)))
            ids << QuotedSql(ware);
    LineReportServices().examiningPictures(QLatin1Char('P'), ids.join(QLatin1Char(',')), edtBillNumber->text());
}

void TfrmBaseBillForm::nWeiXinReviewsClick()
{
    const int row = MainGrid->Row();
    if (!LineReportServices().reviews || row <= 0 || row >= int(BillRows.size()))
        return;
    if (BillRows[size_t(row)].BillDetailID < 1) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该功能只能用于已过账单据！"), QStringLiteral("myok"), answer);
        return;
    }
    LineReportServices().reviews(BillID, BillType, BillRows[size_t(row)].BillDetailID);
}

void TfrmBaseBillForm::tbBillContrastClick()
{
    int pickedId = 0, pickedType = 0;
    if (!LineReportServices().pickBill || !LineReportServices().compare || !LineReportServices().pickBill(pickedId, pickedType)
        || pickedId == 0)
        return;
    if (BillID == 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请先保存草稿或过账单据再进行比对！"), QStringLiteral("myok"), answer);
        return;
    }
    LineReportServices().compare(QLatin1Char('D'), BillState, pickedId, pickedType, BillID, BillType);
}

void TfrmBaseBillForm::tbSmallClick()
{
    if (LineReportServices().sms)
        LineReportServices().sms(this, MainGrid, ClientID);
}

void TfrmBaseBillForm::tbCashBoxClick()
{
    if (LineReportServices().cashDrawer)
        LineReportServices().cashDrawer();
}
