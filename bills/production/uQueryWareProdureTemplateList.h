#pragma once
// 生产模板列表: the production templates of the chosen company, one line per template with its
// product, from which templates are added, opened in their editor and deleted.
#include "forms/BaseQueryForm.h"

class TfrmQueryWareProdureTemplateList : public TfrmBaseQueryForm {
    Q_OBJECT
public:
    explicit TfrmQueryWareProdureTemplateList(QWidget* parent = nullptr);

    void DefineColumns() override;
    bool LoadData() override;
    void OpenRowDetail() override;
    // Once at creation: offline the changing commands are disabled.
    void UpdateEditCommands();
    // "A" a new template, "W" the current row's.
    void OpenTemplate(const QString& mode);
    bool DeleteTemplate();
    // The editor's callback after each save.
    void TemplateSaved();
    void ListKeyDown(int& key);

private:
    // False (with the message) for an operator other than the administrator working on another
    // company than the login company.
    bool OwnCompany();
    QString CurrentTemplateId() const;
};

TfrmQueryWareProdureTemplateList* ShowProductionTemplateList(int rightNo, const QString& filterValue);
