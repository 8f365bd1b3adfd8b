#pragma once
// The auto-parts extension of the bill windows: the extra header fields a bill type shows on the
// header panel (the linked repair order with its car, the salesperson, the return type), their
// pickers, the rules on leaving them and the checks before a save, and the extra row stored
// beside the bill after every save and read back when it opens. The variant windows own one.
#include <QList>
#include <QString>

class QLabel;
class QWidget;
class TExEdit;
class TfrmBaseBillForm;

// The extra header values of an auto-parts bill.
struct TBillMasterRecord_PM {
    int QXBillID = 0;
    int QX_CarID = 0;
    QString QX_OwnNumber, QX_ServiceTypeName, WorkerID, CurrencyCode, CurrencyName, ExtraText;
    double ExtraValue = 0;
    QString BackType, BackReason;
    int QP_CarID = 0;
    QString QP_OwnNumber;
};

// One header field: its kind (0 display of the order's car, 1 repair order, 2 salesperson,
// 6 return type) and name; its controls are "QP_" + name + "_Label" / "_Value".
struct TQPHeadField {
    int Kind = 0;
    QString Name;
};

// The header fields of the bill type, in table order; none for most types.
QList<TQPHeadField> PartsHeadFields_QP(int billType);

class TPartsHeader_QP {
public:
    // Creates every field's label and value control on the form's header panel, hidden.
    explicit TPartsHeader_QP(TfrmBaseBillForm& form);

    TBillMasterRecord_PM Record;
    QList<TQPHeadField> HeadFields;
    QString RememberedText;

    TExEdit* Value(const QString& name) const;
    QLabel* Label(const QString& name) const;
    // The field kind of a value control of the table; -1 for any other control.
    int KindOf(QWidget* control) const;
    void Load(int billType) { HeadFields = PartsHeadFields_QP(billType); }
    // The fields of the table in rows of four after the form's own header rows; the others hidden.
    void Layout();
    void Clear();
    void FillFromRepairOrder(int repairOrderId);
    // True when a field blocks the save, after its message.
    bool Check();
    // 0 picked or nothing to pick, -1 cancelled or no field.
    int Pick(TExEdit* value);
    void Exit(TExEdit* value);
    // Enter on a value control: its picker when the text is new, then the next control.
    void EnterKey(TExEdit* value);
    void LoadExtras(int billId);
    void SaveExtras(int billId);

private:
    void fillCarFields(int carId, const QString& ownNumber, const QString& serviceType);
    TfrmBaseBillForm& m_form;
    QWidget* m_panel;
    int m_baseRows = 0;
};

#include "controls/edit/ExEdit.h"

#include <memory>

// What every auto-parts variant does in the bill framework's hooks, on top of its standard form
// `Base`: the extension's record cleared with every bill, checked before a save, read after the
// bill and stored after each save; its header fields take their handlers before the form's own.
template <class Base>
class TPartsBillForm_QP : public Base {
public:
    explicit TPartsBillForm_QP(QWidget* parent = nullptr) : Base(parent), Head(std::make_unique<TPartsHeader_QP>(*this)) {}

    std::unique_ptr<TPartsHeader_QP> Head;

    void InitBill(int billType, int billId, QChar state) override
    {
        this->setUpdatesEnabled(false);
        Head->Clear();
        this->setUpdatesEnabled(true);
        Base::InitBill(billType, billId, state);
    }
    bool CheckBillBeforeSave(QChar saveKind) override { return Base::CheckBillBeforeSave(saveKind) || Head->Check(); }
    void LoadBillExtras(int billId) override
    {
        Base::LoadBillExtras(billId);
        Head->LoadExtras(billId);
    }
    void SaveBillExtras(int billId) override
    {
        Base::SaveBillExtras(billId);
        Head->SaveExtras(billId);
    }
    void HeaderEditEnter(QWidget* edit) override
    {
        if (Head->KindOf(edit) < 0)
            Base::HeaderEditEnter(edit);
        else if (auto* e = qobject_cast<TExEdit*>(edit))
            Head->RememberedText = e->text();
    }
    void HeaderEditExit(QWidget* edit) override
    {
        if (Head->KindOf(edit) < 0)
            Base::HeaderEditExit(edit);
        else if (auto* e = qobject_cast<TExEdit*>(edit))
            Head->Exit(e);
    }
    void HeaderEditDblClick(QWidget* edit) override
    {
        if (Head->KindOf(edit) < 0)
            Base::HeaderEditDblClick(edit);
        else if (auto* e = qobject_cast<TExEdit*>(edit); e && this->OpenMode != QLatin1Char('I'))
            Head->Pick(e);
    }
    bool HeaderEditKeyDown(QWidget* edit, int key, Qt::KeyboardModifiers modifiers) override
    {
        if (Head->KindOf(edit) < 0)
            return Base::HeaderEditKeyDown(edit, key, modifiers);
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        Head->EnterKey(qobject_cast<TExEdit*>(edit));
        return true;
    }
};
