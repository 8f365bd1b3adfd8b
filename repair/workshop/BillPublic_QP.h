#pragma once
// The auto-parts extension of the bill windows: the extra header fields a bill type shows on the
// header panel (the linked repair order with its car, the salesperson, the return type), their
// pickers, the rules on leaving them and the checks before a save, and the extra row stored
// beside the bill after every save and read back when it opens. The variant windows own one.
#include <functional>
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
    // After the user picked the repair order.
    std::function<void()> OnOrderPicked;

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

// The auto-parts columns of the detail grid (logical 63 to 72 after the framework's 0 to 61): the
// line's account class (code, name; its id and letter in link columns 7 and 8), picked per line
// and stored with the line, and eight read-only attributes of the line's part. A bill type shows
// 65 to 72, the parts issue and return (141, 142) 63 to 72 and need a class on every line.
namespace ycb::bills {
struct BillGridColumnSet;
}

inline constexpr int kPartsExtraColumns_QP = 11; // 62 .. 72, 62 unused

class TPartsColumns_QP {
public:
    explicit TPartsColumns_QP(TfrmBaseBillForm& form) : m_form(form) {}

    QList<int> Columns; // PartsColumns: the shown ones

    // At the window's layout, in place of a colour/size layout: the 11 extra columns, and the
    // shown ones of the bill type.
    void Extend(int billType);
    // One column layout serves every bill window: the activated auto-parts window lays out its own.
    void Activate();
    void Setup(ycb::bills::BillGridColumnSet& set) const;
    // The classes and attributes of a stored bill's lines (10177).
    void Load(int billId);
    // The attributes of the part just put into `row`, and class "C" for it.
    void FillFromWare(int row);
    // The class picker on 63 or 64; false for any other cell (nothing done).
    bool PickForCell();
    // True when a line lacks its class, after the message.
    bool Check() const;
    // The class of `row` stored under the line's saved ID (10176).
    void Save(int billId, int lineId, int row) const;

    bool Shows(int logical) const { return Columns.contains(logical); }
    // The class cells of `row` and its id and letter in the link grid.
    void SetClass(int row, int id, const QString& code, const QString& name, const QString& letter);

private:
    TfrmBaseBillForm& m_form;
};

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"

#include <QEvent>

#include <memory>

// What every auto-parts variant does in the bill framework's hooks, on top of its standard form
// `Base`: the extension's record cleared with every bill, checked before a save, read after the
// bill and stored after each save; its header fields take their handlers before the form's own.
template <class Base>
class TPartsBillForm_QP : public Base {
public:
    explicit TPartsBillForm_QP(QWidget* parent = nullptr)
        : Base(parent), Head(std::make_unique<TPartsHeader_QP>(*this)), Parts(std::make_unique<TPartsColumns_QP>(*this))
    {
        // The class cells open the class picker; every other cell keeps the form's own.
        for (TNotifyEvent* slot : {&this->MainGrid->OnButtonClick, &this->MainGrid->OnDblClick}) {
            TNotifyEvent own = *slot;
            *slot = [this, own](QObject* sender) {
                if (this->MainGrid->ReadOnly() || this->OpenMode == QLatin1Char('I') || !Parts->PickForCell())
                    if (own)
                        own(sender);
            };
        }
    }

    std::unique_ptr<TPartsHeader_QP> Head;
    std::unique_ptr<TPartsColumns_QP> Parts;

    void SetupBillGridMode(int billType) override
    {
        Base::SetupBillGridMode(billType);
        Parts->Extend(billType);
    }
    bool event(QEvent* e) override
    {
        const bool handled = Base::event(e);
        if (e->type() == QEvent::WindowActivate)
            Parts->Activate();
        return handled;
    }
    void SetupExtraBillColumns(int billType, ycb::bills::BillGridColumnSet& set) override
    {
        Base::SetupExtraBillColumns(billType, set);
        Parts->Setup(set);
    }
    void LoadRowExtras(TStringExGrid* grid, ycb::bills::BillRows& rows, int billId, int orientation) override
    {
        Base::LoadRowExtras(grid, rows, billId, orientation);
        Parts->Load(billId);
    }
    int RekeyRowAttachments(int billId, int lineId, int row, int flag, ycb::bills::BillRows& rows) override
    {
        const int code = Base::RekeyRowAttachments(billId, lineId, row, flag, rows);
        Parts->Save(billId, lineId, row);
        return code;
    }
    void FillRowFromWare(TStringExGrid* grid, int row, const ycb::TBaseRecord& ware) override
    {
        Base::FillRowFromWare(grid, row, ware);
        Parts->FillFromWare(row);
    }

    void InitBill(int billType, int billId, QChar state) override
    {
        this->setUpdatesEnabled(false);
        Head->Clear();
        this->setUpdatesEnabled(true);
        Base::InitBill(billType, billId, state);
    }
    bool CheckBillBeforeSave(QChar saveKind) override
    {
        return Base::CheckBillBeforeSave(saveKind) || Head->Check() || Parts->Check();
    }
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
