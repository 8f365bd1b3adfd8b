// "批量编辑价格折扣": new discounts, prices, points, commission, UDI rule and registration number
// for the goods of the checked classes and the checked goods. A field left at -1, or a list left
// at "不变动", is not touched. The server sets all chosen fields of all chosen records in one
// transaction with bound values, so a refused value or right changes nothing.
#include "masterdata/goods/PriceEditors.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "masterdata/MasterCalls.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace batchdiscount {

constexpr int kBatchChangeWares = 30561;
const QString kPromptCaption = QStringLiteral("提示信息");

// The constructor builds the fields and FormCreate fills and hides them. On OK, changes() turns
// the fields into column and value pairs, and btnOKClick sends these with the two ID lists in a
// single call. The controls are children of the dialog, so Qt deletes them with it.
class TfrmEditBatchDiscount : public QDialog {
public:
    TfrmEditBatchDiscount(QStringList classIds, QStringList indexIds)
        : m_classIds(std::move(classIds)), m_indexIds(std::move(indexIds))
    {
        setObjectName(QStringLiteral("frmEditBatchDiscount"));
        setWindowTitle(QStringLiteral("批量编辑价格折扣"));
        auto* outer = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        int at = 0;
        // Lays out two caption and field pairs per grid row, counting with at. The sixth field,
        // 进货折扣, has at = 5 and so lands in row 2, columns 2 and 3. The label is returned for
        // callers that later hide it or change its caption.
        auto place = [&](const QString& caption, QWidget* field) {
            auto* label = new QLabel(caption, this);
            label->setBuddy(field);
            grid->addWidget(label, at / 2, (at % 2) * 2);
            grid->addWidget(field, at / 2, (at % 2) * 2 + 1);
            ++at;
            return label;
        };
        for (int i = 0; i < 5; ++i) {
            edtVipMemberDis[i] = number(QStringLiteral("edtVipMemberDis%1").arg(i + 1));
            place(QStringLiteral("会员折扣%1：").arg(i + 1), edtVipMemberDis[i]);
        }
        edtBuyDiscount = number(QStringLiteral("edtBuyDiscount"));
        place(QStringLiteral("进货折扣："), edtBuyDiscount);
        edtSaleDiscount = number(QStringLiteral("edtSaleDiscount"));
        place(QStringLiteral("销售折扣："), edtSaleDiscount);
        edtPriceRetail = number(QStringLiteral("edtPriceRetail"));
        place(QStringLiteral("零售价："), edtPriceRetail);
        for (int i = 0; i < 6; ++i) {
            edtPrepPrice[i] = number(QStringLiteral("edtPrepPrice%1").arg(i + 1));
            place(QStringLiteral("预设售价%1：").arg(i + 1), edtPrepPrice[i]);
        }
        cbxIsWareIntegral = list(QStringLiteral("cbxIsWareIntegral"),
                                 {QStringLiteral("不变动"), QStringLiteral("不积分"), QStringLiteral("积　分")});
        place(QStringLiteral("是否积分："), cbxIsWareIntegral);
        edtWareIntegralValue = number(QStringLiteral("edtWareIntegralValue"));
        edtWareIntegralValue->setMaxLength(30);
        place(QStringLiteral("会员积分："), edtWareIntegralValue);
        cbPercentAgeType = list(QStringLiteral("cbPercentAgeType"), {QStringLiteral("不变动"), QStringLiteral("不提成"),
                                                                     QStringLiteral("定额"), QStringLiteral("定率")});
        place(QStringLiteral("提成类别："), cbPercentAgeType);
        edtSaleBounty = number(QStringLiteral("edtSaleBounty"));
        edtSaleBounty->setMaxLength(50);
        lblSaleTC = place(QStringLiteral("提成金额"), edtSaleBounty);
        lblSaleTC->setObjectName(QStringLiteral("lblSaleTC"));
        cbxUDIBarCode = new QComboBox(this);
        cbxUDIBarCode->setObjectName(QStringLiteral("cbxUDIBarCode"));
        place(QStringLiteral("UDI条码规则："), cbxUDIBarCode);
        edtRegNum = new QLineEdit(this);
        edtRegNum->setObjectName(QStringLiteral("edtRegNum"));
        edtRegNum->setMaxLength(100);
        lblRegNum = place(QStringLiteral("注册证号："), edtRegNum);
        lblRegNum->setObjectName(QStringLiteral("lblRegNum"));
        outer->addLayout(grid);
        outer->addWidget(new QLabel(QStringLiteral("提示:值为-1时表示不变更原值"), this));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        btnOK = new QPushButton(QStringLiteral("确定"), this);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnCancel = new QPushButton(QStringLiteral("取消"), this);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        // In a QDialog push buttons are auto-default, so Enter in a line edit would press one of
        // them. Switching this off keeps Enter from sending a half-filled form.
        for (QPushButton* b : {btnOK, btnCancel}) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        outer->addLayout(buttons);
        connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
        // Connected after the list was filled and edtSaleBounty and lblSaleTC exist, since the
        // slot uses both. Earlier index changes therefore don't reach it, and FormCreate calls it
        // once to set the starting state.
        connect(cbPercentAgeType, &QComboBox::currentIndexChanged, this, [this] { cbPercentAgeTypeChange(); });

        FormCreate();
    }

private:
    // Must run after all controls are built, as it fills the UDI list and sets the visibility of
    // fields.
    void FormCreate()
    {
        // This blank entry is a real choice that sends rule ID 0; leaving the box without a
        // selection sends nothing.
        cbxUDIBarCode->addItem(QString(), QStringLiteral("0"));
        TClientDataSet ds;
        // If the query returns anything but 0, the dialog still opens, with just the blank entry
        // in the list.
        if (PrepareBasicSQL(ds, QStringLiteral("SELECT IndexID, Name, Memo FROM AAAACIL")) == 0)
            for (ds.First(); !ds.Eof(); ds.Next())
                cbxUDIBarCode->addItem(ds.FieldByName(QStringLiteral("Name")).AsString() + QLatin1Char('(')
                                           + ds.FieldByName(QStringLiteral("Memo")).AsString() + QLatin1Char(')'),
                                       ds.FieldByName(QStringLiteral("IndexID")).AsString());
        // A combo box selects its first item by itself once it gets one. Without this reset an
        // untouched box would count as chosen and write UDIBarCodeID 0 to all the goods.
        cbxUDIBarCode->setCurrentIndex(-1);
        const QString edition = AppInfo().IndustryCode;
        m_regNum = edition == QLatin1String("YY") || edition == QLatin1String("YX");
        lblRegNum->setVisible(m_regNum);
        edtRegNum->setVisible(m_regNum);
        cbPercentAgeTypeChange();
    }

    void cbPercentAgeTypeChange()
    {
        const int i = cbPercentAgeType->currentIndex();
        // Index 0 is 不变动, so the amount and its caption stay hidden until a commission type is
        // picked.
        lblSaleTC->setVisible(i > 0);
        edtSaleBounty->setVisible(i > 0);
        if (i == 2)
            lblSaleTC->setText(QStringLiteral("提成金额"));
        else if (i == 3)
            lblSaleTC->setText(QStringLiteral("提成比率"));
    }

    // The number rule: -1 leaves the column; the value is written with the discount decimals.
    void numberField(QVariantList& pairs, const char* column, double value) const
    {
        // -1 is exact as a double, so comparing with == is sound here. Zero is an ordinary value
        // and is written.
        if (value == -1)
            return;
        // The name is turned into a QString inside the QVariant, so callers may pass a pointer
        // into a temporary QByteArray. Rounding yields text, which is parsed again so that the
        // pair carries a number.
        pairs << QLatin1String(column) << ParseFloat(RoundByKindText(4, value));
    }

    // Returns a flat list of column name, value, column name, value. An empty list means that no
    // field was changed, and btnOKClick then makes no call.
    QVariantList changes() const
    {
        QVariantList pairs;
        for (int i = 0; i < 5; ++i)
            numberField(pairs, QByteArray("VipMemberDis" + QByteArray::number(i + 1)).constData(),
                        ParseFloat(edtVipMemberDis[i]->text()));
        // Discounts are typed as percentages; below 0 they are left as they are.
        const struct {
            QLineEdit* edit;
            const char* column;
        } discounts[] = {{edtBuyDiscount, "BuyDiscount"}, {edtSaleDiscount, "SaleDiscount"}};
        for (const auto& d : discounts) {
            const double typed = ParseFloat(d.edit->text());
            // The sign has to be tested before dividing: an untouched -1 would become -0.01, pass
            // the -1 test in numberField and be stored. A typed 85 is sent as 0.85.
            if (typed >= 0)
                numberField(pairs, d.column, typed / 100);
        }
        numberField(pairs, "PriceRetail", ParseFloat(edtPriceRetail->text()));
        for (int i = 0; i < 6; ++i)
            numberField(pairs, QByteArray("PrepPrice" + QByteArray::number(i + 1)).constData(),
                        ParseFloat(edtPrepPrice[i]->text()));
        if (cbxIsWareIntegral->currentIndex() > 0)
            numberField(pairs, "IsWareIntegral", cbxIsWareIntegral->currentIndex() - 1);
        numberField(pairs, "WareIntegralValue", ParseFloat(edtWareIntegralValue->text()));
        // The same shift as above: 不提成 gives 0, 定额 gives 1 and 定率 gives 2.
        if (cbPercentAgeType->currentIndex() > 0)
            numberField(pairs, "PercentAgeType", cbPercentAgeType->currentIndex() - 1);
        numberField(pairs, "SaleBounty", ParseFloat(edtSaleBounty->text()));
        if (cbxUDIBarCode->currentIndex() >= 0)
            pairs << QStringLiteral("UDIBarCodeID") << cbxUDIBarCode->currentData().toString().toLongLong();
        // An empty text counts as unchanged, so this dialog can't blank a registration number. In
        // editions where the field is hidden the column is not sent.
        if (m_regNum && !edtRegNum->text().isEmpty())
            pairs << QStringLiteral("RegNum") << edtRegNum->text();
        return pairs;
    }

    void btnOKClick()
    {
        const QVariantList pairs = changes();
        int code = 0;
        QString error;
        // A call needs both something to change and some goods or classes to change it for.
        if (!pairs.isEmpty() && (!m_classIds.isEmpty() || !m_indexIds.isEmpty())) {
            QVariantList args{GetUserID(), GetCompanyID(), m_classIds.join(QLatin1Char(',')),
                              m_indexIds.join(QLatin1Char(','))};
            // Streaming one QVariantList into another appends its elements rather than nesting it.
            // A single change of PriceRetail to 12.5 thus makes seven arguments: user, company,
            // class IDs, goods IDs, "PriceRetail", 12.5 and the closing 0.
            args << pairs << 0;
            try {
                code = ResultCode(CallServer(kBatchChangeWares, args));
            } catch (const ServerCallError& e) {
                // A thrown error is turned into a negative code, so it ends in the same branch as
                // a refusal reported by the server. The message has a second line of detail just
                // for the thrown kind.
                code = -1;
                error = QString::fromUtf8(e.what());
            }
        }
        QString answer;
        if (code < 0) {
            // Nothing was stored: the dialog stays open for the values to be put right.
            ShowMessageForm(kPromptCaption,
                            QStringLiteral("批量修改商品折扣失败，没有修改任何商品！")
                                + (error.isEmpty() ? QString() : QLatin1Char('\n') + error),
                            QStringLiteral("myok"), answer, QStringLiteral("stop"));
            return;
        }
        ShowMessageForm(kPromptCaption, QStringLiteral("批量修改商品折扣成功，请进入商品分类查看或手动刷新！"),
                        QStringLiteral("myok"), answer);
        accept();
    }

    // Starts at -1, so a field nobody touches is skipped by changes(). The validator admits an
    // optional minus, digits and one point, which keeps out exponents and thousands separators.
    QLineEdit* number(const QString& name)
    {
        auto* e = new QLineEdit(QStringLiteral("-1"), this);
        e->setObjectName(name);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), e));
        return e;
    }

    // Starts at index 0, which is 不变动 in both lists built here; changes() relies on that entry
    // coming first.
    QComboBox* list(const QString& name, const QStringList& items)
    {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        c->setCurrentIndex(0);
        return c;
    }

    QStringList m_classIds, m_indexIds;
    // Set once in FormCreate from the edition; it governs both the visibility of the registration
    // number and whether it is sent.
    bool m_regNum = false;
    QLineEdit *edtVipMemberDis[5], *edtBuyDiscount, *edtSaleDiscount, *edtPriceRetail, *edtPrepPrice[6],
        *edtWareIntegralValue, *edtSaleBounty, *edtRegNum;
    QComboBox *cbxIsWareIntegral, *cbPercentAgeType, *cbxUDIBarCode;
    QLabel *lblSaleTC, *lblRegNum;
    QPushButton *btnOK, *btnCancel;
};

} // namespace batchdiscount

// Returns nothing, so a caller can't tell OK from cancel; the success message asks the user to
// refresh instead.
void EditBatchDiscount(const QStringList& classIds, const QStringList& indexIds)
{
    batchdiscount::TfrmEditBatchDiscount dialog(classIds, indexIds);
    ExecModal(dialog);
}
