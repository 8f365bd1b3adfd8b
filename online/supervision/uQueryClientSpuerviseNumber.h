#pragma once
// TfrmQueryClientSpuerviseNumber (电子监管码单位对照表, 监管码单位对照表): the partners class by
// class with the drug-supervision platform's partner each is matched to; downloads the
// platform's list, matches a partner (SrvSetPartnerSuperviseID, bound values) and opens the
// partner for editing. TfrmEditSpuerviseNumberKey (激活监管平台数字证书): the certificate numbers
// (secret parameters: kept by the server, never shown back) and the service's address and port.
#include "forms/BaseQueryForm.h"

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

namespace ycb::supervision {

enum SpuerviseColumn { scRow = 0, scCode, scName, scCorpID, scCorpName, scCustomNo };

class TfrmQueryClientSpuerviseNumber : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryClientSpuerviseNumber(QWidget* parent = nullptr);

    QAction *tbSelect, *tbEditClient, *tbDownload, *tbMatch;
    int Level = 1;

    void DefineColumns() override;
    bool AskQueryCondition() override { return true; }
    bool LoadData() override;
    void AfterFillGrid() override;
    void OpenRow() override;
    void ClassUp() override;
    void OpenRowDetail() override;

    bool DownloadEntPartners();
    void MatchEntPartnerNames();
    // Shows the parent class or, at the top, closes the window.
    void GoUpLevel();
    void tbMatchClick();
    void tbDownloadClick();
    void tbEditClientClick();

    QString RowSelfID(int row) const;
    int RowNodeSum(int row) const;

private:
    QStringList m_stack; // the classes walked into, for the way back
};

class TfrmEditSpuerviseNumberKey : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditSpuerviseNumberKey(QWidget* parent = nullptr);
    QLineEdit *edtEID, *edtDID, *edtIP, *edtPort;
    QPushButton *btnTestServer, *btnOK, *btnCancel;
    bool Saved = false;
    bool Save();
};

// The test service of the platform, filled by 使用测试服务器.
inline const char* const kSuperviseTestServer = "test.drugadmin.example.cn";

TfrmQueryClientSpuerviseNumber* ShowClientSpuerviseNumber(int rightNo, const QString& filterValue);
bool ShowSpuerviseCertSetup();

} // namespace ycb::supervision
