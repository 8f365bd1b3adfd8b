/*
 * Declares two base classes that hold the behaviour and, for each family, a pair of thin
 * subclasses that fix the family. A list window collects conditions, loads its rows and opens the
 * matching statistics window with a record of those conditions and a mode. The statistics window
 * works from that record without a dialog, so both have to be set before it is shown. The Show
 * functions create the windows and are the entry points for callers.
 */
#pragma once
// The settled repair orders by payer class: the client accounts (结算客账查询), maker claims,
// insurance accounts, own cars, rework cars and all classes, each list with its statistics twin.
// One description per family drives its columns, conditions, server calls and hand-over.
#include "repair/queries/uBaseSimpleQueryForm_QX.h"
#include "repair/queries/uFilterStatType_QX.h"

// The families in the order of their descriptions.
enum TAccountFamily_QX : int { afClient, afPayFor, afInsurance, afInner, afReRepair, afAll };

// The family is fixed at construction and selects the description that each override reads, so the
// subclasses need no code of their own. A difference between families belongs in the description,
// not in a subclass.
class TfrmQueryAccountList_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    TfrmQueryAccountList_QX(TAccountFamily_QX family, QWidget* parent);
    // Used as an array index by the overrides, hence constant and required to be one of the enum's
    // values.
    const TAccountFamily_QX Family;
    void DefineColumns() override;
    void ResetFilter() override;
    bool LoadData() override;
    // The conditions of the last dialog that the family hands to its statistics.
    TSelectRecord HandOver() const;
    // The family's statistics choices.
    QStringList StatChoices() const;
    // Connected to the toolbar's tbGraph action in the constructor.
    void tbGraphClick();
};

// Shows grouped totals for conditions chosen elsewhere. It shares the family's description with
// the list but reads the statistics part of it.
class TfrmQueryAccountStat_QX : public TfrmBaseSimpleQueryForm_QX {
    Q_OBJECT
public:
    TfrmQueryAccountStat_QX(TAccountFamily_QX family, QWidget* parent);
    const TAccountFamily_QX Family;
    // Filled by the caller before the window is shown; the window itself only reads it.
    TSelectRecord Select;
    // Position of the chosen entry in the family's statistics choices, starting at 0. It affects
    // the title, the first column and the server call.
    int Mode = 0;
    void DefineColumns() override;
    // Reports the conditions as given without opening a dialog, since they arrive in Select; a
    // repeated query therefore uses the same record.
    bool AskFilter() override { return true; }
    bool LoadData() override;
};

// Exists so that the family has a class name and meta-object of its own and can be created without
// naming the family.
class TfrmQueryAccountClient_QX : public TfrmQueryAccountList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountClient_QX(QWidget* parent = nullptr) : TfrmQueryAccountList_QX(afClient, parent) {}
};
// The parent has a default because the shared helper creates each statistics window with a plain
// `new Form`.
class TfrmQueryAccountClient_Stat_QX : public TfrmQueryAccountStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountClient_Stat_QX(QWidget* parent = nullptr) : TfrmQueryAccountStat_QX(afClient, parent) {}
};
TfrmQueryAccountClient_QX* ShowAccountClient_QX(int rightNo);
TfrmQueryAccountClient_Stat_QX* ShowAccountClientStat_QX(int mode, const TSelectRecord& select, int rightNo);

class TfrmQueryAccountPayFor_QX : public TfrmQueryAccountList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountPayFor_QX(QWidget* parent = nullptr) : TfrmQueryAccountList_QX(afPayFor, parent) {}
};
class TfrmQueryAccountPayFor_Stat_QX : public TfrmQueryAccountStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountPayFor_Stat_QX(QWidget* parent = nullptr) : TfrmQueryAccountStat_QX(afPayFor, parent) {}
};
TfrmQueryAccountPayFor_QX* ShowAccountPayFor_QX(int rightNo);
// `mode` has to match the family's choices: 0 by date, 1 by month, 2 by receptionist.
TfrmQueryAccountPayFor_Stat_QX* ShowAccountPayForStat_QX(int mode, const TSelectRecord& select, int rightNo);

class TfrmQueryAccountInsurance_QX : public TfrmQueryAccountList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountInsurance_QX(QWidget* parent = nullptr) : TfrmQueryAccountList_QX(afInsurance, parent) {}
};
class TfrmQueryAccountInsurance_Stat_QX : public TfrmQueryAccountStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountInsurance_Stat_QX(QWidget* parent = nullptr) : TfrmQueryAccountStat_QX(afInsurance, parent) {}
};
TfrmQueryAccountInsurance_QX* ShowAccountInsurance_QX(int rightNo);
TfrmQueryAccountInsurance_Stat_QX* ShowAccountInsuranceStat_QX(int mode, const TSelectRecord& select, int rightNo);

class TfrmQueryAccountInner_QX : public TfrmQueryAccountList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountInner_QX(QWidget* parent = nullptr) : TfrmQueryAccountList_QX(afInner, parent) {}
};
class TfrmQueryAccountInner_Stat_QX : public TfrmQueryAccountStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountInner_Stat_QX(QWidget* parent = nullptr) : TfrmQueryAccountStat_QX(afInner, parent) {}
};
TfrmQueryAccountInner_QX* ShowAccountInner_QX(int rightNo);
// Takes mode 0 or 1, as this family has no third choice.
TfrmQueryAccountInner_Stat_QX* ShowAccountInnerStat_QX(int mode, const TSelectRecord& select, int rightNo);

class TfrmQueryAccountReRepair_QX : public TfrmQueryAccountList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountReRepair_QX(QWidget* parent = nullptr) : TfrmQueryAccountList_QX(afReRepair, parent) {}
};
class TfrmQueryAccountReRepair_Stat_QX : public TfrmQueryAccountStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountReRepair_Stat_QX(QWidget* parent = nullptr) : TfrmQueryAccountStat_QX(afReRepair, parent) {}
};
TfrmQueryAccountReRepair_QX* ShowAccountReRepair_QX(int rightNo);
TfrmQueryAccountReRepair_Stat_QX* ShowAccountReRepairStat_QX(int mode, const TSelectRecord& select, int rightNo);

class TfrmQueryAccountAll_QX : public TfrmQueryAccountList_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountAll_QX(QWidget* parent = nullptr) : TfrmQueryAccountList_QX(afAll, parent) {}
};
class TfrmQueryAccountAll_Stat_QX : public TfrmQueryAccountStat_QX {
    Q_OBJECT
public:
    explicit TfrmQueryAccountAll_Stat_QX(QWidget* parent = nullptr) : TfrmQueryAccountStat_QX(afAll, parent) {}
};
TfrmQueryAccountAll_QX* ShowAccountAll_QX(int rightNo);
TfrmQueryAccountAll_Stat_QX* ShowAccountAllStat_QX(int mode, const TSelectRecord& select, int rightNo);
