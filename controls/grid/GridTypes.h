#pragma once
// Enumerations, option sets, colours and errors shared by the grid classes.
#include <QColor>
#include <QString>
#include <functional>
#include <initializer_list>
#include <stdexcept>

class QObject;

enum TDataTypePro {
    dpString, dpInteger, dpDecimal, dpQuantity, dpPrice, dpCurrency, dpDiscount, dpTaxRate,
    dpDate, dpDateTime, dpDateMonth, dpCode, dpOrderNo
};
enum TControlType { ctDefault, ctButton, ctCheck, ctCombo, ctDate, ctCurrency };
enum TBusinessMode { bmNormal, bmBillGrid, bmQueryGrid, bmBasicGrid };
enum TButtonGlyphMode { bmDETAIL, bmDOWN, bmSEARCH };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftCurrency, ftDate, ftDateTime, ftBoolean };
enum TImeMode { imDisable, imClose, imOpen, imDontCare };
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
enum TSortStyle { ssAutomatic, ssNormal, ssNumeric, ssNumericExtended, ssDateTime, ssTime, ssCustom };
enum TSortDirection { sdAscending, sdDescending };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goMoreRowSelect, goAlwaysShowEditor, goThumbTracking
};

// A set of TGridOption, as the option sets of the form code read.
class TGridOptions {
public:
    TGridOptions() = default;
    TGridOptions(std::initializer_list<TGridOption> l) { for (auto o : l) bits_ |= bit(o); }
    bool has(TGridOption o) const { return bits_ & bit(o); }
    TGridOptions& operator+=(TGridOption o) { bits_ |= bit(o); return *this; }
    TGridOptions& operator-=(TGridOption o) { bits_ &= ~bit(o); return *this; }
    TGridOptions operator+(TGridOption o) const { auto r = *this; r += o; return r; }
    TGridOptions operator-(TGridOption o) const { auto r = *this; r -= o; return r; }
    bool operator==(const TGridOptions&) const = default;
    unsigned bits() const { return bits_; }

private:
    static unsigned bit(TGridOption o) { return 1u << unsigned(o); }
    unsigned bits_ = 0;
};

// Draw state of a cell handed to DrawCell.
struct TGridDrawState {
    bool selected = false;
    bool focused = false;
    bool fixed = false;
};

// Colours in the 0x00BBGGRR notation of the form definitions.
inline QColor tcolor(unsigned bgr) { return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff); }

// Raised for misuse of the grid; what() is the fixed text the callers test.
struct EInvalidGridOperation : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Raised for a list index no list holds (a design index no column carries).
struct EListError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace gridtext {
inline const char* const IndexOutOfRange = "Grid index out of range";
inline const char* const TooManyDeleted = "Too many rows or columns deleted";
inline const char* const GridTooLarge = "Grid too large for operation";
inline const char* const FixedColTooBig = "Fixed column count must be less than column count";
inline const char* const FixedRowTooBig = "Fixed row count must be less than row count";
inline const char* const FixedRowsZeroOrOne = "固定行数暂时只支持 0 或 1 ！";
inline const char* const ListIndexError = "List index out of bounds";
inline const char* const CannotInsertDelete = "Cannot insert or delete rows from grid";
}

// Program messages of the grid, carried as posted QEvents of type QEvent::User + message.
inline constexpr int kMsgCloseCalendar = 1125;  // the calendar pop-up cancels itself
inline constexpr int kMsgUpdateText = 1126;     // the grid stores the editor's text in its cell

using TNotifyEvent = std::function<void(QObject* sender)>;
