#pragma once
// TfrmEditStockBatchPicture (检验报告): the inspection report of a goods batch, a few header
// values and any number of named pictures of its pages. For a bill line the header values live
// in the line's cells and the pictures are kept on the server under the line's key, all
// replaced at once on 保存(&S); a batch in stock shows the report of the receipt line that
// brought it in, read-only.
#include "forms/BaseForm.h"

#include <QtCore/QByteArray>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
struct TBillInspectionLine;

class TfrmEditStockBatchPicture : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditStockBatchPicture(QWidget* parent = nullptr);

    QTabWidget* PageControl = nullptr;
    QWidget *tsBasic = nullptr, *tsPicture = nullptr;
    QLineEdit *edtWareName = nullptr, *edtInspectNO = nullptr, *edtBlockNumber = nullptr, *edtMemo = nullptr;
    QDateEdit *dtSamplingDate = nullptr, *dtIssuingDate = nullptr, *dtProduceDate = nullptr;
    QScrollArea* SBoxPicture = nullptr;
    QPushButton *btnAddPicture = nullptr, *btnClearPicture = nullptr, *btnScan = nullptr, *btnSave = nullptr,
                *btnCancel = nullptr;

    // The picture key.
    int BillID = 0, BillType = 0, BillDetailID = 0;
    bool Saved = false;

    struct TPictureTile {
        int Tag = 0;
        QLabel* Image = nullptr;
        QPushButton* Button = nullptr;
        QByteArray Bytes; // as stored: JPEG, or a bitmap
    };
    const std::vector<TPictureTile>& Tiles() const { return m_tiles; }
    QStringList PictureNames() const;

    void SetReadOnly();
    // The stored pictures of the key as tiles.
    void LoadPictures();
    // A tile from a picture file or stored bytes; false (after its message) when the picture
    // cannot be read, the tile is added all the same.
    bool AddPictureTile(const QString& fileName, const QByteArray& bytes, const QString& name);
    // 添加图片(&A) with a file (the file dialog when empty), 扫描(&S), 清空图片(&C).
    bool AddPictureFile(const QString& fileName = QString());
    bool ScanPicture();
    void ClearPictures();
    // The name button of a tile: renamed, or removed with an empty name.
    void RenamePicture(int tag);
    // A tile's picture in the picture dialog, where it can be replaced, cleared or exported.
    void EditPicture(int tag);
    // 保存(&S): the pictures of the key replaced on the server; the caller writes the header.
    // False (after its message) when the server refused them.
    bool SavePictures();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<TPictureTile> m_tiles;
    int m_nextTile = 0;
};

// The inspection report of a bill line; true when saved (the line's values then hold the
// header as typed, the dates as "YYYY-MM-DD").
bool ShowStockBatchPicture(TBillInspectionLine& line);
// The inspection report of a stock batch (IndexID of its stock row), read-only.
void ShowStockBlockPicture(int indexId);
// 3392 'D' (every picture of the key) and 'I' (one picture with its name and bytes).
int SrvBillLinePictures(QChar op, int billId, int billType, int detailId, const QString& name, const QByteArray& bytes);
