#pragma once
// TfrmEditBasicVIPCard_QX: the card editor of the repair edition, the one ShowMemberCardEditor
// opens. A card is held for a car owner: it links one car record and an introducer, and prints
// its type with the type's packages and discounts.
#include "members/manage/uEditBasicVIPCard.h"

#include <memory>

class TPrintPopupMenu;
class TPrintTable;

namespace ycb::members {

class TfrmEditBasicVIPCard_QX : public TfrmEditBasicVIPCard {
    Q_OBJECT
public:
    explicit TfrmEditBasicVIPCard_QX(QWidget* parent = nullptr);
    ~TfrmEditBasicVIPCard_QX() override;

    QLineEdit *edtIntroducer = nullptr, *edtVINNumber = nullptr, *edtCarNumber = nullptr;
    QToolButton *btnIntroducer, *btnVIN, *btnCar;
    QPushButton* btnPrint;
    TPrintPopupMenu* PrintPopupMenu;

    // The linked car ("0" none) and introducer.
    QString CarID = QStringLiteral("0"), VINNumber, CarNumber, IntroducerID, IntroducerName;

    bool LoadCardByNumber(const QString& cardNo) override;
    bool SaveCardBills(int& billType, int& billId) override;
    void SetupModeControls() override;
    // The car picker, preset from the plate box (byPlate) or the VIN box.
    void PickCar(bool byPlate);
    void PickIntroducer();
    // Fills the print menu's tables: the card type and its three scheme kinds.
    void PrintPopupMenuBeforePrint(bool& canPrint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TPrintTable> m_typePrint, m_packagePrint, m_workPrint, m_itemPrint;
};

// The first scheme row of a card type as a print table: 'G' packages (项目, 免费次数, 免费类别),
// 'W' work-type discounts (工种, 折扣), 'M' repair-item discounts (项目, 折扣). A failed query
// gives the fields without a row.
std::unique_ptr<TPrintTable> BuildSchemePrintSet(QChar kind, int cardTypeId);

} // namespace ycb::members
