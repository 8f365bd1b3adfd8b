#pragma once
// Column descriptions of the data grid: one TGridCol per grid position, kept in TGridCols.
#include "controls/grid/GridTypes.h"

#include <QFont>
#include <QStringList>
#include <memory>
#include <vector>

class QMenu;
class TGridCols;
class TGridHeaderControl;

class TGridCol {
public:
    explicit TGridCol(TGridCols* collection);

    TGridCols* Collection() const { return cols_; }
    int Index() const;

    // Copies Caption, Width and Alignment only, as the column set-up copies do.
    void Assign(const TGridCol& src);
    QString GetDisplayName() const;
    QString GetCaption1Text(const QString& separator) const;
    QString GetCaption2Text(const QString& separator) const;
    int LeftOffset() const;
    int RightOffset() const { return LeftOffset() + Width; }
    void SetWidthAndAlignment(int width, TAlignment alignment);

    const QString& Caption() const { return caption_; }
    const QString& Caption1() const { return caption1_; }
    const QString& Caption2() const { return caption2_; }
    void SetCaption(const QString& value);
    void SetCaption1(const QString& value);
    void SetCaption2(const QString& value);

    TDataTypePro DataTypePro() const { return dataTypePro_; }
    void SetDataTypePro(TDataTypePro value);
    TControlType ControlType() const { return controlType_; }
    void SetControlType(TControlType value);
    // Decimals as the grid uses them: the collection's override for the type when set.
    int DataDec() const;
    int StoredDataDec() const { return dataDec_; }
    void SetDataDec(int value);
    int DataWidth() const { return dataWidth_; }
    void SetDataWidth(int value);
    const QString& EditMask() const { return editMask_; }
    void SetEditMask(const QString& value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& value) { fieldName_ = value; }

    TAlignment Alignment = taLeftJustify;
    int Width = 64;
    bool AutoEnter = false;
    int ColIndex = 0;
    QString ColName = QStringLiteral("GridCol");
    TImeMode ImeMode = imDisable;
    QString ImeName;
    QMenu* PopupMenu = nullptr;
    TFieldType DataType = ftUnknown;
    bool ShowZero = false;
    QFont TitleFont;
    QString CurValue;
    TNotifyEvent OnChange;
    QStringList ComboItems;
    bool EditReadOnly = false;
    QString CheckValue = QStringLiteral("1");
    bool IsSystemID = false;
    bool IsFixedVisible = false;
    int DoubleHeaderHeight = 0;
    bool ColSumFooter = true;
    bool SaveColCustom = true;
    int PrintFlag = 0;
    bool GetUniteHeader = false;
    bool FixColSumValue = false;
    QString ColSumValue;

    // Unpublished state.
    int SavedWidth = 0;
    QString DefaultCaption;
    int LeftPos = 0;  // header layout, kept by the grid
    int TopPos = 0;

private:
    void changed();

    TGridCols* cols_;
    QString caption_, caption1_, caption2_;
    TDataTypePro dataTypePro_ = dpString;
    TControlType controlType_ = ctDefault;
    int dataDec_ = 0;
    int dataWidth_ = 0;
    QString editMask_;
    bool readOnly_ = false;
    QString fieldName_;
};

class TGridCols {
public:
    explicit TGridCols(TGridHeaderControl* owner);
    ~TGridCols();
    TGridCols(const TGridCols&) = delete;
    TGridCols& operator=(const TGridCols&) = delete;

    TGridHeaderControl* GetOwner() const { return owner_; }
    TGridCol* Add();
    int Count() const { return int(items_.size()); }
    // Raises EListError for an index outside 0..Count-1.
    TGridCol* GetItem(int index) const;
    TGridCol* Items(int index) const { return GetItem(index); }
    TGridCol* operator[](int index) const { return GetItem(index); }
    void Delete(int index);
    void Clear();
    // Moves the item at from to to; the items between shift one place toward from.
    void Move(int from, int to);
    int IndexOf(const TGridCol* item) const;
    // Change notice of one item (nullptr: all); the grid repaints.
    void Update(TGridCol* item);

    TNotifyEvent OnChange;
    std::function<void(TGridCol*)> OnItemChanged;
    int DefaultDecimal = -1;
    int DecimalQTY = -1;
    int DecimalPRI = -1;
    int DecimalSUM = -1;
    int DecimalDIS = -1;
    int DecimalTAX = -1;

private:
    TGridHeaderControl* owner_;
    std::vector<std::unique_ptr<TGridCol>> items_;
};

// Owner of the column collection; never shown inside the grid.
class TGridHeaderControl {
public:
    TGridHeaderControl();
    ~TGridHeaderControl();
    TGridCols& Sections() { return *sections_; }
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& f) { font_ = f; }
    bool HotTrack = false;

private:
    QFont font_;
    std::unique_ptr<TGridCols> sections_;
};

// True for the numeric types dpDecimal to dpTaxRate.
inline bool isDecimalType(TDataTypePro t) { return t >= dpDecimal && t <= dpTaxRate; }
