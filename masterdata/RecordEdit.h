#pragma once
// The record-edit dispatcher: every part of the program opens the edit dialog of a master-data
// kind through EditBasicInfoRecord. After a save a dialog hands its values to the list through
// the callback pair, so the list writes its row without reloading.
#include <QtCore/QString>
#include <functional>

class QWidget;
class TClientDataSet;

// (hidden link column?, design column index, var text) -> whether the dialog supplies it.
using TRowValueFunc = std::function<bool(bool hidden, int column, QString& text)>;
// (operation letter, SelfID the dialog was opened on, the dialog's value function).
using TRecordSavedEvent = std::function<void(QChar op, const QString& selfId, const TRowValueFunc& values)>;

// Opens the dialog of `kind` for operation `op` ('A' add, 'M' modify, 'R' view, 'S' classify,
// 'F' first entry) modally; true when it saved, `newId` then holds the record's SelfID.
bool EditBasicInfoRecord(QWidget* owner, const QString& selfId, int copyFlag, QChar kind, QChar op,
                         const TRecordSavedEvent& onSaved, int rowNo, QString& newId, int extra = 0,
                         const QString& preset = QString());
// The rights module of a kind letter's records; 0 for a letter without one.
int BasicInfoRightModule(QChar kind);
// Opens the master record behind a bill or query cell: to modify where the workstation, system
// option 140 and the kind's modify right allow it, else to view.
bool OpenBasicInfoFromBill(QWidget* form, QChar kind, const QString& selfId, int useRepairForm = 0);
// The simple kinds: loads the record (1103) and opens their dialog.
bool EditSimpleBasicInfo(const QString& selfId, int copyFlag, QChar kind, QChar op, int rowNo, QString& newId);
// 1344 into `dataSet`; false (after the result's message) when nothing was loaded.
bool LoadBasicInfoRecord(QChar kind, const QString& selfId, TClientDataSet& dataSet, const QString& extra = QString());
// 1246: true when the per-record right refuses (an answer of 0).
bool CheckBasicInfoRecordRight(const QString& table, const QString& selfId, int opCode);

// The dialog of a kind built elsewhere (goods, accounts, memos ...) registers its entry here;
// until then the dispatcher says so and opens nothing. An empty editor takes the entry back.
using TBasicInfoEditor = std::function<bool(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved,
                                            int rowNo, QString& newId, int extra, const QString& preset)>;
void RegisterBasicInfoEditor(QChar kind, TBasicInfoEditor editor);

// The selection dialog of another area; the picker fields of the dialogs call it when installed.
// (kind letter, mode, search text, partner filter, var SelfID, var name) -> picked.
using TSelectBasicFunc =
    std::function<bool(QChar kind, QChar mode, const QString& text, int filter, QString& selfId, QString& name)>;
void SetSelectBasicHandler(TSelectBasicFunc handler);
bool SelectBasicRecord(QChar kind, QChar mode, const QString& text, int filter, QString& selfId, QString& name);
// The mode of a name typed into a picker box and confirmed: looked for by name, the one record
// of that name is the choice without the picker opening.
inline constexpr QChar kNameTyped{u'N'};

// The entries of the dialogs built here, also used by the dispatcher.
bool EditClientInfo(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                    QString& newId, int typePreset, const QString& presetText);
bool EditBasicInfoPerson(const QString& selfId, int copyFlag, QChar op, const QString& preset, int rowNo,
                         const TRecordSavedEvent& onSaved, QString& newId);
bool EditBasicInfoStock(const QString& selfId, int copyFlag, QChar op, int rowNo, const TRecordSavedEvent& onSaved,
                        QString& newId);
bool EditBasicInfoSimpleKind(QChar kind, QChar op, TClientDataSet& dataSet, int recNo, int copyFlag, int rowNo,
                             QString& newId);
bool EditBasicInfoAccount(const QString& selfId, int copyFlag, QChar op, int rowNo, const TRecordSavedEvent& onSaved,
                          QString& newId);
bool EditCRMClientInfo(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                       QString& newId);
bool EditFreightInfo(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                     QString& newId);
bool EditBasicInfoPosition(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                           QString& newId);
// The online mall's notices ('N'), columns ('H') and stores ('8').
bool EditBasicInfoNotice(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                         QString& newId);
bool EditBasicInfoColumn(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                         QString& newId);
bool EditBasicInfoMallMulti(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                            QString& newId);
// The simple-kind loader's dialogs of branch companies ('G') and colour and size groups ('1', '2').
bool EditBasicInfoCompany(int found, int copyFlag, QChar op, TClientDataSet& dataSet, int rowNo, QString& newId);
bool EditBasicInfoSimpleGroup(QChar kind, QChar op, TClientDataSet& dataSet, int recNo, int copyFlag, int rowNo,
                              QString& newId);
