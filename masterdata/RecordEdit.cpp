#include "masterdata/RecordEdit.h"

#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/SelectHooks.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<QChar, TBasicInfoEditor>& editors()
{
    static QHash<QChar, TBasicInfoEditor> map;
    return map;
}

TSelectBasicFunc& selectHandler()
{
    static TSelectBasicFunc handler;
    return handler;
}

// The owner stays disabled while its dialog runs, as a modal child would leave it.
class OwnerDisabled {
public:
    explicit OwnerDisabled(QWidget* owner) : m_owner(owner)
    {
        if (m_owner)
            m_owner->setEnabled(false);
    }
    ~OwnerDisabled()
    {
        if (m_owner)
            m_owner->setEnabled(true);
    }

private:
    QWidget* m_owner;
};

TSelectBasicRecordsFunc& recordsHandler()
{
    static TSelectBasicRecordsFunc handler;
    return handler;
}

TWareUnitPicker& unitPicker()
{
    static TWareUnitPicker picker;
    return picker;
}

TWareStockByPositionViewer& positionViewer()
{
    static TWareStockByPositionViewer viewer;
    return viewer;
}

TWareStockByWarehouseLoader& warehouseLoader()
{
    static TWareStockByWarehouseLoader loader;
    return loader;
}

} // namespace

void SetSelectBasicRecordsHandler(TSelectBasicRecordsFunc handler)
{
    recordsHandler() = std::move(handler);
}

bool SelectBasicRecords(QChar kind, QChar mode, const QString& text, const QString& root, quint16 flags, int filter,
                        ycb::TBaseArray& picks)
{
    if (recordsHandler())
        return recordsHandler()(kind, mode, text, root, flags, filter, picks) && !picks.isEmpty();
    ycb::TBaseRecord one;
    if (!SelectBasicRecord(kind, mode, text, filter, one.SelfID, one.LongName))
        return false;
    picks = {one};
    return true;
}

void SetWareUnitPicker(TWareUnitPicker picker)
{
    unitPicker() = std::move(picker);
}

bool PickWareUnit(const QString& wareId, QString& unitId, QString& unitName)
{
    return unitPicker() && unitPicker()(wareId, unitId, unitName);
}

void SetWareStockByPositionViewer(TWareStockByPositionViewer viewer)
{
    positionViewer() = std::move(viewer);
}

bool ViewWareStockByPosition(const QString& stockId, const QString& goodsId, const QString& goodsName, const QString& companyId)
{
    if (!positionViewer())
        return false;
    positionViewer()(stockId, goodsId, goodsName, companyId);
    return true;
}

void SetWareStockByWarehouseLoader(TWareStockByWarehouseLoader loader)
{
    warehouseLoader() = std::move(loader);
}

bool LoadWareStockIntoGrid(const QString& goodsId, const QString& goodsName, const QString& modeText, const QString& classId,
                           TStringExGrid* grid, const QString& companyId)
{
    if (!warehouseLoader())
        return false;
    warehouseLoader()(goodsId, goodsName, modeText, classId, grid, companyId);
    return true;
}

void RegisterBasicInfoEditor(QChar kind, TBasicInfoEditor editor)
{
    if (editor)
        editors().insert(kind, std::move(editor));
    else
        editors().remove(kind);
}

void SetSelectBasicHandler(TSelectBasicFunc handler)
{
    selectHandler() = std::move(handler);
}

bool SelectBasicRecord(QChar kind, QChar mode, const QString& text, int filter, QString& selfId, QString& name)
{
    if (!selectHandler())
        return false;
    return selectHandler()(kind, mode, text, filter, selfId, name);
}

bool EditBasicInfoRecord(QWidget* owner, const QString& selfId, int copyFlag, QChar kind, QChar op,
                         const TRecordSavedEvent& onSaved, int rowNo, QString& newId, int extra, const QString& preset)
{
    OwnerDisabled guard(owner);
    switch (kind.unicode()) {
    case 'B':
        return EditClientInfo(selfId, copyFlag, op, onSaved, rowNo, newId, extra, preset);
    case 'E':
        return EditBasicInfoPerson(selfId, copyFlag, op, preset, rowNo, onSaved, newId);
    case 'K':
        return EditBasicInfoStock(selfId, copyFlag, op, rowNo, onSaved, newId);
    case 'A':
        return EditBasicInfoAccount(selfId, copyFlag, op, rowNo, onSaved, newId);
    case 'O':
        return EditBasicInfoPosition(selfId, copyFlag, op, onSaved, rowNo, newId);
    case 'C':
        return EditCRMClientInfo(selfId, copyFlag, op, onSaved, rowNo, newId);
    case 'F':
        return EditFreightInfo(selfId, copyFlag, op, onSaved, rowNo, newId);
    case 'N':
        return EditBasicInfoNotice(selfId, copyFlag, op, onSaved, rowNo, newId);
    case 'H':
        return EditBasicInfoColumn(selfId, copyFlag, op, onSaved, rowNo, newId);
    case '8':
        return EditBasicInfoMallMulti(selfId, copyFlag, op, onSaved, rowNo, newId);
    case 'M': case 'P': {
        if (const auto it = editors().constFind(kind); it != editors().constEnd())
            return (*it)(selfId, copyFlag, op, onSaved, rowNo, newId, extra, preset);
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("该类基本信息的录入窗口还不能使用！"),
                        QStringLiteral("myok"), answer, QStringLiteral("info"));
        return false;
    }
    default:
        return EditSimpleBasicInfo(selfId, copyFlag, kind, op, rowNo, newId);
    }
}

int BasicInfoRightModule(QChar kind)
{
    static const QHash<QChar, int> modules{
        {'1', 332}, {'L', 332}, {'2', 333}, {'S', 333}, {'3', 338}, {'4', 601}, {'7', 341}, {'Z', 301},
        {'A', 310}, {'B', 304}, {'C', 464}, {'D', 302}, {'E', 305}, {'F', 315}, {'G', 303}, {'K', 306},
        {'M', 318}, {'O', 307}, {'P', 308}, {'R', 314}, {'T', 317}, {'U', 316}};
    return modules.value(kind, 0);
}

bool OpenBasicInfoFromBill(QWidget* form, QChar kind, const QString& selfId, int useRepairForm)
{
    const bool modify =
        AppInfo().DeployMode != QLatin1Char('m') && SysOption(140) && CheckRight(BasicInfoRightModule(kind), 3, false);
    QString newId;
    return EditBasicInfoRecord(form, selfId, 0, kind, modify ? 'M' : 'R', {}, 0, newId, useRepairForm);
}

bool EditSimpleBasicInfo(const QString& selfId, int copyFlag, QChar kind, QChar op, int rowNo, QString& newId)
{
    TClientDataSet ds;
    ds.ProviderName = QStringLiteral("BasicProvider");
    const int r = SrvQueryBasicRecord(kind, selfId, ds);
    const bool found = r == 0 && ds.Active() && !ds.IsEmpty();
    if (!found)
        ds.Close();
    if (kind == 'G')
        return EditBasicInfoCompany(found ? 1 : 0, copyFlag, op, ds, rowNo, newId);
    if (kind == '1' || kind == '2')
        return EditBasicInfoSimpleGroup(kind, op, ds, found ? 1 : 0, copyFlag, rowNo, newId);
    static const QString simpleKinds = QStringLiteral("347DLRSTUVXZ");
    if (!simpleKinds.contains(kind)) {
        if (const auto it = editors().constFind(kind); it != editors().constEnd())
            return (*it)(selfId, copyFlag, op, {}, rowNo, newId, 0, QString());
        return false;
    }
    return EditBasicInfoSimpleKind(kind, op, ds, found ? 1 : 0, copyFlag, rowNo, newId);
}

bool LoadBasicInfoRecord(QChar kind, const QString& selfId, TClientDataSet& dataSet, const QString& extra)
{
    dataSet.Close();
    dataSet.Params.Clear();
    const int r = SrvLoadBasicRecord(kind, selfId, extra, dataSet);
    return ShowResultCodeMessage(r) && dataSet.Active() && !dataSet.IsEmpty();
}

bool CheckBasicInfoRecordRight(const QString& table, const QString& selfId, int opCode)
{
    return SrvCheckRecordRight(table, selfId, opCode) == 0;
}
