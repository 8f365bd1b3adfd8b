#pragma once
// TfrmQueryUserSelfDesign (用户自定义报表): a report the user defined in an ini file of the
// workstation's "Design" folder: an SQL text run read-only by the server with the period and the
// filter values the file's switches ask for, and whatever columns it returns.
#include "forms/BaseQueryForm.h"

#include <memory>

class TPrintTable;

class QLabel;

class TfrmQueryUserSelfDesign : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryUserSelfDesign(QWidget* parent = nullptr);

    QString SubFolder, ReportName, Folder;
    QString ReportSql;         // as the file holds it
    QStringList Names, Values; // the placeholders of the last run and their values
    QString SqlText;           // the text the server runs: the placeholders put in as quoted texts
    int Switches = 0;
    bool DateSwitch = false;
    QString PartnerID, EmployeeID, DepartmentID, StockID, GoodsID, OperatorID, BillNumber;
    QLabel *lab_dw, *lab_zy, *lab_bm, *lab_ck, *lab_sp, *lab_bn, *lab_czy;

    // The report file, below the workstation folder.
    QString FileName() const;
    void LoadDefinition();
    // Asks the period and the filter and fills the labels; -99 when the run is abandoned.
    int PrepareRun();
    // Runs the prepared text again; the server's result.
    int RunQuery();

    bool AskQueryCondition() override;
    void DefineColumns() override;
    bool LoadData() override;
    void AfterFillGrid() override;
    void RefreshMessage() override;
    void tbQueryClick();

    ~TfrmQueryUserSelfDesign() override;
    // What the print gets beside the base's data sets: "图片数据", the report's rows.
    const TPrintTable* PictureData() const { return m_pictureData.get(); }

private:
    QList<QLabel*> m_captions;
    std::unique_ptr<TPrintTable> m_pictureData;
};

// The one way in: the menu's report entries (and any other opener of a report file).
TfrmQueryUserSelfDesign* ShowUserDefinedReport(int rightNo, const QString& subFolder, const QString& reportName, const QString& folder);
