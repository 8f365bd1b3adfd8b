#pragma once
// The goods dialog "基本信息--商品录入框" for kind 'P': the record's names, codes and barcode,
// checked and saved through the goods save.
#include <QtCore/QString>

// Registers the dialog with the record-edit dispatcher for kind 'P'.
void InstallGoodsEditor();
