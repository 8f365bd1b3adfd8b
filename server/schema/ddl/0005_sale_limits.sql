-- Sales quantity limits per goods (or goods class) and customer ('' = every customer), by bill
-- kind: 0 retail, 1 sales, 2 distribution transfer. Quantities are in base units; a limit of 0
-- is no limit. Real-name limits count what one buyer's certificate bought in RealNameDay days.
CREATE TABLE SRV_SaleQtyLimit (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "BillKind" INTEGER DEFAULT 0,
  "WareID" TEXT DEFAULT '',
  "ClientID" TEXT DEFAULT '',
  "BillLimitQty" REAL DEFAULT 0,
  "DayLimitQty" REAL DEFAULT 0,
  "RealNameDay" INTEGER DEFAULT 0,
  "RealNameQty" REAL DEFAULT 0,
  "SpecPriceQty" REAL DEFAULT 0,
  "UseRealName" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "ix_SRV_SaleQtyLimit_Key" ON SRV_SaleQtyLimit("BillKind", "WareID", "ClientID");
