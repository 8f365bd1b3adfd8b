#pragma once
// TfrmQueryCallService: the list of one kind of service record ("C" complaint feedback, "B"
// product problem, "S" after-sale service), read from the server, filtered on the client by
// solved or not and by the opener's partner; its dialogs add and edit records.
#include "forms/BaseQueryForm.h"

#include <functional>

class QComboBox;
class QLabel;

class TfrmQueryCallService : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryCallService(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('C');
    QLabel* lblFinish = nullptr;
    QComboBox* cbxFinish = nullptr; // 全部, 已解决, 未解决

    void DefineColumns() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    void FormatCell(int col, int row, bool& handled, const QString& text, double rate, const QString& unitName);
    void OpenRowDetail() override;

    void tbAddClick();
    void tbEditClick();
    void tbDelClick();
    // The dataset's record number of the current row (hidden column 21), 0 for an empty row.
    int CurrentRecordNo() const;

    // The record dialog of a kind: mode 1 new, 2 edit, the list dataset on the record; true
    // when it saved. The dialogs register themselves; a kind without one cannot add or edit.
    using RecordDialog = std::function<bool(int mode, TClientDataSet& records)>;
    static void RegisterRecordDialog(QChar kind, RecordDialog dialog);
    static RecordDialog Dialog(QChar kind);

private:
    void openDialog(int mode);
};

// The list of one kind for the main menu and the caller-ID window; `partnerId` filters the
// complaints by client and the after-sale records by sender.
TfrmQueryCallService* ShowCallServiceRecords(int rightNo, const QString& kind, const QString& partnerId);
