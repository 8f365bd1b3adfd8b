#pragma once
// TfrmBillProdTemplet: the production template (bill of materials) editor, "生产模板--配料单".
// A template names a product, the warehouse its components leave and the one the products
// enter, and per component the quantity one set takes. Templates are kept by the server; the
// window turns the one on screen into a draft production bill for a number of sets.
#include "forms/BaseForm.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class TExEdit;
class TStringExGrid;
class TClientDataSet;

namespace ycb {
struct TBaseRecord;
}

// Design indexes of the component grid; link columns are of its hidden link grid.
namespace tplcol {
enum : int {
    RowNo = 0, Code = 1, Name = 2, Barcode = 3, Standard = 4, Type = 5, Unit = 6, PerSet = 7, Stock = 8,
    Length = 9, Width = 10, Height = 11, Color = 12, Custom1 = 13, Custom2 = 14, Memo = 15, Count = 16
};
enum : int { LinkWare = 1, LinkRowId = 2, LinkCosting = 3, LinkUnit = 4 };
} // namespace tplcol

class TfrmBillProdTemplet : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmBillProdTemplet(QWidget* parent = nullptr);
    ~TfrmBillProdTemplet() override;

    // "A" a new template, "W" an existing one.
    QString Mode = QStringLiteral("A");
    QString OpenedTemplateID; // as the window was opened
    int TemplateID = 0;       // of the loaded master row
    QString WareID, InStockID, OutStockID;
    bool Modified = false;
    std::function<void()> OnTemplateChanged;
    int LastDraftID = 0; // the draft the last 生成草稿 stored

    QToolBar* Toolbar = nullptr;
    QAction *tbDel = nullptr, *tbDraft = nullptr, *TBItem1 = nullptr, *tbSave = nullptr, *tbExit = nullptr;
    QAction *nMenuDeleteRow = nullptr, *nExcelToInput = nullptr;
    QMenu* GridPopupMenu = nullptr;
    QLineEdit* edtBillName = nullptr;
    TExEdit *edtWareName = nullptr, *edtinputStock = nullptr, *edtOutputStock = nullptr, *edtQuantity = nullptr;
    QPushButton* bbMaxQuantity = nullptr;
    QPushButton* bbSave = nullptr;
    TStringExGrid* MainGrid = nullptr;

    // Opening: false when the load failed (the window is then to close).
    bool ShowTemplate();
    bool LoadTemplate();
    // An optional name saves under that name (另存为).
    bool SaveTemplate(const QString& name = QString());
    void ClearTemplate();
    void SetModified(bool value);

    // ---- commands
    void tbSaveClick();
    void TBItem1Click();
    void tbDelClick();
    void nMenuDeleteRowClick();
    void bbMaxQuantityClick();
    void tbExitClick();
    // 生成草稿: the draft production bill; true when stored.
    bool GenerateDraft();
    void tbDraftClick();
    // 从EXCEL导入 after its right; the file dialog's choice goes to ImportComponentsFromFile.
    void nExcelToInputClick();
    // Components of sheet "Sheet1" of an .xlsx workbook into the free rows from the first one;
    // the count placed.
    int ImportComponentsFromFile(const QString& fileName);
    // The file the import reads; empty when the user cancels. Replaceable for tests.
    static std::function<QString(QWidget* parent)>& ImportFileChooser();
    // The answer to "当前单据未保存！要保存吗？": 1 yes, 2 no, 0 cancel. Replaceable for tests.
    static std::function<int(QWidget* parent)>& SaveQuestion();

    // ---- entry
    void PickHeader(TExEdit* edit, bool byTypedText);
    void PickComponent(const QString& text);
    void MainGridKeyDown(int& key);
    void MainGridDblClick();
    void MainGridSelectCell(int col, int row);
    bool RowUsed(int row) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setupGridColumns();
    void fillComponentRow(int row, const ycb::TBaseRecord& rec);
    // Mode "A" adds the template, "W" rewrites the open one; header and rows in one server call.
    bool storeTemplate(const QString& name);
    int usedRowCount() const;
    QWidget* nextHeaderControl(QWidget* w) const;
    void pickHeaderRecord(TExEdit* edit, const ycb::TBaseRecord& rec);
    // Cells by design index, and the hidden link grid's.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    QString link(int col, int row) const;
    void setLink(int col, int row, const QString& text);
    void restoreCodeCell();
    void removeGridRow(int row);
    // A read of the template's master or its rows into `into`.
    int readTemplate(const QString& part, const QVariant& number, const QVariant& templateId, TClientDataSet* into);

    std::unique_ptr<TClientDataSet> m_query;
    QString m_acceptedWare, m_acceptedIn, m_acceptedOut;
    int m_rememberedRow = -1;
    QString m_rememberedCode;
    QString m_editBegin;
    bool m_restoreEnabled = true;
    bool m_closing = false;
};

// ShowProductionTemplate(mode "A" or "W", template ID, callback after a save): the editor in the
// main window's MDI area. Null when the window closed itself.
TfrmBillProdTemplet* ShowProductionTemplate(const QString& mode, const QString& templateId,
                                           const std::function<void()>& onChanged = {});
