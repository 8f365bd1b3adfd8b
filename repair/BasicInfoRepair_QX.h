#pragma once
// TfrmBasicInfoRepair_QX: a repair item with its work-hour rows, one per car series, and the
// parts each work-hour row needs. The parts of every row are kept in a hidden grid; the parts
// grid shows those of the selected work-hour row.
#include "repair/BaseEditForm_QX.h"

class QCheckBox;
class QLineEdit;
class TExComboBox;
class TExEdit;

class TfrmBasicInfoRepair_QX : public TfrmBaseEditForm_QX {
    Q_OBJECT
public:
    explicit TfrmBasicInfoRepair_QX(QWidget* parent = nullptr);
    ~TfrmBasicInfoRepair_QX() override;

    TExEdit *edtItemNO, *edtItemName, *edtPinyin, *edtNameENG, *edtAccountId, *edtTroubleNO, *edtStructNO, *edtSummay;
    TExComboBox *edtWorkerClass, *edtClass1, *edtClass2;
    QCheckBox* chkFitAll;
    TStringExGrid *gridRepair, *GridPart, *gridPartAll;
    TGridHelper *GridCarClass2Repair, *GridCarClass2Part;
    QString TroubleID = QStringLiteral("-1");
    QString AccountID;

    void SetupGridColumns() override;
    bool LoadRecord() override;
    bool SaveRecord() override;
    void SetViewOnly() override;
    void FormShow() override;

    void SwitchPartRows(int fromRow, int toRow);
    void gridRepairSelectCell(TStringExGrid* sender, int col, int row);
    void fillHoursAmount(int row);
    void gridPartEnter();
    void GridPartButtonClick(bool byEnter);
    void edtTroubleNOButtonClick(bool byEnter);
    void edtAccountIdButtonClick(bool byEnter);
    void GridCarClass2RepairSelectedData();
    void gridRepairKeyPress(TStringExGrid* sender, QChar& key);

protected:
    // The account and fault edits: double click, and the account's focus changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString newRowId();
    bool refuse(QWidget* control, const QString& text);
    TRepairDropDataSet m_lookup;
    qint64 m_lastTick = 0;
};

bool ShowRepairItemEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet);
