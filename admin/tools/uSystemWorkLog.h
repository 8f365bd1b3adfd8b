#pragma once
// 系统日志查询: the server's work log of a period; 全部删除 empties it.
#include "forms/BaseQueryForm.h"

class TfrmSystemWorkLog : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmSystemWorkLog(QWidget* parent = nullptr);

    QString FocusText;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void tbDateClick();
    void tbDelClick();
};
