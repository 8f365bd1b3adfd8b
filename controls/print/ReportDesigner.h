#pragma once
// The report designer ("报表编辑器"): shows a template's lines and cells with their band roles
// and lets the user move, resize and edit cells, then save under the report's file name.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TReport;
class TReportCanvas;

class TfrmReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportDesigner(QWidget* parent = nullptr);
    ~TfrmReportDesigner() override;

    void AttachReport(TReport* report);  // nullptr detaches
    TReport* Report() const { return report_; }

    // The editing steps, as the canvas and the side panel drive them.
    bool SelectCell(int line, int cell);
    int SelectedLine() const { return line_; }
    int SelectedCell() const { return cell_; }
    void SetCellText(const QString& text);
    void SetCellWidth(int width);
    void SetLineHeight(int height);
    void SetCellFontSize(int size);
    void SetCellBold(bool bold);
    bool MoveCell(int delta);  // moves the selected cell within its line
    bool Save();               // writes the layout to the report's remembered file name
    bool Modified() const { return modified_; }

    TReportCanvas* Canvas() const { return canvas_; }

private:
    void refreshPanel();
    void changed();

    TReport* report_ = nullptr;
    int line_ = -1;
    int cell_ = -1;
    bool modified_ = false;
    bool updating_ = false;
    TReportCanvas* canvas_ = nullptr;
    QLabel* info_ = nullptr;
    QLineEdit* text_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QSpinBox* fontSize_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QComboBox* align_ = nullptr;
};

// Shows the designer modally; a test installs a hook that works the designer instead.
using TDesignerHook = std::function<void(TfrmReportDesigner&)>;
TDesignerHook SetDesignerHook(TDesignerHook hook);
void ExecReportDesigner(TfrmReportDesigner& designer);
