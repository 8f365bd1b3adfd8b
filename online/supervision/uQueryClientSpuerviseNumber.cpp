/*
 * Lists the partners of one class at a time beside the platform partner each is matched to, and
 * lets the user match, edit or walk into them. LoadData pulls the children of CurClassID; once the
 * grid is filled, AfterFillGrid marks the classes and adds the platform's names from the reply
 * cache shared with the picker. The link grid carries a row's ID and child count, so both must be
 * read before the next fill replaces them. A separate dialog stores the certificate and server
 * parameters through the system parameters.
 */
#include "online/supervision/uQueryClientSpuerviseNumber.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/OutsideLibraries.h"
#include "core/server/Calls.h"
#include "masterdata/RecordEdit.h"
#include "online/supervision/uSelectJsonGrid.h"

#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ycb::supervision {

TfrmQueryClientSpuerviseNumber::TfrmQueryClientSpuerviseNumber(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryClientSpuerviseNumber"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = qoAskCondition;
    // Cells, not rows: Enter on the names opens a class, on the platform's columns it matches.
    MainGrid->SetOptions(MainGrid->Options() - goRowSelect);
    // Each new item goes in front of tbRefresh, so the four stand in the order of the calls below;
    // QToolBar appends the item instead when the position is null.
    const auto add = [this](const char* name, const QString& caption, void (TfrmQueryClientSpuerviseNumber::*slot)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        QAction* before = ToolItem(QStringLiteral("tbRefresh"));
        TBToolbar1->insertAction(before, a);
        return a;
    };
    tbSelect = add("tbSelect", QStringLiteral("选择"), &TfrmQueryClientSpuerviseNumber::OpenRow);
    tbEditClient = add("tbEditClient", QStringLiteral("修改单位"), &TfrmQueryClientSpuerviseNumber::tbEditClientClick);
    tbDownload = add("tbDownload", QStringLiteral("下载监管单位"), &TfrmQueryClientSpuerviseNumber::tbDownloadClick);
    tbMatch = add("tbMatch", QStringLiteral("匹配监管单位"), &TfrmQueryClientSpuerviseNumber::tbMatchClick);
    for (const char* hidden : {"tbAdd", "tbEdit", "tbDel", "tbClass", "tbCut", "tbCopy", "tbUnit", "tbTree", "tbPicture"})
        if (QAction* a = ToolItem(QLatin1String(hidden)))
            a->setVisible(false);
}

// The order of `cols` must follow SpuerviseColumn, because cells are addressed by those numbers:
// the third entry lands in column 3, scCorpID. The last two have no field and are written by
// MatchEntPartnerNames. Link column 0 is the ID and 1 the child count, as RowSelfID and RowNodeSum
// read them. The base method runs last, when the definitions are complete.
void TfrmQueryClientSpuerviseNumber::DefineColumns()
{
    QueryTitle = QStringLiteral("电子监管码单位对照表");
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    setWindowTitle(QueryTitle);
    const struct {
        const char16_t* caption;
        const char* field;
    } cols[] = {{u"单位编号", "CodeName"}, {u"单位全名", "LongName"}, {u"药监单位ID", "FromCorpID"},
                {u"药监单位名", ""},       {u"自定义编号", ""}};
    Columns[0].ColCaption = QStringLiteral("行号");
    int n = 1;
    for (const auto& c : cols) {
        Columns[size_t(n)].ColCaption = QString::fromUtf16(c.caption);
        Columns[size_t(n)].ColField = QString::fromLatin1(c.field);
        ++n;
    }
    DefColCount = n;
    LinkColCount = 2;
    LinkField[0] = QStringLiteral("SelfID");
    LinkField[1] = QStringLiteral("NodeSum");
    TfrmBaseQueryForm::DefineColumns();
}

// Asks for the children of CurClassID in the selected company, or in the user's own when none is
// selected. Only a negative result is a failure: a class without rows gives 0 and true, so the
// callers still refill the grid.
bool TfrmQueryClientSpuerviseNumber::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    const int r = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("BasicProvider"), [this] {
        return ResultCode(CallServer(1088, {GetUserID(), GetSelectedCompanyID().isEmpty() ? GetCompanyID() : GetSelectedCompanyID(),
                                            QStringLiteral("B"), CurClassID, GetUserID(), 0}));
    });
    if (QueryDataSet.Active())
        QueryDataSet.First();
    return r >= 0;
}

// Appends the arrow to the row number of those rows OpenRow can walk into: row 3 with two children
// reads "3 ↓". The text is added to what the cell holds, so it relies on the fill having just
// written a plain number.
void TfrmQueryClientSpuerviseNumber::AfterFillGrid()
{
    TfrmBaseQueryForm::AfterFillGrid();
    for (int row = 1; row < MainGrid->RowCount(); ++row)
        if (RowNodeSum(row) > 0 && !MainGrid->GetGridCell(scRow, row).isEmpty())
            MainGrid->SetGridCell(scRow, row, MainGrid->GetGridCell(scRow, row) + QStringLiteral(" ↓"));
    MatchEntPartnerNames();
}

// Empty for the header, a row out of range or a missing link grid; callers take the empty text as
// "no partner here".
QString TfrmQueryClientSpuerviseNumber::RowSelfID(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link && row > 0 && row < link->RowCount() ? link->Cells(0, row).trimmed() : QString();
}

// 0 under the same conditions as RowSelfID, and also for text that is no number, so such a row
// counts as having no children.
int TfrmQueryClientSpuerviseNumber::RowNodeSum(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link && row > 0 && row < link->RowCount() ? link->Cells(1, row).trimmed().toInt() : 0;
}

// The library is loaded first because the download may call the platform.
void TfrmQueryClientSpuerviseNumber::tbDownloadClick()
{
    LoadSuperviseLibrary();
    DownloadEntPartners();
}

// A reply already in the cache is used again without a new request. A failed call's text that is
// no valid reply is dropped from the cache by the matching step, so the next press asks the
// platform again.
bool TfrmQueryClientSpuerviseNumber::DownloadEntPartners()
{
    const bool cached = FetchEntPartnerList();
    MatchEntPartnerNames();
    return cached;
}

// Works from the cache alone and sends no request: with nothing cached, or an unusable reply, the
// two platform columns stay as they are.
void TfrmQueryClientSpuerviseNumber::MatchEntPartnerNames()
{
    if (EntPartnerListCache().isEmpty())
        return;
    QJsonArray list;
    if (!CachedEntPartners(list))
        return;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (RowSelfID(row).isEmpty())
            continue;
        const QString corp = MainGrid->GetGridCell(scCorpID, row);
        for (const QJsonValue& v : list) {
            const QJsonObject o = v.toObject();
            // The number has to be a JSON string, since toString() gives an empty text for a JSON
            // number. The loop runs on after a hit, so the last of several equal numbers wins.
            if (!corp.isEmpty() && o.value(QLatin1String("partnerSeqNo")).toString() == corp) {
                MainGrid->SetGridCell(scCorpName, row, o.value(QLatin1String("partnerName")).toString());
                MainGrid->SetGridCell(scCustomNo, row, o.value(QLatin1String("partnerCustomNo")).toString());
            }
        }
    }
}

// The column decides: from scCorpID (3) on, the row is matched; in columns 0 to 2 a class is
// opened. A click on column 2 of a row without children does nothing.
void TfrmQueryClientSpuerviseNumber::OpenRow()
{
    const int row = MainGrid->Row();
    if (MainGrid->GetCurColIndex() >= scCorpID) {
        tbMatchClick();
        return;
    }
    if (MainGrid->GetGridCell(scRow, row).isEmpty() || RowNodeSum(row) <= 0)
        return;
    // The row's ID is taken before LoadData and FillGrid, which replace the link grid's content.
    m_stack.append(CurClassID);
    CurClassID = RowSelfID(row);
    if (LoadData())
        FillGrid();
    MainGrid->SetRow(1);
    ++Level;
}

void TfrmQueryClientSpuerviseNumber::ClassUp()
{
    GoUpLevel();
}

// Works out the parent from the IDs on screen and not from m_stack, which is only kept in step.
// Level begins at 1 and counts the steps down, so at 1 there is nowhere to go but out.
void TfrmQueryClientSpuerviseNumber::GoUpLevel()
{
    if (Level == 1) {
        close();
        return;
    }
    // An ID grows by five characters a level. A first row of 15 characters belongs to a class of
    // 10, whose parent is the first 5; one of 10 characters leads back to "00000". With 5 or
    // fewer, an empty ID included, the top is already shown and the window closes.
    const QString first = RowSelfID(1);
    if (first.size() <= 5) {
        close();
        return;
    }
    // Row 1 is a child of the class shown; its class's parent is what the way back shows.
    CurClassID = first.size() == 10 ? QStringLiteral("00000") : first.left(first.size() - 10);
    if (LoadData())
        FillGrid();
    MainGrid->SetRow(1);
    if (!m_stack.isEmpty())
        m_stack.removeLast();
    --Level;
}

// Searches the picker with the text of the current cell. The server stores the match first and the
// grid is changed only on success, so that it does not show a match that was refused. `picked`
// holds one record whenever the picker answers true.
void TfrmQueryClientSpuerviseNumber::tbMatchClick()
{
    const int row = MainGrid->Row();
    const QString selfId = RowSelfID(row);
    if (selfId.isEmpty())
        return;
    TBaseArray picked;
    if (!SelectEntPartner(QStringLiteral("C"), picked, MainGrid->GetGridCell(MainGrid->GetCurColIndex(), row)))
        return;
    const TBaseRecord& p = picked.first();
    const int r = ResultCode(
        CallServerByName(QStringLiteral("SrvSetPartnerSuperviseID"), {GetUserID(), GetCompanyID(), selfId, p.SelfID, 0}));
    if (r < 0)
        return;
    MainGrid->SetGridCell(scCorpID, row, p.SelfID);
    MainGrid->SetGridCell(scCorpName, row, p.LongName);
    MainGrid->SetGridCell(scCustomNo, row, p.CodeName);
}

// Reloads only when the editor answers true, because && skips LoadData otherwise.
void TfrmQueryClientSpuerviseNumber::tbEditClientClick()
{
    const QString selfId = RowSelfID(MainGrid->Row());
    if (selfId.isEmpty())
        return;
    if (OpenBasicInfoFromBill(this, 'B', selfId) && LoadData())
        FillGrid();
}

void TfrmQueryClientSpuerviseNumber::OpenRowDetail()
{
    tbEditClientClick();
}

// The window deletes itself on closing, which can happen within ShowQuery; the QPointer then turns
// null, so callers must expect a null result.
TfrmQueryClientSpuerviseNumber* ShowClientSpuerviseNumber(int rightNo, const QString& filterValue)
{
    QPointer<TfrmQueryClientSpuerviseNumber> w = new TfrmQueryClientSpuerviseNumber;
    w->ShowQuery(rightNo, filterValue, QStringLiteral("SelfID"), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}

// ---- the certificate dialog ---------------------------------------------------------------------

namespace {

struct CertParam {
    const char* name;
    const char* caption;
};
// Save pairs these with its values by position: entries 0 and 1 are the certificate numbers, 2 and
// 3 the address and port. A change of order has to be made in both places.
const CertParam kCertParams[] = {{"SpuerviseBureauEID", "监管码企业数字证书编号"},
                                 {"SpuerviseBureauDID", "监管码开发商数字证书编号"},
                                 {"SpuerviseBureauIP", "药商服务器地址"},
                                 {"SpuerviseBureauPort", "药商服务器端口"}};

} // namespace

TfrmEditSpuerviseNumberKey::TfrmEditSpuerviseNumberKey(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSpuerviseNumberKey"));
    setWindowTitle(QStringLiteral("激活监管平台数字证书"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(100);
        return e;
    };
    edtEID = edit("edtEID");
    edtDID = edit("edtDID");
    edtIP = edit("edtIP");
    edtPort = edit("edtPort");
    // The certificate numbers stay on the server: an empty field keeps the saved one.
    for (QLineEdit* e : {edtEID, edtDID}) {
        e->setEchoMode(QLineEdit::Password);
        e->setPlaceholderText(QStringLiteral("不修改请留空"));
    }
    edtIP->setText(GetSysParam(QStringLiteral("SpuerviseBureauIP"), QString()));
    edtPort->setText(GetSysParam(QStringLiteral("SpuerviseBureauPort"), QString()));
    btnTestServer = new QPushButton(QStringLiteral("使用测试服务器"), this);
    btnTestServer->setObjectName(QStringLiteral("btnTestServer"));
    btnOK = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Without this, Enter in an edit field would press one of the buttons, as QDialog makes push
    // buttons auto-default.
    for (QPushButton* b : {btnTestServer, btnOK, btnCancel})
        b->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("企业数字证书编号"), edtEID);
    form->addRow(QStringLiteral("开发商数字证书编号"), edtDID);
    form->addRow(QStringLiteral("药商服务器地址"), edtIP);
    form->addRow(QStringLiteral("药商服务器端口"), edtPort);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnTestServer);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    // Only fills the two fields; nothing is stored until the save button is pressed.
    connect(btnTestServer, &QPushButton::clicked, this, [this] {
        edtIP->setText(QLatin1String(kSuperviseTestServer));
        edtPort->setText(QStringLiteral("12764"));
    });
    // A failed save leaves the dialog open with the entries still in it.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Save()) {
            Saved = true;
            accept();
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Address and port are trimmed and written even when empty; an empty certificate field is skipped
// instead.
bool TfrmEditSpuerviseNumberKey::Save()
{
    const QString values[] = {edtEID->text(), edtDID->text(), edtIP->text().trimmed(), edtPort->text().trimmed()};
    bool ok = true;
    for (size_t i = 0; i < std::size(kCertParams); ++i) {
        if (i < 2 && values[i].isEmpty())
            continue;
        // The call stands left of && so that it runs for every value: if the address fails, the
        // port is still written and `ok` stays false.
        ok = SetSysParam(QLatin1String(kCertParams[i].name), values[i], QString::fromUtf8(kCertParams[i].caption)) >= 0 && ok;
    }
    // Also needed after a failure, since part of the parameters may have been stored.
    LoadSysParams();
    if (!ok) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("保存失败！"), QStringLiteral("myok"), answer, QStringLiteral("stop"));
    }
    return ok;
}

// True only after a complete save; cancelling or closing the dialog gives false.
bool ShowSpuerviseCertSetup()
{
    TfrmEditSpuerviseNumberKey dialog;
    ExecModal(dialog);
    return dialog.Saved;
}

} // namespace ycb::supervision
