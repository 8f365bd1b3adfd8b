// The online mall's record dialogs: notices "基本信息--通知公告" ('N'), columns "基本信息--专栏"
// ('H', with their goods) and stores "基本信息--商城多门店" ('8'). Notices and columns keep one
// picture in cloud storage: a picture replaced before the save is deleted at once unless it is
// the stored one, which only a successful save deletes.
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/Pictures.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/Pinyin.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/ObjectStorage.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/PositionEdit.h"
#include "masterdata/PickerField.h"
#include "masterdata/SelectHooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

// ---- picker fields ------------------------------------------------------------------------------

TPickerField::TPickerField(QLineEdit* field, TPick pick, bool trimmed, bool enterPicks)
    : QObject(field), Field(field), m_pick(std::move(pick)), m_trimmed(trimmed), m_enterPicks(enterPicks)
{
    QAction* a = field->addAction(QIcon(), QLineEdit::TrailingPosition);
    a->setObjectName(field->objectName() + QStringLiteral("Button"));
    connect(a, &QAction::triggered, this, [this] { Pick(QString()); });
    field->installEventFilter(this);
    connect(field, &QLineEdit::editingFinished, this, [this] { Leave(); });
    PickTypedOnEnter(field, [this](const QString& typed) { Pick(typed); });
}

void PickTypedOnEnter(QLineEdit* box, std::function<void(const QString& typed)> pick)
{
    // The box is modified only by typing: a text the program sets (the picked name) is not.
    QObject::connect(box, &QLineEdit::returnPressed, box, [box, pick] {
        const QString typed = box->text().trimmed();
        if (!box->isModified() || typed.isEmpty())
            return;
        box->setModified(false);
        pick(typed);
    });
}

void TPickerField::Pick(const QString& typed)
{
    if (!Field->isEnabled())
        return;
    QString id, name;
    if (m_pick(typed, id, name)) {
        ID = id;
        Field->setText(name);
    }
}

void TPickerField::Leave()
{
    const QString t = m_trimmed ? Field->text().trimmed() : Field->text();
    if (t.isEmpty())
        ID.clear();
}

void TPickerField::Set(const QString& id, const QString& name)
{
    ID = id;
    Field->setText(name);
}

bool TPickerField::eventFilter(QObject* watched, QEvent* e)
{
    const bool ours = e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::KeyPress;
    if (ours && watched == Field) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            Pick(QString());
            return true;
        }
        const int key = static_cast<QKeyEvent*>(e)->key();
        // A typed text goes to the pick by name (PickTypedOnEnter); Enter on a given one browses.
        if (m_enterPicks && (key == Qt::Key_Return || key == Qt::Key_Enter) && !Field->isModified())
            Pick(QString());
    }
    return QObject::eventFilter(watched, e);
}

TPickerField::TPick BasicPick(QChar kind, const QString& root, quint16 flags, int filter)
{
    return [=](const QString& typed, QString& id, QString& name) {
        ycb::TBaseArray picks;
        // A typed name takes its record, else the picker opens on it; without one it browses.
        if (!SelectBasicRecords(kind, typed.isEmpty() ? QLatin1Char('0') : kNameTyped, typed, root, flags, filter, picks))
            return false;
        id = picks.first().SelfID;
        name = picks.first().LongName;
        return true;
    };
}

TPickerField::TPick PartnerClassPick()
{
    return [](const QString& typed, QString& id, QString& name) {
        ycb::TBaseArray picks;
        if (!SelectBasicRecords('B', '0', typed, QStringLiteral("00000"), 16649, 0, picks))
            return false;
        if (!ycb::IsClassRecord(QStringLiteral("AAAAABY"), picks.first().SelfID)) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("只能选择分类!"), QStringLiteral("myok"), answer);
            return false;
        }
        id = picks.first().SelfID;
        name = picks.first().LongName;
        return true;
    };
}

namespace mall {
namespace {

const QString kAllStock = QStringLiteral("全部仓库");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString flagText(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

QString fieldText(TClientDataSet& data, const char* name)
{
    TField* f = data.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

// A date picker and a time picker that together make one moment.
struct MomentField {
    QDateEdit* date;
    QTimeEdit* time;
    QString Text() const
    {
        return date->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time->time().toString(QStringLiteral("HH:mm:ss"));
    }
    void Set(const QDateTime& t)
    {
        date->setDate(t.date());
        time->setTime(t.time());
    }
    void SetEnabled(bool on)
    {
        date->setEnabled(on);
        time->setEnabled(on);
    }
};

// The picture of a notice or column: its address field with upload and view buttons.
class PictureField {
public:
    PictureField(TfrmMasterEditDialog* dialog, const QString& hint) : m_dialog(dialog)
    {
        edtOssPicUrl = new QLineEdit(dialog);
        edtOssPicUrl->setObjectName(QStringLiteral("edtOssPicUrl"));
        edtOssPicUrl->setMaxLength(200);
        edtOssPicUrl->setReadOnly(true);
        edtOssPicUrl->setToolTip(hint);
        spUploadPic1 = new QPushButton(QStringLiteral("上传"), dialog);
        spUploadPic1->setObjectName(QStringLiteral("spUploadPic1"));
        spLookOssPic1 = new QPushButton(QStringLiteral("查看"), dialog);
        spLookOssPic1->setObjectName(QStringLiteral("spLookOssPic1"));
        for (QPushButton* b : {spUploadPic1, spLookOssPic1})
            b->setAutoDefault(false);
        edtOssPicUrl->installEventFilter(dialog);
        QObject::connect(spUploadPic1, &QPushButton::clicked, dialog, [this] { Upload(); });
        QObject::connect(spLookOssPic1, &QPushButton::clicked, dialog, [this] { Look(); });
    }

    QWidget* Row(QWidget* parent) const
    {
        auto* w = new QWidget(parent);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edtOssPicUrl, 1);
        h->addWidget(spUploadPic1);
        h->addWidget(spLookOssPic1);
        return w;
    }

    // Delete or Backspace empties the whole field.
    bool Key(QObject* watched, QEvent* e)
    {
        if (watched != edtOssPicUrl || e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
            return false;
        if (edtOssPicUrl->isEnabled())
            edtOssPicUrl->clear();
        return true;
    }

    void Load(const QString& url)
    {
        LoadedUrl = url;
        edtOssPicUrl->setText(url);
    }

    // After a save answered 0: the stored picture goes when the record now holds another or none.
    void Saved()
    {
        if (!LoadedUrl.isEmpty() && edtOssPicUrl->text() != LoadedUrl)
            ycb::DeleteOssFile(LoadedUrl);
    }

    QLineEdit* edtOssPicUrl;
    QPushButton *spUploadPic1, *spLookOssPic1;
    QString LoadedUrl;

private:
    void Upload()
    {
        if (m_dialog->SelfID.isEmpty()) {
            QString answer;
            ShowMessageForm(QStringLiteral("提示"), QStringLiteral("必须先保存后修改模式才能上传图片！"), QStringLiteral("myok"), answer);
            return;
        }
        QFileDialog files(m_dialog, QString(), QString(), QStringLiteral("All Image File (*.bmp *.jpg *.jpeg)"));
        files.setObjectName(QStringLiteral("OpenPictureDialog1"));
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setFileMode(QFileDialog::ExistingFile);
        if (ExecModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty())
            return;
        QString address;
        if (!ycb::UploadFileToOss(files.selectedFiles().first(), CreateGuidText() + QStringLiteral(".jpg"), address))
            return;
        const QString before = edtOssPicUrl->text();
        edtOssPicUrl->setText(address);
        if (!before.isEmpty() && before != LoadedUrl)
            ycb::DeleteOssFile(before);
    }

    void Look()
    {
        const QString url = edtOssPicUrl->text().trimmed();
        if (url.isEmpty())
            return;
        QImage picture;
        picture.loadFromData(FetchPictureAddress(url), "JPG");
        QDialog view(m_dialog);
        view.setObjectName(QStringLiteral("frmBasicPicture"));
        view.setWindowTitle(QStringLiteral("图片"));
        auto* lay = new QVBoxLayout(&view);
        auto* ImageOss = new QLabel(&view);
        ImageOss->setObjectName(QStringLiteral("ImageOss"));
        ImageOss->setPixmap(QPixmap::fromImage(picture));
        lay->addWidget(ImageOss);
        ExecModal(view);
    }

    TfrmMasterEditDialog* m_dialog;
};

// What notices and columns share: the name with its pinyin code, the two moments, the
// picture and the memo.
class MallDialogBase : public TfrmMasterEditDialog {
public:
    MallDialogBase(QChar kind, const QString& caption, const QString& nameCaption, const QString& pictureHint)
        : TfrmMasterEditDialog(kind, caption), Picture(this, pictureHint)
    {
        EditFull = AddEdit(QStringLiteral("EditFull"), nameCaption, 100);
        EditBopomofo = AddEdit(QStringLiteral("EditBopomofo"), QStringLiteral("拼音编码"), 30);
        connect(EditFull, &QLineEdit::editingFinished, this,
                [this] { EditBopomofo->setText(ycb::GetPinYinCode(EditFull->text())); });
        const QDateTime now(GetBusinessDate(), QTime::currentTime());
        auto moment = [&](const QString& name) {
            MomentField m{new QDateEdit(this), new QTimeEdit(this)};
            m.date->setObjectName(QStringLiteral("dd") + name);
            m.time->setObjectName(QStringLiteral("dt") + name);
            m.date->setCalendarPopup(true);
            m.date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            m.time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            m.Set(now);
            return m;
        };
        StartTime = moment(QStringLiteral("StartTime"));
        EndTime = moment(QStringLiteral("EndTime"));
        EditMemo = new QPlainTextEdit(this);
        EditMemo->setObjectName(QStringLiteral("EditMemo"));
    }

    QWidget* MomentRow(const MomentField& m)
    {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(m.date);
        h->addWidget(m.time);
        return w;
    }

    // The two moments' fields, then the check boxes made so far on one row.
    void AddMomentsAndChecks()
    {
        AddField(QStringLiteral("开始时间"), MomentRow(StartTime));
        AddField(QStringLiteral("结束时间"), MomentRow(EndTime));
        auto* checks = new QWidget(this);
        auto* h = new QHBoxLayout(checks);
        h->setContentsMargins(0, 0, 0, 0);
        for (QCheckBox* b : Checks)
            h->addWidget(b);
        AddField(QString(), checks, 2);
    }

    QCheckBox* AddCheck(const QString& name, const QString& caption)
    {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(name);
        Checks << b;
        return b;
    }

    // The fields a loaded record shows: the name, its pinyin code except in an add, both moments
    // where stored, the check boxes, the picture and the memo.
    void ShowCommon(TClientDataSet& data, const QList<QPair<QCheckBox*, const char*>>& checks)
    {
        EditFull->setText(fieldText(data, "LongName"));
        if (Operation != 'A')
            EditBopomofo->setText(fieldText(data, "Bopomofo"));
        for (auto [m, column] : {std::pair{&StartTime, "StartTime"}, std::pair{&EndTime, "EndTime"}}) {
            TField* f = data.FindField(QLatin1String(column));
            if (f && !f->IsNull() && f->AsDateTime().isValid() && f->AsDateTime().date().year() > 1900)
                m->Set(f->AsDateTime());
        }
        for (const auto& c : checks)
            c.first->setChecked(fieldText(data, c.second).trimmed() == QLatin1String("1"));
        Picture.Load(fieldText(data, "OssPicUrl"));
        EditMemo->setPlainText(fieldText(data, "Memo"));
    }

    // The name checks of both dialogs; the message for a blank name reads the notice's words.
    bool CheckName()
    {
        if (EditFull->text().trimmed() == kAllStock) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为全部仓库!"));
            EditFull->setFocus();
            return false;
        }
        if (IsBlank(EditFull->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("通知标题不能为空!"));
            EditFull->setFocus();
            return false;
        }
        return true;
    }

    // Loads the record for every opening but an add without copy (whose proposed code is not
    // shown); false when nothing was loaded.
    bool LoadShown(const std::function<void()>& show)
    {
        if (!LoadBasicInfoRecord(KindLetter, SelfID, Data))
            return false;
        if (Operation == 'A' && CopyFlag == 0)
            return true;
        show();
        return true;
    }

    bool Open(const std::function<bool()>& load, const std::function<void()>& viewOnly)
    {
        return OpenWith(load, viewOnly, EditFull);
    }

    QString WorkingID() const { return Operation == 'A' ? ParentID : SelfID; }

    // View only: the name and memo read-only, `fields`, the check boxes, the picture and the
    // save button disabled.
    void SetViewOnly(std::initializer_list<QWidget*> fields)
    {
        EditFull->setReadOnly(true);
        EditMemo->setReadOnly(true);
        for (QWidget* w : fields)
            w->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{Picture.edtOssPicUrl, Ok_Button})
            w->setEnabled(false);
        for (QCheckBox* b : Checks)
            b->setEnabled(false);
    }

    // The hidden link columns: the common ones and 8, the picture's address.
    bool HiddenValue(int column, QString& text) const
    {
        if (column != 8)
            return LinkValue(column, text);
        text = Picture.edtOssPicUrl->text();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        return Picture.Key(watched, e) || TfrmMasterEditDialog::eventFilter(watched, e);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Esc asks to save only from the name fields; elsewhere it closes the dialog.
        if (event->key() == Qt::Key_Escape && !EscapeAsks.contains(focusWidget())) {
            reject();
            return;
        }
        TfrmMasterEditDialog::keyPressEvent(event);
    }

    QLineEdit *EditFull, *EditBopomofo;
    MomentField StartTime, EndTime;
    PictureField Picture;
    QPlainTextEdit* EditMemo;
    QList<QCheckBox*> Checks;
    QList<QWidget*> EscapeAsks;
    TClientDataSet Data;
};

// ---- notices ------------------------------------------------------------------------------------

class TfrmBasicInfoNotice : public MallDialogBase {
public:
    TfrmBasicInfoNotice()
        : MallDialogBase('N', QStringLiteral("基本信息--通知公告"), QStringLiteral("通知标题"),
                         QStringLiteral("通知公告图片要求：JPG，推荐662X350"))
    {
        edtNoticeSort = AddNumberEdit(QStringLiteral("edtNoticeSort"), QStringLiteral("通知排序"), 9, false);
        edtNoticeSort->setText(QStringLiteral("0"));
        cbxIsExhibition = AddCheck(QStringLiteral("cbxIsExhibition"), QStringLiteral("是否展示"));
        cbxIsPicture = AddCheck(QStringLiteral("cbxIsPicture"), QStringLiteral("是否图片"));
        cbxIsShopping = AddCheck(QStringLiteral("cbxIsShopping"), QStringLiteral("适用速采商城"));
        cbxIsOrderGoods = AddCheck(QStringLiteral("cbxIsOrderGoods"), QStringLiteral("适用速采铺"));
        AddMomentsAndChecks();
        memTextContent = new QPlainTextEdit(this);
        memTextContent->setObjectName(QStringLiteral("memTextContent"));
        AddField(QStringLiteral("内　　容"), memTextContent, 2);
        AddField(QStringLiteral("图片地址 (通知公告图片要求：JPG，推荐662X350)"), Picture.Row(this), 2);
        AddField(QStringLiteral("备　　注"), EditMemo, 2);
        EscapeAsks = {EditFull, EditBopomofo, edtNoticeSort};
    }

    bool Open()
    {
        return MallDialogBase::Open([this] { return LoadShown([this] { Show(); }); },
                                    [this] { SetViewOnly({edtNoticeSort, memTextContent}); });
    }

    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        if (hidden)
            return HiddenValue(column, text);
        switch (column) {
        case 1: text = EditFull->text(); return true;
        case 2: text = edtNoticeSort->text(); return true;
        case 3: text = QDateTime::currentDateTime().toString(kDateTimeFormat); return true;
        case 4: text = BoolToYesNo(cbxIsExhibition->isChecked()); return true;
        case 5: text = memTextContent->toPlainText(); return true;
        case 6: text = BoolToYesNo(cbxIsPicture->isChecked()); return true;
        case 7: text = Picture.edtOssPicUrl->text(); return true;
        case 9: text = EditMemo->toPlainText(); return true;
        default: return false;
        }
    }

protected:
    bool SaveRecord() override
    {
        if (!CheckName())
            return false;
        if (memTextContent->toPlainText().size() > 256 || EditMemo->toPlainText().size() > 256) {
            Warn(QStringLiteral("警告！"), QStringLiteral("内容和备注不能超过256个字符!"));
            return false;
        }
        NewID.clear();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int code = SrvSaveBasicRecord(
            3082,
            {GetUserID(), GetCompanyID(), AppInfo().IndustryCode, ModifyFlag, WorkingID(), QStringLiteral("AAAACHG"),
             EditFull->text(), QString(), EditFull->text(), edtNoticeSort->text(), StartTime.Text(), EndTime.Text(),
             flagText(cbxIsExhibition), memTextContent->toPlainText(), flagText(cbxIsPicture), Picture.edtOssPicUrl->text(),
             flagText(cbxIsShopping), flagText(cbxIsOrderGoods), EditMemo->toPlainText(), EditBopomofo->text(), RowNo},
            NewID);
        QApplication::restoreOverrideCursor();
        if (code == 0)
            Picture.Saved();
        return FinishSave(code, PositionSaveMessages(), [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    void Show()
    {
        ShowCommon(Data, {{cbxIsExhibition, "IsExhibition"}, {cbxIsPicture, "IsPicture"}, {cbxIsShopping, "IsShopping"},
                          {cbxIsOrderGoods, "IsOrderGoods"}});
        edtNoticeSort->setText(fieldText(Data, "NoticeSort"));
        memTextContent->setPlainText(fieldText(Data, "TextContent"));
    }

    QLineEdit* edtNoticeSort;
    QCheckBox *cbxIsExhibition, *cbxIsPicture, *cbxIsShopping, *cbxIsOrderGoods;
    QPlainTextEdit* memTextContent;
};

// ---- columns ------------------------------------------------------------------------------------

enum ColumnGridCol { cgRow = 0, cgCode, cgName, cgUnit, cgQty, cgPrice, cgSum, cgMemo, cgCount };
constexpr int kWareIdRole = Qt::UserRole + 1;
constexpr int kUnitIdRole = Qt::UserRole + 2;

class TfrmBasicInfoColumn : public MallDialogBase {
public:
    TfrmBasicInfoColumn()
        : MallDialogBase('H', QStringLiteral("基本信息--专栏"), QStringLiteral("专栏名称"),
                         QStringLiteral("专栏图片尺寸要求：JPG，推荐702X140"))
    {
        edtTitleType = AddNumberEdit(QStringLiteral("edtTitleType"), QStringLiteral("专栏类型"), 9, false);
        edtColumnSort = AddNumberEdit(QStringLiteral("edtColumnSort"), QStringLiteral("排序号"), 9, false);
        edtTitleType->setText(QStringLiteral("0"));
        edtColumnSort->setText(QStringLiteral("0"));
        cbxIsDisplay = AddCheck(QStringLiteral("cbxIsDisplay"), QStringLiteral("是否显示"));
        cbxIsPicture = AddCheck(QStringLiteral("cbxIsPicture"), QStringLiteral("是否图片"));
        cbxIsSpecial = AddCheck(QStringLiteral("cbxIsSpecial"), QStringLiteral("是否特价"));
        cbxIsShopping = AddCheck(QStringLiteral("cbxIsShopping"), QStringLiteral("适用速采商城"));
        cbxIsOrderGoods = AddCheck(QStringLiteral("cbxIsOrderGoods"), QStringLiteral("适用速采铺"));
        AddMomentsAndChecks();
        AddField(QStringLiteral("图片地址 (专栏图片尺寸要求：JPG，推荐702X140)"), Picture.Row(this), 2);
        edtColumnUrl = new QLineEdit(this);
        edtColumnUrl->setObjectName(QStringLiteral("edtColumnUrl"));
        edtColumnUrl->setMaxLength(200);
        AddField(QStringLiteral("专栏地址"), edtColumnUrl, 2);
        edtPersonName = AddEdit(QStringLiteral("edtPersonName"), QStringLiteral("业 务 员"), 50);
        m_person = new TPickerField(edtPersonName, BasicPick('E', QStringLiteral("00000"), 272), true, true);
        AddField(QStringLiteral("备　　注"), EditMemo, 2);
        ColumnGrid = new QTableWidget(10, cgCount, this);
        ColumnGrid->setObjectName(QStringLiteral("ColumnGrid"));
        ColumnGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                               QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"),
                                               QStringLiteral("金额"), QStringLiteral("备注")});
        ColumnGrid->verticalHeader()->hide();
        ColumnGrid->installEventFilter(this);
        AddField(QString(), ColumnGrid, 2);
        ClearGrid(10);
        connect(ColumnGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { OpenPicker(row, col, false); });
        connect(ColumnGrid, &QTableWidget::currentCellChanged, this,
                [this](int, int, int previousRow, int) { LeaveRow(previousRow); });
        EscapeAsks = {EditFull, EditBopomofo, edtTitleType, edtColumnSort};
    }

    bool Open()
    {
        return MallDialogBase::Open([this] { return LoadShown([this] { Show(); }); },
                                    [this] { SetViewOnly({edtTitleType, edtColumnSort, edtColumnUrl, edtPersonName}); });
    }

    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        if (hidden)
            return HiddenValue(column, text);
        switch (column) {
        case 1: text = EditFull->text(); return true;
        case 2: text = edtTitleType->text(); return true;
        case 4: text = edtColumnSort->text(); return true;
        case 5: text = QDateTime::currentDateTime().toString(kDateTimeFormat); return true;
        case 6: text = BoolToYesNo(cbxIsDisplay->isChecked()); return true;
        case 7: text = BoolToYesNo(cbxIsPicture->isChecked()); return true;
        case 8: text = BoolToYesNo(cbxIsSpecial->isChecked()); return true;
        case 9: text = Picture.edtOssPicUrl->text(); return true;
        case 10: text = edtColumnUrl->text(); return true;
        case 11: text = edtPersonName->text(); return true;
        case 12: text = EditMemo->toPlainText(); return true;
        default: return false;
        }
    }

    QTableWidget* ColumnGrid = nullptr;

protected:
    bool SaveRecord() override
    {
        if (!CheckName())
            return false;
        LeaveRow(ColumnGrid->currentRow());
        for (int r = 0; r < ColumnGrid->rowCount(); ++r)
            if (!WareID(r).isEmpty() && IsDuplicateWareRow(r)) {
                Warn(QStringLiteral("警告！"), QStringLiteral("有商品和单位都相同的重复行。请检查!"));
                return false;
            }
        if (cbxIsSpecial->isChecked())
            for (int r = 0; r < ColumnGrid->rowCount(); ++r)
                if (!WareID(r).isEmpty() && ParseFloat(Cell(r, cgPrice)) == 0) {
                    Warn(QStringLiteral("错误"), QStringLiteral("特价商品必须录入商品单价!"));
                    return false;
                }
        NewID.clear();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int code = SrvSaveBasicRecord(
            3083,
            {GetUserID(), GetCompanyID(), AppInfo().IndustryCode, ModifyFlag, WorkingID(), QStringLiteral("AAAACHI"),
             EditFull->text(), QString(), EditFull->text(), edtTitleType->text(), edtColumnSort->text(), StartTime.Text(),
             EndTime.Text(), flagText(cbxIsDisplay), flagText(cbxIsPicture), flagText(cbxIsSpecial),
             Picture.edtOssPicUrl->text(), edtColumnUrl->text(), flagText(cbxIsShopping), flagText(cbxIsOrderGoods),
             EditMemo->toPlainText(), m_person->ID, EditBopomofo->text(), RowNo},
            NewID);
        QApplication::restoreOverrideCursor();
        if (code == 0)
            Picture.Saved();
        if (!FinishSave(code, PositionSaveMessages(), [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); }))
            return false;
        SaveColumnWares(NewID);
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == ColumnGrid && e->type() == QEvent::KeyPress && GridKey(static_cast<QKeyEvent*>(e)))
            return true;
        return MallDialogBase::eventFilter(watched, e);
    }

private:
    QString Cell(int r, int c) const
    {
        const QTableWidgetItem* it = ColumnGrid->item(r, c);
        return it ? it->text() : QString();
    }
    void SetCell(int r, int c, const QString& text)
    {
        QTableWidgetItem* it = ColumnGrid->item(r, c);
        if (!it) {
            it = new QTableWidgetItem;
            ColumnGrid->setItem(r, c, it);
        }
        it->setText(text);
    }
    QString WareID(int r) const
    {
        const QTableWidgetItem* it = ColumnGrid->item(r, cgRow);
        return it ? it->data(kWareIdRole).toString() : QString();
    }
    QString UnitID(int r) const
    {
        const QTableWidgetItem* it = ColumnGrid->item(r, cgRow);
        return it ? it->data(kUnitIdRole).toString() : QString();
    }
    void SetIDs(int r, const QString& ware, const QString& unit)
    {
        ColumnGrid->item(r, cgRow)->setData(kWareIdRole, ware);
        ColumnGrid->item(r, cgRow)->setData(kUnitIdRole, unit);
    }
    void NumberRow(int r)
    {
        auto* it = new QTableWidgetItem(QString::number(r + 1));
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        ColumnGrid->setItem(r, cgRow, it);
        for (int c : {cgCode, cgName, cgUnit, cgSum}) {
            auto* cell = new QTableWidgetItem;
            if (c == cgSum || c == cgUnit)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            ColumnGrid->setItem(r, c, cell);
        }
    }
    void ClearGrid(int rows)
    {
        ColumnGrid->clearContents();
        ColumnGrid->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            NumberRow(r);
    }
    void AppendRow()
    {
        const int r = ColumnGrid->rowCount();
        ColumnGrid->setRowCount(r + 1);
        NumberRow(r);
    }
    void ClearRow(int r)
    {
        for (int c = cgCode; c < cgCount; ++c)
            SetCell(r, c, QString());
        SetIDs(r, QString(), QString());
    }

    bool IsDuplicateWareRow(int r) const
    {
        for (int o = 0; o < ColumnGrid->rowCount(); ++o)
            if (o != r && WareID(o) == WareID(r) && UnitID(o) == UnitID(r))
                return true;
        return false;
    }

    // Leaving a row: a row without a name is cleared, then its amount is quantity x price.
    void LeaveRow(int r)
    {
        if (r < 0 || r >= ColumnGrid->rowCount())
            return;
        if (Cell(r, cgName).isEmpty()) {
            ClearRow(r);
            return;
        }
        SetCell(r, cgSum, RoundByKindText(3, ParseFloat(Cell(r, cgQty)) * ParseFloat(Cell(r, cgPrice))));
    }

    void TakeWare(int r, const ycb::TBaseRecord& w)
    {
        SetCell(r, cgCode, w.CodeName);
        SetCell(r, cgName, w.LongName);
        SetCell(r, cgUnit, w.UnitName);
        SetIDs(r, w.SelfID, w.UnitID);
    }

    void OpenPicker(int r, int c, bool byEnter)
    {
        if (Operation == 'R' || r < 0)
            return;
        if (c == cgCode || c == cgName) {
            QChar mode = '0';
            QString text;
            if (byEnter && !Cell(r, c).isEmpty()) {
                mode = c == cgCode ? '1' : '2';
                text = Cell(r, c);
            }
            ycb::TBaseArray picks;
            if (!SelectBasicRecords('P', mode, text, QStringLiteral("00000"), 4129, 0, picks))
                return;
            if (picks.size() == 1) {
                TakeWare(r, picks.first());
                return;
            }
            // Several: into the empty rows from here down, in pick order, up to the last row.
            int row = r;
            for (const ycb::TBaseRecord& w : picks) {
                while (row < ColumnGrid->rowCount() && !WareID(row).isEmpty())
                    ++row;
                if (row >= ColumnGrid->rowCount())
                    break;
                TakeWare(row, w);
                ++row;
            }
        } else if (c == cgUnit && !WareID(r).isEmpty()) {
            QString unitId, unitName;
            if (PickWareUnit(WareID(r), unitId, unitName)) {
                SetCell(r, cgUnit, unitName);
                SetIDs(r, WareID(r), unitId);
            }
        }
    }

    bool GridKey(QKeyEvent* e)
    {
        const int r = ColumnGrid->currentRow(), c = ColumnGrid->currentColumn();
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (e->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if ((enter || e->key() == Qt::Key_Down) && r == ColumnGrid->rowCount() - 1 && (!enter || c == cgMemo)) {
            AppendRow();
            ColumnGrid->setCurrentCell(r + 1, enter ? cgCode : c);
            return true;
        }
        if (!enter)
            return false;
        if (c >= cgCode && c <= cgUnit)
            OpenPicker(r, c, true);
        if (c == cgMemo)
            ColumnGrid->setCurrentCell(r + 1, cgCode);
        else
            ColumnGrid->setCurrentCell(r, c + 1);
        return true;
    }

    void LoadColumnWares(const QString& columnId)
    {
        TClientDataSet rows;
        PullPrepared(AttachToServer(rows), QStringLiteral("BasicProvider"), [&] {
            return ResultCode(CallServer(3084, {GetUserID(), GetCompanyID(), columnId, 0}));
        });
        const int n = rows.Active() ? rows.RecordCount() : 0;
        ClearGrid(std::max(25, n + 1));
        if (n == 0)
            return;
        int r = 0;
        for (rows.First(); !rows.Eof(); rows.Next(), ++r) {
            SetCell(r, cgCode, fieldText(rows, "PCodeName"));
            SetCell(r, cgName, fieldText(rows, "PLongName"));
            SetCell(r, cgUnit, fieldText(rows, "UnitName"));
            SetCell(r, cgQty, fieldText(rows, "Quantity"));
            SetCell(r, cgPrice, fieldText(rows, "Price"));
            SetCell(r, cgSum, fieldText(rows, "SumTo"));
            SetCell(r, cgMemo, fieldText(rows, "Memo"));
            SetIDs(r, fieldText(rows, "WareID"), fieldText(rows, "UnitID"));
        }
        ColumnGrid->setCurrentCell(r, cgCode);
    }

    // The goods are replaced as a whole: all removed, then every row with goods inserted under
    // its grid row number; a refused row stops the rest.
    void SaveColumnWares(const QString& columnId)
    {
        CallServer(3085, {GetUserID(), GetCompanyID(), QStringLiteral("D"), columnId, QString(), QString(), 0.0, 0.0, 0.0,
                          QString(), 0, 0});
        for (int r = 0; r < ColumnGrid->rowCount(); ++r) {
            if (WareID(r).isEmpty())
                continue;
            const int code = ResultCode(CallServer(
                3085, {GetUserID(), GetCompanyID(), QStringLiteral("I"), columnId, WareID(r), UnitID(r),
                       ParseFloat(Cell(r, cgQty)), ParseFloat(Cell(r, cgPrice)), ParseFloat(Cell(r, cgSum)),
                       Cell(r, cgMemo), r + 1, 0}));
            if (code < 0) {
                ShowResultCodeMessage(code);
                return;
            }
        }
    }

    void Show()
    {
        ShowCommon(Data, {{cbxIsDisplay, "IsDisplay"}, {cbxIsPicture, "IsPicture"}, {cbxIsSpecial, "IsSpecial"},
                          {cbxIsShopping, "IsShopping"}, {cbxIsOrderGoods, "IsOrderGoods"}});
        edtTitleType->setText(fieldText(Data, "TitleType"));
        edtColumnSort->setText(fieldText(Data, "ColumnSort"));
        edtColumnUrl->setText(fieldText(Data, "ColumnUrl"));
        m_person->Set(fieldText(Data, "PersonID"), fieldText(Data, "PersonName"));
        LoadColumnWares(SelfID);
    }

    QLineEdit *edtTitleType, *edtColumnSort, *edtColumnUrl, *edtPersonName;
    QCheckBox *cbxIsDisplay, *cbxIsPicture, *cbxIsSpecial, *cbxIsShopping, *cbxIsOrderGoods;
    TPickerField* m_person;
};

// ---- stores -------------------------------------------------------------------------------------

const QStringList kSaveOptions{QStringLiteral("直接过账"), QStringLiteral("存为草稿")};
const QStringList kValidMonths{"1", "3", "6", "12", "24", "36", "48", "60", "120"};
const QStringList kCardStatuses{QStringLiteral("使用"), QStringLiteral("停用"), QStringLiteral("挂失")};

class TfrmBasicInfoMallMulti : public TfrmMasterEditDialog {
public:
    TfrmBasicInfoMallMulti() : TfrmMasterEditDialog('8', QStringLiteral("基本信息--商城多门店"))
    {
        edtLongName = AddEdit(QStringLiteral("edtLongName"), QStringLiteral("门店名称"), 100);
        edtCodeName = AddEdit(QStringLiteral("edtCodeName"), QStringLiteral("门店编号"), 50);
        edtMemo = new QPlainTextEdit(this);
        edtMemo->setObjectName(QStringLiteral("edtMemo"));
        AddField(QStringLiteral("备　　注"), edtMemo, 2);

        auto* bills = new QGroupBox(QStringLiteral("录单选项"), this);
        auto* grid = new QGridLayout(bills);
        int row = 0;
        auto picker = [&](const char* name, const char* caption, TPickerField::TPick pick, bool trimmed, bool readOnly) {
            auto* e = new QLineEdit(bills);
            e->setObjectName(QLatin1String(name));
            e->setReadOnly(readOnly);
            auto* label = new QLabel(QString::fromUtf8(caption), bills);
            grid->addWidget(label, row, 0);
            grid->addWidget(e, row++, 1);
            auto* p = new TPickerField(e, std::move(pick), trimmed);
            p->setProperty("label", QVariant::fromValue<QObject*>(label));
            return p;
        };
        m_shop = picker("edtLinkShopName", "关联门店", BasicPick('B', QStringLiteral("00000"), 1, 3), true, false);
        m_client = picker("edtClient", "默认往来单位", BasicPick('B'), true, false);
        m_account = picker("edtAccount", "默认收款账户", BasicPick('A', ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_BANK_ID"))), true, true);
        m_branch = picker("edtBranch", "默认业务部门", BasicPick('D'), true, true);
        m_stock = picker("edtStock", "默认出库仓库", BasicPick('K'), false, false);
        m_person = picker("edtPerson", "默认经手人", BasicPick('E'), true, false);
        // The default partner is kept and sent back, never shown.
        m_client->Field->hide();
        qobject_cast<QWidget*>(m_client->property("label").value<QObject*>())->hide();
        rgSaveOption = new QButtonGroup(this);
        auto* options = new QWidget(bills);
        auto* oh = new QHBoxLayout(options);
        oh->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < kSaveOptions.size(); ++i) {
            auto* b = new QRadioButton(kSaveOptions[i], options);
            b->setObjectName(QStringLiteral("rgSaveOption%1").arg(i));
            rgSaveOption->addButton(b, i);
            oh->addWidget(b);
        }
        rgSaveOption->button(0)->setChecked(true);
        grid->addWidget(new QLabel(QStringLiteral("单据过账选项"), bills), row, 0);
        grid->addWidget(options, row++, 1);
        AddField(QString(), bills, 2);

        // The member group is created hidden and nothing shows it: its values ride along.
        gbMember = new QGroupBox(QStringLiteral("微信会员配置"), this);
        gbMember->setObjectName(QStringLiteral("gbMember"));
        auto* mg = new QGridLayout(gbMember);
        cbxCardType = new QComboBox(gbMember);
        cbxCardType->setObjectName(QStringLiteral("cbxCardType"));
        cbxValidMonth = new QComboBox(gbMember);
        cbxValidMonth->setObjectName(QStringLiteral("cbxValidMonth"));
        cbxValidMonth->setEditable(true);
        cbxValidMonth->addItems(kValidMonths);
        cbxValidMonth->setCurrentText(QStringLiteral("36"));
        cbxCardStatus = new QComboBox(gbMember);
        cbxCardStatus->setObjectName(QStringLiteral("cbxCardStatus"));
        cbxCardStatus->addItems(kCardStatuses);
        cbxCardStatus->setCurrentIndex(-1);
        auto* cls = new QLineEdit(gbMember);
        cls->setObjectName(QStringLiteral("edtClientClass"));
        cls->setReadOnly(true);
        m_class = new TPickerField(cls, PartnerClassPick(), false);
        mg->addWidget(new QLabel(QStringLiteral("会员类型"), gbMember), 0, 0);
        mg->addWidget(cbxCardType, 0, 1);
        mg->addWidget(new QLabel(QStringLiteral("有效期月"), gbMember), 1, 0);
        mg->addWidget(cbxValidMonth, 1, 1);
        mg->addWidget(new QLabel(QStringLiteral("个月"), gbMember), 1, 2);
        mg->addWidget(new QLabel(QStringLiteral("卡状态"), gbMember), 2, 0);
        mg->addWidget(cbxCardStatus, 2, 1);
        mg->addWidget(new QLabel(QStringLiteral("微信会员分类"), gbMember), 3, 0);
        mg->addWidget(cls, 3, 1);
        AddField(QString(), gbMember, 2);
        gbMember->setVisible(false);
        if (gbMember->isVisibleTo(this))
            LoadCardTypes();
    }

    bool Open()
    {
        return OpenWith([this] { return LoadRecord(); },
                        [this] {
                            edtLongName->setReadOnly(true);
                            edtMemo->setReadOnly(true);
                            Ok_Button->setEnabled(false);
                        },
                        edtLongName);
    }

    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        if (hidden)
            return LinkValue(column, text);
        switch (column) {
        case 1: text = edtCodeName->text(); return true;
        case 2: text = edtLongName->text(); return true;
        case 4: text = m_shop->Field->text(); return true;
        case 5: text = m_client->Field->text(); return true;
        case 6: text = m_branch->Field->text(); return true;
        case 7: text = m_stock->Field->text(); return true;
        case 8: text = m_person->Field->text(); return true;
        case 9: text = m_account->Field->text(); return true;
        case 10: text = rgSaveOption->checkedId() >= 0 ? kSaveOptions.value(rgSaveOption->checkedId()) : QString(); return true;
        case 11: text = edtMemo->toPlainText(); return true;
        case 12: text = cbxCardType->currentIndex() >= 0 ? cbxCardType->currentText() : QString(); return true;
        case 13: text = cbxValidMonth->currentText(); return true;
        case 14: text = cbxCardStatus->currentIndex() >= 0 ? cbxCardStatus->currentText() : QString(); return true;
        case 15: text = m_class->Field->text(); return true;
        default: return false;
        }
    }

protected:
    bool SaveRecord() override
    {
        const QString working = Operation == 'A' ? ParentID : SelfID;
        if (IsBlank(edtLongName->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("门店名称不能为空!"));
            edtLongName->setFocus();
            return false;
        }
        if (IsBlank(m_shop->Field->text()) || m_shop->ID.isEmpty()) {
            Warn(QStringLiteral("警告！"), QStringLiteral("关联门店必须录入，不能为空!"));
            m_shop->Field->setFocus();
            return false;
        }
        QString memberType;
        if (!m_cardTypesLoaded)
            memberType = m_loadedMemberType;
        else if (cbxCardType->currentIndex() >= 0)
            memberType = m_cardTypeIds.value(cbxCardType->currentIndex()).trimmed();
        NewID.clear();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int code = SrvSaveBasicRecord(
            3400,
            {GetUserID(), GetCompanyID(), ModifyFlag, working, edtLongName->text(), edtCodeName->text(), m_shop->ID,
             m_client->ID, m_branch->ID, m_stock->ID, m_person->ID, m_account->ID, rgSaveOption->checkedId(), memberType,
             cbxValidMonth->currentText(), cbxCardStatus->currentIndex(), m_class->ID, edtMemo->toPlainText(),
             ycb::GetPinYinCode(edtLongName->text()), RowNo},
            NewID);
        QApplication::restoreOverrideCursor();
        return FinishSave(code, PositionSaveMessages(), [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    bool LoadCardTypes()
    {
        TClientDataSet types;
        PullPrepared(AttachToServer(types), QStringLiteral("BasicProvider"), [] {
            return ResultCode(CallServer(1196, {GetUserID(), GetCompanyID(), QStringLiteral("T"), 0, 0}));
        });
        if (!types.Active() || types.IsEmpty()) {
            Warn(QStringLiteral("警告！"), QStringLiteral("没有录入会员卡的类型！"));
            return false;
        }
        for (types.First(); !types.Eof(); types.Next()) {
            cbxCardType->addItem(fieldText(types, "MemberTypeName").trimmed());
            m_cardTypeIds << fieldText(types, "MemberTypeID");
        }
        m_cardTypesLoaded = true;
        return true;
    }

    bool LoadRecord()
    {
        if (!LoadBasicInfoRecord('8', SelfID, m_data))
            return false;
        if (Operation == 'A' && CopyFlag == 0)
            return true;
        const auto f = [this](const char* n) { return fieldText(m_data, n); };
        m_shop->Set(f("LinkShopID"), f("LinkShopName"));
        m_client->Set(f("DefClientID"), f("ClientName"));
        m_stock->Set(f("DefStockID"), f("StockName"));
        m_person->Set(f("DefPersonID"), f("PersonName"));
        m_account->Set(f("DefAccountID"), f("AccountName"));
        m_branch->Set(f("DefBranchID"), f("BranchName"));
        m_class->Set(f("ClientClassID"), f("ClientClassName"));
        edtLongName->setText(f("LongName"));
        edtCodeName->setText(f("CodeName"));
        edtMemo->setPlainText(f("Memo"));
        if (QAbstractButton* b = rgSaveOption->button(f("DefSaveType").toInt()))
            b->setChecked(true);
        m_loadedMemberType = f("MemberTypeID");
        cbxCardType->setCurrentIndex(m_cardTypeIds.indexOf(m_loadedMemberType));
        cbxValidMonth->setCurrentText(f("ValidMonth"));
        bool ok = false;
        const int status = f("CardStatus").toInt(&ok);
        cbxCardStatus->setCurrentIndex(ok && status >= 0 && status < kCardStatuses.size() ? status : -1);
        return true;
    }

    QLineEdit *edtLongName, *edtCodeName;
    QPlainTextEdit* edtMemo;
    TPickerField *m_shop, *m_client, *m_account, *m_branch, *m_stock, *m_person, *m_class;
    QButtonGroup* rgSaveOption;
    QGroupBox* gbMember;
    QComboBox *cbxCardType, *cbxValidMonth, *cbxCardStatus;
    QStringList m_cardTypeIds;
    bool m_cardTypesLoaded = false;
    QString m_loadedMemberType;
    TClientDataSet m_data;
};

template <class Dialog>
bool runMallDialog(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo, QString& newId)
{
    Dialog dialog;
    dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
    newId.clear();
    if (!dialog.Open())
        return false;
    const bool saved = dialog.Run();
    newId = saved ? dialog.NewID : QString();
    return saved;
}

} // namespace
} // namespace mall

bool EditBasicInfoNotice(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                         QString& newId)
{
    return mall::runMallDialog<mall::TfrmBasicInfoNotice>(selfId, copyFlag, op, onSaved, rowNo, newId);
}

bool EditBasicInfoColumn(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                         QString& newId)
{
    return mall::runMallDialog<mall::TfrmBasicInfoColumn>(selfId, copyFlag, op, onSaved, rowNo, newId);
}

bool EditBasicInfoMallMulti(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                            QString& newId)
{
    return mall::runMallDialog<mall::TfrmBasicInfoMallMulti>(selfId, copyFlag, op, onSaved, rowNo, newId);
}
