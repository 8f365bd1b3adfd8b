/*
 * Supplies the shared frame of the chain's list windows and record dialogs. A list window is
 * prepared by SetUpChainWindow, given its tools and row handler, and then loaded and shown by
 * OpenRecordList; FillRecordRows turns the loaded QueryDataSet into grid rows plus a parallel link
 * grid that carries the IDs. Filters come from ChainPickers, whose stored IDs suit
 * StartsWithFilter: the root is kept as an empty ID, and an empty ID adds no condition.
 * TChainRecordDialog owns its own ChainPickers and reports a stored record through Saved.
 */
#include "chain/ChainDialogs.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "forms/MessageForm.h"
#include "forms/QueryToolItems.h"
#include "core/login/LoginContext.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace ycb::chain {

// Only cancel is connected here; the caller connects `yes` and writes its progress or errors into
// `status`.
void AddStatusAndButtons(QDialog& dialog, QBoxLayout* root, QLabel*& status, QPushButton*& yes, QPushButton*& cancel)
{
    status = new QLabel(&dialog);
    status->setObjectName(QStringLiteral("lblStatus"));
    root->addWidget(status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    yes = new QPushButton(QStringLiteral("确定"), &dialog);
    yes->setObjectName(QStringLiteral("bbYes"));
    cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    buttons->addWidget(yes);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

bool OwnCompanyChosen(const QString& chosenCompanyId)
{
    // The user test comes first, so "00000" passes whatever company is chosen; anyone else needs
    // an exact match with the login company.
    if (GetUserID() == QLatin1String("00000") || chosenCompanyId == GetCompanyID())
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
    return false;
}

QHBoxLayout* SetUpChainWindow(TfrmBaseQueryForm& window, const char* objectName, const QString& title)
{
    window.setObjectName(QLatin1String(objectName));
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.QueryOptions = 0;
    window.QueryTitle = title;
    window.setWindowTitle(title);
    window.lblCaption->setText(title);
    window.FilterDataSet = &window.QueryDataSet;
    auto* row = new QHBoxLayout;
    if (auto* panel = qobject_cast<QHBoxLayout*>(window.pnlTitle->layout()))
        panel->insertLayout(1, row);
    return row;
}

void UseRecordTools(TfrmBaseQueryForm& window, std::function<void(bool)> edit, std::function<void()> remove)
{
    UseToolItems(window, {{"tbAdd", "添加", [edit] { edit(true); }},
                          {"tbEdit", "修改", [edit] { edit(false); }},
                          {"tbDel", "删除", std::move(remove)},
                          {"tbRefresh", nullptr, {}}});
    // The selector is filled before the signal is connected, so filling it does not post a refresh
    // through this handler.
    window.LoadCompanySelector(QString());
    QObject::connect(window.cbxCompany, &QComboBox::currentIndexChanged, &window, [&window] { window.PostRefresh(); });
}

void FollowRecordRows(TfrmBaseQueryForm& window, int idCol, std::function<void()> after)
{
    // `after` runs last on purpose: it can switch off a tool that the row's ID has just enabled.
    // Without a link grid, or with an ID of 0, both tools are off.
    window.MainGrid->OnSelectCell = [&window, idCol, after](QObject*, int, int row, bool&) {
        const TStringExGrid* link = window.MainGrid->LinkGrid();
        const bool has = link && ParseInt(link->Cells(idCol, row)) != 0;
        window.ToolItem(QStringLiteral("tbEdit"))->setEnabled(has);
        window.ToolItem(QStringLiteral("tbDel"))->setEnabled(has);
        if (after)
            after();
    };
}

bool FillRecordRows(TfrmBaseQueryForm& window, const std::function<void(int, TStringExGrid&, const RecordField&)>& fill)
{
    TStringExGrid* grid = window.MainGrid;
    // The old rows go first, so an inactive data set leaves an empty grid and still returns true.
    grid->ClearAllRows();
    TStringExGrid* link = grid->LinkGrid();
    TClientDataSet& data = window.QueryDataSet;
    int row = 0;
    try {
        if (data.Active() && link) {
            const RecordField field = [&data](const char* name) { return data.FieldByName(QLatin1String(name)).AsString(); };
            for (data.First(); !data.Eof(); data.Next()) {
                ++row;
                // Row 0 is the header, and the grid grows before `fill` writes to it. Record 5
                // keeps 28 rows; record 30 gives 32, which leaves row 31 empty.
                grid->SetRowCount(qMax(28, row + 2));
                fill(row, *link, field);
            }
        }
    } catch (const std::exception&) {
        // Rows filled before the failing record stay in the grid; the caller learns of the partial
        // list only from this result.
        return false;
    }
    grid->SetRowCount(qMax(28, row + 2));
    return true;
}

QString StartsWithFilter(std::initializer_list<std::pair<const char*, QString>> columns)
{
    QStringList parts;
    // IDs extend their parent's ID, so a class finds its members: 00001 gives LIKE '00001%', which
    // matches 0000100001. Quotes in an ID are doubled to keep the literal closed, and conditions
    // are joined with AND; with all IDs empty the filter is empty.
    for (const auto& [column, id] : columns)
        if (!id.isEmpty())
            parts << QLatin1String(column) + QStringLiteral(" LIKE '") + QString(id).replace(u'\'', QStringLiteral("''"))
                         + QStringLiteral("%'");
    return parts.join(QStringLiteral(" AND "));
}

bool OpenRecordList(TfrmBaseQueryForm& window, int rightNo, const QString& parentClass)
{
    window.RightNo = rightNo;
    window.FilterField = QStringLiteral("SelfID");
    window.FilterValue = parentClass;
    window.SetupQueryGrid();
    window.MainGrid->LoadColCustom(QString());
    {
        TStockWaitCursor cursor;
        if (!window.LoadData()) {
            // A window from SetUpChainWindow is deleted once closed, so the caller must not use it
            // after false.
            window.close();
            return false;
        }
        window.ShowQueryData();
    }
    window.ShowForm();
    return true;
}

TChainRecordDialog::TChainRecordDialog(const char* objectName, const QString& title, QWidget* parent)
    : TfrmBaseForm(parent), Pickers(new ChainPickers(this))
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(title);
    auto* root = new QVBoxLayout(this);
    m_fields = new QGridLayout;
    root->addLayout(m_fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel}) {
        // Without this a focused button would take Enter as a click; now the key reaches
        // keyPressEvent, which moves the focus on.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TChainRecordDialog::AddField(QWidget* label, QWidget* field)
{
    m_fields->addWidget(label, m_rows, 0);
    m_fields->addWidget(field, m_rows++, 1);
}

void TChainRecordDialog::AddField(QWidget* label, QBoxLayout* fields)
{
    m_fields->addWidget(label, m_rows, 0);
    m_fields->addLayout(fields, m_rows++, 1);
}

// Saved is set before accept() so that it already holds when the dialog's exec returns.
void TChainRecordDialog::Done()
{
    Saved = true;
    accept();
}

void TChainRecordDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

ChainPickers::ChainPickers(QWidget* owner) : QObject(owner) {}

TExEdit* ChainPickers::Add(QWidget* parent, const char* name, QChar kind, int filterMode, quint16 flags, bool clearOnBlank)
{
    auto* e = new TExEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->Button().SetVisible(true);
    e->OnButtonClick = [this, e](QObject*) { Choose(e); };
    e->installEventFilter(this);
    if (clearOnBlank)
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // Only blank text forgets the ID; any other typed text leaves the last picked ID in
            // force.
            if (e->text().trimmed().isEmpty())
                m_ids[e].clear();
        });
    m_specs.insert(e, {kind, filterMode, flags});
    return e;
}

bool ChainPickers::Choose(TExEdit* edit)
{
    const Spec s = m_specs.value(edit);
    ycb::TBaseArray picks;
    const QString company = Company ? Company() : GetCompanyID();
    // A cancelled or empty pick returns here, before the edit's ID and text are touched.
    if (!SelectBasic(s.kind, QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, s.flags, picks, s.filterMode, QString(),
                     QString(), QString(), company)
        || picks.isEmpty())
        return false;
    const QString id = picks.front().SelfID.trimmed();
    m_ids[edit] = id == QLatin1String("00000") ? QString() : id;
    edit->setText(picks.front().LongName);
    // Called after both ID and text are stored, so the handler can read Id(edit) and refilter at
    // once.
    if (OnPicked)
        OnPicked(edit);
    return true;
}

bool ChainPickers::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<TExEdit*>(watched);
    if (e && m_specs.contains(e)) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Choose(e);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The picker opens from the event loop, after this key event has been delivered;
                // with `e` as context the call is dropped if the edit is destroyed first.
                // Returning true keeps Enter from also moving the focus in a TChainRecordDialog.
                QTimer::singleShot(0, e, [this, e] { Choose(e); });
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ycb::chain
