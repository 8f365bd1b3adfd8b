// "重新生成基本信息的拼音码": new pinyin codes for the ticked kinds of master data, computed here
// from each record's full name and written by the server one kind per call and transaction.
#include "masterdata/BatchCreatePinYin.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/Pinyin.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/Connection.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Turns the ticked captions into one rebuild per table. The table below fills the check list, and
// a ticked row's index leads back to the table name handed to RebuildKind. That function reads the
// IDs and full names, computes the codes and sends both lists in a single server call. A
// ServerError from it ends the run, and the outcome travels through the dialog's Result to
// BatchCreatePinYin. The dialog shows activity with a timer that is independent of the work done.
struct PinYinKind {
    const char* caption;
    const char* table;
};

// An entry's position is its row in CheckListBox1, so the list must keep exactly this order. A new
// entry needs no other change here, but its table must have the SelfID, LongName and Bopomofo
// columns that RebuildKind queries.
const PinYinKind kPinYinKindTable[] = {
    {"会计科目", "AAAAAAC"}, {"商品资料", "AAAAAFT"}, {"往来单位", "AAAAABY"}, {"职员资料", "AAAAADG"},
    {"仓库资料", "AAAAAEO"}, {"地区资料", "AAAAAAJ"}, {"部门资料", "AAAAABS"}, {"代收代付", "AAAAADM"},
    {"摘要信息", "AAAAAFF"}, {"分类客户信息", "AAAAACG"}, {"运货单位", "AAAAACL"},
};

// Longer codes are cut, not refused: a 34-letter code keeps its first 30. The company and contact
// dialogs put the same limit on their Bopomofo field.
constexpr int kPinYinLength = 30;

class TfrmBasicInfoBatchCreatePY : public QDialog {
public:
    TfrmBasicInfoBatchCreatePY()
    {
        setObjectName(QStringLiteral("TfrmBasicInfoBatchCreatePY"));
        setWindowTitle(QStringLiteral("重新生成基本信息的拼音码"));
        auto* outer = new QVBoxLayout(this);
        auto* body = new QGridLayout;
        Memo1 = new QPlainTextEdit(this);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setPlainText(QStringLiteral("通过Excel导入的基本信息或通过别的软件导入的基本\n"
                                           "信息，可能使用该功能，自动产生基本信息的拼音码，\n"
                                           "拼音码主要用作单据录入时快速查询过滤基本信息。"));
        Memo1->setReadOnly(true);
        Memo1->setEnabled(false);
        Memo1->setMaximumHeight(70);
        body->addWidget(Memo1, 0, 0);
        CheckListBox1 = new QListWidget(this);
        CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
        body->addWidget(CheckListBox1, 1, 0);
        CheckBox1 = new QCheckBox(QStringLiteral("只更新拼音为空的信息"), this);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        body->addWidget(CheckBox1, 2, 0);
        auto* buttons = new QVBoxLayout;
        auto button = [&](const char* name, const QString& text) {
            auto* b = new QPushButton(text, this);
            b->setObjectName(QLatin1String(name));
            // Push buttons in a QDialog are auto-default, so the focused one would take Enter.
            // With that off, Enter stays with bbYes, which is made the default below.
            b->setAutoDefault(false);
            buttons->addWidget(b);
            return b;
        };
        bbYes = button("bbYes", QStringLiteral("确定"));
        bbYes->setDefault(true);
        bbCancel = button("bbCancel", QStringLiteral("取消"));
        bbAll = button("bbAll", QStringLiteral("全部选择"));
        bbNoAll = button("bbNoAll", QStringLiteral("全部取消"));
        buttons->addStretch(1);
        body->addLayout(buttons, 0, 1, 3, 1);
        outer->addLayout(body, 1);
        UpdateProgress = new QProgressBar(this);
        UpdateProgress->setObjectName(QStringLiteral("UpdateProgress"));
        // At one step per 30 ms tick the bar needs at least 23.7 s to reach 790, where the timer
        // stops moving it.
        UpdateProgress->setRange(0, 800);
        UpdateProgress->setTextVisible(false);
        outer->addWidget(UpdateProgress);
        lblContents = new QLabel(QStringLiteral("基本信息拼音设置"), this);
        lblContents->setObjectName(QStringLiteral("lblContents"));
        outer->addWidget(lblContents);
        // The bar shows activity, not the count: it creeps on every 30 ms while a run lasts and
        // stops 10 steps short of its end.
        m_pace.setInterval(30);
        QObject::connect(&m_pace, &QTimer::timeout, this, [this] {
            if (UpdateProgress->value() < UpdateProgress->maximum() - 10)
                UpdateProgress->setValue(UpdateProgress->value() + 1);
        });
        connect(bbYes, &QPushButton::clicked, this, [this] { bbYesClick(); });
        connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(bbAll, &QPushButton::clicked, this, [this] { tick(Qt::Checked); });
        connect(bbNoAll, &QPushButton::clicked, this, [this] { tick(Qt::Unchecked); });
        FillPinYinKinds();
    }

    // Adds the rows in the order of kPinYinKindTable, without sorting, because RegeneratePinYin
    // uses the row number as the table index.
    void FillPinYinKinds()
    {
        CheckListBox1->clear();
        for (const PinYinKind& k : kPinYinKindTable) {
            auto* item = new QListWidgetItem(QString::fromUtf8(k.caption), CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // An item draws its check box only once it has a check state, so the flag alone would
            // not be enough.
            item->setCheckState(Qt::Unchecked);
        }
    }

    // Runs the ticked kinds one after another and returns false at the first ServerError. Kinds
    // finished before it stay written, since each has its own call, and the later ones are not
    // started. lblContents then still names the kind that failed, because the closing text is set
    // only after the whole loop.
    bool RegeneratePinYin()
    {
        // Locked for the whole run: processEvents below delivers clicks too, and a second click on
        // bbYes would start a run inside this one.
        const QList<QWidget*> controls{CheckListBox1, CheckBox1, bbYes, bbCancel, bbAll, bbNoAll};
        for (QWidget* w : controls)
            w->setEnabled(false);
        UpdateProgress->setValue(UpdateProgress->minimum());
        UpdateProgress->setVisible(true);
        m_pace.start();
        bool ok = true;
        try {
            for (int i = 0; i < CheckListBox1->count(); ++i) {
                if (CheckListBox1->item(i)->checkState() != Qt::Checked)
                    continue;
                const PinYinKind& kind = kPinYinKindTable[i];
                lblContents->setText(QStringLiteral("正在设置%1...").arg(QString::fromUtf8(kind.caption)));
                // Lets the new label text be painted and the timer tick before RebuildKind
                // occupies this thread.
                QCoreApplication::processEvents();
                RebuildKind(QLatin1String(kind.table), CheckBox1->isChecked());
            }
            lblContents->setText(QStringLiteral("设置完毕！"));
        } catch (const ServerError&) {
            ok = false;
        }
        // Reached after success and after a caught ServerError alike, so the timer stops and the
        // controls come back in both cases.
        m_pace.stop();
        for (QWidget* w : controls)
            w->setEnabled(true);
        return ok;
    }

    // Stays false until a run has ended without a ServerError, so closing with bbCancel reports
    // false to BatchCreatePinYin.
    bool Result = false;
    QPlainTextEdit* Memo1;
    QListWidget* CheckListBox1;
    QCheckBox* CheckBox1;
    QPushButton *bbYes, *bbCancel, *bbAll, *bbNoAll;
    QProgressBar* UpdateProgress;
    QLabel* lblContents;

private:
    void tick(Qt::CheckState state)
    {
        for (int i = 0; i < CheckListBox1->count(); ++i)
            CheckListBox1->item(i)->setCheckState(state);
    }

    void bbYesClick()
    {
        Result = RegeneratePinYin();
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息！"), Result ? QStringLiteral("设置成功！") : QStringLiteral("设置失败！"),
                        QStringLiteral("myok"), answer, QString());
        // After a failure the dialog stays open with its ticks, so the user can try again or
        // cancel.
        if (Result)
            accept();
    }

    QTimer m_pace;
};

} // namespace

// Walks the result once and builds two parallel lists: codes[i] belongs to the record ids[i]. Both
// must grow together, as the server gets no other link between a code and its record.
int RebuildKind(const QString& table, bool emptyOnly)
{
    TClientDataSet rows;
    // Only records whose code is the empty text: a missing code is left alone.
    const int r = PrepareSQLInto(AttachToServer(rows), QStringLiteral("SELECT SelfID, LongName FROM %1%2")
                                                           .arg(table, emptyOnly ? QStringLiteral(" WHERE Bopomofo = ''") : QString()));
    if (r != 0 || !rows.Active())
        return 0;
    QStringList ids, codes;
    ids.reserve(rows.RecordCount());
    codes.reserve(rows.RecordCount());
    // Looked up once before the loop; each AsString below reads the row the data set currently
    // stands on.
    TField& self = rows.FieldByName(QStringLiteral("SelfID"));
    TField& name = rows.FieldByName(QStringLiteral("LongName"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ids << self.AsString();
        codes << ycb::GetPinYinCode(name.AsString()).left(kPinYinLength);
    }
    // With nothing to write, for example when emptyOnly finds no record, the server is not called.
    if (ids.isEmpty())
        return 0;
    return ResultCode(CallServer(30631, {GetUserID(), GetCompanyID(), table, ids, codes, 0}));
}

bool BatchCreatePinYin()
{
    TfrmBasicInfoBatchCreatePY dialog;
    ExecModal(dialog);
    return dialog.Result;
}
