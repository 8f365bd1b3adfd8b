-- The extension memo grid of a bill: ten text columns per row, in the grid's row order.
CREATE TABLE SRV_BillMemoRows (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "BillID" INTEGER NOT NULL,
  "BillType" INTEGER NOT NULL,
  "Col1" TEXT DEFAULT '',
  "Col2" TEXT DEFAULT '',
  "Col3" TEXT DEFAULT '',
  "Col4" TEXT DEFAULT '',
  "Col5" TEXT DEFAULT '',
  "Col6" TEXT DEFAULT '',
  "Col7" TEXT DEFAULT '',
  "Col8" TEXT DEFAULT '',
  "Col9" TEXT DEFAULT '',
  "Col10" TEXT DEFAULT ''
);
CREATE INDEX "ix_SRV_BillMemoRows_Bill" ON SRV_BillMemoRows("BillID", "BillType");
