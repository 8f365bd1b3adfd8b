-- What the partner reconciliation keeps per posted bill line beside the line itself: the group
-- that ties lines settling each other, the reconciliation mark, the invoiced amount and a memo.
-- A line is named by its table and its ID there (goods lines share one ID sequence, journal lines
-- have their own).
CREATE TABLE IF NOT EXISTS SRV_CollateMark (
  "TableName" TEXT NOT NULL,
  "BillDetailID" INTEGER NOT NULL,
  "GroupNo" INTEGER DEFAULT 0,
  "InvoiceTag" INTEGER DEFAULT 0,
  "InvoiceSumTo" REAL DEFAULT 0,
  "Memo" TEXT DEFAULT '',
  PRIMARY KEY ("TableName", "BillDetailID")
);
