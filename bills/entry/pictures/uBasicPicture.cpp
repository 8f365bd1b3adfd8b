/*
 * Shows a picture in a dialog where it can be loaded, photographed, exported, cleared, stretched
 * and saved, and offers helpers that decode, fit and compress picture data. The dialog keeps the
 * decoded image beside the original JPEG bytes, so that an export need not encode again.
 * ShowBasicPicture takes both from a label, whose property "ycbPictureBytes" carries the bytes,
 * runs the dialog and writes the result back only after a save. ShowBasicInfoPicture reads a
 * record's picture and sends it down the same path, read-only.
 */
#include "bills/entry/pictures/uBasicPicture.h"

#include "bills/entry/EntryCalls.h"
#include "bills/entry/pictures/uScanCtrl.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/ClientDataSet.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

const char kPictureFilter[] = "All Image File (*.bmp *.jpg *.jpeg)";

// The first byte alone decides: JPEG data begins with FF, a BMP with the letter B (42 hex).
bool isJpeg(const QByteArray& bytes) { return !bytes.isEmpty() && quint8(bytes[0]) == 0xFF; }

// Windows' rounding of a half: to the even neighbour.
int roundHalfEven(double v) { return int(std::nearbyint(v)); }

} // namespace

QString PickPictureFile(QWidget* parent, bool save)
{
    QFileDialog dialog(parent, QString(), QString(), QString::fromLatin1(kPictureFilter));
    dialog.setObjectName(save ? QStringLiteral("SavePictureDlg") : QStringLiteral("OpenPictureDlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(QStringLiteral("*.jpg"));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling gives an empty name, which the callers take as nothing to do.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Both outputs are overwritten even on failure. A file that cannot be opened leaves the bytes
// empty and so ends in the same message as one that does not decode.
bool ReadPictureFile(const QString& fileName, QByteArray& bytes, QImage& picture)
{
    QFile f(fileName);
    bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    picture = QImage();
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("不支持这种格式的图片！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return false;
    }
    return true;
}

// Data starting with FF is tried as JPEG only. Other data is tried as BMP first, then by Qt's own
// detection of the format. A null image means nothing could be decoded.
QImage PictureFromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QImage image;
    if (isJpeg(bytes))
        image.loadFromData(bytes, "JPG");
    else if (!image.loadFromData(bytes, "BMP"))
        image.loadFromData(bytes);
    return image;
}

TfrmBasicPicture::TfrmBasicPicture(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmBasicPicture"));
    setWindowTitle(QStringLiteral("图片显示"));
    auto* v = new QVBoxLayout(this);
    Toolbar = new QToolBar(this);
    auto item = [&](const char* name, const QString& caption) {
        QAction* a = Toolbar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    tbOpen = item("tbOpen", QStringLiteral("打开"));
    tbScanCtrl = item("tbScanCtrl", QStringLiteral("高拍仪"));
    tbExport = item("tbExport", QStringLiteral("导出"));
    tbClear = item("tbClear", QStringLiteral("清空"));
    tbMax = item("tbMax", QStringLiteral("放大"));
    tbMin = item("tbMin", QStringLiteral("缩小"));
    tbSave = item("tbSave", QStringLiteral("保存"));
    tbExit = item("tbExit", QStringLiteral("退出"));
    v->addWidget(Toolbar);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    v->addWidget(Image1, 1);
    connect(tbOpen, &QAction::triggered, this, [this] { tbOpenClick(); });
    connect(tbScanCtrl, &QAction::triggered, this, [this] { tbScanCtrlClick(); });
    connect(tbExport, &QAction::triggered, this, [this] { tbExportClick(); });
    connect(tbClear, &QAction::triggered, this, [this] { tbClearClick(); });
    connect(tbMax, &QAction::triggered, this, [this] { tbMaxClick(40); });
    connect(tbMin, &QAction::triggered, this, [this] { tbMaxClick(-40); });
    connect(tbSave, &QAction::triggered, this, [this] {
        // ShowBasicPicture goes by this flag, not by the dialog's result code, so it must be set
        // before the dialog closes.
        Saved = true;
        accept();
    });
    connect(tbExit, &QAction::triggered, this, &QDialog::reject);
    resize(731, 614);
    FormCreate();
}

// Only JPEG bytes are kept; for other data the image alone remains, and an export encodes it. The
// window grows to the picture but never shrinks: at 731x614, a 1000x500 picture makes it 1000x614.
void TfrmBasicPicture::SetPicture(const QImage& picture, const QByteArray& bytes)
{
    m_picture = picture;
    m_bytes = isJpeg(bytes) ? bytes : QByteArray();
    if (!m_picture.isNull()) {
        if (m_picture.width() > width())
            resize(m_picture.width(), height());
        if (m_picture.height() > height())
            resize(width(), m_picture.height());
    }
    showPicture();
}

void TfrmBasicPicture::showPicture()
{
    if (m_picture.isNull()) {
        Image1->clear();
        return;
    }
    QPixmap pix = QPixmap::fromImage(m_picture);
    // Scaling starts from the full picture each time, so repeated zooming does not add up losses.
    // The aspect ratio gives way to the label's shape.
    if (Stretched)
        pix = pix.scaled(Image1->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(pix);
}

void TfrmBasicPicture::tbOpenClick()
{
    const QString file = PickPictureFile(this, false);
    if (!file.isEmpty())
        LoadPictureFile(file);
}

// A file that fails to load leaves the current picture in place. A good one is shown at its own
// size again, because stretching is switched off first.
bool TfrmBasicPicture::LoadPictureFile(const QString& fileName)
{
    QByteArray bytes;
    QImage image;
    if (!ReadPictureFile(fileName, bytes, image))
        return false;
    Stretched = false;
    SetPicture(image, bytes);
    return true;
}

void TfrmBasicPicture::tbScanCtrlClick()
{
    QImage photo;
    QByteArray bytes;
    if (!CaptureScanCtrlPicture(photo, &bytes))
        return;
    Stretched = false;
    SetPicture(photo, bytes);
}

void TfrmBasicPicture::tbExportClick()
{
    if (m_picture.isNull())
        return;
    const QString file = PickPictureFile(this, true);
    if (!file.isEmpty())
        ExportPictureFile(file);
}

bool TfrmBasicPicture::ExportPictureFile(const QString& fileName) const
{
    if (m_picture.isNull())
        return false;
    // The original JPEG bytes go out unchanged, without a second lossy encoding. The length
    // comparison turns a short write into false.
    if (!m_bytes.isEmpty()) {
        QFile f(fileName);
        return f.open(QIODevice::WriteOnly) && f.write(m_bytes) == m_bytes.size();
    }
    // Without JPEG bytes the file is written as BMP, even under a .jpg name.
    return m_picture.save(fileName, "BMP");
}

// Clears only the dialog's copy; the caller's label is emptied after a save.
void TfrmBasicPicture::tbClearClick()
{
    m_picture = QImage();
    m_bytes.clear();
    showPicture();
}

void TfrmBasicPicture::tbMaxClick(int delta)
{
    Stretched = true;
    // Zooming resizes the window, and the picture follows it. Neither side goes below 100: a width
    // of 120 less 40 gives 100, not 80.
    resize(std::max(100, width() + delta), std::max(100, height() + delta));
    showPicture();
}

bool ShowBasicPicture(QLabel& image, bool readOnly)
{
    TfrmBasicPicture dlg(QApplication::activeWindow());
    // The control's own picture data, where it keeps them, rather than the shown (scaled) copy.
    const QByteArray bytes = image.property("ycbPictureBytes").toByteArray();
    QImage picture = PictureFromBytes(bytes);
    // Without usable bytes the label's pixmap is the next best source.
    if (picture.isNull() && !image.pixmap().isNull())
        picture = image.pixmap().toImage();
    dlg.SetPicture(picture, bytes);
    // Opening and exporting stay available in read-only use, but nothing loaded there reaches the
    // label.
    if (readOnly)
        for (QAction* a : {dlg.tbSave, dlg.tbScanCtrl, dlg.tbClear})
            a->setVisible(false);
    dlg.Saved = false;
    ExecModal(dlg);
    if (!readOnly && dlg.Saved) {
        const QImage& p = dlg.Picture();
        if (!p.isNull() && p.height() > 0) {
            image.setPixmap(QPixmap::fromImage(p));
            image.setProperty("ycbPictureBytes", dlg.PictureBytes());
            // The label keeps its height and takes the picture's proportions: 800x600 in a label
            // 120 high makes it 160 wide. The height test above prevents a division by zero.
            image.resize(int(double(image.height()) * p.width() / p.height()), image.height());
        } else {
            image.clear();
            image.setProperty("ycbPictureBytes", QByteArray());
        }
    }
    return dlg.Saved;
}

// A blank id or an empty result returns false silently, while a failed query and a record without
// a picture show a message. The result is the dialog's Saved flag, so it does not tell whether a
// picture was shown.
bool ShowBasicInfoPicture(QWidget* owner, QChar kind, const QString& selfId)
{
    if (selfId.trimmed().isEmpty())
        return false;
    TClientDataSet ds;
    QString answer;
    if (ycb::entry::SrvQueryBasicRecord(ds, kind, selfId) == -1) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("数据库中没有符合条件的记录！"), QStringLiteral("myok"), answer);
        return false;
    }
    if (!ds.Active() || ds.IsEmpty())
        return false;
    ds.First();
    TField* f = ds.FindField(QStringLiteral("UserImage"));
    const QByteArray bytes = f ? f->Value().toByteArray() : QByteArray();
    if (bytes.isEmpty()) {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("该基本信息没有图片！"), QStringLiteral("myok"), answer);
        return false;
    }
    // A hidden temporary label carries the picture, since ShowBasicPicture takes its input from
    // one.
    QLabel image(owner);
    image.hide();
    const QImage picture = PictureFromBytes(bytes);
    if (!picture.isNull())
        image.setPixmap(QPixmap::fromImage(picture));
    image.setProperty("ycbPictureBytes", bytes);
    return ShowBasicPicture(image, true);
}

// JPEG and BMP data pass through untouched. Anything else, such as PNG, is replaced by the image
// encoded as BMP, or by nothing when the image is null.
QByteArray StoredPictureBytes(const QByteArray& data, const QImage& image)
{
    if (isJpeg(data) || data.startsWith("BM"))
        return data;
    if (image.isNull())
        return {};
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "BMP");
    return out;
}

// Returns true only when the size must change; the outputs are set either way. Within 800x600,
// 1000x500 becomes 800x400, since 500 * 800 / 1000 is 400.
bool FitPictureSize(int width, int height, int maxWidth, int maxHeight, int& newWidth, int& newHeight)
{
    newWidth = width;
    newHeight = height;
    if (height <= maxHeight && width <= maxWidth)
        return false;
    if (height > maxHeight) {
        // The width is not tested again after a height fit.
        newHeight = maxHeight;
        // A half goes to the even number: 5x1200 under a height of 600 gives 2.5, hence a width of
        // 2.
        newWidth = roundHalfEven(double(width) * maxHeight / height);
    } else {
        newWidth = maxWidth;
        newHeight = roundHalfEven(double(height) * maxWidth / width);
    }
    return true;
}

// Replaces the data in place, and only on success; each false return leaves it as it was. The
// result is JPEG even for a BMP, and a picture that already fits is still encoded again.
bool CompressPicture(QByteArray& picture, int maxWidth, int maxHeight, int quality)
{
    QByteArray format;
    {
        // The reader finds the format from the content. The inner block closes the buffer before
        // the data is used again.
        QBuffer buf(&picture);
        buf.open(QIODevice::ReadOnly);
        format = QImageReader(&buf).format().toLower();
    }
    if (format != "jpeg" && format != "jpg" && format != "bmp")
        return false;
    QImage working = PictureFromBytes(picture);
    if (working.isNull())
        return false;
    int w = 0, h = 0;
    if (FitPictureSize(working.width(), working.height(), maxWidth, maxHeight, w, h))
        working = working.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // The quality is held within 1 to 100, so 0 is taken as 1.
    if (!working.save(&buf, "JPG", std::clamp(quality, 1, 100)))
        return false;
    picture = out;
    return true;
}

void FillMallOrderStates(QStringList& states)
{
    // The order matters to code that goes by position: the blank entry is 0, 待付款 is 1 and 已评价 is
    // 5. Clearing first keeps a repeated call from doubling the list.
    states.clear();
    states << QString() << QStringLiteral("待付款") << QStringLiteral("待发货") << QStringLiteral("待收货")
           << QStringLiteral("待评价") << QStringLiteral("已评价");
}
