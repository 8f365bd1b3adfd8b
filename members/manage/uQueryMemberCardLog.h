#pragma once
// TfrmQueryMemberCardLog: the member card log of a period, the stored-value log (C) or the
// points log (I), for all cards or one, filtered by log kind; 单据 opens the bill of a row.
#include "forms/BaseQueryForm.h"

class QComboBox;

namespace ycb::members {

class TfrmQueryMemberCardLog : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    TfrmQueryMemberCardLog(int rightNo, QChar letter, const QString& cardNo, QWidget* parent = nullptr);

    QChar LogLetter;
    QString CardNoFilter;
    QComboBox* cbxCardTypeFilter;

    void SetupQueryGrid() override;
    // Asks the period; true when one was chosen (and the log loaded).
    bool AskPeriod();
    void LoadCardLog();
    void tbnBillDetailClick();
    void OpenRow() override;
};

TfrmQueryMemberCardLog* ShowStoredValueLog(int rightNo, const QString& cardNo);
TfrmQueryMemberCardLog* ShowPointsLog(int rightNo, const QString& cardNo);

} // namespace ycb::members
