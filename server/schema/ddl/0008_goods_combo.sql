-- The components of combo goods: one row a component, in the dialog's grid order (RowNo keeps
-- the grid row, with gaps where rows were left empty).
CREATE TABLE IF NOT EXISTS AAAACWC (
  "ComboID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "ParentWareID" TEXT NOT NULL DEFAULT '',
  "WareID" TEXT NOT NULL DEFAULT '',
  "UnitID" TEXT DEFAULT '',
  "UnitRate" REAL DEFAULT 1,
  "Quantity" REAL DEFAULT 0,
  "Price" REAL DEFAULT 0,
  "PriceRetail" REAL DEFAULT 0,
  "SumTo" REAL DEFAULT 0,
  "Memo" TEXT DEFAULT '',
  "RowNo" INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS "ix_AAAACWC_ParentWareID" ON AAAACWC("ParentWareID", "RowNo");

-- A supplier's purchase cycle in days: the safety stock of its goods covers that many days of sales.
ALTER TABLE AAAAABY ADD COLUMN "PeriodCount" INTEGER DEFAULT 0;
