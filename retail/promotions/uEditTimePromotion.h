#pragma once
// TfrmEditTimePromotion: one timed promotion scheme or template, "商品促销方案" / "促销方案模板":
// its dates, daily hours, warehouse, partner, handling employee, whole-bill amount off and
// channel flags, and its goods lines with promotion prices, discount, gift rule and daily limit.
// Opened modally from the scheme list; the save goes to the server as one call.
#include "forms/BaseForm.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QTimeEdit;
class QToolBar;
class TClientDataSet;
class TExEdit;
class TStringExGrid;

namespace ycb {
struct TBaseRecord;
}

// Design indexes of the goods grid and of its hidden companion grid.
namespace promocol {
enum : int {
    RowNo = 0, Code = 1, Name = 2, Unit = 3, Retail = 4, Sale1 = 5, Sale6 = 10, PromoSale = 11, PromoRetail = 12,
    Discount = 13, Buy = 14, Give = 15, GiveOnce = 16, DailyLimit = 17, Count = 18
};
enum : int { LinkWare = 0, LinkCode = 1, LinkName = 2, LinkUnit = 3, LinkRate = 4, LinkCount = 5 };
} // namespace promocol

class TfrmEditTimePromotion : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEditTimePromotion(QWidget* parent = nullptr);
    ~TfrmEditTimePromotion() override;

    int Mode = 1; // 1 new, 2 view, 3 edit
    int Kind = 0; // 0 scheme, 1 template
    QString IndexText;
    QString StockID, StockName, ClientID, ClientName, HandID, HandName, CheckerName;
    bool Saved = false;

    QToolBar* Toolbar = nullptr;
    QAction *tbSave = nullptr, *tbCXExcelToInput = nullptr, *tbExit = nullptr;
    QMenu* GridPopupMenu = nullptr;
    QAction *nMenuInsertRow = nullptr, *nMenuDeleteRow = nullptr;
    QLineEdit *edtBillNumber = nullptr, *edtBillDate = nullptr, *MemoEdit = nullptr;
    TExEdit *StockEdit = nullptr, *Client_Edit = nullptr, *HandEdit = nullptr;
    QDateEdit *StartDateDTP = nullptr, *EndDateDTP = nullptr;
    QTimeEdit *StartTimeDTP = nullptr, *EndTimeDTP = nullptr;
    QCheckBox *StartTimeCheck = nullptr, *EndTimeCheck = nullptr;
    QLineEdit *edtConsumeSumTo = nullptr, *edtLargessSumTo = nullptr, *edtDefDiscount = nullptr, *edtOrderNo = nullptr;
    QCheckBox *cbxIsActivities = nullptr, *cbxIsWebShop = nullptr, *cbxIsExclusive = nullptr, *cbxIsNotSpecial = nullptr,
              *cbxIsPresentAdd = nullptr;
    TStringExGrid* MainGrid = nullptr;

    // Prepares the form for Mode; false when the scheme could not be read.
    bool Prepare();
    // "保存": true when the scheme was stored (the editor then closes).
    bool tbSaveClick();
    void tbCXExcelToInputClick();
    // Goods of sheet "Sheet1" of an .xlsx workbook into the grid from row 1; the count placed.
    int ImportFromFile(const QString& fileName);
    // The file the import reads; empty when the user cancels. Replaceable for tests.
    static std::function<QString(QWidget* parent)>& ImportFileChooser();
    // The answer to "是否保存才编辑的信息？" on Esc: 1 yes, 2 no, 0 cancel. Replaceable for tests.
    static std::function<int(QWidget* parent)>& SaveQuestion();
    void nMenuInsertRowClick();
    void nMenuDeleteRowClick();

    // ---- entry
    void PickHeader(TExEdit* edit, bool byEnter);
    void LeaveHeader(TExEdit* edit);
    void MainGridKeyDown(int& key);
    void MainGridDblClick();
    // Picking goods for the current cell: search mode '0' (button) or '1'/'2' (Enter).
    void PickGoods(QChar searchMode);
    void PickUnit();
    // Leaving a cell of column `col` in `row`.
    void LeaveCell(int col, int row);
    void edtDefDiscountExit();
    // Fills a row from a goods record; false (with the message) when another row holds it.
    bool FillGoodsRow(int row, const ycb::TBaseRecord& rec);
    bool IsGoodsRow(int row) const;
    QString Link(int col, int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setupGrid(int rows);
    bool loadScheme();
    void setLink(int col, int row, const QString& text);
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    double rowRate(int row) const;

    std::unique_ptr<TClientDataSet> m_query;
    int m_cellCol = -1, m_cellRow = -1;
};

// ShowTimePromotionEditor(mode 1 new, 2 view, 3 edit; kind 0 scheme, 1 template; scheme Index):
// the editor, modally. True when it stored the scheme.
bool ShowTimePromotionEditor(int mode, int kind, int index);
