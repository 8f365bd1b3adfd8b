#pragma once
// TfrmBaseSimpleQueryForm_QX: the base window of the simple auto-repair lists and statistics. A
// subclass describes its columns, its conditions and its server call; the base asks the
// conditions, pulls the rows the server prepared, fills the grid formatted by each column's data
// type, and opens the order a row names. TfrmBaseQueryForm_QX is the auto-repair query window's
// own caption over the standard query base.
#include "controls/grid/GridTypes.h"
#include "forms/BaseQueryForm.h"
#include "repair/queries/uSimpleSelectForm_QX.h"

#include <array>
#include <functional>

class TfrmBaseQueryForm_QX : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmBaseQueryForm_QX(QWidget* parent = nullptr);
};

enum TSimpleQueryOption : int {
    sqoNoLoad = 1,     // open without querying
    sqoNoDialog = 2,   // query without the condition dialog
    sqoModal = 4,      // show modally
};

class TfrmBaseSimpleQueryForm_QX : public TfrmBaseQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmBaseSimpleQueryForm_QX(QWidget* parent = nullptr);

    QString Title;
    int ColumnCount = 1;
    std::array<QString, kMaxQueryColumns> ColumnCaptions;
    std::array<QString, kMaxQueryColumns> ColumnFields;
    std::array<TControlType, kMaxQueryColumns> ColumnControlTypes{};
    std::array<TDataTypePro, kMaxQueryColumns> ColumnDataTypes{};
    int SimpleOptions = 0;
    TSimpleSelectClass Conditions;
    int LinkColumnCount = 0;
    std::array<QString, kMaxQueryColumns> LinkFields;
    // Rows the last fill wrote.
    int FilledRows = 0;

    // The one entry point.
    using TfrmBaseQueryForm::ShowQuery;
    void ShowQuery(int rightNo);

    void DefineColumns() override = 0;
    virtual void ResetFilter();
    virtual bool AskFilter();
    void BuildGrid() override;
    bool LoadData() override = 0;
    int FillGrid() override;
    void AfterFillGrid() override {}
    // A window's own hooks of the fill, set in its constructor. Left unset, the cells are made
    // when first read and the rows are given at once; set, the fill calls them as it goes.
    // After each row, while the dataset stands on its record.
    std::function<void(int row)> OnAfterFillSimpleRow;
    // May write the cell itself from the record's field (null when the dataset lacks it) and
    // answer true; link columns come with their own index.
    std::function<bool(int col, int row, const TField* field)> OnFormatSimpleCell;

    // Whether the fill lists rows the dataset has not got (ListRows, FetchWholeList): its cells
    // are made when first read and its rows given at once.
    bool CanListRowsNotFetched() const;

    // A column in one call: caption, field, data type, control type.
    void SetColumn(int i, const QString& caption, const QString& field, TDataTypePro type = dpString,
                   TControlType control = ctDefault);
    // Link columns 1 BillType and 2 BillID.
    void SetBillLinks();

    void tbQueryClick();
    void tbEditClick();
    void MainGridDblClick();
    void cbxCompanyChange();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Runs a base query window's pending work and shows it in the MDI area; for the show functions.
template <class Form>
Form* ShowSimpleQueryForm(Form* form, int rightNo)
{
    form->ShowQuery(rightNo);
    return form;
}
