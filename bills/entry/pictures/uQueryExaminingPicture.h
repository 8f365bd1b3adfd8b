#pragma once
// TfrmQueryExaminingPicture (打印单据检测报告 / 打印商品增强图片): the goods of a bill with a mark
// each; the marked rows' inspection-report pictures of their stock batches (mode 'B') or the
// goods' enhanced pictures (mode 'P') are printed with a user template, or written as JPEG files
// into a folder named after the bill and packed into a zip file.
#include "forms/BaseQueryForm.h"

#include <functional>
#include <memory>

class QLineEdit;
class TPrintPopupMenu;
class TPrintTable;

class TfrmQueryExaminingPicture : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmQueryExaminingPicture(QChar mode, const QString& idList, const QString& billNumber, QWidget* parent = nullptr);
    ~TfrmQueryExaminingPicture() override;

    QChar Mode;
    QString IDList, BillNumber;
    QString PictureKind; // 批次图片 / 增强图片
    QLineEdit* edtExportPath;
    TPrintPopupMenu* pmBarCode;

    void DefineColumns() override;
    // The rows of the ID list, every one marked; the number listed.
    int LoadRows();
    void tbAllClick();
    void tbClearClick();
    void ToggleMark(int row);
    void tbEditClick();
    // 导出: the pictures of the marked rows as files in the bill's folder, zipped; the count.
    int tbConversionClick();
    // Before a print: the print data of the marked rows' pictures; false (after its message)
    // when there is none.
    bool pmBarCodeBeforePrint();
    const TPrintTable* PrintData() const { return m_printData.get(); }
    static std::unique_ptr<TPrintTable> CreatePrintDataSet(const QString& pictureKind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString linkCell(int col, int row) const;
    bool qualifies(int row) const;
    // The picture rows (PictureName, PictureImg) of a row into `into`; false when the read failed.
    bool pictureRows(int row, TClientDataSet& into);
    // Each picture row of each qualifying row: the grid row, the picture's name and bytes.
    void forEachPicture(const std::function<void(int row, const QString& name, const QByteArray& bytes)>& take);
    std::unique_ptr<TPrintTable> m_printData;
};

// Opens the window for the mode ('B' stock row IDs, 'P' quoted goods IDs) and the bill number.
TfrmQueryExaminingPicture* ShowExaminingPictures(QChar mode, const QString& idList, const QString& billNumber);
