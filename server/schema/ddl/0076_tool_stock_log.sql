-- The change record of the tool stock maintenance: each tool added, deleted, scrapped or lost,
-- with who is answerable for it.
CREATE TABLE IF NOT EXISTS SRV_ToolStockLog (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "CompanyID" TEXT DEFAULT '',
  "Kind" INTEGER DEFAULT 0,
  "Date" TEXT DEFAULT '',
  "WareID" TEXT DEFAULT '',
  "PersonID" TEXT DEFAULT '',
  "Quantity" REAL DEFAULT 0,
  "ReferQuantity" REAL DEFAULT 0,
  "BlockNumber" TEXT DEFAULT '',
  "ProduceDate" TEXT DEFAULT '',
  "Memo" TEXT DEFAULT '',
  "StockType" TEXT DEFAULT '',
  "Operator" TEXT DEFAULT '',
  "LoggedAt" TEXT DEFAULT ''
);
