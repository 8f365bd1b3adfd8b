#pragma once
// The list of UDI code rules (UDI条码规则设置): add, edit and delete through the rule dialog and
// the server; a rule that goods use cannot be deleted.
#include "forms/BaseQueryForm.h"

class TfrmQueryUDICodeSetup : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryUDICodeSetup(QWidget* parent = nullptr);

    void DefineColumns() override;
    bool LoadData() override;
    void OpenRowDetail() override;

    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    // The rule ID of the current row (hidden link column 0); 0 for an empty row.
    qint64 CurrentRuleId() const;
};

TfrmQueryUDICodeSetup* ShowUDICodeRules(int rightNo, const QString& filterValue, const QString& rootClassId);
