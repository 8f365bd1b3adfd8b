#pragma once
// The UDI code rule dialog (UDI条码规则设置): where in a scanned code each element begins and how
// many characters it has, with a live parse of a sample code.
#include <QtWidgets/QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmEditUDICodeSetup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 6;
    // Row n (0-based) of the dialog: its element choice, first position and length.
    struct TRuleRow {
        QComboBox *Item = nullptr, *Begin = nullptr, *Length = nullptr;
    };

    explicit TfrmEditUDICodeSetup(qint64 ruleId, QWidget* parent = nullptr);

    QLineEdit *edtName = nullptr, *edtMemo = nullptr, *edtCodeLength = nullptr, *edtBarCodeTest = nullptr;
    QRadioButton *rbAutoStart = nullptr, *rbManual = nullptr; // rgInputMode
    std::array<TRuleRow, kRows> Rows;
    // 产品条码, 生产批号, 生产日期, 失效日期, 序列号, 消毒码.
    std::array<QLabel*, 6> TestResults{};
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    bool Saved = false;

    int InputMode() const;
    void btnOKClick();
    // The sample code cut by the rows as they stand.
    void ParseTestCode();

private:
    void loadRule();
    void applyInputMode();
    void rowChanged(int row);

    qint64 ruleId_;
    bool loading_ = false;
};

// Shows the dialog for a rule (0 for a new one); true when the rule was saved.
bool EditUDICodeRule(qint64 ruleId);
