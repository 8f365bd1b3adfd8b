#pragma once
// 工资项目定义: the salary items (tab 工资项目) and the formula items with their formulas (tab
// 计算公式), with the dialogs that add or edit one item (工资项目编辑) and make an item a
// formula item (增加公式项目). The server checks and stores everything; the grids show what
// it accepted.
#include "forms/BaseEditForm.h"

#include <QtCore/QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TStringExGrid;

class TfrmEditSalaryProjectDefine : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditSalaryProjectDefine(QWidget* parent = nullptr);

    QTabWidget* PageControl;
    TStringExGrid* ProjietGrid;
    TStringExGrid* FormulaGrid;
    TStringExGrid* SalaryGrid;
    QGroupBox* gbDefine;
    QPlainTextEdit* memDefine;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnFormulaAdd;
    QPushButton* btnFormulaDelete;
    QPushButton* btnBegin;
    QPushButton* btnIf;
    QPushButton* btnElse;
    QPushButton* btnEnd;
    QPushButton* btnClear;
    QPushButton* btnCheck;
    QPushButton* btnSave;
    QPushButton* btnExit;

    int ProjectRow = 1;
    int FormulaRow = 1;

    void LoadSalaryItems();
    void LoadReferenceItems();
    void LoadFormulaItems();
    void MoveSalaryItem(int step);
    void DeleteSalaryItem();
    void DeleteFormulaItem();
    void SelectFormulaRow(int row);
    void InsertText(const QString& text);
    // True when the formula is correct; `report` shows "公式正确！".
    bool CheckFormula(bool report);
    void SaveFormula();

private:
    void setBlockOpen(bool open);
    void setMemoEnabled(bool on);
};

class TfrmEditSalaryProject : public TfrmBaseEditForm {
    Q_OBJECT
public:
    TfrmEditSalaryProject(TStringExGrid* grid, int mode, QWidget* parent = nullptr);

    QLineEdit* edtName;
    QRadioButton* rbAdd;
    QRadioButton* rbDeduct;
    QPushButton* btnOk;
    QPushButton* btnClose;

    void OkClick();

private:
    TStringExGrid* m_grid;
    int m_mode;
    QString m_oldName;
    int m_position = 0;
};

class TfrmEditFormulaAdd : public TfrmBaseEditForm {
    Q_OBJECT
public:
    explicit TfrmEditFormulaAdd(TStringExGrid* grid, QWidget* parent = nullptr);

    QComboBox* cbxItem;
    QPushButton* btnOk;
    QPushButton* btnExit;

    void OkClick();

private:
    TStringExGrid* m_grid;
};

// The salary windows' messages: an OK box ("提示", the warning icon unless given) and a
// Yes/No question (true for Yes).
void SalarySay(const QString& text, const QString& caption = QStringLiteral("提示"), const QString& icon = QStringLiteral("stop"));
bool SalaryAsk(const QString& text);

bool ShowSalaryProjectDefine();
bool ShowSalaryItemEdit(TStringExGrid* grid, int mode);
bool ShowFormulaItemAdd(TStringExGrid* grid);
