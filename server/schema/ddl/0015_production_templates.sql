-- Production templates (bills of materials): which components, in which quantities per set,
-- make one product, kept by the server and reached only through its template method.
CREATE TABLE SRV_ProdTemplate (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "CompanyID" TEXT DEFAULT '',
  "Name" TEXT NOT NULL,
  "WareID" TEXT DEFAULT '',
  "StockID" TEXT DEFAULT '',
  "StockID2" TEXT DEFAULT '',
  "MakeQuantity" REAL DEFAULT 0,
  "Creator" TEXT DEFAULT ''
);
CREATE UNIQUE INDEX "ix_SRV_ProdTemplate_Name" ON SRV_ProdTemplate("CompanyID", "Name");
CREATE TABLE SRV_ProdTemplateRow (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "TemplateID" INTEGER NOT NULL,
  "WareID" TEXT NOT NULL,
  "UnitID" TEXT DEFAULT '',
  "Quantity" REAL DEFAULT 0,
  "FigureLength" REAL DEFAULT 0,
  "FigureWidth" REAL DEFAULT 0,
  "FigureHeight" REAL DEFAULT 0,
  "FigureColor" TEXT DEFAULT '',
  "FigureCustom1" TEXT DEFAULT '',
  "FigureCustom2" TEXT DEFAULT '',
  "Memo" TEXT DEFAULT ''
);
CREATE INDEX "ix_SRV_ProdTemplateRow_Template" ON SRV_ProdTemplateRow("TemplateID");
