#pragma once
// The workshop's progress lists: completed cars and items, cars and items in repair, settled
// orders not cashed and their additional items, the maintenance reminders, the visits per car,
// the weekly turnover, the cars whose insurance falls due and the orders not visited back. Each
// list is a table of its columns, conditions and server call; the forms that serve several menu
// items keep the mode letter their menu gave.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"

struct TWorkshopListSpec;

// A list of the table `spec`: its title and columns, its conditions and its server call.
class TfrmQueryWorkshopList_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    explicit TfrmQueryWorkshopList_QX(QWidget* parent = nullptr);
    // The mode letter of the forms that serve several menu items; space for the others.
    QChar Mode = QLatin1Char(' ');
    void DefineColumns() override;
    void ResetFilter() override;
    bool AskFilter() override;
    bool LoadData() override;
    // The values LoadData sends after the user and company, read from the conditions.
    QVariantList ServerValues() const;

protected:
    // The table of this form and mode; null for a mode the form does not serve.
    virtual const TWorkshopListSpec* Spec() const = 0;
};

class TfrmQueryCheckOver_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryCheckOver_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

class TfrmQueryRepairing_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryRepairing_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

class TfrmQueryCheckOut_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryCheckOut_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

class TfrmQueryMaintainItem_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryMaintainItem_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

class TfrmQueryInFactoryCount_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryInFactoryCount_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

class TfrmQueryWeekTaking_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryWeekTaking_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

class TfrmQueryAddInsureCar_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAddInsureCar_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

class TfrmQueryNotTrackClient_QX : public TfrmQueryWorkshopList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryNotTrackClient_QX(QWidget* parent = nullptr);

protected:
    const TWorkshopListSpec* Spec() const override;
};

TfrmQueryCheckOver_QX* ShowCheckOver_QX(QChar mode, int rightNo);
TfrmQueryRepairing_QX* ShowRepairing_QX(QChar mode, int rightNo);
TfrmQueryCheckOut_QX* ShowCheckOut_QX(QChar mode, int rightNo);
TfrmQueryMaintainItem_QX* ShowMaintainItem_QX(QChar mode, int rightNo);
TfrmQueryInFactoryCount_QX* ShowInFactoryCount_QX(int rightNo);
TfrmQueryWeekTaking_QX* ShowWeekTaking_QX(int rightNo);
TfrmQueryAddInsureCar_QX* ShowAddInsureCar_QX(int rightNo);
TfrmQueryNotTrackClient_QX* ShowNotTrackClient_QX(int rightNo);
