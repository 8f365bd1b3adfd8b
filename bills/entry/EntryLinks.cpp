/*
 * Connects the line-entry dialogs to other areas through function hooks that those areas call. One
 * function fills the hooks, partly with lambdas that adapt the argument order, supply fixed values
 * or drop results the hook cannot return. The other pairs menu item names with openers and hands
 * each pair to a registrar supplied by the caller.
 */
#include "bills/entry/EntryLinks.h"

#include "bills/entry/checks/uBillBarCodeInput.h"
#include "bills/entry/checks/uQueryUDICodeSetup.h"
#include "bills/entry/drafts/uEditBillWareContrast.h"
#include "bills/entry/drafts/uQueryDraftBill.h"
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/memo/uBasicInfoMemo.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/entry/pictures/uBillAnnexDocFile.h"
#include "bills/entry/pictures/uEditBillDetailReviews.h"
#include "bills/entry/pictures/uEditStockBatchPicture.h"
#include "bills/entry/pictures/uQueryExaminingPicture.h"
#include "bills/entry/pictures/uScanCtrl.h"
#include "bills/framework/BaseBillForm.h"
#include "forms/BaseQueryForm.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "masterdata/goods/GoodsEditForm.h"
#include "bills/framework/StockLinks.h"

void InstallBillEntryLinks()
{
    TStockReportLinks& links = StockReportLinks();
    links.ShowSerialNoSelect = [](const QString& tableKind, const QString& goodsId, const QString& companyId,
                                  const QString& stockId) {
        // The hook has no way to return a selection, so the chosen serial numbers end in this
        // local string.
        QString chosen;
        ShowSerialNoSelect(tableKind, 0, goodsId, stockId, QString(), 0, 0, chosen, companyId);
    };
    // The reports pass the batch kind first and the view mode second.
    links.SelectWareStockBlock = [](const QString& goodsId, const QString& stockId, const QString& positionId,
                                    const QString& companyId, QChar kind, QChar mode, int costingMode) {
        TStockBlockRecord block;
        // Here mode goes before kind, the reverse of the hook. Both are QChar, so a swap would
        // compile without a warning.
        SelectWareStockBlock(goodsId, stockId, positionId, QString(), costingMode, mode, kind, companyId, block);
    };
    // 尺码 of the stock reports: the colour x size stock of the row's goods, to look at only.
    links.InputColorSizeQuantity = [](QChar kind, int mode, const QString& goodsId, const QString& stockId) {
        // The dialog wants both as arguments, but the matrix starts null and is released with the
        // total when the lambda ends.
        std::shared_ptr<ycb::bills::ColorSizeMatrix> cells;
        double total = 0;
        InputColorSizeQuantity(kind, mode, goodsId, stockId, QString(), 0, cells, total);
    };
    links.SelectBasicInfoMemo = [](const QString& goodsId, QString& memo) {
        TMemoReturn chosen;
        const bool picked = SelectBasicInfoMemo(QString(), goodsId, QString(), chosen);
        // The text is overwritten even when nothing was picked, so a caller must test the returned
        // flag before using it.
        memo = chosen.Content;
        return picked;
    };
    InstallMemoEditor();
    TfrmBaseBillForm::BarCodeInputBox() = [](TfrmBaseBillForm* form, int billType) { ShowBillBarCodeInput(form, billType); };
    SetRecordPictureViewer([](QWidget* owner, QChar kind, const QString& selfId) {
        ShowBasicInfoPicture(owner, kind, selfId);
    });
    // The services are filled by position: show, compress, then capture. The capture lambda
    // answers false when no picture was taken.
    TfrmBasicInfoWare::PictureServices() = {ShowBasicPicture, CompressPicture, [](QByteArray& picture) {
                                                QImage photo;
                                                if (!CaptureScanCtrlPicture(photo, &picture))
                                                    return false;
                                                // The raw bytes and the image together give the form
                                                // to be stored; an empty result counts as a failed
                                                // capture.
                                                picture = StoredPictureBytes(picture, photo);
                                                return !picture.isEmpty();
                                            }};
    // The bill window's attachments and the inspection reports of its lines.
    TfrmBaseBillForm::AnnexServices() = {
        ShowBillAnnexFiles,
        [](const QString& from, const QString& to) {
            QByteArray none;
            // Both names are put below the Annex folder here, so callers pass them relative to it:
            // "A1" becomes "Annex\A1". A folder operation has no file content, hence the empty
            // array.
            SrvSaveBillAnnex(QStringLiteral("[REND]"), QStringLiteral("Annex\\") + from, QStringLiteral("Annex\\") + to, none);
        },
        [](const QString& folder) {
            QByteArray none;
            SrvSaveBillAnnex(QStringLiteral("[DELD]"), QStringLiteral("Annex\\") + folder, QString(), none);
        }};
    TfrmBaseBillForm::InspectionReportEditor() = ShowStockBatchPicture;
    TfrmBaseBillForm::LineReportServices().examiningPictures = [](QChar mode, const QString& ids, const QString& billNumber) {
        ShowExaminingPictures(mode, ids, billNumber);
    };
    TfrmBaseBillForm::LineReportServices().reviews = ShowBillDetailReviews;
    TfrmBaseBillForm::LineReportServices().compare = [](QChar firstKind, QChar secondKind, int firstId, int firstType,
                                                         int secondId, int secondType) {
        ShowBillWareContrast(firstKind, secondKind, firstId, firstType, secondId, secondType);
    };
}

// Calls add eleven times, once for the code rules and once for each of the ten table rows. Nothing
// opens here; the openers run whenever the registrar's owner invokes them.
void RegisterBillEntryMenus(const TEntryMenuRegistrar& add)
{
    constexpr int kDraftRight = 401;
    // Item, list mode (1 drafts, 2 audit alarm), bill type of the conditions (0: every type).
    const struct {
        const char* item;
        int mode;
        int billType;
    } items[] = {
        {"menu_bz_24", 1, 0},    {"menu_bz_706", 2, 0},   {"menu_bz_537", 1, 223}, {"menu_bz_464", 1, 227},
        {"menu_bz_549", 1, 224}, {"menu_bz_460", 1, 229}, {"menu_qx_3C13", 1, 223}, {"menu_qx_3C22", 1, 227},
        {"menu_qx_3C0B", 1, 224}, {"menu_qx_3C07", 1, 229},
    };
    add(QStringLiteral("menu_bz_610"), [] { ShowUDICodeRules(0, QString(), QString()); });
    for (const auto& i : items) {
        // The opener gets its own copies because items is a local array that is gone once this
        // function returns.
        const int mode = i.mode, billType = i.billType;
        // For example, menu_bz_537 opens mode 1 with BillType 223 and a last argument of false,
        // menu_bz_24 mode 1 with BillType 0 and true. The menu_qx items repeat the four bill types
        // of the menu_bz extraction items.
        add(QString::fromLatin1(i.item), [mode, billType] {
            TFilterRecord filter;
            filter.BillType = billType;
            // The plain lists begin without conditions; the extraction items with their type.
            ShowDraftBills(kDraftRight, mode, filter, billType == 0);
        });
    }
}
