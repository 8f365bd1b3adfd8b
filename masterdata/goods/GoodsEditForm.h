#pragma once
// The goods dialog "基本信息--商品录入框" (kind 'P'): the record's fields on its pages, the
// units-and-prices grid, the price formulas and commission, the extra codes and the stock page.
// Internal to the goods dialog library.
#include "core/server/ClientDataSet.h"
#include "masterdata/EditDialogBase.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPixmap;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QWidget;
class TPrintPopupMenu;
class TPrintTable;
class TStringExGrid;
namespace ycb { struct TBaseRecord; }

// A field's text, empty when the field is missing or null.
inline QString fieldText(const TClientDataSet& ds, const char* name)
{
    TField* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

class TfrmBasicInfoWare : public TfrmMasterEditDialog {
public:
    TfrmBasicInfoWare();
    ~TfrmBasicInfoWare() override;

    // Loads the record; false when it cannot be shown (the caller then opens nothing).
    bool Open();
    virtual bool GetRecordValue(bool hidden, int column, QString& text) const;
    // The dialog the auto-parts goods list opens in place of this one (its entry's extra value 1);
    // none until an edition installs it.
    static std::function<TfrmBasicInfoWare*()>& PartsVariant();

    // Pages, by their tag.
    enum Page { pgBasic = 0, pgPrice = 1, pgStock = 2, pgCustom = 3, pgCombo = 4, pgPicture = 5 };

    QTabWidget* pgcWareInfo;
    QLineEdit *LongNameEdit, *CodeNameEdit, *NameEdit, *EditBopomofo, *BarCodeEdit, *StandardEdit, *TypeEdit,
        *EnglishEdit, *TrueCodeEdit, *CarTypeEdit, *AreaEdit, *edtManufacture, *EditOCodeName, *EditBrandName,
        *EditLevels, *ClientExEdit, *PositionExEdit, *edtDefaultStock, *EditRepairDate, *DayEdit,
        *edtNearUsefulLifee, *edtBeforeDate, *edtReferQtyRate, *EditComeTaxRate, *EditOutTaxRate, *edtMinOrderQty;
    QLabel *Position_Label, *RepairDate_Label, *Month_Label, *lblSaleTC, *Image1;
    QComboBox *CostModeBox, *cbxInputQtyMode, *cbxBarCodeMode, *cbxProduceObject, *CmbFareType, *CmbWareSource,
        *cbPercentAgeType, *cbxUDIBarCode;
    QCheckBox *cbxStrictSerial, *cbxStrictReferQty, *cbxIsServiceWare, *cbxIsBatchPicture, *cbxIsWeighWare,
        *cbxSpecialPrice, *cbxIsNotOnSale, *cbxCyWare, *chbIsNoneSale, *cbxIsWareIntegral;
    QPlainTextEdit* CommenTExEdit;
    QWidget* pnlCostume;
    TStringExGrid* WarePriceGrid;
    // Price page.
    QLineEdit *edtBuyDiscount, *edtSaleDiscount, *EditVipMemberDis[5], *DeductEdit, *edtSaleBounty,
        *edtWareIntegralValue, *EditPriceGradeCode;
    QGroupBox* gbExp;
    QComboBox *cbBase[12], *cbOperator[12];
    QLineEdit* edtValue[12];
    TStringExGrid* LevyDeductGrid;
    // Stock page.
    QLineEdit *EditStockQty, *EditCanSaleQty, *EditInWayQty, *EditDynamic, *EditNeed, *EditBorrow, *EditLend,
        *EditWanting, *EditStandStockQty, *EditMaxstockQty, *EditMinstockQty;
    TStringExGrid* StockGrid;
    QPushButton* Calculate_Button;
    // Custom page.
    QLineEdit* edtCustomField[10];

    // Combo page: the switch (0 plain goods, 1 combo) and the components.
    QButtonGroup* rgIsComboWare;
    TStringExGrid* ComboGrid;
    // Enhanced-pictures page: the tiles live in SBoxPicture's widget.
    QScrollArea* SBoxPicture = nullptr;
    QPushButton *bbAddPic, *bbDeletePic;
    int SBoxPictureTag = 0; // 1 once the pictures were loaded: only then are they written back

    // The extra codes (code, barcode) and whether they were loaded or touched in this dialog.
    QList<QPair<QString, QString>> ExtraCodes;
    bool ExtraCodesTouched = false;

protected:
    bool SaveRecord() override;
    // Loading the record into the pages and making them read-only in view mode; an edition's
    // variant adds its own fields after the base.
    virtual bool LoadWareRecord();
    virtual void SetViewOnly();
    // The goods record as loaded (open after a load of a kept record).
    const TClientDataSet& WareRecord() const { return m_record; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // Creation.
    void BuildBasicPage(QWidget* page);
    void BuildPricePage(QWidget* page);
    void BuildStockPage(QWidget* page);
    void BuildCustomPage(QWidget* page);
    void SetupByEdition();
    void LoadWareCombos();
    void SetupUnitGrid();
    void SetupLevyGrid();
    // Loading.
    void LoadWareUnits(const QString& wareId);
    bool LoadWareExtraCodes(const QString& wareId);
    void LoadLevyDeductions(const QString& wareId);
    void LoadUdiRuleCombo();
    void LoadStockPage();
    void ApplyCostingModeRule(QChar c);
    void ApplyPriceRights();
    void PageShown(int index);
    // A new record that copies nothing: an add without the copy flag, or the first entry of a class.
    bool PlainNew() const { return (Operation == 'A' && CopyFlag == 0) || Operation == 'F'; }
    // Checking and saving.
    bool CheckWareRecord();
    bool SaveWareUnits(const QString& wareId);
    void SaveWareExtraCodes(const QString& wareId);
    void SaveLevyDeductions(const QString& wareId);
    QString PurchasePrice(int row, bool standard) const;
    void Calculate_ButtonClick();
    // Field rules.
    void CostModeBoxChange();
    void LongNameEditExit();
    void DeductEditExit();
    void DiscountExit(QLineEdit* edit);
    void TaxRateExit(QLineEdit* edit);
    void PercentAgeTypeChange();
    void SetPriceManagerEnabled(int row); // -1: every row after a load
    void PickRecord(QLineEdit* edit, bool byText);
    void PickerExit(QLineEdit* edit);
    void MultiNumberButtonClick(QLineEdit* edit);

    // Combo goods and enhanced pictures (GoodsComboPictures.cpp).
public:
    QString ComboCell(int column, int row) const;
    QString ComboLink(int column, int row) const;
    // The goods picker of the combo grid (several goods at once): (search mode, search text,
    // var picks) -> chosen. Tests put their own in place of the selection dialog.
    using TComboGoodsPicker = std::function<bool(QChar mode, const QString& text, QList<ycb::TBaseRecord>& picks)>;
    static TComboGoodsPicker& ComboGoodsPicker();
    void ComboGridButtonClick(bool fromKeyboard);
    void ComboGridKeyDown(int& key);
    // A picture file or the bytes of a stored picture become a tile; false when unreadable
    // (the tile stays, empty).
    bool AddPictureTile(const QString& fileName, const QByteArray& bytes, const QString& caption);
    void bbAddPicClick();
    void bbDeletePicClick();
    void AllPicImageClick(int tag);
    void AllPicButtonClick(int tag);
    QStringList PictureNames() const;
    // Right button on the goods picture: the picture dialog (a picture file directly where none
    // is installed); a changed picture is shrunk and recompressed unless the parameter
    // PictureCompress says "True".
    void Image1MouseDown();
    // The picture dialog on an image control (read-only flag; true when saved) and the
    // compression of a loaded picture, put in by the bill entry area.
    struct TPictureServices {
        std::function<bool(QLabel& image, bool readOnly)> edit;
        std::function<bool(QByteArray& picture, int maxWidth, int maxHeight, int quality)> compress;
        // A photo from the document camera as stored picture bytes; false when none was taken.
        std::function<bool(QByteArray& picture)> capture;
    };
    static TPictureServices& PictureServices();

private:
    void BuildComboPage(QWidget* page);
    void BuildPicturePage(QWidget* page);
    void SetComboCell(int column, int row, const QString& text);
    void SetComboLink(int column, int row, const QString& text);
    void ComboGridSelectCell(int col, int row, bool& canSelect);
    void FillComboRow(int row, const ycb::TBaseRecord& ware);
    void ComboUnitPick(int row);
    bool LoadComboWares(const QString& wareId);
    void SaveComboWares(const QString& wareId);
    bool HasComboRows() const;
    void LoadEnhancedPictures(const QString& wareId);
    void SaveEnhancedPictures(const QString& wareId);
    struct PictureTile {
        int tag;
        QLabel* image;
        QPushButton* button;
        QByteArray bytes; // JPEG or bitmap data; empty when the picture could not be read
    };
    QList<PictureTile> m_tiles;
    int m_nextTile = 0;
    void ShowPictureViewer(const QPixmap& picture);
    // The picture file the user picks in "OpenPictureDlg"; false when cancelled.
    bool ChoosePictureFile(QString& file);

    // Banner and detail picture lists in cloud storage, the shared barcode library and the
    // print data of the enhanced pictures (GoodsCloud.cpp).
public:
    TStringExGrid *MultiPicTopGrid = nullptr, *MultiPicDownGrid = nullptr; // list modes 0 and 1
    QPushButton *spUploadPicTop, *spUploadPicDown, *sbMoveOnePic1, *sbMoveOnePic2, *sbMoveAllPic1, *sbMoveAllPic2;
    QMenu* PopupMenu2;
    QAction *mnPicDelete, *mnPicShow;
    QLabel* ImageOss; // the downloaded picture, hidden
    QCheckBox *cbxCloudBarCodeLibrary, *cbxUploadCloudLibrary;
    TPrintPopupMenu* PrintPopupMenu;
    QPushButton* bbPrintPic;
    bool LoadMultiPictures(const QString& wareId);
    void spUploadPicClick(TStringExGrid* list);
    void ShowListPicture(TStringExGrid* list);
    void mnPicShowClick();
    void mnPicDeleteClick();
    void sbMoveOnePicClick(int fromMode);
    void sbMoveAllPicClick(int fromMode);
    bool LookupCloudBarcode(const QString& barcode);
    bool UploadToCloudLibrary();
    std::unique_ptr<TPrintTable> BuildPicturePrintData() const;
    void PrintPopupMenuBeforePrint(bool& canPrint);

private:
    QWidget* BuildPictureLists(QWidget* page);
    void SaveMultiPictures(const QString& wareId);
    TStringExGrid* ActivePictureList() const;
    void SetListRows(TStringExGrid* list, const QList<QStringList>& rows);
    // The Enter of the barcode with the library ticked; true when the key is taken.
    bool BarcodeEnter();
    std::unique_ptr<TPrintTable> m_picturePrintData;

    // Units-and-prices grid (GoodsUnitGrid.cpp).
public:
    QString UnitCell(int column, int row) const;
    void SetUnitCell(int column, int row, const QString& text);
    QString UnitLink(int column, int row) const;
    void SetUnitLink(int column, int row, const QString& text);
    int UnitPos(int column) const;
    bool AddUnitRow();
    void DeleteUnitRow(int row);
    void ServiceWareClick();

private:
    void UnitGridSelectCell(int col, int row, bool& canSelect);
    void UnitCellLeft(int column, int row, bool& canSelect);
    void UnitGridSetEditText(int column, int row, const QString& value);
    void UnitGridKeyDown(int& key);
    void UnitGridButtonClick(bool fromKeyboard);
    void MoveToNextPriceCell();
    void LoadUnitList();
    int LookupOrCreateUnit(const QString& name);
    bool IsDuplicateUnit(int row, const QString& unitId);
    bool UnitUsed(int row) const;
    void WriteUnitRoles();

    TClientDataSet m_record;
    QStringList m_unitNames, m_unitIds;
    QString m_foundUnitId;
    QString m_clientId, m_clientCode, m_positionId, m_stockId;
    QString m_udiId = QStringLiteral("0");
    QString m_ossPicUrl;
    QString m_isComboWare = QStringLiteral("0");
    QByteArray m_picture;
    bool m_nameTyped = false;
    bool m_hasWeighField = false;
    bool m_pricesVisible = true;
    bool m_pricesEditable = true;
    bool m_purchaseVisible = true;
    QList<bool> m_pageLoaded;
    // The opening a save reports to the list, kept when a failed unit save turned an add into a
    // modify of the stored record.
    QChar m_savedOperation;
    QString m_savedSelfID;
};
