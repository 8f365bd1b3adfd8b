#pragma once
// TfrmQueryRetailAfterStat, "零售统计": the retail sales and returns of a period by goods ('P',
// with the goods classes), by department ('D'), by day ('S'), or before the settlement with the
// stock of each goods ('Y').
#include "forms/BaseQueryForm.h"

class QComboBox;
class QLabel;

class TfrmQueryRetailAfterStat : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryRetailAfterStat(QWidget* parent = nullptr);

    QChar Kind = QLatin1Char('P');
    std::array<QString, 4> FilterIDs{QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("00000")};
    QComboBox* cbxScarcity = nullptr; // 全部 / 缺货商品 (kind 'Y')
    QComboBox* cbxQuantity = nullptr; // 全部显示 / 数量为0 / 数量不为0
    QLabel *lblShort = nullptr, *lblAll = nullptr;
    QAction *tbDetail = nullptr, *tbList = nullptr, *tbDate = nullptr;

    void DefineColumns() override;
    bool LoadData() override;
    void ApplyGridFilter() override;
    void FormatCell(int col, int row, bool& handled, const QString& text, double rate, const QString& unitName);
    void AfterFillGrid() override;
    void RefreshMessage() override;
    void OpenRowDetail() override;
    void ClassUp() override;

    // Opening after the arguments are set: false when the range was cancelled or the load failed.
    bool Open();
    void Reload();
    void tbDetailClick();
    void tbListClick();
    void tbDateClick();
    // The current row's SelfID and whether it is a class row.
    QString RowSelfID(int row) const;
    bool IsClassRow(int row) const;
    // A row of the before-settlement view whose goods is short.
    bool IsShortRow(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_scarcityCol = -1;
    // Lists the members of a goods class and selects it in the tree.
    void openClass(const QString& classId);
};

// ShowRetailStat(right number, kind letter, start date, filter value, end date): without dates
// the range is asked first. Null when cancelled or the load failed.
TfrmQueryRetailAfterStat* ShowRetailStat(int rightNo, QChar kind, const QString& startDate, const QString& filterValue,
                                         const QString& endDate);
