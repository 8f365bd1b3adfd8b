#pragma once
// TfrmFilterUserDesign (报表过滤条件): the filter values a user-defined report asks for, one box
// per switch of its file.
#include "forms/BaseForm.h"

class QLabel;
class QPushButton;
class TExEdit;
class TRecordPicker;

// The filter switches of a report file, as bits of one word.
enum TUserReportSwitch : int {
    ursPartner = 0x01,
    ursGoods = 0x02,
    ursEmployee = 0x04,
    ursOperator = 0x08,
    ursStock = 0x10,
    ursDepartment = 0x20,
    ursBillNumber = 0x40,
};

class TfrmFilterUserDesign : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFilterUserDesign(int switches, QWidget* parent = nullptr);

    TExEdit *EditB, *EditP, *EditE, *EditO, *EditK, *EditD, *EditN;
    TRecordPicker *PickB, *PickP, *PickE, *PickO, *PickK, *PickD;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();
};

// Asks the values of the switched-on filters; true at once when the word is 0. The seven values
// are cleared first and hold the chosen SelfIDs (empty when none) and the typed bill number.
bool AskUserReportFilter(int switches, QString& partnerId, QString& employeeId, QString& departmentId, QString& stockId,
                         QString& goodsId, QString& operatorId, QString& billNumber);
