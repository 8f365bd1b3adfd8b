-- Stores of orders in progress: the master row an order had before it was stored again (or the
-- mark of a new order), kept until the store ends, so that the stored version comes back also
-- after a server that stopped mid-store. Server names the running server that holds the store.
CREATE TABLE SRV_OrderStores (
  "BillID" INTEGER PRIMARY KEY,
  "BillType" INTEGER NOT NULL,
  "IsNew" INTEGER NOT NULL DEFAULT 0,
  "LinesSetAside" INTEGER NOT NULL DEFAULT 0,
  "Master" BLOB,
  "Server" TEXT NOT NULL DEFAULT ''
);
