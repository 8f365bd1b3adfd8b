#pragma once
// TfrmFilterWeekSaleSelect (请进行选择): the day, the warehouse and the transfer bill type of the
// sales and transfer analysis.
#include "forms/BaseForm.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class TExEdit;

class TfrmFilterWeekSaleSelect : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterWeekSaleSelect(QWidget* parent = nullptr);

    QDateEdit* DateEdit;
    TExEdit* KtypeEdit;
    QComboBox* ComboBox1; // 同价调拔单 / 变价调拔单
    QPushButton *btnOK, *btnExit;
    QString StockID;
    bool Confirmed = false;

    // 选择仓库: the warehouse picker.
    void KtypeEditButtonClick();
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog; true on 确定 with the day ("YYYY-MM-DD"), the warehouse ("00000" for all) and the
// bill type (136 or 137).
bool SelectWeekSaleCondition(QString& dateText, QString& stockId, int& billType);
