#pragma once
// A print run: gathers a window's values into named tables, picks the template by the window's
// caption and the style number, and prints, previews, designs or restores the default style.
#include <QString>
#include <memory>
#include <vector>

#include "controls/print/PrintSource.h"
#include "controls/print/PrintTypes.h"

class QWidget;
class TReport;

// The server calls of the print data, called by name; results 0 or more are success.
class TPrintServer {
public:
    virtual ~TPrintServer() = default;
    // Goods master data of the comma-separated IndexIDs, one row each.
    virtual int PrintQueryBasicInfo(const QString& wareIDs, TPrintTable& rows) = 0;
    // One partner ("B") or employee ("E") record.
    virtual int QuerySingleBasicInfo(const QString& kind, const QString& id, TPrintTable& rows) = 0;
    // One named system value; false when it cannot be read.
    virtual bool GetSystemValue(const QString& name, QString& value) = 0;
    // Why calls since the last question were refused (one line per reason); empty when none
    // was. A lookup that finds nothing is no refusal.
    virtual QString TakeRefusals() { return {}; }
};

enum TPrintAction { paPrint = 0, paPreview = 1, paDesign = 2, paRestore = 3 };

// The goods-info switches, program-wide: bill info, bill photo, report info, report photo.
struct TGoodsInfoSwitches {
    bool BillInfo = false, BillPhoto = false, FormInfo = false, FormPhoto = false;
};
TGoodsInfoSwitches& GoodsInfoSwitches();

class TFormPrintClass {
public:
    TFormPrintClass(const TPrintFormData& form, int action, int styleNo, TFormMode mode,
                    TTitleMode titleMode, TPrintServer* server, const TPrintIDInfo& info,
                    const std::vector<TPrintDataSet>& dataSets);
    ~TFormPrintClass();
    TFormPrintClass(const TFormPrintClass&) = delete;
    TFormPrintClass& operator=(const TFormPrintClass&) = delete;

    void Execute();

    QString GetStyleFileName(bool defaultFlag) const;
    QString ReportFolder() const;
    void LoadPrintSettings();
    void EnsureReportFolder() const;
    // Field name of a header control (index into the form's controls): a check box's own
    // caption, else the caption of the aligned label to its left; empty when none.
    QString FindCaptionLabel(int control) const;
    void BindTables();
    void PrepareLayout(bool design);
    void BuildDefaultLayout();
    void BuildBarcodeLayout();

    TReport& Report() { return *report_; }
    const TPrintTable* Table(const QString& name) const;  // a table the run built

    // Control list of the default layout: printable labels, edits, combos, date pickers and
    // grids with a name, sorted by line and then left to right.
    struct TControlRow {
        int Control = 0;  // index into the form's controls
        int Row = -1;
    };
    std::vector<TControlRow> BuildControlList() const;

private:
    struct GridField {
        int Position = 0;
        int Field = -1;
        bool Link = false;
    };
    struct GridTable {
        std::unique_ptr<TPrintTable> Table;
        std::unique_ptr<TPrintTable> SizeHeader;
        QString SizeHeaderName;
        std::unique_ptr<TPrintTable> Totals;  // the footer totals the window gave, one record
    };

    bool goodsInfoOn() const;
    bool goodsPhotoOn() const;
    void BuildMasterTable();
    GridTable BuildGridTable(const TPrintGridData& grid);
    void BuildExtraTables();
    void BuildCompanyTable();
    void BuildPartnerTable();
    void BuildEmployeeTable();
    QString ReadSystemValue(const QString& name) const;
    void ReportRefusals();
    std::unique_ptr<TPrintTable> BuildSizeHeaderTable(const TPrintGridData& grid) const;
    bool loadTemplate(const QString& file);
    void addGridBand(const TPrintGridData& grid, int& lastDataLine);

    TPrintFormData form_;
    int action_;
    int styleNo_;
    TFormMode mode_;
    TTitleMode titleMode_;
    TPrintServer* server_;
    TPrintIDInfo info_;
    std::vector<TPrintDataSet> dataSets_;
    std::unique_ptr<TPrintTable> master_;
    std::vector<std::pair<QString, std::unique_ptr<TPrintTable>>> extra_;
    bool extraBuilt_ = false;
    std::vector<std::pair<QString, GridTable>> grids_;
    std::unique_ptr<TReport> report_;
    bool damagedReported_ = false;
};

// Prints a window: action 0 print, 1 preview, 2 design, 3 restore default. Returns 0; errors of
// the run (EPrintError) pass to the caller.
int PrintForm(QWidget* form, int action, int styleNo, TFormMode mode, TTitleMode titleMode,
              TPrintServer* server, const TPrintIDInfo& info,
              const std::vector<TPrintDataSet>& dataSets);
// The same over window data already gathered (windows without widgets, tests).
int PrintFormData(const TPrintFormData& form, int action, int styleNo, TFormMode mode,
                  TTitleMode titleMode, TPrintServer* server, const TPrintIDInfo& info,
                  const std::vector<TPrintDataSet>& dataSets);

// Field names of the grid's columns as the print data names them (shared with the layout).
QString StripLineMarks(const QString& text);  // removes the ";" line marks
int GetGroupIndex(const TPrintGridData& grid, int position);
// The one-record table of a grid's footer totals that the window gave (fields named as the
// grid's table names them).
inline QString GridTotalsTable(const QString& gridTable) { return gridTable + QStringLiteral("合计"); }
