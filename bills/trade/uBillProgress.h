#pragma once
// The receipt/payment process of a posted bill (收款过程 / 付款过程): its header, the receipt or
// payment vouchers settled against it with the amount each settled and their sum; a listed
// voucher opens for viewing.
#include "forms/BaseForm.h"

class QLabel;
class QPushButton;
class TClientDataSet;
class TStringExGrid;

class TfrmQueryGatheringProc : public TfrmBaseForm {
    Q_OBJECT
public:
    // Kind 0 receipt, 1 payment.
    explicit TfrmQueryGatheringProc(int kind, QWidget* parent = nullptr);
    ~TfrmQueryGatheringProc() override;

    QLabel *Label1 = nullptr, *labVchInfo = nullptr, *labGatheringProc = nullptr,
           *labCustomer = nullptr, *labDate = nullptr, *labVchNo = nullptr, *labMemo = nullptr,
           *labSumTo = nullptr, *labPayed = nullptr, *labExit = nullptr;
    QLabel *lCustomerName = nullptr, *lDate = nullptr, *lVchNumber = nullptr, *lMemo = nullptr,
           *lSumTo = nullptr, *lPayed = nullptr, *lExit = nullptr;
    // Columns 0 序号, 1 number, 2 date, 3 voucher total, 4 settled; link columns 0 the voucher's
    // bill type, 1 this bill, 2 the voucher's bill id.
    TStringExGrid* MainGrid = nullptr;
    QPushButton *btnGatheringVch = nullptr, *btnClose = nullptr;

    // Fills the window for the bill; the server's result code.
    int FillProcess(int billId, bool allowColSizing);
    void btnCloseClick();
    void btnGatheringVchClick();
    void FormShow() override;

    int Kind() const { return m_kind; }

private:
    int m_kind = 0;
};

// Shows the window modally for the bill; true when it was closed with 关  闭.
bool ShowGatheringProcess(int kind, int billId, bool allowColSizing);

// 1162 into `into` from QueryProvider; the result code.
int SrvLoadGatheringProcess(int billId, TClientDataSet& into);

// A money value in the currency form of the windows: sign, thousands separators, 2 decimals.
QString CurrencyText(double value);
