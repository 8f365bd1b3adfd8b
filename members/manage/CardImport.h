#pragma once
// 导入 of the member card list: new cards from the first sheet ("Sheet1") of a workbook, its
// columns told by the list's captions, issued by the server all at once or not at all.
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace ycb::members {

// The workbook the user picks; an empty text when cancelled.
std::function<QString(QWidget* parent)>& CardImportFileChooser();

// The right, the question, the file and the import; true when cards were imported (the caller
// reloads its list).
bool RunCardImport(QWidget* parent);
// The import of one workbook: its refusals are told; true when every row became a card.
bool ImportMemberCards(const QString& fileName);

} // namespace ycb::members
