#pragma once
// The query conditions of the auto-repair lists and statistics: the ordered list the caller
// fills (TSimpleSelectClass) and the dialog "查询条件选择框" that asks for them, one grid row per
// condition, each entered by its kind code: a date, free text, a check, a basic list, or a picker
// over auto-repair or standard master data. Values are read back by caption or by kind code.
#include "forms/BaseForm.h"

#include <QString>
#include <QVector>

class QPushButton;
class TStringExGrid;

struct TSimpleSelectRecord {
    QString KindCode, Caption, ShowText, Value;
};

class TSimpleSelectClass {
public:
    TSimpleSelectClass() = default;

    // Each text is cut to 100 bytes (a Chinese character counts two).
    void AddCondition(const QString& kindCode, const QString& caption, const QString& showText = {},
                      const QString& value = {});
    void ClearConditions() { m_items.clear(); }
    // The dialog over the items; true after OK, when every item's value has been replaced.
    bool Execute();
    QString GetValueByKind(const QString& kindCode) const;
    QString GetValueByCaption(const QString& caption) const;
    void SetValueByCaption(const QString& caption, const QString& value);
    int Count() const { return int(m_items.size()); }
    // Outside 0..Count-1 both raise "List index out of bounds (%d)".
    TSimpleSelectRecord GetItem(int i) const;
    void SetValue(int i, const QString& value);

private:
    QVector<TSimpleSelectRecord> m_items;
};

// The text cut to its first `bytes` bytes of the two-byte encoding of Chinese.
QString CutToBytes_QX(const QString& text, int bytes = 100);
// The caption a kind code shows when its item has none.
QString DefaultConditionCaption(const QString& kindCode);

class TfrmSimpleSelect_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSimpleSelect_QX(TSimpleSelectClass* list, QWidget* parent = nullptr);

    TStringExGrid* MainGrid;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    bool Confirmed = false;

    void FillConditionGrid();
    void StoreValues();
    // The row's picker, list or check (double-click, the cell's button, Enter).
    void AllGridDblClick();
    void MainGridSelectCell(int row);
    // The end of an edit of the remembered row.
    void MainGridEdited();
    void OkActionExecute();
    void CloseActionExecute();
    // Kind code and hidden value of a row.
    QString RowKind(int row) const;
    QString RowValue(int row) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pickList(int row, const QString& kind);
    TSimpleSelectClass* m_list;
    int m_editRow = 0;
    QString m_editText;
};

// The modal list of a basic-info kind that a list row picks from ("维修班组" and the others).
class TfrmSimpleListPick_QX : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmSimpleListPick_QX(const QString& caption, const QStringList& names, QWidget* parent = nullptr);
    TStringExGrid* ListGrid;
    QString Chosen;
    void ChooseRow(int row);
};
