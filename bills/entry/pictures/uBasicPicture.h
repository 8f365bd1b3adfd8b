#pragma once
// TfrmBasicPicture: one picture shown and edited for whoever owns an image control, the
// read-only view of a master record's stored picture, and the compression that shrinks a
// loaded picture before it is stored. Stored picture bytes are JPEG (first byte 0xFF) or any
// bitmap format, with no header of their own.
#include "forms/BaseForm.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtGui/QImage>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;

class TfrmBasicPicture : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBasicPicture(QWidget* parent = nullptr);

    QToolBar* Toolbar = nullptr;
    QAction *tbOpen = nullptr, *tbScanCtrl = nullptr, *tbExport = nullptr, *tbClear = nullptr, *tbMax = nullptr,
            *tbMin = nullptr, *tbSave = nullptr, *tbExit = nullptr;
    QLabel* Image1 = nullptr;
    bool Saved = false;
    bool Stretched = false;

    void SetPicture(const QImage& picture, const QByteArray& bytes = {});
    const QImage& Picture() const { return m_picture; }
    // The picture's own bytes when it came from a JPEG; exported as they are.
    const QByteArray& PictureBytes() const { return m_bytes; }

    void tbOpenClick();
    // Loads a picture file; false (after its message) when the file is not a picture.
    bool LoadPictureFile(const QString& fileName);
    // 高拍仪: a photo from the document camera replaces the picture.
    void tbScanCtrlClick();
    void tbExportClick();
    // Writes the picture to a file in its own format (a JPEG stays JPEG whatever the name).
    bool ExportPictureFile(const QString& fileName) const;
    void tbClearClick();
    void tbMaxClick(int delta);

private:
    void showPicture();
    QImage m_picture;
    QByteArray m_bytes;
};

// Shows the image control's picture; when not read-only and saved, the control takes the
// result (its width follows the picture's aspect). The result is the saved flag.
bool ShowBasicPicture(QLabel& image, bool readOnly);
// The stored picture of a master record (kind letter, SelfID), read-only.
bool ShowBasicInfoPicture(QWidget* owner, QChar kind, const QString& selfId);
// The open-picture file dialog ("All Image File"); empty when cancelled. With `save` it asks
// for a file to write instead.
QString PickPictureFile(QWidget* parent, bool save = false);
// Reads a picture file; false, after "不支持这种格式的图片！", when it holds no picture.
bool ReadPictureFile(const QString& fileName, QByteArray& bytes, QImage& picture);
// A stored picture's bytes as an image: JPEG when the first byte is 0xFF, else a bitmap.
QImage PictureFromBytes(const QByteArray& bytes);
// The bytes a picture is stored as: JPEG or bitmap data as they are, anything else (or no
// data) the image as a bitmap; empty for no image.
QByteArray StoredPictureBytes(const QByteArray& data, const QImage& image);
// New size of a w x h picture within the limits, the height tested first; false when it fits.
bool FitPictureSize(int width, int height, int maxWidth, int maxHeight, int& newWidth, int& newHeight);
// Replaces the picture's bytes by its JPEG at `quality`, shrunk to the limits; false when the
// bytes hold neither a bitmap nor a JPEG (they are then left as they are).
bool CompressPicture(QByteArray& picture, int maxWidth, int maxHeight, int quality);
// The mall order states of the order lists: an empty entry and the five states.
void FillMallOrderStates(QStringList& states);
