#pragma once
// The default header of a bill type (设置单据默认值): partner, carrier, warehouses, person,
// department and receiving account with which new bills of the type open. Workstation settings
// in the client ini, per account set and bill type.
#include <QtWidgets/QDialog>

#include <array>

class QLabel;
class QPushButton;
class TExEdit;

// The seven defaults in the dialog's order.
enum TBillDefaultField { bdClient, bdFreight, bdStock1, bdPerson, bdBranch, bdAccount, bdStock2, bdFieldCount };

struct TBillDefaults {
    std::array<QString, bdFieldCount> Ids;
};

// The client-ini section of a bill type in the account set logged into.
QString BillDefaultSection(int billType);
QString BillDefaultKey(TBillDefaultField field);
TBillDefaults ReadBillDefaults(int billType);

class TfrmEditBillDefaultConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditBillDefaultConfig(int billType, QWidget* parent = nullptr);

    std::array<TExEdit*, bdFieldCount> Edits{};
    std::array<QLabel*, bdFieldCount> Labels{};
    TExEdit *edtClient = nullptr, *edtFreight = nullptr, *edtStock1 = nullptr, *edtPerson = nullptr, *edtBranch = nullptr,
            *edtAccount = nullptr, *edtStock2 = nullptr;
    QPushButton *bbYes = nullptr, *bbCancel = nullptr;
    TBillDefaults Values;
    bool Saved = false;

    // The picker of a row (its button or a double-click).
    void PickField(TBillDefaultField field);
    void bbYesClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int billType_;
};

// True when the user saved the defaults of `billType`.
bool EditBillDefaultConfig(int billType);
