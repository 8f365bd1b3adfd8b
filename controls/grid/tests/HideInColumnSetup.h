#pragma once
// Answers the column set-up dialog (自定义表格列) as a user who hides the column of one design
// caption and saves the layout, for as long as the object lives.
#include "controls/grid/GridCustom.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"

#include <QDialog>
#include <QString>

namespace gridtest {

class ScopedHideInColumnSetup {
public:
    explicit ScopedHideInColumnSetup(const QString& caption)
        : previous_(SetGridDialogHook([caption](QDialog& d) {
              auto* custom = qobject_cast<TfrmGridCustom*>(&d);
              if (!custom)
                  return int(QDialog::Rejected);
              TStringExGrid* rows = custom->CustomGrid;
              for (int r = 1; r < rows->RowCount(); ++r)
                  if (rows->GetGridCell(TfrmGridCustom::colDefault, r) == caption)
                      rows->SetGridCell(TfrmGridCustom::colVisible, r, QStringLiteral("0"));
              custom->sbSaveClick();
              return int(QDialog::Accepted);
          }))
    {
    }
    ~ScopedHideInColumnSetup() { SetGridDialogHook(previous_); }
    ScopedHideInColumnSetup(const ScopedHideInColumnSetup&) = delete;
    ScopedHideInColumnSetup& operator=(const ScopedHideInColumnSetup&) = delete;

private:
    TGridDialogHook previous_;
};

} // namespace gridtest
