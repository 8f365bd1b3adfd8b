#pragma once
// Typed calls of the goods dialog. Each returns the method's result code; rows go into the
// given dataset on success.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

class TClientDataSet;

// 1342: the auxiliary units of a goods record in grid order (QueryProvider).
int SrvLoadWareUnits(const QString& wareId, TClientDataSet& into);
// 1065: -1 while stock or bills keep the goods' stock-keeping switches as they are.
int SrvCheckWareUsed(const QString& wareId);
// 1345: stock, open orders, borrowed and lent quantities (QueryProvider).
int SrvLoadWareStockQty(const QString& wareId, TClientDataSet& into);
// 1334, 1339, 1343: the argument lists without the trailing var result.
int SrvSaveWarePrices(const QVariantList& args);
int SrvSaveWareExtra(const QVariantList& args);
int SrvSaveWareUnit(const QVariantList& args);
// 3073: the components of combo goods in row order (QueryProvider).
int SrvLoadComboWare(const QString& wareId, TClientDataSet& into);
// 1357: the supplier's purchase cycle and the average daily sales (QueryProvider).
int SrvLoadSafetyStockBase(const QString& wareId, TClientDataSet& into);
// 3072 and 3393: the argument lists without the trailing var result.
int SrvSaveComboWare(const QVariantList& args);
int SrvSaveEnhancedPicture(const QVariantList& args);
// 1338 as the goods dialog creates a unit by its name; `newId` receives its SelfID.
int SrvCreateMeasureUnit(const QString& name, QString& newId);
// 30562-30564: the banner (mode 0) and detail (mode 1) picture lists of a goods record: its rows
// (IndexID, WareID, ImgUrl); 'X' delete, 'M' move one, 'A' move all to the other list; the
// lists replaced whole by their addresses.
int SrvLoadWarePictures(const QString& wareId, int listMode, TClientDataSet& into);
int SrvChangeWarePicture(QChar op, const QString& wareId, int listMode, qint64 indexId);
int SrvSaveWarePictures(const QString& wareId, const QStringList& banner, const QStringList& detail);
// 30565, 30566: the shared barcode library's row of a barcode (LongName, Standard, UnitName,
// Address), and a goods record added to it (barcode, full name, standard, unit name, origin).
int SrvLookupBarcodeLibrary(const QString& barcode, TClientDataSet& into);
int SrvUploadBarcodeLibrary(const QStringList& values);
