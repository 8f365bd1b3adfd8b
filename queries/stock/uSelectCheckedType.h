#pragma once
// TfrmSelectCheckedType (选择): whether a stock-check list covers the whole stock or only the
// goods class current in the calling window.
#include "forms/BaseForm.h"

class QPushButton;
class QRadioButton;

class TfrmSelectCheckedType : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSelectCheckedType(const QString& classText, QWidget* parent = nullptr);

    QRadioButton* rbSelectAll;
    QRadioButton* rbSome;
    QPushButton* cmdEnsure;
    QPushButton* cmdCancel;
};

// Asks the scope with `classText` in the 部分盘点 caption. True only after 确认; `wholeStock`
// receives whether 全部盘点 is checked, whichever way the dialog closed.
bool SelectCheckScope(const QString& classText, bool& wholeStock);
