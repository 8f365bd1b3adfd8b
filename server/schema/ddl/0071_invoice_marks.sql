-- The sales bills an operator ticked for invoicing, under the selection key of one run. The key
-- is the operator's own: two operators drawing the same key never share bills.
CREATE TABLE SRV_InvoiceMark (
  "IndexID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "UserID" TEXT DEFAULT '',
  "MarkKey" INTEGER DEFAULT 0,
  "BillID" INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX "ix_SRV_InvoiceMark_Key" ON SRV_InvoiceMark("UserID", "MarkKey", "BillID");
