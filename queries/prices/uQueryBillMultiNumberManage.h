#pragma once
// TfrmQueryBillMultiNumberManage (单商品多编号管理 / 单商品多编号列表): the goods of one partner
// with the partner's own code for each (the goods' own code where it has none), one class level
// at a time ("S") or all goods at once ("SL"); a code is changed, a partner's codes are copied to
// another partner.
#include "forms/BaseQueryForm.h"

#include <array>

class QLineEdit;
class QToolButton;

class TfrmQueryBillMultiNumberManage : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryBillMultiNumberManage(const QString& mode, QWidget* parent = nullptr);

    QString Mode; // "S" manage, "SL" list
    QString ClientID, ClientName;
    int ClassLevel = 1;
    std::array<QString, 7> ClassStack; // the parent class of each level 1-6
    QString CurParent = QStringLiteral("00000");
    QLineEdit* edtClient;
    QToolButton* btnClient;

    void DefineColumns() override;
    void OpenRow() override;
    void ClassUp() override;
    // Lists the class `parent` ("%" every goods in the list mode) for the partner.
    void LoadLevel(const QString& parent);
    void PickClient();
    void tbEditClick();
    void tbCopyClick();
    void tbListClick();
    // 修改 and 复制 follow the current row and whether the client works offline.
    void UpdateButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString linkCell(int col, int row) const;
};

// The manage window (right 409), with a focus goods selected when it is listed.
TfrmQueryBillMultiNumberManage* ShowWareMultiNumber(int rightNo, const QString& focusId);
// The list of every goods of a partner.
TfrmQueryBillMultiNumberManage* ShowWareMultiNumberList(int rightNo, const QString& clientId, const QString& clientName,
                                                        const QString& focusId);
