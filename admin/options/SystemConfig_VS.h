#pragma once
// The options dialog of the auto-repair edition: the standard pages, the page 汽修 with the
// repair parameters, and on the company page the workshop's identity towards the provincial
// car-repair record platforms (registration, log-in test, licence photo).
#include "admin/options/SystemConfig.h"

#include "core/server/ClientDataSet.h"

class QDateEdit;
class QPlainTextEdit;
class QRadioButton;
class TExEdit;

class TfrmSystemConfig_VS : public TfrmSystemConfig {
    Q_OBJECT
public:
    explicit TfrmSystemConfig_VS(QWidget* parent = nullptr);

    QWidget* tsRepair;
    // Pickers: default repair item, car wash, annual-inspection maintenance, default owner.
    TExEdit *edtRepairDefault, *edtRepairWash, *edtPlanYearMaintain, *edtDefaultCarMaster;
    QString RepairDefaultID, RepairWashID, PlanYearMaintainID, DefaultCarMasterID;
    // 保养, 保修, 首保, 年审, 其他 reminder days.
    std::array<QLineEdit*, 5> RemindDayEdits{};
    QLineEdit* edtBasicRowCount;
    QComboBox* cbxAllotMode;
    QComboBox* cbxDefaultRegister;
    QComboBox* cbxAutoUpTime;
    // The platform identity on the company page.
    QLineEdit *edtPostalCode, *edtDivisionCode, *edtCompanyPassword, *edtCompanyUniqueCode, *edtApplicationID;
    QComboBox* cbxCompanyCity;
    QButtonGroup* rgpAutoUpRepairBill;
    QDateEdit *dtpQualifyBegin, *dtpQualifyEnd;
    QPlainTextEdit* memJson;
    QPushButton *bbLoginTest, *bbCarRepairReg, *sbUploadPic;
    TClientDataSet BasicDataSet;
    TClientDataSet SQLDataSet;

    void SetupGrids() override;
    bool LoadSettings() override;
    bool SaveSettings() override;

    void QX_AllButtonClick(TExEdit* edit);
    void PosMode_BoxChange();
    void dtpQualifyBeginChange();
    void dtpQualifyEndChange();
    void AllBeforLoadData();
    void bbLoginTestClick();
    void bbCarRepairRegClick();
    void sbUploadPicClick();
    // The region's dialect: the second for the regions whose name begins with 四川 or 成都.
    bool SecondDialect() const;
    // The file the licence photo is read from; a test sets it in place of the file dialog.
    static std::function<QString()>& ChoosePictureFile();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* companyEdit(const char* key) const;
    void say(const QString& text);
    QHash<QObject*, QString> m_entered; // the text each picker showed when it got the focus
};

void ShowSystemConfig_VS();
