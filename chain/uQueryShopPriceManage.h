#pragma once
// TfrmQueryShopPriceManage (门店物价管理): one shop's own copy of the goods prices by goods
// class, the nineteen prices of one goods item edited, and every goods' prices copied into the
// shop.
#include "chain/ChainCalls.h"
#include "forms/BaseQueryForm.h"

#include <array>

class QLabel;

class TfrmQueryShopPriceManage : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryShopPriceManage(QWidget* parent = nullptr);

    QLabel *BName_Label, *Pname_Label;
    QString ShopID;
    QString CurWareID; // the goods or class listed; empty: the root
    int Level = 1;
    std::array<QString, 6> ClassPath; // the class shown at levels 1 to 5
    std::array<QString, 6> WareConditions; // code, full name, type, standard, producing area, unit
    QString FromDate, ToDate;

    QString Cell(int col, int row) const;
    QString Link(int col, int row) const;

    void SetupQueryGrid() override;
    bool LoadData() override;
    bool ShowQueryData() override;
    void RefreshMessage() override;
    void OpenRow() override { OpenCurrentRow(); }
    void ClassUp() override { ClassBack(); }

    void tbShopClick();
    void tbSelectClick();
    void tbEditClick();
    void tbCopyClick();
    void tbQueryClick();
    void tbDateClick();
    // Double-click and Enter: a goods row opens the price editor, a class row the class below.
    void OpenCurrentRow();
    // Esc and a right click below the header: back to the class shown before.
    void ClassBack();
    void ApplyRightRule();

private:
    void showClass(const QString& id);
    // The call's shop, conditions and dates as the window holds them.
    ycb::chain::ShopPriceCall PriceCall(const QString& op) const;
};

void ShowShopPriceManage(int rightNo, const QString& parentClass);
